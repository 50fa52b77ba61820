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
