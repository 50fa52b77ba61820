// The window's word strip and word keys: W, Ctrl+W, Ctrl+Shift+W, and the
// karaoke fill of the heard line.

#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/PlayerPrompts.h"
#include "lrcplayer/ui/PlayerWindow.h"
#include "lrcplayer/ui/WordEditor.h"
#include "lrcplayer/ui/WordReviewDialog.h"
#include "lrcplayer/ui/WordStrip.h"

#include <QMenu>
#include <QStatusBar>
#include <QTableView>

namespace {

constexpr int kWordMessageMs = 4000;
// The command name analysisReady puts into its status messages for both placing commands.
const QString kPlacingWords = QStringLiteral("放置字");

}  // namespace

WordStrip* PlayerWindow::buildWordStrip(QWidget* parent)
{
    // The editor holds references to the strip, so both are made here, before connectWords uses
    // them.
    m_wordStrip = new WordStrip(parent);
    m_words = new WordEditor(m_session, *m_wordStrip, this);
    return m_wordStrip;
}

void PlayerWindow::connectWords()
{
    LrcDocument& document = m_session.document();
    // Selection, row and analysis changes all rebuild the shown line; untagged lines get their
    // guessed words from the analysis, so they change once it finishes.
    connect(&m_session, &PlayerSession::selectionChanged, m_words, &WordEditor::refresh);
    connect(&document, &LrcDocument::rowsChanged, m_words, &WordEditor::refresh);
    connect(&document, &LrcDocument::reset, m_words, &WordEditor::close);
    connect(&m_session.analyzer(), &SongAnalyzer::finished, m_words, &WordEditor::refresh);
    connect(m_words, &WordEditor::opened, this, &PlayerWindow::updateWordActions);
    connect(m_words, &WordEditor::closed, this, [this] {
        updateWordActions();
        // open() gave the strip the focus, so closing hands it back to the lyric table.
        m_view->setFocus();
    });
    connect(m_wordStrip, &WordStrip::tapWhileStopped, this, [this] {
        statusBar()->showMessage(QStringLiteral("播放时按 Enter 让所选的字从播放位置开始"), kWordMessageMs);
    });
}

void PlayerWindow::showWordsAt(int positionMs)
{
    // The playhead goes to both the strip and the table model, which uses it for the karaoke fill.
    m_words->setPlayhead(positionMs);
    m_model->setHeardPosition(positionMs);
}

// Ctrl+W: the selected line's words placed by the song's syllables.
void PlayerWindow::OnPlaceWords()
{
    if (!analysisReady(kPlacingWords)) return;
    // analysisReady has already ruled out NotAnalysed; a NoWords outcome shows no message.
    if (m_words->placeSelected() == WordEditor::PlaceOutcome::Placed)
        statusBar()->showMessage(QStringLiteral("已按听到的音节放置此行的字"), kWordMessageMs);
}

// Ctrl+Shift+W: every line without word tags, for review.
void PlayerWindow::OnPlaceAllWords()
{
    if (!analysisReady(kPlacingWords)) return;
    std::vector<WordProposal> lines = m_words->proposeUntagged();
    // With the analysis done, an empty list means no line needs words placed.
    if (lines.empty()) {
        statusBar()->showMessage(QStringLiteral("每行都已有逐字时间"), kWordMessageMs);
        return;
    }
    WordReviewDialog review(m_session.document(), std::move(lines), this);
    m_prompts->runDialog(review);
}
