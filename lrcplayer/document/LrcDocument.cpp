/*
 * Implements loading, saving and every row time and text edit of the document. open reads and
 * checks the bytes, then hands them to setBytes, which replaces the content, clears the history
 * and emits reset and the state signals. Each time edit builds an LrcEdit through timesEdit: the
 * tag times each tag can hold, plus the word tags carried along with their lines. push wraps that
 * edit in an LrcEditCommand on m_undo, whose redo calls apply. apply writes the edit's after or
 * before values into m_content and emits rowsChanged over the rows touched before and after the
 * change.
 */
#include "lrcplayer/document/LrcDocument.h"

#include "files/FileRead.h"
#include "files/SafeFile.h"
#include "lrcplayer/document/LrcEditCommand.h"
#include "lrcplayer/document/LrcFault.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

QString PathText(const std::string& path) { return BytesToQString(path); }

void SetError(QString* error, const QString& message)
{
    // Callers may pass a null pointer here; the message is then dropped.
    if (error) *error = message;
}

// Right after a failed write: the file and why.
QString SaveFailure(const std::string& path)
{
    // errno is read here, so this must run before any other call that may overwrite it.
    const QString reason = QString::fromStdString(WriteFailureReason(errno));
    return QStringLiteral("无法保存LRC文件: %1\n原因：%2").arg(PathText(path), reason);
}

// The word tags' present times, to undo `moves` with.
std::vector<TagTime> WordTimesNow(const LrcContent& content, const std::vector<TagTime>& moves)
{
    std::vector<TagTime> now;
    now.reserve(moves.size());
    // Pairs each moved word tag with its current time, in the order of moves, so applying this
    // list on undo restores every word.
    for (const TagTime& move : moves) now.push_back({move.tag, content.TimeOfWord(move.tag)});
    return now;
}

}  // namespace

LrcDocument::LrcDocument(QObject* parent) : QObject(parent) {}

LrcDocument::~LrcDocument()
{
    // The commands point back here: drop them before the content goes.
    m_undo.clear();
}

bool LrcDocument::open(const std::string& path, QString* error)
{
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        SetError(error, QStringLiteral("无法读取LRC文件: %1").arg(PathText(path)));
        return false;
    }
    // FaultOf judges the raw bytes together with their parse; only LrcFault::None goes on, and on
    // either fault the content, path and history stay as they were.
    switch (FaultOf(*bytes, ParseLrcFile(*bytes))) {
    case LrcFault::NotText:
        SetError(error, QStringLiteral("不是LRC文件: %1（二进制数据，或没有字节顺序标记的UTF-16）").arg(PathText(path)));
        return false;
    case LrcFault::NoTimeTag:
        SetError(error, QStringLiteral("LRC文件中没有时间标签（如 [00:12.34]）: %1").arg(PathText(path)));
        return false;
    case LrcFault::None:
        break;
    }
    // The bytes are moved only after every check has passed, so a failed open changes nothing.
    setBytes(std::move(*bytes), path);
    return true;
}

void LrcDocument::setBytes(std::string bytes, const std::string& path)
{
    // History goes first: its commands hold tag and line indices of the old content that would
    // mean nothing in the new one.
    m_undo.clear();
    m_content = LrcContent(std::move(bytes));
    // Compared before the assignment so pathChanged fires only on a real change, while reset, the
    // backward count and the offset are emitted every time.
    const bool pathChanges = path != m_path;
    m_path = path;
    emit reset();
    emit backwardCountChanged(backwardCount());
    emit offsetChanged(offsetMs());
    if (pathChanges) emit pathChanged(PathText(m_path));
}

bool LrcDocument::save(QString* error)
{
    // An empty path, which setBytes takes by default, can only be written through saveAs.
    if (m_path.empty()) {
        SetError(error, QStringLiteral("无法保存LRC文件：没有文件名"));
        return false;
    }
    if (!WriteFileReplacing(m_path, m_content.Bytes())) {
        SetError(error, SaveFailure(m_path));
        return false;
    }
    // Marks the present undo index as saved, so isModified turns false and the stack emits
    // cleanChanged.
    m_undo.setClean();
    return true;
}

