#pragma once
// The media player control, control 1001: class id, dispatch ids and states.

#include "platform/Dispatch.h"

inline constexpr const char* CLSID_MediaPlayer = "{6BF52A52-394A-11D3-B153-00C04F79FAA6}";

namespace wmp {
inline constexpr DISPID URL = 1;
inline constexpr DISPID Controls = 4;       // sub-object
inline constexpr DISPID CurrentMedia = 6;   // sub-object
inline constexpr DISPID Play = 51;          // controls
inline constexpr DISPID Stop = 52;          // controls
inline constexpr DISPID Pause = 53;         // controls
inline constexpr DISPID CurrentPosition = 56;  // controls, get and put
inline constexpr DISPID Duration = 757;     // currentMedia

inline constexpr DISPID OpenStateChange = 5001;
inline constexpr DISPID PlayStateChange = 5101;

inline constexpr long MediaOpen = 13;  // open states
inline constexpr long Stopped = 1;     // play states
inline constexpr long Paused = 2;
inline constexpr long Playing = 3;
inline constexpr long MediaEnded = 8;
inline constexpr long Transitioning = 9;
inline constexpr long Ready = 10;
}  // namespace wmp
