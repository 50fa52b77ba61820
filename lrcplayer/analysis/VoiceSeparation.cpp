#include "lrcplayer/analysis/VoiceSeparation.h"

#include "lrcplayer/analysis/FftwPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <thread>

namespace {

constexpr int kWindowMs = 32;
// The voice's band: its fundamental and the harmonics and consonants that
// carry it, above the bass and the kick.
constexpr double kLowestHz = 150.0;
constexpr double kHighestHz = 5000.0;
constexpr double kHissLowestHz = 2500.0;
constexpr double kHissHighestHz = 7500.0;
// A burst shorter than about half this is no consonant's hiss.
constexpr int kHissMedianFrames = 7;
// The medians of the separation: 9 frames (90 ms) across time, 9 bins (about
// 280 Hz) across frequency.
constexpr int kMedianHalf = 4;
constexpr float kFloor = 1e-9f;
// What a bin has held all through this long is a pad's, not a voice's entry.
constexpr int kHeldMs = 240;

int PowerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

float Magnitude(float re, float im) { return std::sqrt(re * re + im * im); }

// The median of nine values (a known network of 19 exchanges).
float Median9(float p[9])
{
    // Without branches: the order of spectrum values is unpredictable.
    const auto sort2 = [](float& a, float& b) {
        const float low = std::min(a, b);
        b = std::max(a, b);
        a = low;
    };
    sort2(p[1], p[2]); sort2(p[4], p[5]); sort2(p[7], p[8]);
    sort2(p[0], p[1]); sort2(p[3], p[4]); sort2(p[6], p[7]);
    sort2(p[1], p[2]); sort2(p[4], p[5]); sort2(p[7], p[8]);
    sort2(p[0], p[3]); sort2(p[5], p[8]); sort2(p[4], p[7]);
    sort2(p[3], p[6]); sort2(p[1], p[4]); sort2(p[2], p[5]);
    sort2(p[4], p[7]); sort2(p[4], p[2]); sort2(p[6], p[4]);
    sort2(p[4], p[2]);
    return p[4];
}

// work(first, last) over [0, n), the halves on two threads.
template <class Work>
void OnTwoThreads(std::size_t n, const Work& work)
{
    std::thread second([&] { work(n / 2, n); });
    work(0, n / 2);
    second.join();
}

std::vector<float> MedianAlong(const std::vector<float>& values, int width)
{
    std::vector<float> medians(values.size());
    std::vector<float> around;
    const long n = long(values.size()), half = width / 2;
    for (long i = 0; i < n; ++i) {
        around.assign(values.begin() + std::max(0L, i - half), values.begin() + std::min(n, i + half + 1));
        std::nth_element(around.begin(), around.begin() + std::ptrdiff_t(around.size() / 2), around.end());
        medians[std::size_t(i)] = around[around.size() / 2];
    }
    return medians;
}

// The level in dB of each frame of a frames x bins spectrum.
std::vector<float> LevelsDb(const std::vector<float>& spectrum, std::size_t frames, std::size_t bins)
{
    std::vector<float> levels(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double energy = 0.0;
        for (std::size_t b = 0; b < bins; ++b) energy += double(spectrum[f * bins + b]) * spectrum[f * bins + b];
        levels[f] = std::max(-90.0f, float(10.0 * std::log10(energy / double(std::max<std::size_t>(1, bins)) + 1e-12)));
    }
    return levels;
}

}  // namespace

