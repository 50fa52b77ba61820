#include "components/player/GstPlayerControl.h"

#include "components/player/GstAudioSink.h"
#include "components/player/GstLengthScan.h"
#include "components/player/GstPlayback.h"
#include "components/player/GstTransportBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kRefreshMs = 150;
constexpr long kMediaEnded = 8;

double MonotonicSeconds() { return static_cast<double>(g_get_monotonic_time()) / G_USEC_PER_SEC; }

std::optional<std::string> PathToUri(const std::string& strPath)
{
    GCharPtr pUri(gst_filename_to_uri(strPath.c_str(), nullptr));
    if (!pUri) return {};
    return std::string(pUri.get());
}

std::string ErrorText(GstMessage* pMessage)
{
    GError* pRawError = nullptr;
    gst_message_parse_error(pMessage, &pRawError, nullptr);
    GErrorPtr pError(pRawError);
    return pError ? pError->message : "unknown error";
}

}  // namespace

CGstPlayerControl::CGstPlayerControl(QWidget* pParent, const CControlProperties& properties)
    : m_settings(ReadPlayerSettings(properties)), m_pPoster(std::make_unique<QObject>())
{
    GstInitOnce();
    m_pBar = new CGstTransportBar(pParent, MakeTransportActions());
    m_pBar->ShowControls(m_settings.bShowTransport);
    m_pBar->setEnabled(m_settings.bEnabled);
    m_pBar->ShowRate(m_settings.dRate);
    m_pBar->ShowVolume(m_settings.nVolume);
    m_refreshTimer.setInterval(kRefreshMs);
    QObject::connect(&m_refreshTimer, &QTimer::timeout, [this] { RefreshBar(); });
}

CGstPlayerControl::~CGstPlayerControl()
{
    CloseMedia();
    delete m_pBar.data();
}

QWidget* CGstPlayerControl::GetWidget() { return m_pBar; }

STransportActions CGstPlayerControl::MakeTransportActions()
{
    return {[this] { Play(); },
            [this] { Pause(); },
            [this] { Stop(); },
            [this](double dSeconds) { PutCurrentPosition(dSeconds); },
            [this](double dRate) { PutRate(dRate); },
            [this](long nVolume) { PutVolume(nVolume); }};
}

// ---- Opening and closing -------------------------------------------------------

void CGstPlayerControl::PutURL(const std::string& url)
{
    CloseMedia();
    m_strUrl = url;
    if (url.empty()) {
        AnnouncePlayState(wmp::Ready);
        return;
    }
    OpenMedia();
}

void CGstPlayerControl::OpenMedia()
{
    std::optional<std::string> uri = PathToUri(m_strUrl);
    if (!uri) return FailToOpen("not a file path");
    m_pPlayback = std::make_unique<CGstPlayback>(
        *uri, m_pPoster.get(), [this](GstMessage* pMessage) { OnPlaybackMessage(pMessage); });
    if (!m_pPlayback->IsValid()) return FailToOpen("GStreamer has no playbin");
    m_pPlayback->SetVolume(m_settings.nVolume / 100.0);
    m_pPlayback->SetMute(m_settings.bMute);
    m_eMedia = EMedia::Opening;
    AnnouncePlayState(wmp::Transitioning);
    m_pPlayback->SetState(GST_STATE_PAUSED);
}

void CGstPlayerControl::CloseMedia()
{
    ++m_nGeneration;
    StopRefresh();
    m_pScan.reset();
    m_pPlayback.reset();
    m_eMedia = EMedia::Closed;
    m_dDuration = m_dLastPosition = 0.0;
    m_dSeekTarget.reset();
    m_anchor.reset();
    m_nPlayState = 0;
    m_bWantPlaying = m_bPlayAfterOpen = false;
    if (m_pBar) m_pBar->ShowMediaOpen(false);
    RefreshBar();
}

void CGstPlayerControl::FailToOpen(const std::string& strReason)
{
    std::fprintf(stderr, "lyricsync: cannot open \"%s\": %s\n", m_strUrl.c_str(),
                 strReason.c_str());
    CloseMedia();
    AnnouncePlayState(wmp::Ready);
}

// ---- What the pipelines report -------------------------------------------------

void CGstPlayerControl::OnPlaybackMessage(GstMessage* pMessage)
{
    switch (GST_MESSAGE_TYPE(pMessage)) {
    case GST_MESSAGE_ERROR: OnPlaybackError(pMessage); break;
    case GST_MESSAGE_ASYNC_DONE: OnAsyncDone(); break;
    case GST_MESSAGE_EOS: OnEndOfStream(); break;
    case GST_MESSAGE_STATE_CHANGED: {
        GstState newState = GST_STATE_NULL;
        gst_message_parse_state_changed(pMessage, nullptr, &newState, nullptr);
        if (newState == GST_STATE_PLAYING && m_bWantPlaying) OnPlaying();
        break;
    }
    default: break;
    }
}

