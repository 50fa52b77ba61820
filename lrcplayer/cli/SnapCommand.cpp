#include "lrcplayer/cli/SnapCommand.h"

#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/analysis/Snap.h"
#include "lrcplayer/cli/CliFiles.h"

#include <cstdio>
#include <vector>

namespace {

std::string ClockOf(int ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d.%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
    return text;
}

std::vector<int> TimesByTag(const LrcContent& content)
{
    std::vector<int> times;
    times.reserve(std::size_t(content.Count()));
    for (int tag = 0; tag < content.Count(); ++tag) times.push_back(content.TimeOfTag(tag));
    return times;
}

// The moves as the tags can hold them, printed; those that round to no move dropped.
std::vector<TagTime> Moves(const LrcContent& content, const std::vector<PhraseStart>& starts, std::ostream& out)
{
    std::vector<TagTime> moves;
    for (const SnapMove& move : ProposeSnaps(starts, TimesByTag(content))) {
        const int newMs = content.TimeForTag(move.index, move.newTimeMs);
        if (newMs == move.oldTimeMs) continue;
        moves.push_back({move.index, newMs});
        out << content.LineOfTag(move.index) + 1 << '\t' << ClockOf(move.oldTimeMs) << '\t' << ClockOf(newMs)
            << '\t' << (newMs > move.oldTimeMs ? "+" : "") << newMs - move.oldTimeMs << '\n';
    }
    return moves;
}

}  // namespace

int RunSnap(const std::string& songPath, const std::string& lrcPath, const std::string& output,
            std::ostream& out, std::ostream& err)
{
    std::optional<LrcContent> content = ReadLrcForCli(lrcPath, err);
    if (!content) return kExitFileError;
    SongAnalysisOutput analysis;
    std::string error;
    if (!AnalyzeSong(songPath, analysis, &error)) {
        err << "lrcplayer: cannot decode " << songPath << ": " << error << "\n";
        return kExitFileError;
    }
    content->SetTimes(Moves(*content, analysis.phraseStarts, out));
    return WriteLrcForCli(*content, lrcPath, output, err) ? 0 : kExitFileError;
}
