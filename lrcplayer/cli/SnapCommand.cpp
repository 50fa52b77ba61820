/*
 * Reads the LRC, then decodes the song, turns its phrase starts into snap proposals, prints each
 * proposal while collecting the new times, and moves the lines with their word tags before
 * writing.
 */
#include "lrcplayer/cli/SnapCommand.h"

#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/analysis/SnapProposals.h"
#include "lrcplayer/cli/CliFiles.h"
#include "lrcplayer/document/TagTime.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string ConfidenceText(float confidence)
{
    char text[8];
    // Two decimals in eight bytes, so 0.876 prints as 0.88; snprintf cuts longer text rather than
    // overflow.
    std::snprintf(text, sizeof text, "%.2f", double(confidence));
    return text;
}

// Prints each proposal (line, old time, new time, move, confidence) and gives
// the new times.
std::vector<TagTime> PrintedMoves(const std::vector<SnapProposal>& proposals, std::ostream& out)
{
    std::vector<TagTime> moves;
    for (const SnapProposal& p : proposals) {
        moves.push_back({p.tag, p.newTimeMs});
        out << p.lineNumber << '\t' << MillisecondClockText(p.oldTimeMs) << '\t'
            << MillisecondClockText(p.newTimeMs) << '\t'
            << (p.SizeMs() > 0 ? "+" : "") << p.SizeMs() << '\t' << ConfidenceText(p.confidence) << '\n';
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
    // The song is decoded only after the LRC was read, so a bad LRC is reported without decoding.
    if (!AnalyzeSongForCli(songPath, analysis, err)) return kExitFileError;
    // The moves are printed before writing, so they appear on out even when the write then fails.
    content->MoveLines(PrintedMoves(ProposeSnaps(*content, analysis.phraseStarts), out));
    return WriteLrcForCli(*content, lrcPath, output, err) ? 0 : kExitFileError;
}