class VoiceSeparation::Impl {
public:
    Impl(int sampleRate, int channels)
        : sampleRate(sampleRate),
          channels(channels),
          size(PowerOfTwoAtLeast(sampleRate * kWindowMs / 1000)),
          hop(sampleRate * kFrameMs / 1000),
          lowBin(int(std::ceil(kLowestHz * size / sampleRate))),
          highBin(std::min(size / 2, int(kHighestHz * size / sampleRate))),
          hissLowBin(int(kHissLowestHz * size / sampleRate)),
          hissHighBin(std::min(size / 2, int(kHissHighestHz * size / sampleRate))),
          window(std::size_t(size)),
          in(static_cast<float*>(fftwf_malloc(sizeof(float) * std::size_t(size)))),
          out(static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * std::size_t(size / 2 + 1))))
    {
        for (int i = 0; i < size; ++i) window[std::size_t(i)] = float(0.5 - 0.5 * std::cos(2 * M_PI * i / size));
        const std::lock_guard<std::mutex> lock(PlannerMutex());
        plan.reset(fftwf_plan_dft_r2c_1d(size, in.get(), out.get(), FFTW_ESTIMATE));
    }

    int Bins() const { return highBin - lowBin; }

    void Take(const float* interleaved, std::size_t count)
    {
        for (int c = 0; c < channels; ++c) {
            for (std::size_t i = 0; i < count; ++i) pending[c].push_back(interleaved[i * std::size_t(channels) + std::size_t(c)]);
        }
        std::size_t read = 0;
        while (pending[0].size() - read >= std::size_t(size)) {
            AnalyzeWindow(read);
            read += std::size_t(hop);
        }
        for (int c = 0; c < channels; ++c) pending[c].erase(pending[c].begin(), pending[c].begin() + std::ptrdiff_t(read));
    }

    // The centre's magnitude in every bin of the band: |mid| less |side|.
    void AnalyzeWindow(std::size_t from)
    {
        Spectrum(pending[0].data() + from, left);
        if (channels == 2) Spectrum(pending[1].data() + from, right);
        double hiss = 0.0;
        for (int k = std::min(lowBin, hissLowBin); k < std::max(highBin, hissHighBin); ++k) {
            const std::size_t i = std::size_t(k);
            float centre;
            if (channels == 2) {
                const float midRe = 0.5f * (left[i][0] + right[i][0]), midIm = 0.5f * (left[i][1] + right[i][1]);
                const float sideRe = 0.5f * (left[i][0] - right[i][0]), sideIm = 0.5f * (left[i][1] - right[i][1]);
                centre = std::max(0.0f, Magnitude(midRe, midIm) - Magnitude(sideRe, sideIm));
            } else {
                centre = Magnitude(left[i][0], left[i][1]);
            }
            if (k >= lowBin && k < highBin) centres.push_back(centre);
            if (k >= hissLowBin && k < hissHighBin) hiss += double(centre) * centre;
        }
        hissDb.push_back(std::max(-90.0f, float(10.0 * std::log10(hiss / (hissHighBin - hissLowBin) + 1e-12))));
        ++frames;
    }

    void Spectrum(const float* samples, std::vector<std::array<float, 2>>& spectrum)
    {
        for (int i = 0; i < size; ++i) in.get()[i] = samples[i] * window[std::size_t(i)];
        fftwf_execute(plan.get());
        spectrum.resize(std::size_t(size / 2 + 1));
        for (int k = 0; k <= size / 2; ++k) spectrum[std::size_t(k)] = {out.get()[k][0], out.get()[k][1]};
    }

    float Centre(long frame, int bin) const
    {
        frame = std::clamp(frame, 0L, long(frames) - 1);
        bin = std::clamp(bin, 0, Bins() - 1);
        return centres[std::size_t(frame) * std::size_t(Bins()) + std::size_t(bin)];
    }

    // The harmonic part: each bin weighed by how much more it holds across
    // time than it spreads across frequency.
    // The harmonic part, the frames shared between two threads (the
    // analysis may use both cores).
    std::vector<float> Harmonic() const
    {
        std::vector<float> harmonic(centres.size());
        OnTwoThreads(frames, [&](std::size_t first, std::size_t last) {
            HarmonicFrames(long(first), long(last), harmonic);
        });
        return harmonic;
    }

    void HarmonicFrames(long first, long last, std::vector<float>& harmonic) const
    {
        float across[9], along[9];
        for (long f = first; f < last; ++f) {
            for (int b = 0; b < Bins(); ++b) {
                for (int d = -kMedianHalf; d <= kMedianHalf; ++d) {
                    along[d + kMedianHalf] = Centre(f + d, b);
                    across[d + kMedianHalf] = Centre(f, b + d);
                }
                const float held = Median9(along), spread = Median9(across);
                // A soft mask, sharpened: the fourth powers.
                const float h2 = held * held * held * held, p2 = spread * spread * spread * spread;
                const std::size_t i = std::size_t(f) * std::size_t(Bins()) + std::size_t(b);
                harmonic[i] = centres[i] * h2 / (h2 + p2 + kFloor);
            }
        }
    }

    // Takes out of each bin the least it held over the frames before: what a
    // pad sustains goes, what begins stays. The bins shared between two threads.
    static void TakeOutHeld(std::vector<float>& spectrum, std::size_t frames, std::size_t bins)
    {
        OnTwoThreads(bins, [&](std::size_t first, std::size_t last) {
            TakeOutHeldBins(spectrum, frames, bins, first, last);
        });
    }

    static void TakeOutHeldBins(std::vector<float>& spectrum, std::size_t frames, std::size_t bins,
                                std::size_t firstBin, std::size_t lastBin)
    {
        const std::size_t held = kHeldMs / kFrameMs;
        std::vector<float> original(frames);
        std::deque<std::size_t> window;  // frames by rising value, the least first
        for (std::size_t b = firstBin; b < lastBin; ++b) {
            for (std::size_t f = 0; f < frames; ++f) original[f] = spectrum[f * bins + b];
            window.clear();
            for (std::size_t f = 0; f < frames; ++f) {
                if (!window.empty() && window.front() + held < f) window.pop_front();
                const float floor = window.empty() ? 0.0f : original[window.front()];
                spectrum[f * bins + b] = std::max(0.0f, original[f] - floor);
                while (!window.empty() && original[window.back()] >= original[f]) window.pop_back();
                window.push_back(f);
            }
        }
    }

    const int sampleRate;
    const int channels;
    const int size;
    const int hop;
    const int lowBin;
    const int highBin;
    const int hissLowBin;
    const int hissHighBin;
    std::vector<float> window;
    std::unique_ptr<float, FftwFree> in;
    std::unique_ptr<fftwf_complex, FftwFree> out;
    PlanPtr plan;
    std::vector<float> pending[2];
    std::vector<std::array<float, 2>> left, right;
    std::vector<float> centres;  // frames x Bins()
    std::vector<float> hissDb;
    std::size_t frames = 0;
};

