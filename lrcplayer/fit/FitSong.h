#pragma once
// The song as the fit hears it: where phrases begin and how clearly, where
// the voice sounds, what chance alone gives a file's lines, and the searches
// that lay a file's lines on it. Built once per song.

#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/fit/AlignmentScan.h"
#include "lrcplayer/fit/FitParams.h"
#include "lrcplayer/fit/HeardStarts.h"

#include <vector>

class FitSong {
public:
    FitSong(const SongAnalysisOutput& analysis, const FitParams& params);

    // 0..1: how clearly a phrase begins at timeMs (within FitParams::nearMs).
    double HeardAt(double timeMs) const { return m_starts.At(timeMs, m_params.nearMs); }
    // What HeardAt gives on average over the sung part of the song.
    double Chance() const { return m_chance; }
    // Whether the voice sounds over much of the time from fromMs to toMs.
    bool Voiced(double fromMs, double toMs) const;

    // Whether the lines sit on the song, at the speed found, clearly better
    // than the same lines each moved a little off do: whether the lyric is
    // this song's, timed on it.
    bool BeatsChance(const std::vector<int>& linesMs, const Alignment& found) const;
    // The speed and offset that lay the most lines on the song (speed 1.0
    // when it differs by less than FitParams::speedTolerance).
    Alignment BestAlignment(const std::vector<int>& linesMs) const;
    // The offsets stretches of the lines may sit at: the whole file's, and
    // each window of lines' own.
    std::vector<double> CandidateOffsets(const std::vector<int>& linesMs, const Alignment& global) const;
    // The offset made exact on lines first..last: moved by the median of how
    // far each lands from the clear start nearest it.
    double RefinedOffset(const std::vector<int>& linesMs, int first, int last, double speed, double offsetMs) const;

private:
    Alignment SpeedFromPairs(const std::vector<int>& linesMs, const Alignment& rough) const;
    double ScanAnchor(const std::vector<int>& linesMs) const;

    FitParams m_params;
    HeardStarts m_starts;
    AlignmentScan m_wide;
    AlignmentScan m_near;
    double m_chance = 0;
    VoiceLevel m_voice;
    float m_voicedDb = 0;
};
