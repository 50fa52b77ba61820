// highlight_lag_probe SONG LRC [ROUNDS]: plays the song in the real player
// window (offscreen; set LYRICSYNC_AUDIO_SINK for a silent real-time sink) and
// measures, for every line start, how far the heard position had gone past it
// when the lyric view first painted that line highlighted. Each line is played
// into from 600 ms before it, ROUNDS times (default 3). Prints "name value"
// lines: the median, the 90th percentile and the largest lag in ms, and the
// number of line starts. LAG_VERBOSE=1 prints each lag on stderr.

#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/PlayerLook.h"
#include "lrcplayer/ui/PlayerWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kLeadInMs = 600;
constexpr int kGiveUpMs = 5000;

// Notes the position at the first paint of the view that shows `row` heard.
class PaintWatch : public QObject {
public:
    PaintWatch(PlayerWindow& window) : m_window(window) {}
    void expect(int row) { m_row = row, m_lagMs.reset(); }
    std::optional<int> lagMs() const { return m_lagMs; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_lagMs || m_window.model().heardRow() != m_row) return false;
        // The paint itself, then the position it showed.
        static_cast<QWidget*>(watched)->removeEventFilter(this);
        QApplication::sendEvent(watched, event);
        static_cast<QWidget*>(watched)->installEventFilter(this);
        PlayerSession& session = m_window.session();
        m_lagMs = session.positionMs() - session.heardMs(m_row);
        return true;
    }

private:
    PlayerWindow& m_window;
    int m_row = -1;
    std::optional<int> m_lagMs;
};

bool WaitUntil(const std::function<bool()>& pred)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred() && clock.elapsed() < kGiveUpMs) QApplication::processEvents(QEventLoop::AllEvents, 1);
    return pred();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: highlight_lag_probe SONG LRC [ROUNDS]\n", stderr);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    QApplication app(argc, argv);
    ApplyPlayerLook();
    PlayerWindow window;
    window.show();
    window.openFiles({argv[1], argv[2]});
    PlayerSession& session = window.session();
    if (!WaitUntil([&] { return session.player().isOpen(); })) return 1;

    PaintWatch watch(window);
    window.lyricView()->viewport()->installEventFilter(&watch);
    std::vector<int> lags;
    for (int round = 0; round < rounds; ++round) {
        for (int row = 1; row < session.document().rowCount(); ++row) {
            session.player().pause();
            session.seekMs(session.heardMs(row) - kLeadInMs);
            watch.expect(row);
            session.player().play();
            if (!WaitUntil([&] { return watch.lagMs().has_value(); })) return 1;
            lags.push_back(*watch.lagMs());
            if (std::getenv("LAG_VERBOSE")) std::fprintf(stderr, "round %d row %d lag %d\n", round, row, lags.back());
        }
    }
    std::sort(lags.begin(), lags.end());
    std::printf("lrcplayer_highlight_lag_ms %d\n", lags[lags.size() / 2]);
    std::printf("lrcplayer_highlight_lag_p90_ms %d\n", lags[lags.size() * 9 / 10]);
    std::printf("lrcplayer_highlight_lag_max_ms %d\n", lags.back());
    std::printf("lrcplayer_highlight_line_starts %zu\n", lags.size());
    return 0;
}