// A sink that cannot open while the media opens means no sound card: the media
// opens again, silently.
void CGstPlayerControl::OnPlaybackError(GstMessage* pMessage)
{
    bool bOpening = m_eMedia != EMedia::Open;
    if (bOpening && m_pPlayback->IsFromAudioSink(pMessage) && !IsSilentSink()) {
        FallBackToSilentSink();
        CloseMedia();
        return OpenMedia();
    }
    if (bOpening) return FailToOpen(ErrorText(pMessage));
    std::fprintf(stderr, "lyricsync: cannot play \"%s\": %s\n", m_strUrl.c_str(),
                 ErrorText(pMessage).c_str());
    CloseMedia();
    AnnouncePlayState(wmp::Ready);
}

void CGstPlayerControl::OnAsyncDone()
{
    if (m_eMedia == EMedia::Opening) return OnPrerolled();
    m_dSeekTarget.reset();
    RefreshBar();
}

// Files with a length header know their duration now; others are measured.
void CGstPlayerControl::OnPrerolled()
{
    if (m_pPlayback->AudioStreamCount() == 0) return FailToOpen("no audio in it");
    if (std::optional<double> duration = m_pPlayback->QueryDuration()) {
        return OnMediaOpened(*duration);
    }
    m_eMedia = EMedia::Measuring;
    m_pScan = std::make_unique<CGstLengthScan>(
        m_pPoster.get(), [this](std::optional<double> length) { OnLengthScanned(length); });
    if (!m_pScan->Start(m_strUrl)) FailToOpen("cannot parse it");
}

void CGstPlayerControl::OnLengthScanned(std::optional<double> length)
{
    if (!length) return FailToOpen("cannot find its length");
    OnMediaOpened(*length);
}

void CGstPlayerControl::OnMediaOpened(double dDuration)
{
    m_pScan.reset();
    m_eMedia = EMedia::Open;
    m_dDuration = dDuration;
    if (m_settings.dRate != 1.0) SeekTo(0.0);
    if (m_pBar) m_pBar->ShowMediaOpen(true);
    RefreshBar();
    Post([this] { RaiseMediaOpen(); });
}

// With autoStart, playback begins unless the open handler paused or stopped.
void CGstPlayerControl::RaiseMediaOpen()
{
    unsigned nGeneration = m_nGeneration;
    m_bHeldAtOpen = false;
    RaiseOpenStateChange(wmp::MediaOpen);
    if (nGeneration != m_nGeneration || m_bHeldAtOpen) return;
    if (m_settings.bAutoStart || m_bPlayAfterOpen) Play();
}

void CGstPlayerControl::OnPlaying()
{
    AnnouncePlayState(wmp::Playing);
    StartRefresh();
}

// The end plays like a stop: back to the start, ready to play again.
void CGstPlayerControl::OnEndOfStream()
{
    AnnouncePlayState(kMediaEnded);
    HoldStill();
    SeekTo(0.0);
    AnnouncePlayState(wmp::Stopped);
}

// ---- Transport -----------------------------------------------------------------

void CGstPlayerControl::Play()
{
    if (m_eMedia != EMedia::Open) {
        m_bPlayAfterOpen = m_eMedia != EMedia::Closed;
        return;
    }
    m_bWantPlaying = true;
    m_pPlayback->SetState(GST_STATE_PLAYING);
    // Already playing: no state change will be reported.
    if (m_pPlayback->IsPlaying()) OnPlaying();
}

void CGstPlayerControl::Pause()
{
    m_bHeldAtOpen = true;
    m_bPlayAfterOpen = false;
    if (m_eMedia != EMedia::Open || m_nPlayState == wmp::Stopped) return;
    HoldStill();
    AnnouncePlayState(wmp::Paused);
}

void CGstPlayerControl::Stop()
{
    m_bHeldAtOpen = true;
    m_bPlayAfterOpen = false;
    if (m_eMedia != EMedia::Open) return;
    HoldStill();
    SeekTo(0.0);
    AnnouncePlayState(wmp::Stopped);
}

// Pauses the pipeline, keeping the position it had.
void CGstPlayerControl::HoldStill()
{
    GetCurrentPosition();
    m_bWantPlaying = false;
    m_anchor.reset();
    m_pPlayback->SetState(GST_STATE_PAUSED);
    StopRefresh();
}

// ---- Position --------------------------------------------------------------------

