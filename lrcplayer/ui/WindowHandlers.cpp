// The window's menu and key handlers: each turns a command into session
// calls and tells the user what came of it.

#include "lrcplayer/ui/FitReviewDialog.h"
#include "lrcplayer/ui/KeyTable.h"
#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/PlayerPrompts.h"
#include "lrcplayer/ui/PlayerWindow.h"
#include "lrcplayer/ui/SnapReviewDialog.h"
#include "lrcplayer/ui/WaveformLane.h"
#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTableView>

namespace {

constexpr int kMessageMs = 4000;

QString FileName(const std::string& path) { return QFileInfo(BytesToQString(path)).fileName(); }

}  // namespace

bool PlayerWindow::openFiles(const OpenFiles& files)
{
    if (!SettleUnsaved()) return false;
    const QString error = m_session.openLrc(files.lrc);
    if (!error.isEmpty()) m_session.openLrc({});
    m_durationMs = 0;
    m_lane->setPeaks(nullptr);
    m_lane->setDurationMs(0);
    m_lane->setWeakSnapTags({});
    m_lane->setProposedPlaces({});
    m_analysisLabel->clear();
    m_session.openSong(files.song);
    updateTitle();
    showFrame();
    m_view->setFocus();
    if (!error.isEmpty()) m_prompts->showError(this, error);
    else if (files.song.empty() && !files.lrc.empty())
        statusBar()->showMessage(QStringLiteral("没有找到与LRC同名的歌曲，可按 Ctrl+O 打开"));
    else if (files.lrc.empty() && !files.song.empty())
        statusBar()->showMessage(QStringLiteral("没有找到这首歌的LRC歌词，可按 Ctrl+O 打开"));
    else if (files.song.empty())
        statusBar()->showMessage(QStringLiteral("按 Ctrl+O 打开歌曲和LRC歌词"));
    return true;
}

// Ctrl+O: a song, an LRC or both; what else belongs with them is found as
// the command line finds it.
void PlayerWindow::OnOpen()
{
    const QStringList chosen = m_prompts->askOpenFiles(this, dialogFolder());
    if (chosen.isEmpty()) return;
    m_lastFolder = QFileInfo(chosen.front()).absolutePath();
    std::vector<std::string> paths;
    for (const QString& name : chosen) paths.push_back(FileNameToBytes(name));
    openFiles(ResolveOpenFiles(paths));
}

// File dialogs start beside the song, else beside the LRC, else where a file
// was last chosen.
QString PlayerWindow::dialogFolder() const
{
    for (const std::string* path : {&m_session.songPath(), &m_session.document().path()}) {
        if (!path->empty()) return QFileInfo(BytesToQString(*path)).absolutePath();
    }
    return m_lastFolder;
}

// Save as: the LRC's own path, else the song's name with .lrc.
QString PlayerWindow::suggestedLrcPath() const
{
    if (!m_session.document().path().empty()) return BytesToQString(m_session.document().path());
    if (m_session.songPath().empty()) return m_lastFolder;
    const QFileInfo song(BytesToQString(m_session.songPath()));
    return song.absolutePath() + QLatin1Char('/') + song.completeBaseName() + QStringLiteral(".lrc");
}

bool PlayerWindow::OnSave()
{
    if (m_session.document().path().empty()) return OnSaveAs();
    QString error;
    if (m_session.document().save(&error)) {
        statusBar()->showMessage(QStringLiteral("已保存"), kMessageMs);
        return true;
    }
    m_prompts->showError(this, error);
    return false;
}

bool PlayerWindow::OnSaveAs()
{
    const QString name = m_prompts->askSaveAs(this, suggestedLrcPath());
    if (name.isEmpty()) return false;
    m_lastFolder = QFileInfo(name).absolutePath();
    QString error;
    if (m_session.document().saveAs(FileNameToBytes(name), &error)) {
        statusBar()->showMessage(QStringLiteral("已保存"), kMessageMs);
        return true;
    }
    m_prompts->showError(this, error);
    return false;
}

// Up / Down.
void PlayerWindow::OnSelectStep(int step)
{
    const int row = m_session.selectedRow();
    if (row >= 0) m_session.selectRow(row + step);
}

// Enter: the selected line begins at the playing position.
void PlayerWindow::OnStamp()
{
    if (!m_session.stamp()) statusBar()->showMessage(QStringLiteral("播放时按 Enter 把此行设为播放位置"), kMessageMs);
}

// S: the selected line to the phrase start near it.
void PlayerWindow::OnSnapSelected()
{
    switch (m_session.snapSelected()) {
    case PlayerSession::SnapOutcome::Moved:
        statusBar()->showMessage(QStringLiteral("已吸附到乐句开始"), kMessageMs);
        break;
    case PlayerSession::SnapOutcome::NothingNear:
        statusBar()->showMessage(QStringLiteral("附近没有乐句开始，时间未变"), kMessageMs);
        break;
    case PlayerSession::SnapOutcome::NotAnalysed:
    case PlayerSession::SnapOutcome::NoSong:
        analysisReady(QStringLiteral("吸附"));
        break;
    case PlayerSession::SnapOutcome::NoLine:
        break;
    }
}

