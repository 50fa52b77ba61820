/*
 * Links the word strip to the session's document: it builds the strip's view of one line and turns
 * the strip's signals (move, tap, end, replay, close) into document edits or playback. The shown
 * line is remembered by its first time tag in m_tag, and m_docWords maps each strip word to its
 * index among the document's words, so edits land on that line even if the selection moves. Lines
 * without word tags show words guessed from the song analysis, kept in m_guess, and the first edit
 * writes those guesses as tags. The strip works in heard times; adding the document offset gives
 * tag times, and subtracting it gives heard times back.
 */
#include "lrcplayer/ui/WordEditor.h"

#include "lrcplayer/analysis/LrcWordPlacing.h"
#include "lrcplayer/document/WordSyllables.h"
#include "lrcplayer/document/WordText.h"
#include "lrcplayer/ui/PlayerSession.h"

#include <QUndoStack>

#include <algorithm>

namespace {

// A line with no later line and no song length is shown this long.
constexpr int kLastLineMs = 10000;
// Words tapped out of order keep at least this much between them.
constexpr int kLeastWordMs = 10;

}  // namespace

WordEditor::WordEditor(PlayerSession& session, WordStrip& strip, QObject* parent)
    : QObject(parent), m_session(session), m_strip(strip)
{
    // Hidden from the start, since the strip's visibility is the open state that isOpen reports.
    m_strip.hide();
    // The strip asks these two callbacks for the play position and whether the song is playing,
    // rather than holding the session itself.
    m_strip.setPlayback([this] { return m_session.positionMs(); },
                        [this] { return m_session.player().playState() == CGstPlayer::EPlayState::Playing; });
    connect(&m_strip, &WordStrip::wordMoveRequested, this, &WordEditor::moveWord);
    connect(&m_strip, &WordStrip::wordTapped, this, &WordEditor::tapWord);
    connect(&m_strip, &WordStrip::wordEndRequested, this, &WordEditor::endWord);
    connect(&m_strip, &WordStrip::replayRequested, this, [this](int heardMs) {
        // Replay needs an open song; without one the request is ignored.
        if (!m_session.player().isOpen()) return;
        m_session.seekMs(heardMs);
        m_session.player().play();
    });
    connect(&m_strip, &WordStrip::closeRequested, this, &WordEditor::close);
}

bool WordEditor::isOpen() const { return m_strip.isVisible(); }

void WordEditor::open()
{
    if (m_session.selectedRow() < 0) return;
    // Reset so that refresh treats the line as new and passes sameLine as false.
    m_tag = -1;
    m_strip.show();
    refresh();
    m_strip.setFocus(Qt::ShortcutFocusReason);
    emit opened();
}

void WordEditor::close()
{
    if (!isOpen()) return;
    m_strip.hide();
    emit closed();
}

void WordEditor::refresh()
{
    if (!isOpen()) return;
    const int row = m_session.selectedRow();
    // Losing the selection closes the strip rather than leaving an old line shown.
    if (row < 0) return close();
    LrcDocument& document = m_session.document();
    // The strip follows the line, not the row: the row shown is the one holding the line's first
    // tag, which can differ from the selected row when several rows share one line.
    const int firstTag = int(document.content().File().lines[std::size_t(document.lineOfRow(row))].firstTag);
    // Tells the strip whether this is the line it already shows, as after an edit, or a new one.
    const bool sameLine = firstTag == m_tag;
    m_tag = firstTag;
    m_strip.setLine(lineOf(document.rowOfTag(firstTag)), sameLine);
}

void WordEditor::setPlayhead(int positionMs)
{
    if (isOpen()) m_strip.setPlayhead(positionMs);
}

// The end of the line's span: the heard time of the first later row starting strictly after it,
// skipping rows at the same time; with none, the song end if that is later, else the start plus
// kLastLineMs. A row at 5000 followed by rows at 5000 and 7200 gets 7200; a last row at 5000 with
// no duration known gets 15000.
int WordEditor::lineLimitMs(int row) const
{
    const LrcDocument& document = m_session.document();
    for (int r = row + 1; r < document.rowCount(); ++r) {
        if (document.heardMs(r) > document.heardMs(row)) return document.heardMs(r);
    }
    const int songEnd = int(m_session.analyzer().durationMs());
    return songEnd > document.heardMs(row) ? songEnd : document.heardMs(row) + kLastLineMs;
}

std::vector<int> WordEditor::onsetsMs() const
{
    return WordOnsetsMs(m_session.analyzer().phraseStarts());
}

