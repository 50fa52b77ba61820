/*
 * Maps player operations onto dispatch calls by id: the player window fetches its controls and
 * current-media sub-objects, and the wrappers around them invoke their methods and properties.
 */
#include "components/WMPPlayer4.h"

#include "components/MediaPlayerIds.h"

namespace {
// A null dispatch is never invoked; the caller gets an empty variant instead.
CVariant Call(const std::shared_ptr<IDispatch>& d, DISPID id, InvokeKind kind,
              std::vector<CVariant> args = {})
{
    return d ? d->Invoke(id, kind, args) : CVariant{};
}
}  // namespace

void CWMPControls::play() { Call(m_dispatch, wmp::Play, InvokeKind::Method); }

void CWMPControls::stop() { Call(m_dispatch, wmp::Stop, InvokeKind::Method); }

void CWMPControls::pause() { Call(m_dispatch, wmp::Pause, InvokeKind::Method); }

double CWMPControls::get_currentPosition()
{
    return VariantToDouble(Call(m_dispatch, wmp::CurrentPosition, InvokeKind::PropertyGet));
}

void CWMPControls::put_currentPosition(double seconds)
{
    Call(m_dispatch, wmp::CurrentPosition, InvokeKind::PropertyPut, {seconds});
}

std::optional<double> CWMPMedia::get_duration()
{
    CVariant duration = Call(m_dispatch, wmp::Duration, InvokeKind::PropertyGet);
    // Only a numeric answer counts as a duration, so an empty variant from a null current media
    // yields nothing rather than zero.
    if (!std::holds_alternative<double>(duration) && !std::holds_alternative<long>(duration))
        return std::nullopt;
    return VariantToDouble(duration);
}

void CWMPPlayer4::put_URL(const std::string& url)
{
    InvokeHelper(wmp::URL, InvokeKind::PropertyPut, {url});
}

CWMPControls CWMPPlayer4::get_controls()
{
    return CWMPControls(VariantToDispatch(InvokeHelper(wmp::Controls, InvokeKind::PropertyGet)));
}

CWMPMedia CWMPPlayer4::get_currentMedia()
{
    return CWMPMedia(VariantToDispatch(InvokeHelper(wmp::CurrentMedia, InvokeKind::PropertyGet)));
}
