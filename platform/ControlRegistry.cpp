/*
 * Keeps a map from class id to control factory, and one optional decorator, both in function-local
 * statics. AfxCreateControl finds the factory and returns null for an unknown id or an empty
 * factory. Each control it makes passes through the decorator when one is set.
 */
#include "platform/HostedControl.h"

namespace {
std::map<std::string, CControlFactory>& Registry()
{
    static std::map<std::string, CControlFactory> registry;
    return registry;
}
CControlDecorator& Decorator()
{
    static CControlDecorator decorator;
    return decorator;
}
}  // namespace

void AfxSetControlDecorator(CControlDecorator decorator) { Decorator() = std::move(decorator); }

void AfxRegisterControlClass(const std::string& clsid, CControlFactory factory)
{
    // Registering an id again replaces its factory.
    Registry()[clsid] = std::move(factory);
}

bool AfxIsControlClassRegistered(const std::string& clsid) { return Registry().count(clsid) != 0; }

std::shared_ptr<CHostedControl> AfxCreateControl(const std::string& clsid, QWidget* pParent,
                                                 const CControlProperties& properties)
{
    auto it = Registry().find(clsid);
    if (it == Registry().end() || !it->second) return nullptr;
    std::shared_ptr<CHostedControl> control = it->second(pParent, properties);
    if (control && Decorator()) control = Decorator()(clsid, std::move(control));
    return control;
}
