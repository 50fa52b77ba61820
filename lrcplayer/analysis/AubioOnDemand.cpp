// aubio is loaded when the first song is analysed, on the analysis thread,
// not when the program starts: Debian's aubio brings FFmpeg's codecs with it,
// a hundred libraries that took a tenth of a second and 20 MB before the
// window could show. The few aubio functions the analysis calls are defined
// here, each forwarding to the library's own.

#include <aubio/aubio.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "lrcplayer: %s (%s); reinstall the package libaubio5\n", what, dlerror());
    std::abort();
}

void* Aubio()
{
    static void* const library = [] {
        void* loaded = dlopen(AUBIO_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!loaded) Fail("cannot load aubio");
        return loaded;
    }();
    return library;
}

template <class Function>
Function Find(const char* name)
{
    void* symbol = dlsym(Aubio(), name);
    if (!symbol) Fail("aubio lacks a function");
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

// Each forwards to the function of the same name in the library; the header's
// declaration checks that the signatures agree.
#define AUBIO_FORWARD(result, name, params, args)              \
    result name params                                         \
    {                                                          \
        static const auto real = Find<decltype(&name)>(#name); \
        return real args;                                      \
    }

extern "C" {
AUBIO_FORWARD(aubio_onset_t*, new_aubio_onset,
              (const char_t* method, uint_t bufferSize, uint_t hopSize, uint_t sampleRate),
              (method, bufferSize, hopSize, sampleRate))
AUBIO_FORWARD(void, del_aubio_onset, (aubio_onset_t * onset), (onset))
AUBIO_FORWARD(void, aubio_onset_do, (aubio_onset_t * onset, const fvec_t* input, fvec_t* found),
              (onset, input, found))
AUBIO_FORWARD(smpl_t, aubio_onset_get_last_ms, (const aubio_onset_t* onset), (onset))
AUBIO_FORWARD(uint_t, aubio_onset_set_minioi_ms, (aubio_onset_t * onset, smpl_t minioi), (onset, minioi))
AUBIO_FORWARD(uint_t, aubio_onset_set_silence, (aubio_onset_t * onset, smpl_t silence), (onset, silence))
AUBIO_FORWARD(fvec_t*, new_fvec, (uint_t length), (length))
AUBIO_FORWARD(void, del_fvec, (fvec_t * vector), (vector))
}
