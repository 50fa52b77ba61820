/*
 * Implements the hosting harness and its helpers. The harness creates the control by class id
 * inside a host widget and makes the recording site its site. Each dispatch made through Call
 * marks the site as inside a call, so an event fired synchronously is recorded as such. The
 * destructor then checks each recorded event. The waits pump the Qt event loop in short slices
 * while they poll the recorded list. Scoped helpers change an environment variable or decoder
 * ranks and restore them in their destructors, and CWatchedPlayer logs a bare player's signals as
 * strings.
 */
#include "tests/player/PlayerHarness.h"

#include "components/player/GstPlayerControl.h"

#include <gst/gst.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QThread>

#include <algorithm>
#include <cstdlib>

void CRecordingSite::FireEvent(DISPID id, long arg)
{
    bool bOnUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    m_events.push_back({id, arg, bOnUiThread, m_bInsideCall});
    // The test's reaction runs after recording, so it already finds this event in m_events.
    if (m_onEvent) m_onEvent(id, arg);
}

CPlayerHarness::CPlayerHarness(const CControlProperties& properties)
{
    RegisterGstMediaPlayer();
    m_pControl = AfxCreateControl(CLSID_MediaPlayer, &m_host, properties);
    // Only a control that was created gets the site.
    if (m_pControl) m_pControl->SetSite(&m_site);
}

CPlayerHarness::~CPlayerHarness()
{
    // The control is released before the checks, so events fired while it is torn down are checked
    // too.
    m_pControl.reset();
    for (const SPlayerEvent& event : m_site.m_events) {
        EXPECT_TRUE(event.bOnUiThread) << "event " << event.id << " " << event.nArg;
        EXPECT_FALSE(event.bInsideCall) << "event " << event.id << " " << event.nArg;
    }
}

// A dynamic_cast to a reference throws std::bad_cast if the hosted control is of another class.
CGstPlayerControl& CPlayerHarness::Gst() { return dynamic_cast<CGstPlayerControl&>(*m_pControl); }

QString CPlayerHarness::BarStatus()
{
    QLabel* pStatus = Bar<QLabel>("status");
    // A missing or hidden label gives an empty string, which is what the bar shows as "showing the
    // time".
    return pStatus && !pStatus->isHidden() ? pStatus->text() : QString();
}

std::shared_ptr<IDispatch> CPlayerHarness::SubObject(DISPID sub)
{
    return VariantToDispatch(m_pControl->Invoke(sub, InvokeKind::PropertyGet, {}));
}

CVariant CPlayerHarness::Call(DISPID sub, DISPID id, InvokeKind kind, std::vector<CVariant> args)
{
    // While the flag is set, any event fired synchronously from the invoke is recorded with
    // bInsideCall true, and the destructor reports it.
    m_site.m_bInsideCall = true;
    CVariant result;
    if (sub == 0) {
        result = m_pControl->Invoke(id, kind, args);
    } else if (auto pSub = SubObject(sub)) {
        result = pSub->Invoke(id, kind, args);
    }
    m_site.m_bInsideCall = false;
    return result;
}

void CPlayerHarness::PutURL(const std::string& strPath)
{
    Call(0, wmp::URL, InvokeKind::PropertyPut, {strPath});
}

void CPlayerHarness::Play() { Call(wmp::Controls, wmp::Play, InvokeKind::Method); }
void CPlayerHarness::Pause() { Call(wmp::Controls, wmp::Pause, InvokeKind::Method); }
void CPlayerHarness::Stop() { Call(wmp::Controls, wmp::Stop, InvokeKind::Method); }

double CPlayerHarness::Position()
{
    CVariant position = Call(wmp::Controls, wmp::CurrentPosition, InvokeKind::PropertyGet);
    // The value is -1 when the reply does not convert to a number.
    return VariantToDouble(position, -1.0);
}

void CPlayerHarness::PutPosition(double dSeconds)
{
    Call(wmp::Controls, wmp::CurrentPosition, InvokeKind::PropertyPut, {dSeconds});
}

double CPlayerHarness::Duration()
{
    return VariantToDouble(Call(wmp::CurrentMedia, wmp::Duration, InvokeKind::PropertyGet), -1.0);
}

