// The LRC reader on any bytes. Its spans lie in order inside the file; the
// edited content writes an unedited file back byte for byte, and a time moved
// and moved back too; a tag rewritten with a new time reads back as that time.
// The display's timed lines come out sorted, with no line ends in their text;
// written back as "[mm:ss.xxx]text" lines of UTF-8 and read again they are the
// same lines. The clock text the dialog shows reads back as its time cut to tenths.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "components/vistrel/LrcTimedLines.h"
#include "files/LrcParse.h"
#include "fuzz/Check.h"
#include "lrcplayer/document/LrcContent.h"
#include "lrcplayer/document/TagTime.h"
#include "timing/ClockText.h"

namespace {

bool SameLines(const std::vector<LrcLine>& a, const std::vector<LrcLine>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const LrcLine& x, const LrcLine& y) {
        return x.timeMs == y.timeMs && x.text == y.text;
    });
}

// UTF-8 with its byte-order mark: without it a few rare Latin letters read
// likelier as GBK (IsLikelierGbkThanUtf8).
std::string Written(const std::vector<LrcLine>& lines)
{
    std::string out = "\xEF\xBB\xBF";
    for (const LrcLine& line : lines) {
        char tag[32];
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%03d]", line.timeMs / 60000,
                      line.timeMs / 1000 % 60, line.timeMs % 1000);
        out.append(tag).append(line.text).append("\r\n");
    }
    return out;
}

void CheckLines(std::string_view bytes)
{
    const std::vector<LrcLine> lines = ParseLrc(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i].timeMs >= 0);
        FUZZ_CHECK(i == 0 || lines[i - 1].timeMs <= lines[i].timeMs);
        FUZZ_CHECK(lines[i].text.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(CurrentLineIndex(lines, lines[i].timeMs) >= static_cast<int>(i));
    }
    if (!lines.empty()) FUZZ_CHECK(CurrentLineIndex(lines, lines.front().timeMs - 1) == -1);
    FUZZ_CHECK(SameLines(ParseLrc(Written(lines)), lines));
}

void CheckSpans(std::string_view bytes, const LrcFile& file)
{
    std::size_t cursor = file.bodyBegin;
    for (const LrcLineInfo& line : file.lines) {
        FUZZ_CHECK(cursor <= line.content.begin && line.content.begin <= line.content.end);
        FUZZ_CHECK(line.text.end == line.content.end && line.content.end <= bytes.size());
        std::size_t inside = line.content.begin;
        for (std::uint32_t t = line.firstTag; t < line.firstTag + line.tagCount; ++t) {
            FUZZ_CHECK(file.timeTags[t].span.begin == inside && file.timeTags[t].timeMs >= 0);
            inside = file.timeTags[t].span.end;
        }
        if (line.idTag >= 0) inside = file.idTags[std::size_t(line.idTag)].span.end;
        FUZZ_CHECK(line.text.begin == inside);
        for (std::uint32_t w = line.firstWord; w < line.firstWord + line.wordCount; ++w) {
            FUZZ_CHECK(inside <= file.wordTags[w].span.begin && file.wordTags[w].span.end <= line.text.end);
            inside = file.wordTags[w].span.end;
        }
        cursor = line.content.end;
    }
}

// Each tag rewritten with a time near its own reads back as the time it holds.
void CheckRewrites(const LrcFile& file)
{
    for (const LrcTimeTag& tag : file.timeTags) {
        const int held = TimeForTag(tag, (long long)tag.timeMs + 1237);
        const std::string written = FormatTimeTag(tag, held);
        const LrcFile again = ParseLrcFile(written);
        FUZZ_CHECK(again.timeTags.size() == 1 && again.timeTags[0].timeMs == held);
        FUZZ_CHECK(again.timeTags[0].span.end == written.size());
    }
}

void CheckContent(std::string_view bytes)
{
    LrcContent content{std::string(bytes)};
    FUZZ_CHECK(content.Bytes() == bytes);
    std::vector<TagTime> later, back;
    for (int tag = 0; tag < content.Count(); ++tag) {
        later.push_back({tag, content.TimeOfTag(tag) + 2500});
        back.push_back({tag, content.TimeOfTag(tag)});
    }
    content.MoveLines(later);
    for (int row = 1; row < content.Count(); ++row)
        FUZZ_CHECK(content.TimeOfTag(content.TagAtRow(row - 1)) <= content.TimeOfTag(content.TagAtRow(row)));
    content.MoveLines(back);
    FUZZ_CHECK(content.Bytes() == bytes);
}

// The first four bytes, as milliseconds within the int range.
void CheckClockText(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t raw = 0;
    std::memcpy(&raw, data, std::min(size, sizeof raw));
    const int ms = static_cast<int>(raw & 0x7FFFFFFF);
    // Less than half a millisecond above ms, so the shown clock is cut from ms.
    const std::string shown = ClockText(ms / 1000.0 + 0.0004);
    FUZZ_CHECK(ClockTextToMs(shown) == ms / 100 * 100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckLines(bytes);
    const LrcFile file = ParseLrcFile(bytes);
    CheckSpans(bytes, file);
    CheckRewrites(file);
    CheckContent(bytes);
    const int ms = ClockTextToMs(bytes);
    FUZZ_CHECK(ms >= -1);
    if (ms >= 0) FUZZ_CHECK(bytes.find_first_not_of("0123456789.") == std::string_view::npos);
    CheckClockText(data, size);
    return 0;
}
