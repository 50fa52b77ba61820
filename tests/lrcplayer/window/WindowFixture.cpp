/*
 * Shared machinery for the window tests. Scripted prompts answer the window's questions and
 * dialogs without a user, and the waits keep Qt's event loop running. A tone song is generated
 * once per process, and the `WindowTest` fixture builds a real `PlayerWindow`, opens files into
 * it, sends keys to its focus widget and reads back the times and the selection. `Show`, reached
 * through `Open` or `OpenDemo`, must run before `Press`, `Times` or `SelectedText`, since they all
 * go through `m_window`.
 */
#include "tests/lrcplayer/window/WindowFixture.h"

#include "files/FileRead.h"
#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/WaveformLane.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <filesystem>

PlayerPrompts::UnsavedAnswer ScriptedPrompts::askUnsaved(QWidget*, const QString&)
{
    // Counts the calls so that a test can check how often the window asked about unsaved changes.
    ++unsavedAsked;
    return unsavedAnswer;
}

int ScriptedPrompts::runDialog(QDialog& dialog)
{
    // With no `onDialog` script, every dialog is rejected at once, so none can block a test.
    return onDialog ? onDialog(dialog) : QDialog::Rejected;
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred() && clock.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
    // Checks the predicate once more after the loop, so a condition that came true right at the
    // timeout still counts.
    return pred();
}

void Spin(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// 6 s of a 440 Hz tone as an MP3 with a length header.
const std::string& GeneratedSong()
{
    // Static, so the song is made once per test process, and the folder lives until the process
    // exits.
    static const TempDir folder;
    static const std::string path = [] {
        const std::string song = folder / "tone.mp3";
        // 60 buffers of 4410 samples at 44100 Hz make 6 s, and xingmux writes the length header.
        const std::string command =
            "gst-launch-1.0 -q audiotestsrc num-buffers=60 samplesperbuffer=4410 ! "
            "audio/x-raw,rate=44100,channels=2 ! audioconvert ! lamemp3enc ! xingmux ! id3v2mux ! "
            "filesink location=" + song;
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "could not make the test song";
        }
        return song;
    }();
    return path;
}

PlayerWindow& WindowTest::Show(const OpenFiles& files)
{
    // Each `Show` replaces the previous window, and the window takes ownership of the prompts
    // while `m_prompts` keeps a raw pointer that is valid as long as the window lives.
    m_window = std::make_unique<PlayerWindow>();
    auto prompts = std::make_unique<ScriptedPrompts>();
    m_prompts = prompts.get();
    m_window->setPrompts(std::move(prompts));
    m_window->show();
    m_window->activateWindow();
    // Waits for the window to be exposed before opening files, so that the focus and the key
    // presses reach it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->openFiles(files);
    if (!files.song.empty()) {
        EXPECT_TRUE(WaitUntil([this] { return m_window->lane()->durationMs() > 0; })) << "the window knows the song";
    }
    return *m_window;
}

PlayerWindow& WindowTest::Open(const std::string& lrcBytes, bool withSong)
{
    m_dir.MakeFile("song.lrc", lrcBytes);
    std::string song;
    if (withSong) {
        song = m_dir / "song.mp3";
        // Overwrites the file, so `Open` can run again in one test, as the case loops do.
        std::filesystem::copy_file(GeneratedSong(), song, std::filesystem::copy_options::overwrite_existing);
    }
    return Show({song, LrcPath()});
}

PlayerWindow& WindowTest::OpenDemo(const std::optional<std::string>& lrcBytes)
{
    std::filesystem::copy_file(SAMPLES_DIR "/demo.mp3", m_dir / "demo.mp3");
    if (lrcBytes) m_dir.MakeFile("demo.LRC", *lrcBytes);
    else std::filesystem::copy_file(SAMPLES_DIR "/demo.LRC", m_dir / "demo.LRC");
    Show({m_dir / "demo.mp3", m_dir / "demo.LRC"});
    EXPECT_TRUE(WaitUntil([this] { return Session().analyzer().isDone(); }, 20000));
    return *m_window;
}

std::string WindowTest::ReadLrc() const { return ReadWholeFile(LrcPath()).value_or(""); }

void WindowTest::Press(const QKeySequence& keys)
{
    for (int i = 0; i < keys.count(); ++i) {
        const QKeyCombination combination = keys[i];
        // Falls back to the window when no widget has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        QApplication::processEvents();  // what a key posts, as between two real presses
    }
}

void WindowTest::Press(const std::vector<QKeySequence>& keys)
{
    for (const QKeySequence& k : keys) Press(k);
}

std::vector<int> WindowTest::Times() const
{
    std::vector<int> times;
    const LrcDocument& document = m_window->session().document();
    for (int row = 0; row < document.rowCount(); ++row) times.push_back(document.timeMs(row));
    return times;
}

QString WindowTest::SelectedText() const
{
    const int row = m_window->session().selectedRow();
    // With no selected row, `selectedRow()` is below 0 and the result is an empty string.
    return row < 0 ? QString() : m_window->session().document().text(row);
}
