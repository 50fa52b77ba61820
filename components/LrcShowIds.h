#pragma once
// The lyric display component, control 1013: class id and dispatch ids.

#include "platform/Dispatch.h"

inline constexpr const char* CLSID_LrcShow = "{3F6D7A21-5C4B-4E8A-9B1D-2A7C0E9F4B13}";

namespace lrcshow {
inline constexpr DISPID ShowClock = 0x60030010;     // (text)
inline constexpr DISPID LoadLrcFile = 0x60030013;   // (path)
inline constexpr DISPID ResetDisplay = 0x60030017;  // ()
}  // namespace lrcshow
