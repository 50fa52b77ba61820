/*
 * Parses LRC bytes in UTF-8, UTF-16, GBK or another code page into byte spans, without decoding
 * the file. ReadEncoding picks the encoding and where the body starts. Units then shows the body
 * as code units, so the parser can compare ASCII tag characters whatever the unit width.
 * ParseLrcFile cuts the units into lines, and ParseLine records each line's leading time tags,
 * word tags or id tag in LrcFile's flat vectors, with the line holding its first index and count.
 * Text is decoded only on request, span by span, through DecodeLrcText.
 */
#include "files/LrcParse.h"

#include "files/Charset.h"
#include "files/Multibyte.h"
#include "files/Utf16.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr long long kMsPerSecond = 1000;
constexpr long long kMsPerMinute = 60 * kMsPerSecond;
// Digit runs stop growing here: far past any valid time, far below overflow.
constexpr long long kValueCap = 1'000'000'000'000LL;
// Only the first three fraction digits count towards the milliseconds.
constexpr std::size_t kMillisecondDigits = 3;

// The file as a run of code units: bytes for UTF-8 and GBK, 16-bit units for
// UTF-16. Tags are ASCII, so every test below looks at unit values only.
class Units {
public:
    // The count rounds down, so a trailing odd byte of UTF-16 is not a unit; m_pairs marks GBK and
    // double-byte code pages, whose trail bytes need care.
    Units(std::string_view bytes, const LrcFile& file)
        : m_bytes(bytes),
          m_begin(file.bodyBegin),
          m_width(IsUtf16(file.encoding) ? 2 : 1),
          m_bigEndian(file.encoding == LrcEncoding::Utf16BigEndian),
          m_pairs(file.encoding == LrcEncoding::Gbk ||
                  (file.encoding == LrcEncoding::OtherCodePage && IsDoubleByteCodePage(file.codePage))),
          m_count((bytes.size() - m_begin) / m_width)
    {
    }

    std::size_t Count() const { return m_count; }
    std::size_t ByteOf(std::size_t unit) const { return m_begin + unit * m_width; }
    // A trailing odd byte of a UTF-16 file belongs to the last line.
    std::size_t EndByte(std::size_t unit) const { return unit == m_count ? m_bytes.size() : ByteOf(unit); }

    unsigned At(std::size_t unit) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + ByteOf(unit));
        if (m_width == 1) return p[0];
        // Little-endian bytes 0x5B 0x00 read as 0x005B, the same value as '[' in one byte.
        return m_bigEndian ? unsigned(p[0] << 8 | p[1]) : unsigned(p[1] << 8 | p[0]);
    }
    bool Is(std::size_t unit, char c) const { return unit < m_count && At(unit) == unsigned(c); }
    bool IsDigit(std::size_t unit) const { return unit < m_count && At(unit) >= '0' && At(unit) <= '9'; }
    // Unchecked: the caller passes units below Count().
    bool IsLineBreak(std::size_t unit) const { return At(unit) == '\r' || At(unit) == '\n'; }
    // Units of the character at unit: a GBK (or Big5, ...) lead byte takes its
    // trail byte, which may look like ']' (0x5D), or the digit of a four-byte
    // GB18030 character. Before any other byte ('<', a line break) it stands
    // alone, as the converter reads it.
    std::size_t CharUnits(std::size_t unit) const
    {
        // Without m_pairs (UTF-8, UTF-16, single-byte code pages), each unit is a character of its
        // own for this scan.
        if (!m_pairs || At(unit) < 0x81 || At(unit) > 0xFE || unit + 1 >= m_count) return 1;
        const unsigned next = At(unit + 1);
        return (next >= 0x30 && next <= 0x39) || (next >= 0x40 && next <= 0xFE && next != 0x7F) ? 2 : 1;
    }

    static bool IsUtf16(LrcEncoding e)
    {
        return e == LrcEncoding::Utf16LittleEndian || e == LrcEncoding::Utf16BigEndian;
    }

private:
    std::string_view m_bytes;
    std::size_t m_begin;
    std::size_t m_width;
    bool m_bigEndian;
    bool m_pairs;
    std::size_t m_count;
};

