/*
 * Runs the program's start-up warm-up through one static CStartWarmup. Begin starts a fontconfig
 * thread and an image thread, and keeps one future per path in m_ahead under the mutex. Take
 * removes a path's future and waits on it, or decodes the file itself when none is queued; Forget
 * drops a future unread. The destructor joins both threads when the static object is destroyed.
 */
#include "platform/StartWarmup.h"

#include "platform/PngImage.h"

#include <fontconfig/fontconfig.h>

#include <utility>

namespace {

struct SAhead {
    QString path;
    std::promise<QImage> image;
};

CStartWarmup& ProgramWarmup()
{
    static CStartWarmup warmup;
    return warmup;
}

}  // namespace

CStartWarmup::~CStartWarmup()
{
    for (std::thread* pWorker : {&m_fonts, &m_images}) {
        if (pWorker->joinable()) pWorker->join();
    }
}

void CStartWarmup::Begin(std::vector<QString> paths)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_images stays joinable once Begin has run, so any later call does nothing.
    if (m_images.joinable()) return;
    std::vector<SAhead> ahead(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        ahead[i].path = std::move(paths[i]);
        // Each future is registered before the thread starts, so a Take that runs early still
        // finds it.
        m_ahead[ahead[i].path] = ahead[i].image.get_future();
    }
    // Fontconfig is thread-safe; Qt's font database finds it loaded.
    m_fonts = std::thread([] { FcInit(); });
    m_images = std::thread([ahead = std::move(ahead)]() mutable {
        // Images are decoded in the given order, and each promise is fulfilled as its image is
        // done, so Take waits only for the images up to its own.
        for (SAhead& a : ahead) a.image.set_value(ReadPngFile(a.path));
    });
}

QImage CStartWarmup::Take(const QString& path)
{
    std::future<QImage> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_ahead.find(path);
        if (it != m_ahead.end()) {
            // The future is moved out and erased, so a second Take of the same path decodes the
            // file again.
            ready = std::move(it->second);
            m_ahead.erase(it);
        }
    }
    // get() runs outside the lock, so waiting for a decode does not block other Take or Forget
    // calls.
    return ready.valid() ? ready.get() : ReadPngFile(path);
}

void CStartWarmup::Forget(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ahead.erase(path);
}

void WarmUpInBackground(std::vector<QString> paths) { ProgramWarmup().Begin(std::move(paths)); }

QImage ReadPngImage(const QString& path) { return ProgramWarmup().Take(path); }

void ForgetWarmedImage(const QString& path) { ProgramWarmup().Forget(path); }