bool LrcDocument::saveAs(const std::string& path, QString* error)
{
    if (!WriteFileReplacing(path, m_content.Bytes())) {
        SetError(error, SaveFailure(path));
        return false;
    }
    // The path and clean state change only after the write succeeded; on failure the old path
    // stays.
    m_path = path;
    m_undo.setClean();
    emit pathChanged(PathText(m_path));
    return true;
}

QString LrcDocument::text(int row) const { return QString::fromStdString(m_content.LineText(lineOf(row))); }

void LrcDocument::moveTime(int row, int deltaMs)
{
    const int tag = tagAtRow(row);
    // The sum is formed in long long so a large delta cannot overflow int before ClampMs bounds
    // it; passing the tag as nudgedTag gives the command a merge id, so repeated nudges of the
    // same tag fold into one undo step.
    pushTimes({{tag, ClampMs((long long)m_content.TimeOfTag(tag) + deltaMs)}}, QStringLiteral("移动时间"), tag);
}

// A tag at 12000 ms with an offset of 500 is heard at 11500; with an offset of -500 it is heard at
// 12500.
int LrcDocument::heardMs(int row) const { return ClampMs((long long)timeMs(row) - offsetMs()); }

int LrcDocument::rowHeardAt(int positionMs) const
{
    // The inverse of heardMs: the song position gets the offset added back before the lookup by
    // tag time.
    return rowAt(ClampMs((long long)positionMs + offsetMs()));
}

std::vector<int> LrcDocument::heardTimes() const
{
    std::vector<int> times;
    times.reserve(std::size_t(rowCount()));
    for (int row = 0; row < rowCount(); ++row) times.push_back(heardMs(row));
    return times;
}

void LrcDocument::setHeardTime(int row, int heardMs) { setTime(row, tagTimeHeardAt(heardMs)); }

void LrcDocument::setTime(int row, long long timeMs)
{
    pushTimes({{tagAtRow(row), ClampMs(timeMs)}}, QStringLiteral("设置时间"));
}

void LrcDocument::shiftFrom(int row, int deltaMs)
{
    shiftRows(row, deltaMs, QStringLiteral("平移此行及以后"));
}

void LrcDocument::shiftAll(int deltaMs) { shiftRows(0, deltaMs, QStringLiteral("整体偏移")); }

void LrcDocument::shiftRows(int row, int deltaMs, const QString& label)
{
    std::vector<TagTime> after;
    after.reserve(std::size_t(rowCount() - row));
    for (int r = row; r < rowCount(); ++r) {
        const int tag = tagAtRow(r);
        // Each time is clamped at 0 on its own, so shifting back by more than a row's time stops
        // that row at 0 while later rows keep their gaps.
        after.push_back({tag, ClampMs((long long)m_content.TimeOfTag(tag) + deltaMs)});
    }
    pushTimes(after, label);
}

bool LrcDocument::bakeOffset()
{
    // Without an [offset:] tag, or with a zero offset, there is nothing to bake and no step is
    // pushed.
    const std::optional<int> offset = m_content.OffsetMs();
    if (!offset || *offset == 0) return false;
    std::vector<TagTime> asked;
    for (int tag = 0; tag < m_content.Count(); ++tag)
        asked.push_back({tag, ClampMs((long long)m_content.TimeOfTag(tag) - *offset)});
    LrcEdit edit = timesEdit(asked);
    edit.offsetEdited = true;
    edit.offsetBefore = m_content.StoredOffsetValue();
    // The offset value is rewritten as 0 in the file's own encoding within the same edit, so one
    // undo restores both the times and the offset.
    edit.offsetAfter = m_content.EncodeText("0");
    push(std::move(edit), QStringLiteral("应用偏移"));
    return true;
}

void LrcDocument::setText(int row, const QString& text)
{
    const int line = lineOf(row);
    LrcEdit edit;
    edit.textLine = line;
    edit.bodyBefore = m_content.StoredBody(line);
    edit.bodyAfter = m_content.BodyForText(line, text.toStdString());
    // The bodies are compared as stored bytes; a text that yields the same body pushes no step.
    if (edit.bodyAfter == edit.bodyBefore) return;
    push(std::move(edit), QStringLiteral("编辑歌词"));
}

void LrcDocument::applyMoves(const std::vector<TimeMove>& moves, const QString& label)
{
    std::vector<TagTime> asked;
    asked.reserve(moves.size());
    for (const TimeMove& move : moves) asked.push_back({move.tag, move.newTimeMs});
    pushTimes(asked, label);
}

