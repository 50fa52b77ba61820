#pragma once
// The media player control's dispatch interface, shared by every player behind
// it: the root object with URL, and the sub-objects controls and currentMedia.
// A player implements the operations; its events go to the container through
// RaiseOpenStateChange and RaisePlayStateChange, always posted, never raised from
// inside a call the container made.

#include "components/MediaPlayerIds.h"
#include "platform/HostedControl.h"

#include <memory>
#include <string>

class CMediaPlayerControl : public CHostedControl,
                            public std::enable_shared_from_this<CMediaPlayerControl> {
public:
    CVariant Invoke(DISPID id, InvokeKind kind, const std::vector<CVariant>& args) override;

    virtual void PutURL(const std::string& url) = 0;
    virtual std::string GetURL() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual double GetCurrentPosition() = 0;
    virtual void PutCurrentPosition(double seconds) = 0;
    virtual double GetDuration() = 0;
    virtual bool HasCurrentMedia() const = 0;  // false while no media is open

protected:
    void RaiseOpenStateChange(long state) { FireEvent(wmp::OpenStateChange, state); }
    void RaisePlayStateChange(long state) { FireEvent(wmp::PlayStateChange, state); }
};
