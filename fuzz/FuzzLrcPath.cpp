// The song path rules on any bytes. Lowering keeps the length and touches only
// ASCII capitals; the LRC paths are the lowered path with each ".mp3" (else
// ".wma") replaced, so putting the word back gives the lowered path again.
// (The lowered path never holds ".LRC" or "_Temp.LRC": a capital after '.' or
// '_' is always lowered, since neither byte can start a GBK pair.)

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/LrcPath.h"
#include "files/Multibyte.h"
#include "fuzz/Check.h"

namespace {

std::string Replaced(std::string_view text, std::string_view word, std::string_view by)
{
    std::string out(text);
    for (std::size_t at = out.find(word); at != std::string::npos;
         at = out.find(word, at + by.size())) {
        out.replace(at, word.size(), by);
    }
    return out;
}

std::size_t Count(std::string_view text, std::string_view word)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + word.size())) {
        ++n;
    }
    return n;
}

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

void CheckLowered(std::string_view path, const std::string& lowered)
{
    FUZZ_CHECK(lowered.size() == path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        FUZZ_CHECK(lowered[i] == path[i] || (IsCapital(path[i]) && lowered[i] == path[i] + 32));
    }
    FUZZ_CHECK(LowercasePath(lowered) == lowered);
    // In UTF-8 no capital is part of a longer character, so none is left.
    if (IsValidUtf8(path)) {
        for (char c : lowered) FUZZ_CHECK(!IsCapital(c));
    }
}

void CheckLrcPaths(std::string_view path, const std::string& lowered)
{
    const std::optional<LrcPaths> paths = LrcPathsFor(path);
    const std::string_view word = Count(lowered, ".mp3") > 0   ? ".mp3"
                                  : Count(lowered, ".wma") > 0 ? ".wma"
                                                               : "";
    FUZZ_CHECK(paths.has_value() == !word.empty());
    if (!paths) return;
    FUZZ_CHECK(Count(paths->final, word) == 0 && Count(paths->temporary, word) == 0);
    FUZZ_CHECK(Count(paths->final, ".LRC") == Count(lowered, word));
    FUZZ_CHECK(Replaced(paths->final, ".LRC", word) == lowered);
    FUZZ_CHECK(Replaced(paths->temporary, "_Temp.LRC", word) == lowered);

    const std::optional<std::string> mp3Temporary = Mp3TemporaryLrcPath(path);
    FUZZ_CHECK(mp3Temporary.has_value() == (word == ".mp3"));
    if (mp3Temporary) FUZZ_CHECK(*mp3Temporary == paths->temporary);
}

void CheckExtension(std::string_view path)
{
    const std::string extension = GetExtension(path);
    FUZZ_CHECK(extension.find('.') == std::string::npos);
    FUZZ_CHECK(path.size() >= extension.size());
    const std::size_t kept = path.size() - extension.size();
    FUZZ_CHECK(path.substr(kept) == extension);
    FUZZ_CHECK(extension.size() == path.size() || path[kept - 1] == '.');

    const std::string textPath = TextPathFor(path);
    FUZZ_CHECK(textPath == std::string(path.substr(0, kept)) + "txt");
    FUZZ_CHECK(GetExtension(textPath) == "txt");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    const std::string lowered = LowercasePath(path);
    CheckLowered(path, lowered);
    CheckLrcPaths(path, lowered);
    CheckExtension(path);
    return 0;
}
