#pragma once
// Loading a component library and running its self-registration.

#include <string>

// The library's file name is the one it has on the component's home platform
// ("Vistrel.dll"); here it maps to "libvistrel.so". The program's own folder is
// searched first, then the system's library path. True when the library's
// "DllRegisterServer" ran to its end. The library stays loaded.
bool RegisterComponentDll(std::string strFileName);

// "Vistrel.dll" → "libvistrel.so".
std::string SharedLibraryName(const std::string& strFileName);
