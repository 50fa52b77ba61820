#include "lrcplayer/document/WordText.h"

#include "files/Utf8.h"

namespace {

bool InRange(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

}  // namespace

bool IsOwnWord(char32_t c)
{
    return InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x20000, 0x2FFFF) ||
           InRange(c, 0xF900, 0xFAFF) || InRange(c, 0x3040, 0x30FF) || InRange(c, 0x31F0, 0x31FF) ||
           InRange(c, 0xAC00, 0xD7AF);
}

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

bool IsPunctuation(char32_t c)
{
    if (c < 0x80) return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
                         (c >= '{' && c <= '~');
    return InRange(c, 0x2000, 0x206F) || InRange(c, 0x3001, 0x303F) || InRange(c, 0xFF01, 0xFF0F) ||
           InRange(c, 0xFF1A, 0xFF20) || InRange(c, 0xFF3B, 0xFF40) || InRange(c, 0xFF5B, 0xFF65) ||
           c == 0x30FB;
}

bool Separates(char32_t c) { return IsSpace(c) || IsPunctuation(c); }

// A kept run must end where a word ends and start where one starts in the
// edited text; at its ends the text is always whole.
bool IsWordEdge(std::u32string_view text, std::size_t pos)
{
    return pos == 0 || pos >= text.size() || StartsWord(text, pos);
}

bool StartsWith(std::u32string_view text, std::u32string_view part)
{
    return text.substr(0, part.size()) == part;
}

bool EndsWith(std::u32string_view text, std::u32string_view part)
{
    return text.size() >= part.size() && text.substr(text.size() - part.size()) == part;
}

}  // namespace

std::u32string CodePointsOf(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [c, length] = DecodeUtf8At(utf8, i);
        out += c;
        i += length;
    }
    return out;
}

std::string Utf8Of(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

bool StartsWord(std::u32string_view text, std::size_t pos)
{
    if (Separates(text[pos])) return false;
    if (pos == 0) return true;
    const char32_t before = text[pos - 1];
    if (IsOwnWord(before) || IsOwnWord(text[pos])) return true;
    // "don't", "well-known": one word.
    const bool joined = (before == '\'' || before == 0x2019 || before == '-') && pos >= 2 && !Separates(text[pos - 2]);
    return Separates(before) && !joined;
}

std::vector<std::size_t> WordStarts(std::u32string_view text)
{
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (StartsWord(text, pos)) starts.push_back(pos);
    }
    return starts;
}

KeptRuns KeepUnchangedWords(const std::vector<TaggedRun>& old, std::u32string_view edited)
{
    // Runs matched from the front, old[0, front) at edited[0, frontEnd); the
    // last of them must still end a word.
    std::size_t front = 0;
    std::size_t frontEnd = 0;
    while (front < old.size() && StartsWith(edited.substr(frontEnd), old[front].text))
        frontEnd += old[front++].text.size();
    while (front > 0 && !IsWordEdge(edited, frontEnd)) frontEnd -= old[--front].text.size();
    // Runs matched from the back, old[back, size) at edited[backBegin, end);
    // next to changed text the first of them must still start a word.
    std::size_t back = old.size();
    std::size_t backBegin = edited.size();
    while (back > front && old[back - 1].text.size() <= backBegin - frontEnd &&
           EndsWith(edited.substr(0, backBegin), old[back - 1].text))
        backBegin -= old[--back].text.size();
    while (back < old.size() && frontEnd < backBegin && !IsWordEdge(edited, backBegin))
        backBegin += old[back++].text.size();
    return {front, std::u32string(edited.substr(frontEnd, backBegin - frontEnd)), back};
}
