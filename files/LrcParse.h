#pragma once
// Reading LRC files: the one LRC reader of the code base, shared by the lyric
// display and the LRC player. It keeps where every tag lies in the file's
// bytes, so a tag can be rewritten in place and everything else stays as read.
//
// What it reads (nothing is rejected: what is not a tag is text):
// - time tags at the start of a line, any number of them:
//   [mm:ss] [mm:ss.x] [mm:ss.xx] [mm:ss.xxx] [mm:ss:xx], minutes and seconds of
//   any width, fraction digits past the millisecond ignored; a time past the
//   int range of milliseconds is no tag;
// - an ID tag at the start of a line that has no time tag: [name:value] with
//   a name of ASCII letters ([ar:], [ti:], [offset:+500], ...);
// - word tags anywhere in the text of a timed line: <mm:ss.xx> in every form a
//   time tag has (<mm:ss>, <m:ss.xxx>, ...), and time tags in square brackets
//   after the line's text began, as players' lyric plug-ins write word times
//   ("[00:01.00]one [00:01.50]two"; the tags before any text are the line's,
//   so "[00:01.00][00:01.50]" is a line heard twice, "[00:01.00]a[00:01.50]"
//   a word ended). A word tag starts the text after it, or ends the word
//   before it when only spaces follow it up to the next word tag or the
//   line's end. A '<' that starts no such tag is text, and so is every word
//   tag of an untimed line;
// - lines ended by CR LF, LF or a lone CR; the last line may have no ending;
// - UTF-8 with or without a byte-order mark, UTF-16 of either byte order with
//   its byte-order mark, GBK (text that is not valid UTF-8 and plausibly GBK,
//   or valid UTF-8 likelier GBK: see IsLikelierGbkThanUtf8 in Charset.h),
//   and any other code page the detector finds (Big5, Shift_JIS, ...). The
//   encoding is decided once for the whole file; DecodeLrcText and
//   EncodeLrcText are the one converter of its text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class LrcEncoding { Utf8, Gbk, Utf16LittleEndian, Utf16BigEndian, OtherCodePage };

// Bytes [begin, end) of the file.
struct LrcSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t Size() const { return end - begin; }
};

// A time tag and how it is written, so a new time can be written the same way.
struct LrcTimeTag {
    LrcSpan span;  // '[' to ']' inclusive ('<' to '>' for a word tag in that form)
    int timeMs = 0;
    char open = '[';  // '[' or '<'
    std::uint32_t line = 0;  // index into LrcFile::lines
    std::uint32_t minuteDigits = 0;
    std::uint32_t secondDigits = 0;
    std::uint32_t fractionDigits = 0;  // 0 when the tag has no fraction
    char fractionMark = 0;             // '.' or ':'; 0 when the tag has no fraction
};

struct LrcIdTag {
    LrcSpan span;   // '[' to ']' inclusive
    LrcSpan name;   // between '[' and ':'
    LrcSpan value;  // between ':' and ']'
    std::uint32_t line = 0;
};

struct LrcLineInfo {
    LrcSpan content;            // the line without its ending
    LrcSpan text;               // what follows the line's leading tags
    std::uint32_t firstTag = 0;  // its time tags: LrcFile::timeTags[firstTag, firstTag + tagCount)
    std::uint32_t tagCount = 0;
    // Its word tags, inside text: LrcFile::wordTags[firstWord, firstWord + wordCount).
    std::uint32_t firstWord = 0;
    std::uint32_t wordCount = 0;
    int idTag = -1;  // index into LrcFile::idTags, or -1
};

struct LrcFile {
    LrcEncoding encoding = LrcEncoding::Utf8;
    std::string codePage;       // the converters' name for Gbk ("GB18030") and OtherCodePage
    std::size_t bodyBegin = 0;  // past the byte-order mark
    std::vector<LrcLineInfo> lines;
    std::vector<LrcTimeTag> timeTags;  // in file order
    std::vector<LrcTimeTag> wordTags;  // in file order
    std::vector<LrcIdTag> idTags;      // in file order
};

LrcFile ParseLrcFile(std::string_view bytes);

// Text of the file (whole characters) in UTF-8, and UTF-8 text as the file
// writes it: by the encoding the reader found for the whole file.
std::string DecodeLrcText(const LrcFile& file, std::string_view bytes);
std::string EncodeLrcText(const LrcFile& file, std::string_view utf8);

// A span's bytes in UTF-8.
std::string SpanBytes(const LrcFile& file, std::string_view bytes, LrcSpan span);

// A line's text in UTF-8 without its word tags, nor any time tag that taking
// them out joins ("[0[0:5]:07]x" shows "x"): what a display shows, and reads
// the same when written after a line tag.
std::string LineTextWithoutWordTags(const LrcFile& file, std::string_view bytes, const LrcLineInfo& line);

// The ID tag's name in ASCII lower case ("offset" for "[Offset:...]").
std::string IdTagName(const LrcFile& file, std::string_view bytes, const LrcIdTag& tag);

// The value of an [offset:] tag: optional blanks, an optional sign, digits,
// optional blanks; nothing for any other value. Clamped to the int range.
std::optional<int> OffsetValueMs(std::string_view value);
