#pragma once
// The media player control on GStreamer: hosts a CGstPlayer (GstPlayer.h) as
// control 1001 of the dialog, answers the dialog's calls by dispatch id, raises
// its events, and draws its own transport bar. Made through
// RegisterGstMediaPlayer's factory (it must be owned by a std::shared_ptr).
//
// Events reach the container on the user-interface thread, always posted, and
// a play state only if it is still the player's state when it arrives: a
// Playing that a pause overtook is never delivered. OpenStateChange(13) comes
// once a file is open; with autoStart on, playback starts after the open
// handler returns unless that handler paused or stopped it. A play asked for
// before the container has seen the open event waits for it the same way. At
// the end of the media PlayStateChange 8 comes, then 1. A file that cannot be
// opened raises no open event: the bar says why.

#include "components/player/GstPlayer.h"
#include "components/player/GstPlayerSettings.h"
#include "components/player/MediaPlayerControl.h"
#include "platform/DeliveryGuard.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class CGstTransportBar;
struct STransportActions;

class CGstPlayerControl : public CMediaPlayerControl {
public:
    CGstPlayerControl(QWidget* pParent, const CControlProperties& properties);
    ~CGstPlayerControl() override;

    QWidget* GetWidget() override;

    void PutURL(const std::string& url) override;
    std::string GetURL() const override { return m_strUrl; }
    void Play() override;
    void Stop() override;
    void Pause() override;
    double GetCurrentPosition() override;
    void PutCurrentPosition(double seconds) override;
    double GetDuration() override;
    bool HasCurrentMedia() const override { return m_player.isOpen(); }

    // The speed of playback (1, 0.75, 0.5...), the pitch kept.
    void PutRate(double dRate);
    // 0..100.
    void PutVolume(long nVolume);
    void PutMute(bool bMute);

    // The player inside, for tests that watch it.
    CGstPlayer& Player() { return m_player; }

private:
    STransportActions MakeTransportActions();
    void ConnectPlayer();
    void OnOpened();
    void OnOpenFailed(CGstPlayer::EOpenFailure eWhy);
    void OnPlayState(CGstPlayer::EPlayState eState);
    void OnSoundOutput(bool bLost);
    void RaiseMediaOpen();
    long CurrentState() const;
    void PostPlayState(long nState);
    void Post(std::function<void()> event);
    void RefreshBar();

    SGstPlayerSettings m_settings;
    std::string m_strUrl;
    CGstPlayer m_player;
    bool m_bOpenSeen = false;       // the container has had OpenStateChange(13) for this file
    bool m_bPlayAfterOpen = false;  // Play came before that
    bool m_bHeldAtOpen = false;     // Pause or Stop came from the open handler
    CDeliveryGuard m_latest;        // superseded by each URL: events of the one before are dropped

    std::unique_ptr<QObject> m_pPoster;  // posted events run on its thread
    QTimer m_refreshTimer;
    QPointer<CGstTransportBar> m_pBar;
};

// Registers this player as the media player class (CLSID_MediaPlayer).
void RegisterGstMediaPlayer();
