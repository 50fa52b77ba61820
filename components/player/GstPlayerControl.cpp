/*
 * Hosts a CGstPlayer behind a transport bar and reports it to the container as play states and
 * open-state changes. The bar's buttons and the container's Put calls drive the player. The
 * player's signals come back through slots that use m_pPoster as their context and update the bar.
 * Container events are posted from the event loop through m_latest, so each PutURL drops what an
 * earlier file still had queued. A refresh timer redraws the bar's time only while the player
 * plays.
 */
#include "components/player/GstPlayerControl.h"

#include "components/player/GstTransportBar.h"

#include <algorithm>

namespace {

constexpr int kRefreshMs = 150;
// Posted on mediaEnded; PostPlayState lets it through only while the player is stopped.
constexpr long kMediaEnded = 8;

long WmpState(CGstPlayer::EPlayState eState)
{
    switch (eState) {
    case CGstPlayer::EPlayState::Ready: return wmp::Ready;
    case CGstPlayer::EPlayState::Stopped: return wmp::Stopped;
    case CGstPlayer::EPlayState::Paused: return wmp::Paused;
    case CGstPlayer::EPlayState::Playing: return wmp::Playing;
    }
    // Reached only for a value outside the enum's four members.
    return wmp::Ready;
}

}  // namespace

CGstPlayerControl::CGstPlayerControl(QWidget* pParent, const CControlProperties& properties)
    : m_settings(ReadPlayerSettings(properties)), m_pPoster(std::make_unique<QObject>())
{
    // The bar gets the control's own transport calls, so its buttons follow the same paths as the
    // container's calls.
    m_pBar = new CGstTransportBar(pParent, MakeTransportActions());
    m_pBar->ShowControls(m_settings.bShowTransport);
    m_pBar->setEnabled(m_settings.bEnabled);
    m_pBar->ShowRate(m_settings.dRate);
    m_pBar->ShowVolume(m_settings.nVolume);
    // Rate, volume and mute are set before any URL, since the player keeps them across files; for
    // example, a volume of 40 becomes 0.4.
    m_player.setRate(m_settings.dRate);
    m_player.setVolume(m_settings.nVolume / 100.0);
    m_player.setMute(m_settings.bMute);
    ConnectPlayer();
    m_refreshTimer.setInterval(kRefreshMs);
    QObject::connect(&m_refreshTimer, &QTimer::timeout, [this] { RefreshBar(); });
}

