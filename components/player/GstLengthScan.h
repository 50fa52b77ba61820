#pragma once
// Finds the length of a file whose header does not state it, such as an MP3
// without a Xing header: parses every frame once, without decoding and without
// waiting for the clock, and takes the end of the last frame, which is where
// playback of the file ends. About 5 ms per megabyte, on GStreamer's threads.

#include "components/player/GstBusWatch.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

class CGstLengthScan {
public:
    // Seconds, or nothing when the file cannot be parsed.
    using Done = std::function<void(std::optional<double>)>;

    // `done` is called once, on `pContext`'s thread, unless the scan is
    // destroyed first. It may destroy the scan.
    CGstLengthScan(QObject* pContext, Done done);
    ~CGstLengthScan();

    // False when the parsing pipeline cannot be made; `done` is not called then.
    bool Start(const std::string& strPath);

    CGstLengthScan(const CGstLengthScan&) = delete;
    CGstLengthScan& operator=(const CGstLengthScan&) = delete;

private:
    bool Build(const std::string& strPath);
    void OnMessage(GstMessage* pMessage);
    void Finish(std::optional<double> length);
    static GstPadProbeReturn OnBuffer(GstPad* pPad, GstPadProbeInfo* pInfo, gpointer pScan);

    QObject* m_pContext;
    Done m_done;
    std::atomic<gint64> m_nEnd{0};  // nanoseconds, written on a streaming thread
    GstPipelinePtr m_pPipeline;
    std::unique_ptr<CGstBusWatch> m_pWatch;
};