LrcEdit LrcDocument::timesEdit(const std::vector<TagTime>& asked) const
{
    LrcEdit edit;
    for (const TagTime& change : asked) {
        // TimeForTag gives the nearest time this tag can hold; a tag already holding that time is
        // left out of the edit.
        const int held = m_content.TimeForTag(change.tag, change.timeMs);
        if (held == m_content.TimeOfTag(change.tag)) continue;
        edit.timesBefore.push_back({change.tag, m_content.TimeOfTag(change.tag)});
        edit.timesAfter.push_back({change.tag, held});
    }
    // Word moves are worked out from the whole asked list, so a line held at 0 still moves its
    // words, and their before times are read from the present content.
    edit.wordsAfter = m_content.WordMovesFor(asked);
    edit.wordsBefore = WordTimesNow(m_content, edit.wordsAfter);
    return edit;
}

void LrcDocument::pushTimes(const std::vector<TagTime>& asked, const QString& label, int nudgedTag)
{
    LrcEdit edit = timesEdit(asked);
    // No tag time changed and no word moved, so no step is pushed.
    if (edit.timesAfter.empty() && edit.wordsAfter.empty()) return;
    edit.nudgedTag = nudgedTag;
    push(std::move(edit), label);
}

void LrcDocument::push(LrcEdit edit, const QString& label)
{
    // The stack takes ownership of the command, and pushing it runs its redo, which calls apply.
    m_undo.push(new LrcEditCommand(this, std::move(edit), label));
}

std::pair<int, int> LrcDocument::rowSpan(const LrcEdit& edit) const
{
    // The span starts out empty, with first above last; last stays -1 when the edit touches no
    // row, and apply checks for that.
    int first = INT_MAX;
    int last = -1;
    const auto include = [&](int tag) {
        first = std::min(first, rowOfTag(tag));
        last = std::max(last, rowOfTag(tag));
    };
    const auto includeLine = [&](int lineIndex) {
        const LrcLineInfo& line = m_content.File().lines[std::size_t(lineIndex)];
        // A line with several tags appears on several rows, and all of them are counted.
        for (std::uint32_t t = 0; t < line.tagCount; ++t) include(int(line.firstTag + t));
    };
    for (const TagTime& change : edit.timesAfter) include(change.tag);
    if (edit.textLine >= 0) includeLine(edit.textLine);
    // Words moved with their lines lie in rows already counted, but for a line
    // stopped at 0 while its words moved on; a word moved alone does not.
    for (const TagTime& change : edit.wordsAfter) {
        const int line = int(m_content.WordTag(change.tag).line);
        if (edit.timesAfter.empty()) {
            includeLine(line);
        } else {
            include(int(m_content.File().lines[std::size_t(line)].firstTag));
        }
    }
    return {first, last};
}

void LrcDocument::apply(const LrcEdit& edit, bool forward)
{
    const int backwardBefore = backwardCount();
    const int offsetBefore = offsetMs();
    // The span is taken both before and after the change because rows are ordered by time: a moved
    // occurrence can change its row index, and the signal must cover both places.
    const auto [firstBefore, lastBefore] = rowSpan(edit);
    // The before and after lists are built in pairs, so testing the after list alone is enough for
    // both directions.
    if (!edit.timesAfter.empty()) m_content.SetTimes(forward ? edit.timesAfter : edit.timesBefore);
    if (!edit.wordsAfter.empty()) m_content.SetWordTimes(forward ? edit.wordsAfter : edit.wordsBefore);
    if (edit.textLine >= 0) m_content.StoreBody(edit.textLine, forward ? edit.bodyAfter : edit.bodyBefore);
    if (edit.offsetEdited) m_content.StoreOffsetValue(forward ? edit.offsetAfter : edit.offsetBefore);
    const auto [firstAfter, lastAfter] = rowSpan(edit);
    // No signal is emitted for an edit that touches no row, such as a change to the offset value
    // alone.
    if (lastAfter >= 0) emit rowsChanged(std::min(firstBefore, firstAfter), std::max(lastBefore, lastAfter));
    if (backwardCount() != backwardBefore) emit backwardCountChanged(backwardCount());
    if (offsetMs() != offsetBefore) emit offsetChanged(offsetMs());
}
