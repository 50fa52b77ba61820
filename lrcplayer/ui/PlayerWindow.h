#pragma once
// The player's main window: the waveform lane, the lyric view and the
// transport over a PlayerSession, with the menus, the keyboard map and the
// status bar. It wires widgets to the session and shows what changes; the
// work is the session's.

#include "lrcplayer/document/OpenFiles.h"
#include "lrcplayer/ui/PlayerSession.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct KeyCommand;
class LyricTableModel;
class PlayerPrompts;
class QLabel;
class QTableView;
class TransportBar;
class WaveformLane;
class WordEditor;
class WordStrip;

class PlayerWindow : public QMainWindow {
    Q_OBJECT
public:
    // The position is read this often while playing: once a display frame.
    static constexpr int kFrameMs = 16;

    explicit PlayerWindow(QWidget* parent = nullptr);
    ~PlayerWindow() override;

    // Replaces the dialogs and message boxes (tests answer in code).
    void setPrompts(std::unique_ptr<PlayerPrompts> prompts);
    // Opens a song and/or an LRC, after asking about unsaved edits; false
    // when the user chose to stay with what is open.
    bool openFiles(const OpenFiles& files);

    PlayerSession& session() { return m_session; }
    LyricTableModel& model() { return *m_model; }
    QTableView* lyricView() const { return m_view; }
    WaveformLane* lane() const { return m_lane; }
    TransportBar* transport() const { return m_transport; }
    WordStrip* wordStrip() const { return m_wordStrip; }
    WordEditor* words() const { return m_words; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Building (PlayerWindow.cpp; the menus in WindowMenus.cpp).
    void buildCentral();
    void buildMenus();
    void buildStatusBar();
    void connectSession();
    void connectViews();
    // The menus from the key table (WindowMenus.cpp).
    using CommandHandlers = std::map<std::string, std::function<void()>>;
    CommandHandlers commandHandlers();
    QAction* makeAction(const KeyCommand& command, const CommandHandlers& handlers);

    // What the window shows (PlayerWindow.cpp).
    void showSelection(int row);
    void showFrame();
    void scheduleLineStart(int positionMs);
    void showPlayState(CGstPlayer::EPlayState state);
    void showAnalysis(qint64 sampleCount);
    void showAnalysisDone(bool ok, const QString& error);
    void showBackwardCount(int count);
    void showSpeed(double speed);
    void updateTitle();
    void updateEditActions();
    void updateWordActions();
    QString dialogFolder() const;
    QString suggestedLrcPath() const;

    // Handlers of the menus and keys (WindowHandlers.cpp).
    void OnOpen();
    bool OnSave();
    bool OnSaveAs();
    void OnSelectStep(int step);
    void OnStamp();
    void OnSnapSelected();
    void OnSnapAll();
    void OnCheckFit();
    bool analysisReady(const QString& command);
    void OnEditText();
    void OnGlobalOffset();
    void OnBakeOffset();
    void OnKeysHelp();
    void OnAbout();
    void OnSongOpened(double seconds);
    void OnSongFailed(CGstPlayer::EOpenFailure why);
    bool SettleUnsaved();

    // The word strip and the word keys (WordHandlers.cpp).
    WordStrip* buildWordStrip(QWidget* parent);
    void connectWords();
    void showWordsAt(int positionMs);
    void OnPlaceWords();
    void OnPlaceAllWords();

    PlayerSession m_session;
    std::unique_ptr<PlayerPrompts> m_prompts;
    LyricTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    WaveformLane* m_lane = nullptr;
    TransportBar* m_transport = nullptr;
    WordStrip* m_wordStrip = nullptr;
    WordEditor* m_words = nullptr;
    QLabel* m_positionLabel = nullptr;
    QLabel* m_speedLabel = nullptr;
    QLabel* m_backwardLabel = nullptr;
    QLabel* m_analysisLabel = nullptr;
    QLabel* m_soundLabel = nullptr;
    QAction* m_bakeAction = nullptr;
    std::vector<QAction*> m_wordMoveActions;  // enabled while the word strip is open
    QTimer m_frameTimer;      // while playing
    QTimer m_lineStartTimer;  // fires as the next line begins, between frames
    int m_durationMs = 0;
    QString m_lastFolder;  // where a file dialog last chose a file
};
