/*
 * Every plan is made and destroyed under the one process-wide PlannerMutex, while running a plan
 * in Run takes no lock.
 */
#include "lrcplayer/analysis/FftwPlan.h"

std::mutex& PlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

void PlanFree::operator()(fftwf_plan p) const
{
    const std::lock_guard<std::mutex> lock(PlannerMutex());
    fftwf_destroy_plan(p);
}

// The input holds size / 2 + 1 complex bins and the output holds size floats, both from
// fftwf_malloc. FFTW_ESTIMATE plans over these buffers without trial runs.
InverseRealFft::InverseRealFft(int size)
    : m_size(size),
      m_real(std::make_unique<float[]>(std::size_t(size / 2 + 1))),
      m_in(static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * std::size_t(size / 2 + 1)))),
      m_out(static_cast<float*>(fftwf_malloc(sizeof(float) * std::size_t(size))))
{
    const std::lock_guard<std::mutex> lock(PlannerMutex());
    m_plan.reset(fftwf_plan_dft_c2r_1d(size, m_in.get(), m_out.get(), FFTW_ESTIMATE));
}

const float* InverseRealFft::Run()
{
    // c2r overwrites its input: it is filled afresh each time.
    for (int k = 0; k < SpectrumSize(); ++k) {
        m_in.get()[k][0] = m_real[std::size_t(k)];
        m_in.get()[k][1] = 0.0f;
    }
    fftwf_execute(m_plan.get());
    return m_out.get();
}