// Shift+S: every proposed move, for review.
void PlayerWindow::OnSnapAll()
{
    if (!analysisReady(QStringLiteral("吸附"))) return;
    std::vector<SnapProposal> proposals = m_session.snapProposals();
    if (proposals.empty()) {
        statusBar()->showMessage(QStringLiteral("每行都已在乐句开始，或附近没有乐句开始"), kMessageMs);
        return;
    }
    std::vector<int> weak;
    for (const SnapProposal& p : proposals) {
        if (p.IsWeak()) weak.push_back(p.tag);
    }
    m_lane->setWeakSnapTags(std::move(weak));
    SnapReviewDialog review(m_session.document(), std::move(proposals), this);
    m_prompts->runDialog(review);
}

// F: how the LRC sits on the song, its moves shown in the lane while the
// review is open, and applied together or not at all.
void PlayerWindow::OnCheckFit()
{
    if (!analysisReady(QStringLiteral("对齐检查"))) return;
    if (m_session.document().rowCount() == 0) {
        statusBar()->showMessage(QStringLiteral("没有打开LRC歌词，无法对齐检查"), kMessageMs);
        return;
    }
    PlayerSession::FitCheck check = m_session.checkFit();
    std::vector<WaveformLane::ProposedPlace> places;
    for (std::size_t i = 0; i < check.moves.size(); ++i) places.push_back({check.moves[i].tag, check.fit.moves[i].newMs});
    m_lane->setProposedPlaces(std::move(places));
    const int moves = int(check.moves.size());
    FitReviewDialog review(m_session.document(), std::move(check), this);
    m_prompts->runDialog(review);
    m_lane->setProposedPlaces({});
    if (moves > 0 && review.remaining() == 0) statusBar()->showMessage(QStringLiteral("已按对齐检查移动 %1 行").arg(moves), kMessageMs);
}

// Snap and the word placing hear the song: without it, or before its
// analysis is done, the status bar says which is missing.
bool PlayerWindow::analysisReady(const QString& command)
{
    if (m_session.songPath().empty()) {
        statusBar()->showMessage(QStringLiteral("没有打开歌曲，无法%1：请按 Ctrl+O 打开歌曲").arg(command), kMessageMs);
        return false;
    }
    if (!m_session.analyzer().isDone()) {
        statusBar()->showMessage(QStringLiteral("歌曲尚未分析完成"), kMessageMs);
        return false;
    }
    return true;
}

// F2: the selected line's text, edited in place.
void PlayerWindow::OnEditText()
{
    const int row = m_session.selectedRow();
    if (row >= 0) m_view->edit(m_model->index(row, LyricTableModel::TextColumn));
}

void PlayerWindow::OnGlobalOffset()
{
    if (m_session.document().rowCount() == 0) return;
    if (const std::optional<int> ms = m_prompts->askOffsetMs(this)) m_session.document().shiftAll(*ms);
}

void PlayerWindow::OnBakeOffset()
{
    if (m_session.document().bakeOffset())
        statusBar()->showMessage(QStringLiteral("[offset:] 已写入各行时间"), kMessageMs);
}

void PlayerWindow::OnKeysHelp()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("快捷键"), KeysHelpHtml(),
                    QMessageBox::NoButton, this);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    m_prompts->runDialog(box);
}

void PlayerWindow::OnAbout()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("关于"),
                    QStringLiteral("Sonvale同步LRC歌词播放器 %1\n\n边听歌曲边检查、修正LRC歌词的时间。")
                        .arg(QCoreApplication::applicationVersion()),
                    QMessageBox::NoButton, this);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    m_prompts->runDialog(box);
}

void PlayerWindow::OnSongOpened(double seconds)
{
    m_durationMs = int(std::lround(seconds * 1000.0));
    m_lane->setDurationMs(m_durationMs);
    showFrame();
}

void PlayerWindow::OnSongFailed(CGstPlayer::EOpenFailure why)
{
    m_prompts->showError(this, QStringLiteral("无法打开歌曲 %1：%2\nLRC歌词仍可查看和编辑。")
                                   .arg(FileName(m_session.songPath()), CGstPlayer::failureText(why)));
}

// Unsaved edits before they would be lost: save, drop, or stay. True to go on.
bool PlayerWindow::SettleUnsaved()
{
    LrcDocument& document = m_session.document();
    if (!document.isModified()) return true;
    switch (m_prompts->askUnsaved(this, FileName(document.path()))) {
    case PlayerPrompts::UnsavedAnswer::Save: return OnSave();
    case PlayerPrompts::UnsavedAnswer::Discard: return true;
    case PlayerPrompts::UnsavedAnswer::Cancel: return false;
    }
    return false;
}
