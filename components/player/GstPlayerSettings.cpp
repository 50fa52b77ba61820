/*
 * Reads a dialog template's property map into SGstPlayerSettings, keeping the struct's default for
 * each property that is absent or of a type the readers below do not take.
 */
#include "components/player/GstPlayerSettings.h"

#include <algorithm>

namespace {

const CVariant* Find(const CControlProperties& properties, const char* pszName)
{
    auto it = properties.find(pszName);
    return it == properties.end() ? nullptr : &it->second;
}

bool ReadBool(const CControlProperties& properties, const char* pszName, bool bDefault)
{
    const CVariant* pValue = Find(properties, pszName);
    if (!pValue) return bDefault;
    // A bool is taken as it is and a long counts as true when nonzero; any other type keeps the
    // default.
    if (auto b = std::get_if<bool>(pValue)) return *b;
    if (auto n = std::get_if<long>(pValue)) return *n != 0;
    return bDefault;
}

double ReadNumber(const CControlProperties& properties, const char* pszName, double dDefault)
{
    const CVariant* pValue = Find(properties, pszName);
    return pValue ? VariantToDouble(*pValue, dDefault) : dDefault;
}

}  // namespace

SGstPlayerSettings ReadPlayerSettings(const CControlProperties& properties)
{
    SGstPlayerSettings settings;
    settings.bAutoStart = ReadBool(properties, "autoStart", settings.bAutoStart);
    settings.bMute = ReadBool(properties, "mute", settings.bMute);
    settings.bEnabled = ReadBool(properties, "enabled", settings.bEnabled);
    // The cast cuts the number toward zero and the clamp then bounds it: 150.7 gives 100, -3 gives
    // 0.
    long nVolume = static_cast<long>(ReadNumber(properties, "volume", double(settings.nVolume)));
    settings.nVolume = std::clamp(nVolume, 0L, 100L);
    double dRate = ReadNumber(properties, "rate", settings.dRate);
    // A zero or negative rate keeps the default 1.0.
    if (dRate > 0.0) settings.dRate = dRate;
    const CVariant* pMode = Find(properties, "uiMode");
    // Without a uiMode the bar shows, as it does for "full".
    std::string strMode = pMode ? VariantToString(*pMode) : "full";
    settings.bShowTransport = strMode != "none" && strMode != "invisible";
    return settings;
}
