/*
 * Reads the LRC, decodes the song, derives word onsets from its phrase starts, and applies the
 * planned word times of each untagged timed line placed on them to the content at once, before
 * writing.
 */
#include "lrcplayer/cli/WordsCommand.h"

#include "lrcplayer/analysis/LrcWordPlacing.h"
#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/cli/CliFiles.h"

#include <vector>

int RunWords(const std::string& songPath, const std::string& lrcPath, const std::string& output,
             std::ostream& out, std::ostream& err)
{
    std::optional<LrcContent> content = ReadLrcForCli(lrcPath, err);
    if (!content) return kExitFileError;
    SongAnalysisOutput analysis;
    if (!AnalyzeSongForCli(songPath, analysis, err)) return kExitFileError;
    const std::vector<int> onsets = WordOnsetsMs(analysis.phraseStarts);
    for (const LineWordTimes& times : PlaceUntaggedLines(*content, onsets, analysis.durationMs, analysis.voice)) {
        ApplyWordTimes(*content, PlanWordTimes(*content, times));
        // The line index counts from 0, so adding 1 gives the line as counted in the file.
        out << times.line + 1 << '\t' << times.startsMs.size() << '\n';
    }
    return WriteLrcForCli(*content, lrcPath, output, err) ? 0 : kExitFileError;
}
