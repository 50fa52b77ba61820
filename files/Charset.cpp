/*
 * Decides which code page non-UTF-8 lyric bytes are in, and converts between code pages and UTF-8
 * through iconv. DetectCodePage asks uchardet, then overrules it in favour of GB18030 when the
 * bytes are GBK in form. IsLikelierGbkThanUtf8 settles bytes that are valid both ways by comparing
 * the GBK and UTF-8 readings. Each thread opens a converter once per pair and reuses it in
 * Convert, which swaps each byte iconv rejects for a replacement.
 */
#include "files/Charset.h"

#include "files/Utf8.h"

#include <uchardet/uchardet.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>

namespace {

struct IconvCloser {
    void operator()(void* cd) const
    {
        // iconv_open reports failure as (iconv_t)-1; that value is stored as it is and must not be
        // closed.
        if (cd != reinterpret_cast<void*>(-1)) iconv_close(static_cast<iconv_t>(cd));
    }
};
using Converter = std::unique_ptr<void, IconvCloser>;

struct DetectorDeleter {
    void operator()(uchardet_t detector) const { uchardet_delete(detector); }
};

// Opening a converter costs more than most conversions: each thread keeps the
// ones it opened.
iconv_t ConverterFor(const std::string& to, const std::string& from)
{
    thread_local std::map<std::pair<std::string, std::string>, Converter> converters;
    auto& converter = converters[{to, from}];
    // A failed open leaves the non-null -1 in place, so the same pair is not opened again on this
    // thread.
    if (!converter) converter.reset(iconv_open(to.c_str(), from.c_str()));
    return static_cast<iconv_t>(converter.get());
}

std::string Convert(iconv_t cd, std::string_view bytes, std::string_view replacement)
{
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
    // Resets the shift state that an earlier conversion may have left in the shared descriptor.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string in(bytes);
    // Room for four output bytes per input byte, plus slack; if iconv still runs out (E2BIG), the
    // loop stops and returns what was written.
    std::string out(in.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1)) break;
        if ((errno != EILSEQ && errno != EINVAL) || outLeft < replacement.size()) break;
        outPtr = std::copy(replacement.begin(), replacement.end(), outPtr);
        outLeft -= replacement.size();
        // The rejected byte is skipped and conversion resumes after it, so each rejected byte
        // gives one replacement.
        ++inPtr;
        --inLeft;
    }
    out.resize(std::size_t(outPtr - out.data()));
    return out;
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// Every byte from 0x80 on is a GBK lead byte followed by a trail byte, or
// starts a four-byte GB18030 sequence.
bool IsGbkInForm(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) continue;
        if (!InRange(lead, 0x81, 0xFE) || i + 1 >= bytes.size()) return false;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        // A digit trail with three more bytes behind it is read as four bytes; a digit trail near
        // the end falls through to the two-byte test, which rejects it.
        if (InRange(trail, 0x30, 0x39) && i + 3 < bytes.size()) {
            i += 3;  // four bytes: lead, digit, lead, digit
        } else if (InRange(trail, 0x40, 0xFE) && trail != 0x7F) {
            i += 1;
        } else {
            return false;
        }
    }
    return true;
}

// Every byte from 0x80 on is a lead byte of GB2312 (0xA1-0xF7) before one of
// its trail bytes (0xA1-0xFE): common Chinese text and punctuation.
bool IsCommonGbk(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) continue;
        if (!InRange(lead, 0xA1, 0xF7) || i + 1 >= bytes.size()) return false;
        if (!InRange(static_cast<unsigned char>(bytes[++i]), 0xA1, 0xFE)) return false;
    }
    return true;
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What GB2312 text shows when misread as UTF-8 and lyrics seldom hold: the C1
// controls, and the Latin letters and marks past Latin-1 (Latin Extended-A
// and -B, IPA, modifier letters, combining marks).
bool IsRareInLyrics(char32_t c) { return (c >= 0x80 && c < 0xA0) || (c >= 0x100 && c < 0x370); }

bool HasRareCharacter(std::string_view utf8)
{
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [c, length] = DecodeUtf8At(utf8, i);
        text += c;
        i += length;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One ASCII letter directly before or after the character is enough to count it as part of
        // a word.
        const bool inAsciiWord = (i > 0 && IsAsciiLetter(text[i - 1])) || (i + 1 < text.size() && IsAsciiLetter(text[i + 1]));
        if (IsRareInLyrics(text[i]) && !inAsciiWord) return true;
    }
    return false;
}

bool IsOtherEastAsian(const std::string& codePage)
{
    for (const char* name : {"BIG5", "EUC-TW", "SHIFT_JIS", "EUC-JP", "EUC-KR", "UHC", "ISO-2022"}) {
        // This is a prefix test, so every ISO-2022-... name matches.
        if (codePage.rfind(name, 0) == 0) return true;
    }
    return false;
}

std::string DetectorVerdict(std::string_view bytes)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorDeleter> detector(uchardet_new());
    uchardet_handle_data(detector.get(), bytes.data(), bytes.size());
    uchardet_data_end(detector.get());
    return Upper(uchardet_get_charset(detector.get()));
}

}  // namespace

std::string DetectCodePage(std::string_view bytes)
{
    const std::string verdict = DetectorVerdict(bytes);
    // An empty, ASCII, UTF-8 or GB... verdict counts as no verdict and ends at GB18030.
    const bool known = !verdict.empty() && verdict != "ASCII" && verdict != "UTF-8" && verdict.rfind("GB", 0) != 0;
    // Another East Asian verdict wins even over GBK-shaped bytes; any other verdict, such as
    // WINDOWS-1252, wins only when the bytes cannot be GBK.
    if (known && (IsOtherEastAsian(verdict) || !IsGbkInForm(bytes))) return verdict;
    return "GB18030";
}

bool IsLikelierGbkThanUtf8(std::string_view bytes) { return IsCommonGbk(bytes) && HasRareCharacter(bytes); }

bool IsDoubleByteCodePage(std::string_view codePage)
{
    const std::string name = Upper(std::string(codePage));
    // The GB prefix covers GB18030, GBK and GB2312.
    return name.rfind("GB", 0) == 0 || IsOtherEastAsian(name);
}

std::string CodePageToUtf8(std::string_view bytes, const std::string& codePage)
{
    return Convert(ConverterFor("UTF-8", codePage), bytes, "\xEF\xBF\xBD");
}

std::string Utf8ToCodePage(std::string_view utf8, const std::string& codePage)
{
    return Convert(ConverterFor(codePage, "UTF-8"), utf8, "?");
}
