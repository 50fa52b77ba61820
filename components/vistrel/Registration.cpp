// The library's entry point: the host calls it after loading the library, and
// it registers the lyric display's class with the host's control registry.

#include "components/LrcShowIds.h"
#include "components/vistrel/LrcShowControl.h"

namespace {
constexpr long S_OK = 0;
}

extern "C" __attribute__((visibility("default"))) long DllRegisterServer()
{
    AfxRegisterControlClass(CLSID_LrcShow, CreateLrcShowControl);
    return S_OK;
}
