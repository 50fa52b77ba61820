/*
 * Simulates a hosted media player that plays nothing. The scenario's static setters write the
 * defaults that the next player starts with, and they also reach the live player through a weak
 * pointer to the one the registered factory made last. Each call from the dialog changes the
 * player's state at once and traces itself. The events a call causes are only queued by Post, and
 * they are raised when DeliverPendingEvents runs, so the dialog sees them after its call has
 * returned.
 */
#include "components/player/SimPlayerControl.h"

#include "files/FileRead.h"
#include "platform/Trace.h"

#include <QWidget>

#include <cstdio>

namespace {

// The weak pointer does not keep a player alive: once the host drops the control, Current returns
// null and the setters change only the defaults.
std::weak_ptr<CSimPlayerControl>& CurrentPlayer()
{
    static std::weak_ptr<CSimPlayerControl> player;
    return player;
}

// The duration the next player starts with ("media" may come before "start").
double& DefaultDuration()
{
    static double seconds = 180.0;
    return seconds;
}

double& DefaultPosition()
{
    static double seconds = 0.0;
    return seconds;
}

// Six decimals keep the traced position to the microsecond, so 83.4 is logged as "83.400000".
std::string PositionText(double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", seconds);
    return text;
}

}  // namespace

// Starting from the defaults lets a SetMediaDuration or SetPosition made before this player
// existed still hold.
CSimPlayerControl::CSimPlayerControl(QWidget* pParent)
    : m_pWidget(new QWidget(pParent)),
      m_dMediaDuration(DefaultDuration()),
      m_dPosition(DefaultPosition())
{
}

// If the parent already deleted the widget, the QPointer reads null and the delete does nothing.
CSimPlayerControl::~CSimPlayerControl() { delete m_pWidget.data(); }

std::shared_ptr<CSimPlayerControl> CSimPlayerControl::Current() { return CurrentPlayer().lock(); }

void CSimPlayerControl::SetMediaDuration(double seconds)
{
    DefaultDuration() = seconds;
    if (auto player = Current()) player->m_dMediaDuration = seconds;
}

void CSimPlayerControl::SetPosition(double seconds)
{
    DefaultPosition() = seconds;
    if (auto player = Current()) player->m_dPosition = seconds;
}

// Each player the factory makes becomes current, so a later one replaces an earlier one for
// Current and the setters.
void CSimPlayerControl::Register()
{
    AfxRegisterControlClass(CLSID_MediaPlayer, [](QWidget* pParent, const CControlProperties&) {
        auto player = std::make_shared<CSimPlayerControl>(pParent);
        CurrentPlayer() = player;
        return std::shared_ptr<CHostedControl>(player);
    });
}

// A URL naming no existing path leaves the player closed and queues nothing; an existing one stops
// what played, and its opening is announced only when the queue is delivered.
void CSimPlayerControl::PutURL(const std::string& url)
{
    AfxTrace("player.URL=" + url);
    m_strUrl = url;
    m_bOpen = PathExists(url);
    m_bPlaying = m_bPaused = false;
    m_dPosition = 0.0;  // a closed media reports 0, as after a stop
    if (!m_bOpen) return;
    Post([this] { OnMediaOpened(); });
}

// With autoStart, playback begins unless the open handler held the player.
void CSimPlayerControl::OnMediaOpened()
{
    // The flag is cleared just before the open event, so only a Pause or Stop made inside the
    // MediaOpen handler holds playback; one made between PutURL and delivery is forgotten.
    m_bHeldSinceOpen = false;
    RaiseOpenState(wmp::MediaOpen);
    // m_bOpen is checked again because the handler may have opened a missing path, and !m_bPlaying
    // avoids a second Playing after the handler called Play itself.
    if (!m_bHeldSinceOpen && m_bOpen && !m_bPlaying) {
        m_bPlaying = true;
        m_bPaused = false;
        RaisePlayState(wmp::Playing);
    }
}

void CSimPlayerControl::Play()
{
    AfxTrace("player.play");
    if (!m_bOpen || m_bPlaying) return;
    m_bPlaying = true;
    m_bPaused = false;
    Post([this] { RaisePlayState(wmp::Playing); });
}

void CSimPlayerControl::Pause()
{
    AfxTrace("player.pause");
    // Set even when nothing plays, which is how a Pause in the open handler stops autoStart.
    m_bHeldSinceOpen = true;
    if (!m_bPlaying) return;
    m_bPlaying = false;
    m_bPaused = true;
    Post([this] { RaisePlayState(wmp::Paused); });
}

void CSimPlayerControl::Stop()
{
    AfxTrace("player.stop");
    m_bHeldSinceOpen = true;
    if (!m_bPlaying && !m_bPaused) return;
    m_bPlaying = m_bPaused = false;
    m_dPosition = 0.0;
    Post([this] { RaisePlayState(wmp::Stopped); });
}

// A paused or stopped player never reaches the end; a playing one is rewound to 0, and MediaEnded
// is queued before Stopped.
void CSimPlayerControl::ReachEndOfMedia()
{
    if (!m_bPlaying) return;
    m_bPlaying = m_bPaused = false;
    m_dPosition = 0.0;
    Post([this] { RaisePlayState(wmp::MediaEnded); });
    Post([this] { RaisePlayState(wmp::Stopped); });
}

// No event is queued and the play state stays as it was.
void CSimPlayerControl::PutCurrentPosition(double seconds)
{
    AfxTrace("player.currentPosition=" + PositionText(seconds));
    m_dPosition = seconds;
}

void CSimPlayerControl::RaiseOpenState(long state)
{
    AfxTrace("event OpenStateChange(" + std::to_string(state) + ")");
    RaiseOpenStateChange(state);
}

void CSimPlayerControl::RaisePlayState(long state)
{
    AfxTrace("event PlayStateChange(" + std::to_string(state) + ")");
    RaisePlayStateChange(state);
}

void CSimPlayerControl::Post(std::function<void()> event) { m_pending.push_back(std::move(event)); }

void CSimPlayerControl::DeliverPendingEvents()
{
    while (!m_pending.empty()) {
        // The event is moved out and popped before it runs, so events it posts join the back of
        // the queue and are delivered by this same loop.
        std::function<void()> event = std::move(m_pending.front());
        m_pending.pop_front();
        event();
    }
}