CGstPlayerControl::~CGstPlayerControl()
{
    // All of the player's signals are cut before it closes, so no slot reaches a control that is
    // being destroyed.
    m_player.disconnect();
    m_player.close();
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

void CGstPlayerControl::ConnectPlayer()
{
    using P = CGstPlayer;
    QObject::connect(&m_player, &P::opened, m_pPoster.get(), [this] { OnOpened(); });
    QObject::connect(&m_player, &P::openFailed, m_pPoster.get(),
                     [this](P::EOpenFailure eWhy) { OnOpenFailed(eWhy); });
    QObject::connect(&m_player, &P::playStateChanged, m_pPoster.get(),
                     [this](P::EPlayState eState) { OnPlayState(eState); });
    QObject::connect(&m_player, &P::mediaEnded, m_pPoster.get(),
                     [this] { PostPlayState(kMediaEnded); });
    QObject::connect(&m_player, &P::soundOutputLost, m_pPoster.get(),
                     [this] { OnSoundOutput(true); });
    QObject::connect(&m_player, &P::soundOutputRestored, m_pPoster.get(),
                     [this] { OnSoundOutput(false); });
    QObject::connect(&m_player, &P::playbackFailed, m_pPoster.get(), [this] {
        if (m_pBar) {
            m_pBar->ShowMediaOpen(false);
            m_pBar->ShowStatus(QStringLiteral("无法继续播放"));
        }
        OnPlayState(P::EPlayState::Ready);
    });
}

// ---- Opening ---------------------------------------------------------------------

void CGstPlayerControl::PutURL(const std::string& url)
{
    // Supersede drops every event still queued for the previous file before the player closes.
    m_latest.Supersede();
    m_player.close();
    m_strUrl = url;
    m_bOpenSeen = m_bPlayAfterOpen = m_bHeldAtOpen = false;
    m_refreshTimer.stop();
    if (m_pBar) {
        m_pBar->ShowMediaOpen(false);
        m_pBar->ShowPlaying(false);
        m_pBar->ShowStatus({});
    }
    RefreshBar();
    // An empty URL only closes: Ready is posted and nothing opens.
    if (url.empty()) return PostPlayState(wmp::Ready);
    PostPlayState(wmp::Transitioning);
    m_player.open(url);
}

void CGstPlayerControl::OnOpened()
{
    if (m_pBar) m_pBar->ShowMediaOpen(true);
    RefreshBar();
    Post([this] { RaiseMediaOpen(); });
}

// With autoStart, or a play asked for meanwhile, playback begins unless the
// open handler paused or stopped it.
void CGstPlayerControl::RaiseMediaOpen()
{
    // The ticket is taken before the container's handler runs. A new URL set inside the handler,
    // or a Pause or Stop (which sets m_bHeldAtOpen), keeps autoStart from playing.
    CDeliveryGuard::Ticket ticket = m_latest.Current();
    m_bOpenSeen = true;
    m_bHeldAtOpen = false;
    RaiseOpenStateChange(wmp::MediaOpen);
    if (!m_latest.IsCurrent(ticket) || m_bHeldAtOpen) return;
    if (m_settings.bAutoStart || m_bPlayAfterOpen) Play();
}

void CGstPlayerControl::OnOpenFailed(CGstPlayer::EOpenFailure eWhy)
{
    // The container learns of the failure only as the Ready state; the reason appears in the bar.
    QString strWhy = QStringLiteral("无法打开：") + CGstPlayer::failureText(eWhy);
    if (m_pBar) m_pBar->ShowStatus(strWhy);
    PostPlayState(wmp::Ready);
}

// ---- Play states -------------------------------------------------------------------

void CGstPlayerControl::OnPlayState(CGstPlayer::EPlayState eState)
{
    bool bPlaying = eState == CGstPlayer::EPlayState::Playing;
    if (m_pBar) m_pBar->ShowPlaying(bPlaying);
    // The bar's time redraws every kRefreshMs only while playing; any other state stops the timer
    // after one last redraw.
    if (bPlaying) {
        m_refreshTimer.start();
    } else {
        m_refreshTimer.stop();
    }
    RefreshBar();
    PostPlayState(WmpState(eState));
}

void CGstPlayerControl::OnSoundOutput(bool bLost)
{
    if (m_pBar) m_pBar->ShowStatus(bLost ? QStringLiteral("声音输出已断开") : QString());
}

// The play state as the container should know it now.
long CGstPlayerControl::CurrentState() const
{
    if (m_player.isOpen()) return WmpState(m_player.playState());
    // A URL that is set but not open reads as Transitioning, both while opening and after a failed
    // open.
    return m_strUrl.empty() ? wmp::Ready : wmp::Transitioning;
}

// A play state reaches the container only if it still holds when the event
// is delivered; the end of the media holds while the player stays stopped.
void CGstPlayerControl::PostPlayState(long nState)
{
    Post([this, nState] {
        long nNow = CurrentState();
        // For example, after a failed open CurrentState is Transitioning, but a posted Ready still
        // holds because the player is not open. A Playing that was followed by a pause before
        // delivery is dropped.
        bool bHolds = nState == nNow || (nState == kMediaEnded && nNow == wmp::Stopped) ||
                      (nState == wmp::Ready && !m_player.isOpen());
        if (bHolds) RaisePlayStateChange(nState);
    });
}

// Runs `event` from the event loop, unless the file changed or this control
// went in the meantime. The control stays alive while the event runs, whatever
// the container's handler does.
void CGstPlayerControl::Post(std::function<void()> event)
{
    // weak_from_this works only because the registration creates the control with make_shared; the
    // locked pointer keeps it alive while the event runs.
    m_latest.Post(m_pPoster.get(), [weakSelf = weak_from_this(), event = std::move(event)] {
        std::shared_ptr<CMediaPlayerControl> self = weakSelf.lock();
        if (self) event();
    });
}

// ---- Transport -----------------------------------------------------------------

void CGstPlayerControl::Play()
{
    // Until MediaOpen has been raised, a play is only remembered, and only when a URL is set;
    // RaiseMediaOpen starts it.
    if (!m_bOpenSeen) {
        m_bPlayAfterOpen = !m_strUrl.empty();
        return;
    }
    m_player.play();
}

void CGstPlayerControl::Pause()
{
    // Marks the play as held, so a pause or stop made in the open handler keeps autoStart from
    // starting playback.
    m_bHeldAtOpen = true;
    m_bPlayAfterOpen = false;
    m_player.pause();
}

void CGstPlayerControl::Stop()
{
    m_bHeldAtOpen = true;
    m_bPlayAfterOpen = false;
    m_player.stop();
}

double CGstPlayerControl::GetCurrentPosition() { return m_player.position(); }

void CGstPlayerControl::PutCurrentPosition(double seconds)
{
    m_player.seek(seconds);
    // Redrawn at once: while the seek is on its way, position() returns its target.
    RefreshBar();
}

double CGstPlayerControl::GetDuration() { return m_player.duration(); }

// ---- Rate and volume -------------------------------------------------------------

void CGstPlayerControl::PutRate(double dRate)
{
    if (!(dRate > 0.0)) return;
    m_player.setRate(dRate);
    // The player's clamped rate is read back and stored; for example, 2.0 becomes 1.0 and 0.1
    // becomes 0.25.
    m_settings.dRate = m_player.rate();
    if (m_pBar) m_pBar->ShowRate(m_settings.dRate);
}

void CGstPlayerControl::PutVolume(long nVolume)
{
    // For example, 150 is clamped to 100, which reaches the player as 1.0.
    m_settings.nVolume = std::clamp(nVolume, 0L, 100L);
    if (m_pBar) m_pBar->ShowVolume(m_settings.nVolume);
    m_player.setVolume(m_settings.nVolume / 100.0);
}

void CGstPlayerControl::PutMute(bool bMute)
{
    m_settings.bMute = bMute;
    m_player.setMute(bMute);
}

void CGstPlayerControl::RefreshBar()
{
    if (m_pBar) m_pBar->ShowTime(m_player.position(), m_player.duration());
}

// ---- Registration ---------------------------------------------------------------------

void RegisterGstMediaPlayer()
{
    AfxRegisterControlClass(CLSID_MediaPlayer,
                            [](QWidget* pParent, const CControlProperties& properties) {
                                // make_shared gives the control the shared ownership that Post's
                                // weak_from_this needs.
                                return std::shared_ptr<CHostedControl>(
                                    std::make_shared<CGstPlayerControl>(pParent, properties));
                            });
}