// The row's words as the strip shows them: its tagged words, or, without
// tags, its words where they are likely sung.
StripLine WordEditor::lineOf(int row)
{
    LrcDocument& document = m_session.document();
    const int offset = document.offsetMs();
    StripLine line;
    line.startMs = document.heardMs(row);
    line.endMs = lineLimitMs(row);
    // Cleared for both kinds of line, so for an untagged line it stays empty and endWord ignores
    // that line.
    m_docWords.clear();
    if (document.hasWordTags(row)) {
        const std::vector<LrcWord> words = document.words(row);
        for (int w = 0; w < int(words.size()); ++w) {
            const LrcWord& word = words[std::size_t(w)];
            // Words without a start time are not shown and get no entry in m_docWords, so strip
            // and document indexes can differ.
            if (!word.startMs) continue;
            // An end tag is not a word of its own: it becomes the strip's end mark.
            if (word.isEnd) {
                // Tag time minus the offset gives heard time; the sum is done in long long before
                // ClampMs brings it back to int.
                line.endTagMs = ClampMs((long long)*word.startMs - offset);
                continue;
            }
            line.words.push_back({word.text, ClampMs((long long)*word.startMs - offset)});
            m_docWords.push_back(w);
        }
        return line;
    }
    const int lineIndex = document.lineOfRow(row);
    const auto guess = PlaceLineWords(document.content(), lineIndex, onsetsMs(), m_session.analyzer().durationMs(),
                                    m_session.analyzer().voice());
    // If placing fails the guess is empty but still names the line, so the strip shows no words
    // and timeUntagged ignores every edit.
    m_guess = guess.value_or(LineWordTimes{lineIndex, {}, std::nullopt});
    const std::vector<std::string> texts = PlacedWordTexts(document.content(), m_guess);
    for (std::size_t k = 0; k < m_guess.startsMs.size() && k < texts.size(); ++k) {
        line.words.push_back({QString::fromStdString(texts[k]), ClampMs((long long)m_guess.startsMs[k] - offset)});
    }
    if (m_guess.endMs) line.endTagMs = ClampMs((long long)*m_guess.endMs - offset);
    return line;
}

void WordEditor::moveWord(int word, int heardMs)
{
    LrcDocument& document = m_session.document();
    const int row = document.rowOfTag(m_tag);
    // Untagged lines are timed from the guess instead, with word indexing the guessed words.
    if (!document.hasWordTags(row)) return timeUntagged(word, heardMs, false);
    if (word < 0 || word >= int(m_docWords.size())) return;
    document.setWordHeardTime(row, m_docWords[std::size_t(word)], heardMs);
}

// A tap starts the word at the position; later words that were before it
// start there too, to be tapped in turn.
void WordEditor::tapWord(int word, int heardMs)
{
    LrcDocument& document = m_session.document();
    const int row = document.rowOfTag(m_tag);
    // A word cannot start before its line does, so the tap is raised to the line's start.
    heardMs = std::max(heardMs, document.heardMs(row));
    if (!document.hasWordTags(row)) return timeUntagged(word, heardMs, true);
    const StripLine& shown = m_strip.line();
    if (word < 0 || word >= int(shown.words.size())) return;
    // Built from the strip's shown times, so words not yet tapped keep their places unless the tap
    // overtakes them.
    LineWordTimes times{document.lineOfRow(row), {}, std::nullopt};
    for (std::size_t k = 0; k < shown.words.size(); ++k) {
        int at = shown.words[k].startMs;
        if (int(k) == word) at = heardMs;
        // Later words are pushed to at least kLeastWordMs steps after the tap, earlier ones pulled
        // back to it. Tapping word 1 at 3000 with shown starts 2800, 2900, 2950, 3500 gives 2800,
        // 3000, 3010, 3500.
        if (int(k) > word) at = std::max(at, heardMs + kLeastWordMs * (int(k) - word));
        if (int(k) < word) at = std::min(at, heardMs);
        times.startsMs.push_back(ClampMs((long long)at + document.offsetMs()));
    }
    // An end mark now before the last word's start is put on that start; otherwise endMs stays
    // unset.
    if (shown.endTagMs && *shown.endTagMs < ClampMs((long long)times.startsMs.back() - document.offsetMs()))
        times.endMs = times.startsMs.back();
    document.timeWords({times}, QStringLiteral("敲击字时间"));
}

