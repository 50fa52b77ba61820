/*
 * Maps each check verdict to the text shown in tables and summaries, and back again. Both
 * directions search the one table, so they always use the same words.
 */
#include "lrcplayer/cli/CheckRow.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<CheckVerdict, std::string_view>, 8> kVerdictTexts = {{
    {CheckVerdict::Fits, "fits"},
    {CheckVerdict::Fixable, "fixable"},
    {CheckVerdict::Fixed, "fixed"},
    {CheckVerdict::NotSure, "not sure"},
    {CheckVerdict::NotThisSong, "not this song"},
    {CheckVerdict::ReadOnly, "read-only, left alone"},
    {CheckVerdict::Unreadable, "unreadable"},
    {CheckVerdict::NotWritten, "not written"},
}};

}  // namespace

std::string_view CheckVerdictText(CheckVerdict verdict)
{
    for (const auto& [each, text] : kVerdictTexts) {
        if (each == verdict) return text;
    }
    // A verdict missing from the table yields empty text.
    return {};
}

std::optional<CheckVerdict> CheckVerdictFromText(std::string_view text)
{
    for (const auto& [verdict, each] : kVerdictTexts) {
        if (each == text) return verdict;
    }
    return std::nullopt;
}

bool IsFine(CheckVerdict verdict)
{
    // Fixable counts as fine because its sure fit is known, even though nothing was written.
    return verdict == CheckVerdict::Fits || verdict == CheckVerdict::Fixable || verdict == CheckVerdict::Fixed;
}
