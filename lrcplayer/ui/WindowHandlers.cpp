// The window's menu and key handlers: each turns a command into session
// calls and tells the user what came of it.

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

// What the window's keys do, for the help box.
const char* const kKeysHelp =
    "<table cellspacing='4'>"
    "<tr><td><b>空格</b></td><td>播放 / 暂停</td></tr>"
    "<tr><td><b>↑ / ↓</b></td><td>选择上一行 / 下一行</td></tr>"
    "<tr><td><b>← / →</b></td><td>此行提前 / 推后 10 毫秒（Shift：100 毫秒）</td></tr>"
    "<tr><td><b>Ctrl+← / Ctrl+→</b></td><td>此行及以后各行提前 / 推后 10 毫秒（Ctrl+Shift：100 毫秒）</td></tr>"
    "<tr><td><b>Enter</b></td><td>播放时：此行设为播放位置，并选下一行</td></tr>"
    "<tr><td><b>R</b></td><td>从此行前 2 秒重播</td></tr>"
    "<tr><td><b>S / Shift+S</b></td><td>此行吸附到乐句开始 / 全部吸附（先列出再应用）</td></tr>"
    "<tr><td><b>F2</b></td><td>编辑此行文字</td></tr>"
    "<tr><td><b>[ / ]</b></td><td>减慢 / 加快（0.25、0.5、0.75、1.0 倍，音调不变）</td></tr>"
    "<tr><td><b>Ctrl+Z / Ctrl+Shift+Z、Ctrl+Y</b></td><td>撤销 / 重做</td></tr>"
    "<tr><td><b>Ctrl+S / Ctrl+Shift+S</b></td><td>保存 / 另存为</td></tr>"
    "<tr><td><b>Home</b></td><td>回到开头</td></tr>"
    "<tr><td><b>Ctrl+O</b></td><td>打开歌曲和歌词</td></tr>"
    "<tr><td><b>+ / −、Ctrl+滚轮</b></td><td>波形放大 / 缩小；单击波形跳到该处，拖动编号标记移动该行</td></tr>"
    "<tr><td><b>W</b></td><td>打开 / 关闭此行的逐字时间条：← / → 选字，Alt+← / Alt+→ 移动此字 10 毫秒"
    "（Shift：100 毫秒），播放时 Enter 此字从播放位置开始（按住松开处为此字结束），R 从此行前 1 秒重播，Esc 关闭</td></tr>"
    "<tr><td><b>Ctrl+W / Ctrl+Shift+W</b></td><td>按听到的音节放置此行的字 / 放置每行的字（先列出再应用）</td></tr>"
    "</table>";

}  // namespace

bool PlayerWindow::openFiles(const OpenFiles& files)
{
    if (!SettleUnsaved()) return false;
    const QString error = m_session.openLrc(files.lrc);
    if (!error.isEmpty()) m_session.openLrc({});
    m_durationMs = 0;
    m_lane->setPeaks(nullptr);
    m_lane->setDurationMs(0);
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
    const QStringList chosen = m_prompts->askOpenFiles(this);
    if (chosen.isEmpty()) return;
    std::vector<std::string> paths;
    for (const QString& name : chosen) paths.push_back(FileNameToBytes(name));
    openFiles(ResolveOpenFiles(paths));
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
    const QString name = m_prompts->askSaveAs(this, BytesToQString(m_session.document().path()));
    if (name.isEmpty()) return false;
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
        statusBar()->showMessage(QStringLiteral("歌曲尚未分析完成"), kMessageMs);
        break;
    case PlayerSession::SnapOutcome::NoLine:
        break;
    }
}

// Shift+S: every proposed move, for review.
void PlayerWindow::OnSnapAll()
{
    if (!m_session.analyzer().isDone()) {
        statusBar()->showMessage(QStringLiteral("歌曲尚未分析完成"), kMessageMs);
        return;
    }
    std::vector<SnapProposal> proposals = m_session.snapProposals();
    if (proposals.empty()) {
        statusBar()->showMessage(QStringLiteral("每行都已在乐句开始，或附近没有乐句开始"), kMessageMs);
        return;
    }
    SnapReviewDialog review(m_session.document(), std::move(proposals), this);
    m_prompts->runDialog(review);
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
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("快捷键"), QString::fromUtf8(kKeysHelp),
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
