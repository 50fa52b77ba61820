#pragma once
// The media player control on GStreamer: opens a file given by its path, plays,
// pauses, stops and seeks it, reports the position being heard, and draws its
// own transport bar. Its events reach the container on the user-interface
// thread, always posted. Made through RegisterGstMediaPlayer's factory (it must
// be owned by a std::shared_ptr).

#include "components/player/GstPlayerSettings.h"
#include "components/player/MediaPlayerControl.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class CGstLengthScan;
class CGstPlayback;
class CGstTransportBar;
struct STransportActions;
typedef struct _GstMessage GstMessage;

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
    bool HasCurrentMedia() const override { return m_eMedia == EMedia::Open; }

    // The speed of playback (1, 0.75, 0.5...), the pitch kept.
    void PutRate(double dRate);
    // 0..100.
    void PutVolume(long nVolume);
    void PutMute(bool bMute);

private:
    enum class EMedia { Closed, Opening, Measuring, Open };

    STransportActions MakeTransportActions();
    void OpenMedia();
    void CloseMedia();
    void FailToOpen(const std::string& strReason);

    void OnPlaybackMessage(GstMessage* pMessage);
    void OnPlaybackError(GstMessage* pMessage);
    void OnAsyncDone();
    void OnPrerolled();
    void OnLengthScanned(std::optional<double> length);
    void OnMediaOpened(double dDuration);
    void RaiseMediaOpen();
    void OnPlaying();
    void OnEndOfStream();

    void HoldStill();
    double FollowClock(double dQueried);
    void SeekTo(double dSeconds);
    void AnnouncePlayState(long nState);
    void Post(std::function<void()> event);
    void StartRefresh();
    void StopRefresh();
    void RefreshBar();

    SGstPlayerSettings m_settings;
    std::string m_strUrl;
    EMedia m_eMedia = EMedia::Closed;
    double m_dDuration = 0.0;
    double m_dLastPosition = 0.0;
    // A position read while playing and the monotonic time it was read at: the
    // clock carries it forward over a late report (see GetCurrentPosition).
    struct SPositionAnchor {
        double dPosition;
        double dTime;
    };
    std::optional<SPositionAnchor> m_anchor;
    std::optional<double> m_dSeekTarget;  // until the seek lands
    long m_nPlayState = 0;                // the last one announced
    bool m_bWantPlaying = false;
    bool m_bPlayAfterOpen = false;        // Play came while opening
    bool m_bHeldAtOpen = false;           // Pause or Stop came from the open handler
    unsigned m_nGeneration = 0;           // counts media; events of a closed one are dropped

    std::unique_ptr<QObject> m_pPoster;  // posted events and bus messages run on its thread
    QTimer m_refreshTimer;
    QPointer<CGstTransportBar> m_pBar;
    std::unique_ptr<CGstPlayback> m_pPlayback;
    std::unique_ptr<CGstLengthScan> m_pScan;  // only while measuring
};

// Registers this player as the media player class (CLSID_MediaPlayer).
void RegisterGstMediaPlayer();
