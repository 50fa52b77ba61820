#pragma once
// One file opened in a playbin: audio only (a cover picture never opens a video
// window), through the sink it is given, with scaletempo as the audio filter
// so that rates other than 1 keep the pitch. Positions and durations are in song
// time at any rate. Its bus messages reach the handler on the context's thread.

#include "components/player/GstBusWatch.h"

#include <memory>
#include <optional>
#include <string>

class QObject;

class CGstPlayback {
public:
    // `pAudioSink` is a new sink (floating reference), or null for playbin's choice.
    CGstPlayback(const std::string& strUri, GstElement* pAudioSink, QObject* pContext,
                 CGstBusWatch::Handler handler);
    ~CGstPlayback();

    CGstPlayback(const CGstPlayback&) = delete;
    CGstPlayback& operator=(const CGstPlayback&) = delete;

    // False when GStreamer has no playbin.
    bool IsValid() const { return m_pPlaybin != nullptr; }

    void SetState(GstState state) const;
    bool IsPlaying() const;
    // On its way to the paused state: a seek or a pause has yet to preroll.
    bool IsPrerolling() const;
    std::optional<double> QueryPosition() const;
    std::optional<double> QueryDuration() const;
    // The pipeline clock's time: with a sound card's sink, the audio heard.
    std::optional<double> ClockSeconds() const;
    // Flushing and accurate; a rate other than 1 plays faster or slower.
    bool Seek(double dSeconds, double dRate) const;
    void SetVolume(double dLinear) const;
    void SetMute(bool bMute) const;
    int AudioStreamCount() const;
    bool IsFromAudioSink(GstMessage* pMessage) const;

private:
    GstPipelinePtr m_pPlaybin;
    GstElement* m_pAudioSink = nullptr;  // owned by the playbin
    std::unique_ptr<CGstBusWatch> m_pWatch;
};
