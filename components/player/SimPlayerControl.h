#pragma once
// A simulated media player for scripted runs: it plays nothing, reports the
// duration and position it is told, logs every call the dialog makes, and
// queues the events a real player would raise until the run delivers them.

#include "components/player/MediaPlayerControl.h"

#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>

class CSimPlayerControl : public CMediaPlayerControl {
public:
    explicit CSimPlayerControl(QWidget* pParent);
    ~CSimPlayerControl() override;

    QWidget* GetWidget() override { return m_pWidget; }

    void PutURL(const std::string& url) override;
    std::string GetURL() const override { return m_strUrl; }
    void Play() override;
    void Stop() override;
    void Pause() override;
    double GetCurrentPosition() override { return m_dPosition; }
    void PutCurrentPosition(double seconds) override;
    double GetDuration() override { return m_bOpen ? m_dMediaDuration : 0.0; }
    bool HasCurrentMedia() const override { return m_bOpen; }

    // What the scenario sets: the length of open media and the position.
    // Before a player exists they set what the next one starts with.
    static void SetMediaDuration(double seconds);
    static void SetPosition(double seconds);

    // Raises an event to the dialog now, as the scenario asks.
    void RaiseOpenState(long state);
    void RaisePlayState(long state);

    // Delivers the queued events in order, including those that they cause.
    void DeliverPendingEvents();

    // The player the dialog hosts now, if any.
    static std::shared_ptr<CSimPlayerControl> Current();
    // Registers the simulated player as the media player class.
    static void Register();

private:
    void Post(std::function<void()> event);
    void OnMediaOpened();

    QPointer<QWidget> m_pWidget;
    std::string m_strUrl;
    bool m_bOpen = false;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    bool m_bHeldSinceOpen = false;
    double m_dMediaDuration = 180.0;
    double m_dPosition = 0.0;
    std::deque<std::function<void()>> m_pending;
};