// The position being heard, in [0, duration], never going back while playing.
// While a seek is on its way it is the seek's target.
double CGstPlayerControl::GetCurrentPosition()
{
    if (m_eMedia != EMedia::Open) return 0.0;
    if (m_dSeekTarget) return *m_dSeekTarget;
    if (std::optional<double> position = m_pPlayback->QueryPosition()) {
        double dPosition = std::clamp(*position, 0.0, m_dDuration);
        if (m_bWantPlaying) dPosition = std::max(FollowClock(dPosition), m_dLastPosition);
        m_dLastPosition = dPosition;
    }
    return m_dLastPosition;
}

// A sink reports no further than the last sound it was handed, so a streaming
// thread that runs late on a busy machine shows up as a position that lags for
// a moment. While playing, the position is carried forward from a recent
// reading by the clock; a reading that keeps up (or an anchor older than the
// sink's clock may drift from ours in) becomes the new anchor.
double CGstPlayerControl::FollowClock(double dQueried)
{
    constexpr double kKeepsUpSeconds = 0.001;
    constexpr double kAnchorLifeSeconds = 2.0;
    double dNow = MonotonicSeconds();
    if (m_nPlayState == wmp::Playing && m_anchor && dNow - m_anchor->dTime < kAnchorLifeSeconds) {
        double dEstimate = m_anchor->dPosition + (dNow - m_anchor->dTime) * m_settings.dRate;
        if (dQueried < dEstimate - kKeepsUpSeconds) return std::min(dEstimate, m_dDuration);
    }
    m_anchor = m_nPlayState == wmp::Playing ? std::optional(SPositionAnchor{dQueried, dNow})
                                             : std::nullopt;
    return dQueried;
}

void CGstPlayerControl::PutCurrentPosition(double seconds)
{
    if (m_eMedia != EMedia::Open || std::isnan(seconds)) return;
    SeekTo(std::clamp(seconds, 0.0, m_dDuration));
}

double CGstPlayerControl::GetDuration() { return m_eMedia == EMedia::Open ? m_dDuration : 0.0; }

void CGstPlayerControl::SeekTo(double dSeconds)
{
    if (m_pPlayback->Seek(dSeconds, m_settings.dRate)) m_dSeekTarget = dSeconds;
    m_dLastPosition = dSeconds;
    m_anchor.reset();
    RefreshBar();
}

// ---- Rate and volume -------------------------------------------------------------

void CGstPlayerControl::PutRate(double dRate)
{
    if (!(dRate > 0.0)) return;
    m_settings.dRate = dRate;
    if (m_pBar) m_pBar->ShowRate(dRate);
    if (m_eMedia == EMedia::Open) SeekTo(GetCurrentPosition());
}

void CGstPlayerControl::PutVolume(long nVolume)
{
    m_settings.nVolume = std::clamp(nVolume, 0L, 100L);
    if (m_pBar) m_pBar->ShowVolume(m_settings.nVolume);
    if (m_pPlayback) m_pPlayback->SetVolume(m_settings.nVolume / 100.0);
}

void CGstPlayerControl::PutMute(bool bMute)
{
    m_settings.bMute = bMute;
    if (m_pPlayback) m_pPlayback->SetMute(bMute);
}

// ---- Events and the bar -------------------------------------------------------------

void CGstPlayerControl::AnnouncePlayState(long nState)
{
    if (nState == m_nPlayState) return;
    m_nPlayState = nState;
    if (m_pBar) m_pBar->ShowPlaying(nState == wmp::Playing);
    Post([this, nState] { RaisePlayStateChange(nState); });
}

// Runs `event` from the event loop, unless the media changed or this control
// went in the meantime. The control stays alive while the event runs, whatever
// the container's handler does.
void CGstPlayerControl::Post(std::function<void()> event)
{
    QMetaObject::invokeMethod(
        m_pPoster.get(),
        [weakSelf = weak_from_this(), this, nGeneration = m_nGeneration, event = std::move(event)] {
            std::shared_ptr<CMediaPlayerControl> self = weakSelf.lock();
            if (self && nGeneration == m_nGeneration) event();
        },
        Qt::QueuedConnection);
}

void CGstPlayerControl::StartRefresh() { m_refreshTimer.start(); }

void CGstPlayerControl::StopRefresh()
{
    m_refreshTimer.stop();
    RefreshBar();
}

void CGstPlayerControl::RefreshBar()
{
    if (m_pBar) m_pBar->ShowTime(GetCurrentPosition(), GetDuration());
}

// ---- Registration ---------------------------------------------------------------------

void RegisterGstMediaPlayer()
{
    AfxRegisterControlClass(CLSID_MediaPlayer,
                            [](QWidget* pParent, const CControlProperties& properties) {
                                return std::shared_ptr<CHostedControl>(
                                    std::make_shared<CGstPlayerControl>(pParent, properties));
                            });
}
