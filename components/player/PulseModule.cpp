/*
 * Finds and loads the PulseAudio output module at run time. Candidates lists the paths in the
 * order they are tried: beside the executable, then in the module folder relative to it, then the
 * bare name left to the dynamic loader's search. Load opens each path until one exports the API
 * function, and PulseOutputModule caches the result, null included.
 */
#include "components/player/PulseModule.h"

#include <dlfcn.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

using ApiFunction = const SPulseOutputApi* (*)();

std::vector<std::string> Candidates()
{
    std::error_code error;
    // If /proc/self/exe cannot be read, only the bare name is tried.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    std::vector<std::string> paths;
    if (!error) {
        const std::filesystem::path folder = exe.parent_path();
        paths.push_back((folder / kPulseOutputModule).string());
        // lexically_normal folds the relative folder's ".." parts without touching the filesystem.
        paths.push_back((folder / LYRICSYNC_MODULE_DIR_FROM_BIN / kPulseOutputModule).lexically_normal().string());
    }
    paths.push_back(kPulseOutputModule);  // the program's RUNPATH
    return paths;
}

const SPulseOutputApi* Load()
{
    std::string why;
    for (const std::string& path : Candidates()) {
        void* pHandle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept for the process's life
        if (!pHandle) {
            // Only the reason for the last failure is kept for the message.
            why = ::dlerror();
            continue;
        }
        if (auto api = reinterpret_cast<ApiFunction>(::dlsym(pHandle, kPulseOutputApiSymbol))) return api();
        why = path + ": no " + kPulseOutputApiSymbol;
    }
    std::fprintf(stderr, "%s: our PulseAudio output cannot be loaded (%s); the system's sound output plays\n",
                 program_invocation_short_name, why.c_str());
    return nullptr;
}

}  // namespace

const SPulseOutputApi* PulseOutputModule()
{
    // A function-local static runs Load once, even when the first calls come at the same time, so
    // a failure is reported only once.
    static const SPulseOutputApi* const pApi = Load();
    return pApi;
}
