/*
 * Routes the container's dispatch calls on the player control to the player's virtual operations.
 * The root answers URL get and put itself and hands out a new sub-object for controls or
 * currentMedia on each request. Each sub-object holds only a weak reference to the player and the
 * DISPID it was made for, so one that outlives its player answers every call with an empty value.
 * Controls forwards play, stop, pause and currentPosition; currentMedia answers only duration, and
 * only while media is open.
 */
#include "components/player/MediaPlayerControl.h"

namespace {

// controls and currentMedia: fetched for each use, they call back into the player.
class CSubObject : public IDispatch {
public:
    // `which` is the id the root was asked for: wmp::Controls picks the controls table, and any
    // other id picks the media one.
    CSubObject(std::weak_ptr<CMediaPlayerControl> player, DISPID which)
        : m_player(std::move(player)), m_which(which)
    {
    }

    CVariant Invoke(DISPID id, InvokeKind kind, const std::vector<CVariant>& args) override
    {
        auto player = m_player.lock();
        if (!player) return {};
        return m_which == wmp::Controls ? InvokeControls(*player, id, kind, args)
                                        : InvokeMedia(*player, id, kind);
    }

private:
    static CVariant InvokeControls(CMediaPlayerControl& player, DISPID id, InvokeKind kind,
                                   const std::vector<CVariant>& args)
    {
        switch (id) {
        case wmp::Play: player.Play(); return {};
        case wmp::Stop: player.Stop(); return {};
        case wmp::Pause: player.Pause(); return {};
        case wmp::CurrentPosition:
            // A put without an argument is treated as a get and answers the current position.
            if (kind == InvokeKind::PropertyPut && !args.empty()) {
                player.PutCurrentPosition(VariantToDouble(args.front()));
                return {};
            }
            return player.GetCurrentPosition();
        default: return {};
        }
    }

    // With no media open there is nothing to answer from: the call fails.
    static CVariant InvokeMedia(CMediaPlayerControl& player, DISPID id, InvokeKind)
    {
        if (id != wmp::Duration || !player.HasCurrentMedia()) return {};
        return player.GetDuration();
    }

    std::weak_ptr<CMediaPlayerControl> m_player;
    DISPID m_which;
};

}  // namespace

CVariant CMediaPlayerControl::Invoke(DISPID id, InvokeKind kind, const std::vector<CVariant>& args)
{
    switch (id) {
    case wmp::URL:
        if (kind == InvokeKind::PropertyPut && !args.empty()) {
            PutURL(VariantToString(args.front()));
            return {};
        }
        return GetURL();
    case wmp::CurrentMedia:
        if (!HasCurrentMedia()) return {};  // no current media: no sub-object either
        // currentMedia and controls share the construction below; the id handed to the sub-object
        // is what tells them apart.
        [[fallthrough]];
    case wmp::Controls:
        // weak_from_this is empty if the control is not owned by a std::shared_ptr; the sub-object
        // then answers every call with an empty value.
        return std::shared_ptr<IDispatch>(std::make_shared<CSubObject>(weak_from_this(), id));
    default: return {};
    }
}
