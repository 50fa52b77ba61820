/*
 * Runs a SongFitter over a list of songs on a pool of threads and hands each finished row back to
 * the calling thread. Workers claim songs through a shared atomic index, fit them, write the fix
 * when asked, and queue rows under a mutex. The caller drains that queue in batches through Take,
 * waking on a new row or after each tick. The pool's destructor joins every thread, so CheckSongs
 * returns only after all workers have stopped.
 */
#include "lrcplayer/cli/LibraryCheck.h"

#include "lrcplayer/cli/CheckFix.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

CheckRow RowOf(const LibrarySong& files, SongFit fit, bool fix)
{
    CheckRow row{files, fit.score, std::move(fit.found), fit.verdict, false};
    // Fixing happens on the worker thread, so the written verdict (Fixed, ReadOnly or NotWritten)
    // is already in the row when the caller sees it.
    if (fix && row.verdict == CheckVerdict::Fixable) row.verdict = WriteFixedLrc(files.lrc, fit.fixedBytes);
    return row;
}

class WorkerPool {
public:
    WorkerPool(const std::vector<LibrarySong>& songs, const SongFitter& fitter, bool fix,
               const std::atomic<bool>& stop)
        : m_songs(songs), m_fitter(fitter), m_fix(fix), m_stop(stop)
    {
    }
    ~WorkerPool()
    {
        for (std::thread& thread : m_threads) thread.join();
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Start(unsigned workers)
    {
        m_running = workers;
        for (unsigned i = 0; i < workers; ++i) m_threads.emplace_back([this] { Work(); });
    }

    // The rows ended since the last call, after waiting up to tick for one;
    // false once every worker has ended and every row was taken.
    bool Take(std::chrono::milliseconds tick, std::deque<CheckRow>& rows)
    {
        std::unique_lock lock(m_mutex);
        // Wakes early when a row ends or the last worker stops. Otherwise it returns empty after
        // the tick, which makes CheckSongs call onWait.
        m_changed.wait_for(lock, tick, [this] { return !m_ended.empty() || m_running == 0; });
        // The swap hands over all queued rows at once; the caller's deque, which is empty, becomes
        // the new queue.
        rows.swap(m_ended);
        return m_running != 0 || !rows.empty();
    }

private:
    void Work()
    {
        while (!m_stop) {
            const std::size_t at = m_next++;
            if (at >= m_songs.size()) break;
            std::optional<SongFit> fit = m_fitter(m_songs[at], m_stop);
            // With no result, or with stop set meanwhile, the row is dropped unwritten and this
            // worker claims no more songs.
            if (!fit || m_stop) break;
            CheckRow row = RowOf(m_songs[at], std::move(*fit), m_fix);
            const std::lock_guard lock(m_mutex);
            m_ended.push_back(std::move(row));
            m_changed.notify_one();
        }
        const std::lock_guard lock(m_mutex);
        // The decrement and notify happen under the lock, so Take sees m_running reach 0 and the
        // drain loop can end.
        --m_running;
        m_changed.notify_one();
    }

    const std::vector<LibrarySong>& m_songs;
    const SongFitter& m_fitter;
    const bool m_fix;
    const std::atomic<bool>& m_stop;
    std::atomic<std::size_t> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<CheckRow> m_ended;
    unsigned m_running = 0;
    std::vector<std::thread> m_threads;
};

}  // namespace

unsigned UsableCores()
{
    cpu_set_t cores;
    // The affinity mask counts only the cores this process may use. hardware_concurrency is the
    // fallback, and it may return 0, hence the max with 1.
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) return unsigned(CPU_COUNT(&cores));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<CheckRow> CheckSongs(const std::vector<LibrarySong>& songs, const SongFitter& fitter,
                                 const LibraryCheckOptions& options, const std::atomic<bool>& stop,
                                 const std::function<void(const CheckRow&)>& onRow,
                                 const std::function<void()>& onWait)
{
    std::vector<CheckRow> done;
    if (songs.empty()) return done;
    WorkerPool pool(songs, fitter, options.fix, stop);
    // Starts at least one thread and never more threads than songs: 8 workers for 3 songs start 3.
    pool.Start(unsigned(std::clamp<std::size_t>(options.workers, 1, songs.size())));
    for (std::deque<CheckRow> rows; pool.Take(options.tick, rows); rows.clear()) {
        if (rows.empty()) onWait();
        for (CheckRow& row : rows) {
            onRow(row);
            done.push_back(std::move(row));
        }
    }
    return done;
}
