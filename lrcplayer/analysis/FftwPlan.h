#pragma once
// FFTW's plans as the analysis uses them. Making or destroying a plan is not
// thread-safe (PlannerMutex guards it); running one is.

#include <fftw3.h>

#include <memory>
#include <mutex>
#include <type_traits>

std::mutex& PlannerMutex();

struct FftwFree {
    void operator()(void* p) const { fftwf_free(p); }
};
struct PlanFree {
    void operator()(fftwf_plan p) const;
};
using PlanPtr = std::unique_ptr<std::remove_pointer_t<fftwf_plan>, PlanFree>;

// A real signal of `size` samples from its size / 2 + 1 spectrum bins (real
// values: a power spectrum's inverse is its autocorrelation), unscaled.
class InverseRealFft {
public:
    explicit InverseRealFft(int size);
    int SpectrumSize() const { return m_size / 2 + 1; }
    // The real parts to fill; the imaginary parts are zero.
    float* Spectrum() { return m_real.get(); }
    const float* Run();

private:
    int m_size;
    std::unique_ptr<float[]> m_real;
    std::unique_ptr<fftwf_complex, FftwFree> m_in;
    std::unique_ptr<float, FftwFree> m_out;
    PlanPtr m_plan;
};