struct DigitRun {
    long long value = 0;
    std::size_t count = 0;
    long long fractionMs = 0;  // the run read as a fraction of a second
};

// The digits starting at pos; pos moves past them.
DigitRun TakeDigits(const Units& units, std::size_t& pos)
{
    DigitRun run;
    // The first digit is worth 100 ms: "5" gives 500, "05" gives 50, "456" gives 456.
    long long scale = kMsPerSecond / 10;
    for (; units.IsDigit(pos); ++pos, ++run.count) {
        const int digit = int(units.At(pos) - '0');
        if (run.value < kValueCap) run.value = run.value * 10 + digit;
        if (run.count < kMillisecondDigits) run.fractionMs += digit * scale;
        scale /= 10;
    }
    return run;
}

// A time tag at pos ("[mm:ss.xx]", or "<mm:ss.xx>" for a word tag), on one
// line ending at lineEnd; pos moves past it.
std::optional<LrcTimeTag> TakeTimeTag(const Units& units, std::size_t& pos, std::size_t lineEnd,
                                      char open = '[', char close = ']')
{
    std::size_t at = pos;
    // at moves even when the test fails, but pos changes only once the whole tag has been read.
    if (!units.Is(at++, open)) return std::nullopt;
    const DigitRun minutes = TakeDigits(units, at);
    if (minutes.count == 0 || !units.Is(at++, ':')) return std::nullopt;
    const DigitRun seconds = TakeDigits(units, at);
    if (seconds.count == 0) return std::nullopt;
    LrcTimeTag tag;
    DigitRun fraction;
    if (units.Is(at, '.') || units.Is(at, ':')) {
        tag.fractionMark = char(units.At(at++));
        fraction = TakeDigits(units, at);
        if (fraction.count == 0) return std::nullopt;
    }
    // Is() only checks the file's end; lineEnd keeps the tag from closing on a later line.
    if (at >= lineEnd || !units.Is(at++, close)) return std::nullopt;
    // Example: "[01:02.5]" gives 60000 + 2000 + 500 = 62500. Seconds past 59 are taken as they
    // are, so "[00:75]" gives 75000. The capped digit runs keep this sum far inside long long.
    const long long ms =
        minutes.value * kMsPerMinute + seconds.value * kMsPerSecond + fraction.fractionMs;
    // Past INT_MAX, the text is not a tag.
    if (ms > INT_MAX) return std::nullopt;
    tag.timeMs = int(ms);
    tag.open = open;
    tag.span = {units.ByteOf(pos), units.ByteOf(at)};
    tag.minuteDigits = std::uint32_t(minutes.count);
    tag.secondDigits = std::uint32_t(seconds.count);
    tag.fractionDigits = std::uint32_t(fraction.count);
    pos = at;
    return tag;
}