VoiceSeparation::VoiceSeparation(int sampleRate, int channels) : m_impl(std::make_unique<Impl>(sampleRate, channels)) {}

VoiceSeparation::~VoiceSeparation() = default;

void VoiceSeparation::Process(const float* interleaved, std::size_t count)
{
    m_impl->Take(interleaved, count);
}

VoiceSeparation::Result VoiceSeparation::Finish()
{
    const Impl& impl = *m_impl;
    std::vector<float> harmonic = impl.Harmonic();
    const std::size_t bins = std::size_t(impl.Bins());
    std::vector<float> soundingDb = LevelsDb(harmonic, impl.frames, bins);
    Impl::TakeOutHeld(harmonic, impl.frames, bins);
    // On what begins only: a held pad is pitched too.
    Voicing voicing = MeasureVoicing(harmonic, impl.frames, impl.Bins(), impl.lowBin, impl.size, impl.sampleRate, kFrameMs);
    double total = 0.0;
    for (float v : harmonic) total += v;
    // Flux on a log scale whose knee sits at a tenth of the song's mean.
    const float knee = float(std::max(1e-9, 0.1 * total / std::max<std::size_t>(1, harmonic.size())));
    // The log of every bin once: the flux compares logs, and the log keeps order.
    std::vector<float> logged(harmonic.size());
    OnTwoThreads(harmonic.size(), [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) logged[i] = std::log1p(harmonic[i] / knee);
    });
    Result result;
    result.offsetMs = kWindowMs / 2;
    result.levelDb.resize(impl.frames);
    result.rise.resize(impl.frames);
    OnTwoThreads(impl.frames, [&](std::size_t first, std::size_t last) {
        for (std::size_t f = first; f < last; ++f) {
            double energy = 0.0, flux = 0.0;
            for (std::size_t b = 0; b < bins; ++b) {
                const float now = harmonic[f * bins + b];
                energy += double(now) * now;
                if (f < 2) continue;
                const float before = std::max(logged[(f - 1) * bins + b], logged[(f - 2) * bins + b]);
                flux += std::max(0.0f, logged[f * bins + b] - before);
            }
            result.levelDb[f] = std::max(-90.0f, float(10.0 * std::log10(energy / double(bins) + 1e-12)));
            result.rise[f] = float(flux / double(bins));
        }
    });
    result.hissDb = MedianAlong(impl.hissDb, kHissMedianFrames);
    result.soundingDb = std::move(soundingDb);
    result.voicing = std::move(voicing);
    return result;
}
