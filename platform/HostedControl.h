#pragma once
// A control that a dialog hosts by class id (the media player, the lyric display).
// The component creates it through a factory registered under its class id; the
// dialog's container places its window and reaches it by dispatch id.

#include "platform/Dispatch.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QWidget;

// The container's side: where a control's events go.
class IControlSite {
public:
    virtual ~IControlSite() = default;
    // Hands event `id` with its one argument to the container's event table, at
    // once. A control raises events from the user-interface thread, and never from
    // inside a call the container made to it: it posts them to itself first.
    virtual void FireEvent(DISPID id, long arg) = 0;
};

// A control keeps its window in a QPointer and deletes it in its destructor if
// it still exists: the container destroys the control before its own window, and
// a window that Qt destroyed with its parent is simply gone.
class CHostedControl : public IDispatch {
public:
    // The control's window; the container parents, places and shows it.
    virtual QWidget* GetWidget() = 0;

    void SetSite(IControlSite* pSite) { m_pSite = pSite; }

protected:
    void FireEvent(DISPID id, long arg)
    {
        if (m_pSite) m_pSite->FireEvent(id, arg);
    }

private:
    IControlSite* m_pSite = nullptr;
};

// The properties a template stores for a hosted control, by name.
using CControlProperties = std::map<std::string, CVariant>;

using CControlFactory =
    std::function<std::shared_ptr<CHostedControl>(QWidget* pParent, const CControlProperties&)>;

// The process's registry of control classes, filled by components' registration.
void AfxRegisterControlClass(const std::string& clsid, CControlFactory factory);
bool AfxIsControlClassRegistered(const std::string& clsid);
// Lets a tool wrap every control the registry makes (a scripted run logs calls).
using CControlDecorator = std::function<std::shared_ptr<CHostedControl>(
    const std::string& clsid, std::shared_ptr<CHostedControl> control)>;
void AfxSetControlDecorator(CControlDecorator decorator);
// Null when no class of that id is registered or its factory fails.
std::shared_ptr<CHostedControl> AfxCreateControl(const std::string& clsid, QWidget* pParent,
                                                 const CControlProperties& properties);
