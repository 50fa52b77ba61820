#include "tests/pulse/HeardPosition.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    char szRaw[] = "/tmp/heard-XXXXXX";
    int fd = mkstemp(szRaw);
    if (fd < 0) return {};
    close(fd);
    std::string command = "gst-launch-1.0 -q filesrc location='" + strSongPath +
                          "' ! decodebin ! audioconvert ! audioresample !"
                          " audio/x-raw,format=S16LE,channels=1,rate=44100 ! filesink location=" +
                          szRaw;
    std::vector<int16_t> samples;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(szRaw, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        samples.resize(bytes.size() / 2);
        std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    }
    std::remove(szRaw);
    return samples;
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
    std::optional<double> start = MatchWindow(recording, *next, dGuess, dSearch);
    if (!start) return {};
    return start;
}
