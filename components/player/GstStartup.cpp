#include "components/player/GstStartup.h"

#include "components/player/GstAudioSink.h"
#include "components/player/GstHandles.h"

#include <QObject>
#include <QPointer>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct SWaiting {
    QPointer<QObject> pContext;
    std::function<void()> ready;
};

class CGstStartup {
public:
    ~CGstStartup()
    {
        if (m_worker.joinable()) m_worker.join();
    }

    void Start()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bStarted) return;
        m_bStarted = true;
        m_worker = std::thread([this] { Run(); });
    }

    void WhenReady(QObject* pContext, std::function<void()> ready)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_bStarted && !m_bReady) {
            m_waiting.push_back({pContext, std::move(ready)});
            return;
        }
        lock.unlock();
        GstInitOnce();
        ready();
    }

private:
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
        QMetaObject::invokeMethod(&m_notifier, [this] { RunWaiting(); }, Qt::QueuedConnection);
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
    bool m_bStarted = false;
    bool m_bReady = false;
    std::vector<SWaiting> m_waiting;
    QObject m_notifier;  // lives on the main thread: the waiting run there
    std::thread m_worker;
};

CGstStartup& Startup()
{
    static CGstStartup startup;
    return startup;
}

}  // namespace

void StartGstInBackground() { Startup().Start(); }

void WhenGstReady(QObject* pContext, std::function<void()> ready)
{
    Startup().WhenReady(pContext, std::move(ready));
}
