#pragma once
// Hosts the GStreamer media player the way the dialog does: created by class id
// in a window, driven by dispatch id, its events caught by a recording site.
// Every event is checked to come on the user-interface thread and never from
// inside a call the test made.

#include "components/MediaPlayerIds.h"
#include "platform/HostedControl.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGstPlayerControl;
class CGstPlayer;

struct SPlayerEvent {
    DISPID id;
    long nArg;
    bool bOnUiThread;
    bool bInsideCall;
};

class CRecordingSite : public IControlSite {
public:
    void FireEvent(DISPID id, long arg) override;

    std::vector<SPlayerEvent> m_events;
    bool m_bInsideCall = false;
    // The test's own reaction, run like the dialog's event handler.
    std::function<void(DISPID, long)> m_onEvent;
};

class CPlayerHarness {
public:
    explicit CPlayerHarness(const CControlProperties& properties = {});
    // Checks that every event came on the user-interface thread, posted.
    ~CPlayerHarness();

    void PutURL(const std::string& strPath);
    void Play();
    void Pause();
    void Stop();
    double Position();
    void PutPosition(double dSeconds);
    double Duration();

    // Runs the event loop until an event (id, arg) beyond those already seen at
    // `nFrom` arrives; false when `nTimeoutMs` passes first.
    bool WaitForEvent(DISPID id, long nArg, int nTimeoutMs = 3000, std::size_t nFrom = 0);
    bool WaitForOpen(int nTimeoutMs = 3000)
    {
        return WaitForEvent(wmp::OpenStateChange, wmp::MediaOpen, nTimeoutMs);
    }
    bool WaitForPlayState(long nState, int nTimeoutMs = 3000);
    // Runs the event loop for a while.
    static void Spin(int nMs);

    bool HasEvent(DISPID id, long nArg) const;
    std::vector<long> PlayStates() const;

    CRecordingSite& Site() { return m_site; }
    QWidget& Host() { return m_host; }
    std::shared_ptr<CHostedControl>& Control() { return m_pControl; }
    CGstPlayerControl& Gst();
    // A widget of the transport bar by its object name.
    template <class T> T* Bar(const char* pszName) { return m_host.findChild<T*>(pszName); }
    // What the bar says in place of the time, empty while it shows the time.
    QString BarStatus();

private:
    std::shared_ptr<IDispatch> SubObject(DISPID sub);
    CVariant Call(DISPID sub, DISPID id, InvokeKind kind, std::vector<CVariant> args = {});

    QWidget m_host;
    CRecordingSite m_site;
    std::shared_ptr<CHostedControl> m_pControl;
    std::size_t m_nSeen = 0;  // events WaitForPlayState already matched
};

// Sets LYRICSYNC_AUDIO_SINK for the players made while it lives (none: the
// program's own choice), and puts it back.
class CSinkChoice {
public:
    explicit CSinkChoice(const char* pszSink);
    ~CSinkChoice();

private:
    std::optional<std::string> m_previous;
};

// While it lives, no decoder of `caps` is picked (as if none were installed).
class CDecodersHidden {
public:
    explicit CDecodersHidden(const char* pszCaps);
    ~CDecodersHidden();
    CDecodersHidden(const CDecodersHidden&) = delete;
    CDecodersHidden& operator=(const CDecodersHidden&) = delete;

private:
    std::vector<std::pair<std::string, unsigned>> m_ranks;  // feature name, rank it had
};

// A CGstPlayer on its own, with what it said, in order: "opened",
// "openFailed" and the play states' names; a test may add its own notes.
class CWatchedPlayer {
public:
    CWatchedPlayer();
    ~CWatchedPlayer();

    CGstPlayer& operator*() { return *m_pPlayer; }
    CGstPlayer* operator->() { return m_pPlayer.get(); }

    void Note(const std::string& strWhat) { m_said.push_back(strWhat); }
    // Runs the event loop until `strWhat` was said; false when `nTimeoutMs` passes first.
    bool WaitFor(const std::string& strWhat, int nTimeoutMs = 3000);
    bool Said(const std::string& strWhat) const;
    const std::vector<std::string>& SaidSoFar() const { return m_said; }

private:
    std::unique_ptr<CGstPlayer> m_pPlayer;
    std::vector<std::string> m_said;
};

// Whether the bar's play, stop and position slider take clicks.
bool TransportEnabled(CPlayerHarness& player);

// The folder of test audio made by make-audio.sh for this run.
std::string AudioFixture(const std::string& strName);

// A test with one hosted player.
class PlayerTest : public ::testing::Test {
protected:
    CPlayerHarness& Player(const CControlProperties& properties = {});
    // A player without autoStart, with `strFile` open.
    CPlayerHarness& OpenPaused(const std::string& strFile);

private:
    std::optional<CPlayerHarness> m_player;
};

inline const CControlProperties kNoAutoStart = {{"autoStart", false}};
inline constexpr long kMediaEnded = 8;
