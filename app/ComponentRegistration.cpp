/*
 * Maps a component's file name to a shared library name, loads that library with dlopen, and calls
 * its exported "DllRegisterServer", tracing the outcome. The program's own folder, taken from the
 * application object, is tried before the bare name. The bare name is then found through the
 * dynamic linker's search path. The handle is never closed.
 */
#include "app/ComponentRegistration.h"

#include "platform/Trace.h"
#include "platform/WinApp.h"

#include <dlfcn.h>

#include <cctype>

namespace {

void* LoadLibrary(const std::string& strName)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp && !pApp->m_pszExeDir.empty()) {
        std::string strOwn = pApp->m_pszExeDir + "/" + strName;
        // RTLD_NOW makes an unresolved symbol fail the load here instead of at first call.
        // RTLD_GLOBAL lets libraries loaded later use this one's symbols.
        if (void* handle = ::dlopen(strOwn.c_str(), RTLD_NOW | RTLD_GLOBAL)) return handle;
    }
    return ::dlopen(strName.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

bool RunRegistration(void* handle)
{
    using RegisterServer = long (*)();
    auto registerServer = reinterpret_cast<RegisterServer>(::dlsym(handle, "DllRegisterServer"));
    if (!registerServer) return false;
    try {
        // The returned status is ignored: only a thrown exception counts as failure.
        registerServer();
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace

std::string SharedLibraryName(const std::string& strFileName)
{
    std::string stem = strFileName;
    std::string::size_type dot = stem.rfind('.');
    // Everything from the last dot on is dropped and the rest lowered, so "Vistrel.dll" becomes
    // "vistrel" and a name with no dot is kept whole.
    if (dot != std::string::npos) stem.erase(dot);
    for (char& c : stem) c = char(std::tolower(static_cast<unsigned char>(c)));
    return "lib" + stem + ".so";
}

bool RegisterComponentDll(std::string strFileName)
{
    void* handle = LoadLibrary(SharedLibraryName(strFileName));
    bool bRegistered = handle && RunRegistration(handle);
    AfxTrace("register " + strFileName + "=" + (bRegistered ? "true" : "false"));
    return bRegistered;
}