bool IsAsciiLetter(unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "[name:value]" at pos, within the line; pos moves past it.
std::optional<LrcIdTag> TakeIdTag(const Units& units, std::size_t& pos, std::size_t lineEnd)
{
    std::size_t at = pos;
    if (!units.Is(at++, '[')) return std::nullopt;
    const std::size_t nameBegin = at;
    while (at < lineEnd && IsAsciiLetter(units.At(at))) ++at;
    if (at == nameBegin || !units.Is(at, ':')) return std::nullopt;
    const std::size_t nameEnd = at++;
    const std::size_t valueBegin = at;
    while (at < lineEnd && !units.Is(at, ']')) at += units.CharUnits(at);
    if (at >= lineEnd) return std::nullopt;
    LrcIdTag tag;
    // The span runs through ']'; the value stops before it.
    tag.span = {units.ByteOf(pos), units.ByteOf(at + 1)};
    tag.name = {units.ByteOf(nameBegin), units.ByteOf(nameEnd)};
    tag.value = {units.ByteOf(valueBegin), units.ByteOf(at)};
    pos = at + 1;
    return tag;
}

std::optional<LrcTimeTag> TakeWordTag(const Units& units, std::size_t& pos, std::size_t lineEnd)
{
    // The angle form is tried first; either attempt leaves pos alone when it fails.
    if (auto tag = TakeTimeTag(units, pos, lineEnd, '<', '>')) return tag;
    return TakeTimeTag(units, pos, lineEnd);
}

// The word tags in a timed line's text [pos, end): past the line's leading
// tags, a time tag in either form times a word.
void FindWordTags(const Units& units, std::size_t pos, std::size_t end, std::uint32_t lineIndex, LrcFile& file)
{
    while (pos < end) {
        if (auto tag = TakeWordTag(units, pos, end)) {
            tag->line = lineIndex;
            file.wordTags.push_back(*tag);
        } else {
            // With no tag here, the scan skips one whole character, so it never starts on a trail
            // byte.
            pos += units.CharUnits(pos);
        }
    }
}

void ParseLine(const Units& units, std::size_t begin, std::size_t end, LrcFile& file)
{
    const auto lineIndex = std::uint32_t(file.lines.size());
    LrcLineInfo line;
    line.content = {units.ByteOf(begin), units.EndByte(end)};
    line.firstTag = std::uint32_t(file.timeTags.size());
    std::size_t pos = begin;
    // Leading tags must follow each other directly: "[00:01][00:05]text" gives two, and the first
    // unit that starts no tag ends them.
    while (auto tag = TakeTimeTag(units, pos, end)) {
        tag->line = lineIndex;
        file.timeTags.push_back(*tag);
    }
    line.tagCount = std::uint32_t(file.timeTags.size()) - line.firstTag;
    line.firstWord = std::uint32_t(file.wordTags.size());
    if (line.tagCount > 0) FindWordTags(units, pos, end, lineIndex, file);
    line.wordCount = std::uint32_t(file.wordTags.size()) - line.firstWord;
    // Only an untimed line may carry an id tag, and only at its start.
    if (line.tagCount == 0) {
        if (auto tag = TakeIdTag(units, pos, end)) {
            tag->line = lineIndex;
            line.idTag = int(file.idTags.size());
            file.idTags.push_back(*tag);
        }
    }
    // The text begins after the leading tags or the id tag, or at the line's start when there are
    // neither.
    line.text = {units.ByteOf(pos), units.EndByte(end)};
    file.lines.push_back(line);
}

void ReadEncoding(std::string_view bytes, LrcFile& file)
{
    // A UTF-16 byte order mark decides the encoding at once; the body starts after its two bytes.
    if (const auto order = Utf16OrderOf(bytes)) {
        file.encoding = *order == Utf16Order::LittleEndian ? LrcEncoding::Utf16LittleEndian
                                                           : LrcEncoding::Utf16BigEndian;
        file.bodyBegin = 2;
        return;
    }
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) file.bodyBegin = kUtf8Bom.size();
    const std::string_view body = bytes.substr(file.bodyBegin);
    if (IsValidUtf8(body)) {
        // With a UTF-8 BOM, or when GBK is not likelier, valid UTF-8 returns here without setting
        // an encoding or a code page.
        if (file.bodyBegin > 0 || !IsLikelierGbkThanUtf8(body)) return;
        file.codePage = "GB18030";
    } else {
        // Bytes that are not UTF-8 get the detector's code page.
        file.codePage = DetectCodePage(body);
    }
    // GB18030 from either branch means Gbk; any other name means OtherCodePage.
    file.encoding = file.codePage == "GB18030" ? LrcEncoding::Gbk : LrcEncoding::OtherCodePage;
}

// UTF-8 text with its time tags taken out, again until none is left: taking
// one out may join the text around it into another ("[0[0:5]:07]").
std::string WithoutTimeTags(std::string utf8)
{
    LrcFile plain;
    for (;;) {
        plain.wordTags.clear();
        const Units units(utf8, plain);
        FindWordTags(units, 0, units.Count(), 0, plain);
        // A pass that finds no tag ends the loop; each pass removes at least one tag, so the text
        // shrinks until one does.
        if (plain.wordTags.empty()) return utf8;
        std::string rest;
        std::size_t cursor = 0;
        for (const LrcTimeTag& tag : plain.wordTags) {
            // This keeps the text between tags, so "a<00:01>b" becomes "ab".
            rest.append(utf8, cursor, tag.span.begin - cursor);
            cursor = tag.span.end;
        }
        utf8 = rest.append(utf8, cursor);
    }
}

}  // namespace

