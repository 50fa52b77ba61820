#include "tests/pulse/HeardPosition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr long kBlock = 64;             // loudness is judged per block
constexpr double kLoudLevel = 200.0;    // mean magnitude of a block of sound
constexpr double kMinCorrelation = 0.6;

double MeanMagnitude(const int16_t* p, long n)
{
    double dSum = 0.0;
    for (long i = 0; i < n; ++i) dSum += std::abs(int(p[i]));
    return dSum / double(n);
}

std::uint32_t Le(const std::string& bytes, std::size_t nAt, int nBytes)
{
    std::uint32_t nValue = 0;
    for (int i = nBytes - 1; i >= 0; --i) nValue = nValue << 8 | std::uint8_t(bytes[nAt + i]);
    return nValue;
}

// Whether a WAVE "fmt " chunk says 16-bit mono PCM at the matching rate.
bool IsMonoPcm(const std::string& bytes, std::size_t nAt, std::size_t nSize)
{
    constexpr std::uint32_t kPcm = 1;
    return nSize >= 16 && Le(bytes, nAt, 2) == kPcm && Le(bytes, nAt + 2, 2) == 1 &&
           Le(bytes, nAt + 4, 4) == std::uint32_t(CHeardPosition::kRate) &&
           Le(bytes, nAt + 14, 2) == 16;
}

// The samples of the data chunk of a RIFF WAVE file, chunk by chunk; empty
// unless its format comes first and is 16-bit mono PCM at kRate.
std::vector<int16_t> MonoPcmSamples(const std::string& bytes)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return {};
    }
    bool bMonoPcm = false;
    for (std::size_t nAt = 12; nAt + 8 <= bytes.size();) {
        std::string strId = bytes.substr(nAt, 4);
        std::size_t nSize = Le(bytes, nAt + 4, 4);
        std::size_t nBody = nAt + 8;
        std::size_t nHeld = std::min(nSize, bytes.size() - nBody);  // a cut file holds less
        if (strId == "fmt ") bMonoPcm = IsMonoPcm(bytes, nBody, nHeld);
        if (strId == "data") {
            if (!bMonoPcm) return {};
            std::vector<int16_t> samples(nHeld / 2);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                samples[i] = int16_t(Le(bytes, nBody + 2 * i, 2));
            }
            return samples;
        }
        nAt = nBody + nSize + nSize % 2;  // chunks are padded to an even size
    }
    return {};
}

}  // namespace

CHeardPosition::CHeardPosition(const std::vector<int16_t>& song)
    : m_song(song.begin(), song.end()), m_energy(song.size() + 1, 0.0)
{
    for (std::size_t i = 0; i < song.size(); ++i) {
        m_energy[i + 1] = m_energy[i] + double(song[i]) * song[i];
    }
}

std::vector<int16_t> CHeardPosition::DecodeMono(const std::string& strSongPath)
{
    std::ifstream in(strSongPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return MonoPcmSamples(bytes);
}

bool CHeardPosition::IsLoud(const std::vector<int16_t>& recording, long nFrom) const
{
    if (nFrom < 0 || nFrom + kWindow > long(recording.size())) return false;
    for (long i = nFrom; i < nFrom + kWindow; i += kBlock) {
        if (MeanMagnitude(&recording[i], kBlock) < kLoudLevel) return false;
    }
    return true;
}

std::optional<long> CHeardPosition::NextLoud(const std::vector<int16_t>& recording,
                                             long nFrom) const
{
    for (long i = std::max(0L, nFrom); i + kWindow <= long(recording.size()); i += kBlock / 4) {
        if (IsLoud(recording, i)) return i;
    }
    return {};
}

std::optional<double> CHeardPosition::MatchWindow(const std::vector<int16_t>& recording,
                                                  long nFrom, double dGuess, double dSearch) const
{
    if (!IsLoud(recording, nFrom)) return {};
    std::vector<float> window(recording.begin() + nFrom, recording.begin() + nFrom + kWindow);
    double dWindowEnergy = 0.0;
    for (float f : window) dWindowEnergy += double(f) * f;
    long nSongEnd = long(m_song.size()) - kWindow;
    long nLo = std::clamp(std::lround((dGuess - dSearch) * kRate), 0L, std::max(0L, nSongEnd));
    long nHi = std::clamp(std::lround((dGuess + dSearch) * kRate), 0L, std::max(0L, nSongEnd));
    double dBest = -1.0;
    long nBest = -1;
    for (long lag = nLo; lag <= nHi; ++lag) {
        const float* pSong = &m_song[lag];
        float fDot = 0.0f;
        for (long i = 0; i < kWindow; ++i) fDot += window[i] * pSong[i];
        double dSongEnergy = m_energy[lag + kWindow] - m_energy[lag];
        if (dSongEnergy <= 0.0) continue;
        double dCorrelation = fDot / std::sqrt(dSongEnergy * dWindowEnergy);
        if (dCorrelation > dBest) {
            dBest = dCorrelation;
            nBest = lag;
        }
    }
    if (dBest < kMinCorrelation) return {};
    return double(nBest) / kRate;
}

std::optional<double> CHeardPosition::At(const std::vector<int16_t>& recording, long nSample,
                                         double dGuess, double dSearch) const
{
    if (IsLoud(recording, nSample - kWindow)) {
        std::optional<double> start = MatchWindow(recording, nSample - kWindow, dGuess, dSearch);
        if (start) return *start + double(kWindow) / kRate;
    }
    std::optional<long> next = NextLoud(recording, nSample);
    if (!next) return {};
    // A sound that starts from silence through a resampler (PipeWire's) rises
    // over a few samples: the first loud window may straddle the rise and
    // match poorly, and a window a little later tells the same place.
    constexpr long kRiseWindows = 4;
    for (long i = 0; i <= kRiseWindows; ++i) {
        long nFrom = *next + i * kBlock;
        std::optional<double> start = MatchWindow(recording, nFrom, dGuess, dSearch);
        if (start) return *start - double(nFrom - *next) / kRate;
    }
    return {};
}