bool CPlayerHarness::WaitForEvent(DISPID id, long nArg, int nTimeoutMs, std::size_t nFrom)
{
    auto found = [&] {
        const auto& events = m_site.m_events;
        // The min clamps nFrom, so a start past the end searches an empty range.
        return std::any_of(events.begin() + std::min(nFrom, events.size()), events.end(),
                           [&](const SPlayerEvent& e) { return e.id == id && e.nArg == nArg; });
    };
    QElapsedTimer clock;
    clock.start();
    while (!found() && clock.elapsed() < nTimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    // Checking once more after the loop counts an event that arrives during the last slice.
    return found();
}

// Each wait matches a play state newer than the one the last wait matched.
bool CPlayerHarness::WaitForPlayState(long nState, int nTimeoutMs)
{
    if (!WaitForEvent(wmp::PlayStateChange, nState, nTimeoutMs, m_nSeen)) return false;
    const auto& events = m_site.m_events;
    while (events[m_nSeen].id != wmp::PlayStateChange || events[m_nSeen].nArg != nState) ++m_nSeen;
    ++m_nSeen;
    return true;
}

void CPlayerHarness::Spin(int nMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < nMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
}

bool CPlayerHarness::HasEvent(DISPID id, long nArg) const
{
    // Unlike WaitForPlayState, this searches every event, including those already matched.
    return std::any_of(m_site.m_events.begin(), m_site.m_events.end(),
                       [&](const SPlayerEvent& e) { return e.id == id && e.nArg == nArg; });
}

std::vector<long> CPlayerHarness::PlayStates() const
{
    std::vector<long> states;
    for (const SPlayerEvent& e : m_site.m_events) {
        if (e.id == wmp::PlayStateChange) states.push_back(e.nArg);
    }
    return states;
}

CSinkChoice::CSinkChoice(const char* pszSink)
{
    // An unset variable leaves m_previous empty, so the destructor unsets it again.
    if (const char* pszPrevious = std::getenv("LYRICSYNC_AUDIO_SINK")) m_previous = pszPrevious;
    if (pszSink) {
        setenv("LYRICSYNC_AUDIO_SINK", pszSink, 1);
    } else {
        unsetenv("LYRICSYNC_AUDIO_SINK");
    }
}

CSinkChoice::~CSinkChoice()
{
    if (m_previous) {
        setenv("LYRICSYNC_AUDIO_SINK", m_previous->c_str(), 1);
    } else {
        unsetenv("LYRICSYNC_AUDIO_SINK");
    }
}

CDecodersHidden::CDecodersHidden(const char* pszCaps)
{
    GstCaps* pCaps = gst_caps_from_string(pszCaps);
    GList* pFactories = gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_MARGINAL);
    for (GList* p = pFactories; p; p = p->next) {
        auto* pFactory = GST_ELEMENT_FACTORY(p->data);
        if (!gst_element_factory_can_sink_any_caps(pFactory, pCaps)) continue;
        auto* pFeature = GST_PLUGIN_FEATURE(pFactory);
        m_ranks.emplace_back(gst_plugin_feature_get_name(pFeature),
                             gst_plugin_feature_get_rank(pFeature));
        // Each name and old rank is saved before the rank drops to NONE, so autoplugging skips the
        // factory.
        gst_plugin_feature_set_rank(pFeature, GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(pFactories);
    gst_caps_unref(pCaps);
}

CDecodersHidden::~CDecodersHidden()
{
    for (const auto& [strName, nRank] : m_ranks) {
        // The lookup is by name because the list's references are gone. The lookup returns a new
        // reference, which is released after the rank is restored.
        GstPluginFeature* pFeature = gst_registry_lookup_feature(gst_registry_get(), strName.c_str());
        if (!pFeature) continue;
        gst_plugin_feature_set_rank(pFeature, nRank);
        gst_object_unref(pFeature);
    }
}

bool TransportEnabled(CPlayerHarness& player)
{
    for (const char* pszName : {"playPause", "stop", "position"}) {
        QWidget* pWidget = player.Bar<QWidget>(pszName);
        if (!pWidget || !pWidget->isEnabled()) return false;
    }
    return true;
}

CPlayerHarness& PlayerTest::Player(const CControlProperties& properties)
{
    // Only the first call's properties count; later calls return the same player.
    if (!m_player) m_player.emplace(properties);
    return *m_player;
}

CPlayerHarness& PlayerTest::OpenPaused(const std::string& strFile)
{
    CPlayerHarness& player = Player(kNoAutoStart);
    player.PutURL(AudioFixture(strFile));
    // EXPECT rather than ASSERT, so the player is returned even when opening timed out.
    EXPECT_TRUE(player.WaitForOpen()) << strFile;
    return player;
}


CWatchedPlayer::CWatchedPlayer() : m_pPlayer(std::make_unique<CGstPlayer>())
{
    QObject::connect(m_pPlayer.get(), &CGstPlayer::opened, [this] { Note("opened"); });
    QObject::connect(m_pPlayer.get(), &CGstPlayer::openFailed, [this] { Note("openFailed"); });
    QObject::connect(m_pPlayer.get(), &CGstPlayer::playStateChanged, [this](CGstPlayer::EPlayState e) {
        // The enum's key name is logged, so tests wait for state names as strings.
        Note(QMetaEnum::fromType<CGstPlayer::EPlayState>().valueToKey(int(e)));
    });
}

CWatchedPlayer::~CWatchedPlayer() = default;

bool CWatchedPlayer::WaitFor(const std::string& strWhat, int nTimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Unlike the harness waits, this wait does not sleep between slices.
    while (!Said(strWhat) && clock.elapsed() < nTimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return Said(strWhat);
}

bool CWatchedPlayer::Said(const std::string& strWhat) const
{
    return std::find(m_said.begin(), m_said.end(), strWhat) != m_said.end();
}
