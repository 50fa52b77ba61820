#include "components/player/GstStartup.h"

#include "components/player/GstAudioSink.h"
#include "components/player/GstHandles.h"
#include "platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// GStreamer starts at the latest this long after the application, should no
// window paint before.
constexpr int kLatestStartMs = 500;

struct SWaiting {
    QPointer<QObject> pContext;
    std::function<void()> ready;
};

class CGstStartup : public QObject {
public:
    ~CGstStartup() override
    {
        if (m_worker.joinable()) m_worker.join();
    }

    // GStreamer is wanted: it starts once the application's first frame is
    // painted (it would take the processor from it: on a fresh user folder it
    // loads every plugin to build its registry).
    void Request()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bRequested) return;
            m_bRequested = true;
        }
        if (QCoreApplication::instance()) WatchForTheFirstFrame();
    }

    // From the application's constructor.
    void OnApplication()
    {
        bool bRequested = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            bRequested = m_bRequested;
        }
        if (bRequested) WatchForTheFirstFrame();
    }

    void WhenReady(QObject* pContext, std::function<void()> ready)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_bRequested && !m_bReady) {
            m_waiting.push_back({pContext, std::move(ready)});
            return;
        }
        lock.unlock();
        GstInitOnce();
        ready();
    }

protected:
    // The first paint: GStreamer starts once the frame is on the screen.
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [this] { Start(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void WatchForTheFirstFrame()
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(kLatestStartMs, this, [this] { Start(); });
    }

    void Start()
    {
        if (m_worker.joinable()) return;
        QCoreApplication::instance()->removeEventFilter(this);
        m_worker = std::thread([this] { Run(); });
    }

    // On the worker: the sound output is chosen here too, as it may wait for
    // a sound server to answer, and the plugins every player needs are loaded.
    void Run()
    {
        GstInitOnce();
        IsSilentSink();
        for (const char* pszElement : {"playbin", "scaletempo"}) {
            if (GstElement* pElement = gst_element_factory_make(pszElement, nullptr)) {
                gst_object_unref(gst_object_ref_sink(pElement));
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bReady = true;
        PostToThreadOf(this, [this] { RunWaiting(); });
    }

    // On the main thread, which owns the contexts.
    void RunWaiting()
    {
        std::vector<SWaiting> waiting;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            waiting.swap(m_waiting);
        }
        for (SWaiting& w : waiting) {
            if (w.pContext) w.ready();
        }
    }

    std::mutex m_mutex;
    bool m_bRequested = false;
    bool m_bReady = false;
    std::vector<SWaiting> m_waiting;
    std::thread m_worker;  // lives on the main thread; the waiting run there
};

CGstStartup& Startup()
{
    static CGstStartup startup;
    return startup;
}

void OnApplication() { Startup().OnApplication(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(OnApplication)

void StartGstInBackground() { Startup().Request(); }

void WhenGstReady(QObject* pContext, std::function<void()> ready)
{
    Startup().WhenReady(pContext, std::move(ready));
}
