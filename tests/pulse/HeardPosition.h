#pragma once
// Finds which part of a song a recording holds: a window of the recording is
// matched against the song's own samples (in the recording's format, mono, 44.1 kHz)
// by normalised cross-correlation. A song of noise matches at exactly one place.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CHeardPosition {
public:
    static constexpr int kRate = 44100;

    explicit CHeardPosition(const std::vector<int16_t>& song);
    // The samples of `strSongPath`, a WAV file of 16-bit mono PCM at kRate (as
    // make-audio.sh writes them); empty for any other file.
    static std::vector<int16_t> DecodeMono(const std::string& strSongPath);

    // The song position, in seconds, of the audio heard up to recording sample
    // `nSample`: the song time that follows it. Where the recording is silent
    // there (not started yet, paused, seeking), the position the sound goes on
    // from next. `dGuess` ± `dSearch` seconds bounds the search in the song.
    std::optional<double> At(const std::vector<int16_t>& recording, long nSample, double dGuess,
                             double dSearch = 2.0) const;

    // The song position of recording samples [nFrom, nFrom + kWindow), if they match.
    std::optional<double> MatchWindow(const std::vector<int16_t>& recording, long nFrom,
                                      double dGuess, double dSearch) const;

    static constexpr long kWindow = 512;

private:
    bool IsLoud(const std::vector<int16_t>& recording, long nFrom) const;
    std::optional<long> NextLoud(const std::vector<int16_t>& recording, long nFrom) const;

    std::vector<float> m_song;
    std::vector<double> m_energy;  // prefix sums of the song's squared samples
};