LrcFile ParseLrcFile(std::string_view bytes)
{
    LrcFile file;
    ReadEncoding(bytes, file);
    const Units units(bytes, file);
    bool lastLineTakesTheEnd = false;
    for (std::size_t begin = 0; begin < units.Count();) {
        std::size_t end = begin;
        while (end < units.Count() && !units.IsLineBreak(end)) ++end;
        ParseLine(units, begin, end, file);
        lastLineTakesTheEnd = end == units.Count();
        if (end < units.Count()) {
            // CR LF is one break, and so is a lone CR or LF, so "a\r\n\r\nb" gives the lines "a",
            // "" and "b".
            const bool crlf = units.At(end) == '\r' && units.Is(end + 1, '\n');
            end += crlf ? 2 : 1;
        }
        begin = end;
    }
    // A UTF-16 file's odd last byte after a line break is a line of its own.
    const std::size_t unitsEnd = units.ByteOf(units.Count());
    // When the last line ran to Count(), its content already took that byte through EndByte.
    if (!lastLineTakesTheEnd && unitsEnd < bytes.size()) ParseLine(units, units.Count(), units.Count(), file);
    return file;
}

std::string DecodeLrcText(const LrcFile& file, std::string_view bytes)
{
    switch (file.encoding) {
    case LrcEncoding::Utf16LittleEndian:
        return Utf16ToUtf8(bytes, Utf16Order::LittleEndian);
    case LrcEncoding::Utf16BigEndian:
        return Utf16ToUtf8(bytes, Utf16Order::BigEndian);
    case LrcEncoding::Gbk:
    case LrcEncoding::OtherCodePage:
        return CodePageToUtf8(bytes, file.codePage);
    case LrcEncoding::Utf8:
        break;
    }
    return std::string(bytes);
}

std::string EncodeLrcText(const LrcFile& file, std::string_view utf8)
{
    switch (file.encoding) {
    case LrcEncoding::Utf16LittleEndian:
        return Utf8ToUtf16(utf8, Utf16Order::LittleEndian);
    case LrcEncoding::Utf16BigEndian:
        return Utf8ToUtf16(utf8, Utf16Order::BigEndian);
    case LrcEncoding::Gbk:
    case LrcEncoding::OtherCodePage:
        return Utf8ToCodePage(utf8, file.codePage);
    case LrcEncoding::Utf8:
        break;
    }
    return std::string(utf8);
}

std::string SpanBytes(const LrcFile& file, std::string_view bytes, LrcSpan span)
{
    return DecodeLrcText(file, bytes.substr(span.begin, span.Size()));
}

std::string LineTextWithoutWordTags(const LrcFile& file, std::string_view bytes, const LrcLineInfo& line)
{
    std::string text;
    std::size_t cursor = line.text.begin;
    for (std::uint32_t w = line.firstWord; w < line.firstWord + line.wordCount; ++w) {
        // The pieces between word tags are decoded one by one and joined in UTF-8.
        text += SpanBytes(file, bytes, {cursor, file.wordTags[w].span.begin});
        cursor = file.wordTags[w].span.end;
    }
    // Cleaning runs on the joined UTF-8, where tags formed across piece borders can be seen.
    return WithoutTimeTags(text + SpanBytes(file, bytes, {cursor, line.text.end}));
}

std::string IdTagName(const LrcFile& file, std::string_view bytes, const LrcIdTag& tag)
{
    std::string name = SpanBytes(file, bytes, tag.name);
    for (char& c : name) {
        // Only ASCII letters are lowered, so "AR" and "ar" name the same tag.
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return name;
}

std::optional<int> OffsetValueMs(std::string_view value)
{
    // Blanks and tabs around the value are ignored; a blank value is no offset.
    const std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t last = value.find_last_not_of(" \t");
    value = value.substr(first, last - first + 1);
    const bool negative = value.front() == '-';
    // One sign is allowed: " -250 " gives -250, and a lone "+" or "-" gives nothing.
    if (value.front() == '+' || value.front() == '-') value.remove_prefix(1);
    if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long ms = 0;
    for (char c : value) ms = std::min(ms * 10 + (c - '0'), kValueCap);
    ms = negative ? -ms : ms;
    // Digit runs are capped and the result is clamped, so "99999999999" gives INT_MAX.
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, ms)));
}
