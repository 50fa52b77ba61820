#pragma once
// Calls by dispatch id: the way the dialog talks to the controls it hosts.

#include <memory>
#include <string>
#include <variant>
#include <vector>

using DISPID = long;

class IDispatch;

// A call's argument or result. Text is a byte string in the system's code page.
using CVariant = std::variant<std::monostate, bool, long, double, std::string,
                              std::shared_ptr<IDispatch>>;

enum class InvokeKind { Method, PropertyGet, PropertyPut };

class IDispatch {
public:
    virtual ~IDispatch() = default;
    // Runs member `id`; a put takes its value as the one argument.
    // Unknown members answer an empty variant.
    virtual CVariant Invoke(DISPID id, InvokeKind kind, const std::vector<CVariant>& args) = 0;
};

// Small readers for results; a variant of another type reads as the fallback.
inline double VariantToDouble(const CVariant& v, double fallback = 0.0)
{
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto l = std::get_if<long>(&v)) return static_cast<double>(*l);
    return fallback;
}

inline std::string VariantToString(const CVariant& v)
{
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return {};
}

inline std::shared_ptr<IDispatch> VariantToDispatch(const CVariant& v)
{
    if (auto p = std::get_if<std::shared_ptr<IDispatch>>(&v)) return *p;
    return nullptr;
}
