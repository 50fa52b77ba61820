#pragma once
// The real player window offscreen, with the real GStreamer player on the
// silent real-time sink, a short generated song and an LRC written by the
// test. Questions are answered through the prompts seam.

#include "lrcplayer/ui/PlayerPrompts.h"
#include "lrcplayer/ui/PlayerWindow.h"
#include "tests/unit/TempDir.h"

#include <QKeySequence>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The prompts as a test answers them, with what was asked.
class ScriptedPrompts : public PlayerPrompts {
public:
    UnsavedAnswer askUnsaved(QWidget*, const QString&) override;
    void showError(QWidget*, const QString& message) override { errors.push_back(message); }
    std::optional<int> askOffsetMs(QWidget*) override { return offsetAnswer; }
    QStringList askOpenFiles(QWidget*, const QString& folder) override
    {
        dialogStarts.push_back(folder);
        return openAnswer;
    }
    QString askSaveAs(QWidget*, const QString& suggested) override
    {
        dialogStarts.push_back(suggested);
        return saveAsAnswer;
    }
    int runDialog(QDialog& dialog) override;

    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Cancel;
    int unsavedAsked = 0;
    QStringList errors;
    std::optional<int> offsetAnswer;
    QStringList openAnswer;
    QString saveAsAnswer;
    QStringList dialogStarts;  // where each file dialog was to start
    std::function<int(QDialog&)> onDialog;  // none: the dialog is closed at once
};

// Four lines a second or more apart, in the forms the wild writes.
inline const char* const kFourLines =
    "[ti:keys]\r\n[00:01.00]one\r\n[00:02.50]two\r\n[00:04.00]three\r\n[00:05.20]four\r\n";

// A test folder's path: a generated 6-second song, test LRCs, the demo.
class WindowTest : public ::testing::Test {
protected:
    // Writes the LRC as song.lrc beside the song and opens both (no song when
    // withSong is false); waits until the song is open.
    PlayerWindow& Open(const std::string& lrcBytes, bool withSong = true);
    // The bundled demo song and its LRC (or an LRC of the test's as demo.LRC),
    // copied here; waits for the analysis.
    PlayerWindow& OpenDemo(const std::optional<std::string>& lrcBytes = std::nullopt);

    PlayerWindow& Window() { return *m_window; }
    PlayerSession& Session() { return m_window->session(); }
    ScriptedPrompts& Prompts() { return *m_prompts; }
    std::string LrcPath() const { return m_dir / "song.lrc"; }
    std::string ReadLrc() const;

    // Keys as the user presses them, to the widget with the focus.
    void Press(const QKeySequence& keys);
    void Press(const std::vector<QKeySequence>& keys);
    // Times of the rows, in row order; the selected line's text.
    std::vector<int> Times() const;
    QString SelectedText() const;

    TempDir m_dir;

private:
    PlayerWindow& Show(const OpenFiles& files);

    std::unique_ptr<PlayerWindow> m_window;
    ScriptedPrompts* m_prompts = nullptr;
};

// Runs the event loop until pred holds or timeoutMs passes; returns pred().
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
void Spin(int ms);
// The generated song (made once per test run).
const std::string& GeneratedSong();