// A line without tags gets a tag before each word: the guessed times, with
// this word where it was put and the others kept in order around it.
void WordEditor::timeUntagged(int word, int heardMs, bool pushLater)
{
    LrcDocument& document = m_session.document();
    // Works on a copy of the guess lineOf made for the shown line; m_guess itself is not changed.
    LineWordTimes times = m_guess;
    if (word < 0 || word >= int(times.startsMs.size())) return;
    const int at = ClampMs((long long)heardMs + document.offsetMs());
    times.startsMs[std::size_t(word)] = at;
    // Unlike tapWord, earlier words also keep kLeastWordMs steps from the moved one. Moving word 1
    // of 1000, 1200, 1400 to 1450 gives 1000, 1450, 1460.
    for (int k = word + 1; k < int(times.startsMs.size()); ++k) {
        int& later = times.startsMs[std::size_t(k)];
        later = std::max(later, at + kLeastWordMs * (k - word));
    }
    for (int k = word - 1; k >= 0; --k) {
        int& earlier = times.startsMs[std::size_t(k)];
        earlier = std::min(earlier, at - kLeastWordMs * (word - k));
    }
    // A guessed end stays at least kLeastWordMs after the last start.
    if (times.endMs) times.endMs = std::max(*times.endMs, times.startsMs.back() + kLeastWordMs);
    // pushLater only chooses the edit's label.
    document.timeWords({times}, pushLater ? QStringLiteral("敲击字时间") : QStringLiteral("移动字时间"));
}

void WordEditor::endWord(int word, int heardMs)
{
    LrcDocument& document = m_session.document();
    // m_docWords is empty for untagged lines, so end marks are set only on tagged ones.
    if (word < 0 || word >= int(m_docWords.size())) return;
    const int row = document.rowOfTag(m_tag);
    if (translationFollows(word)) return endBeforeTranslation(row, word, heardMs);
    document.setWordHeardEnd(row, m_docWords[std::size_t(word)], heardMs);
}

// Whether the strip's word `word` is the last one sung and an unsung
// translation comes after it (WordSyllables.h).
bool WordEditor::translationFollows(int word) const
{
    std::vector<std::u32string> texts;
    for (const StripWord& shown : m_strip.line().words) texts.push_back(CodePointsOf(shown.text.toStdString()));
    // True when another strip word follows and exactly word + 1 of the shown words are sung; with
    // four shown words of which three are sung, only word 2 qualifies.
    return word + 1 < int(m_docWords.size()) && SungWordCount(texts) == std::size_t(word) + 1;
}

// A translation lights where the singing ends: the release moves its tag
// there, and the end tag of the word before it with it, in one step.
void WordEditor::endBeforeTranslation(int row, int word, int heardMs)
{
    LrcDocument& document = m_session.document();
    // m_docWords rises, so sung + 1 is at most translation and indexes a real document word.
    const int sung = m_docWords[std::size_t(word)];
    const int translation = m_docWords[std::size_t(word) + 1];
    const std::vector<LrcWord> words = document.words(row);
    const int tag = words[std::size_t(translation)].wordTag;
    // What the translation's tag would become for this release; when that equals its current time
    // the tag cannot move, and only the end tag, if there is one, is set.
    const int at = document.content().TimeForWord(tag, (long long)heardMs + document.offsetMs());
    // An end tag sits between them only if it is the document word right after the sung one.
    const bool endTag = words[std::size_t(sung) + 1].isEnd;
    if (at == document.content().TimeOfWord(tag)) {
        if (endTag) document.setWordHeardEnd(row, sung, heardMs);
        return;
    }
    // Later: the translation first, to make room for the end tag; earlier: the end tag first.
    const bool later = at > document.content().TimeOfWord(tag);
    QUndoStack* undo = document.undoStack();
    // Both edits go into one macro on the undo stack, so they are undone and redone as a single
    // step.
    undo->beginMacro(QStringLiteral("写入字结束时间"));
    if (endTag && !later) document.setWordHeardEnd(row, sung, heardMs);
    document.setWordHeardTime(row, translation, heardMs);
    if (endTag && later) document.setWordHeardEnd(row, sung, heardMs);
    undo->endMacro();
}

WordEditor::PlaceOutcome WordEditor::placeSelected()
{
    if (!m_session.analyzer().isDone()) return PlaceOutcome::NotAnalysed;
    // Uses the selected row rather than m_tag, so it works with the strip closed.
    const int row = m_session.selectedRow();
    if (row < 0) return PlaceOutcome::NoWords;
    LrcDocument& document = m_session.document();
    const auto times = PlaceLineWords(document.content(), document.lineOfRow(row), onsetsMs(),
                                      m_session.analyzer().durationMs(), m_session.analyzer().voice());
    if (!times) return PlaceOutcome::NoWords;
    document.timeWords({*times}, QStringLiteral("自动放置此行的字"));
    return PlaceOutcome::Placed;
}

std::vector<WordProposal> WordEditor::proposeUntagged() const
{
    // Before the analysis is done this returns empty, the same as having nothing to propose.
    if (!m_session.analyzer().isDone()) return {};
    return ProposeUntaggedLines(m_session.document().content(), onsetsMs(), m_session.analyzer().durationMs(),
                              m_session.analyzer().voice());
}
