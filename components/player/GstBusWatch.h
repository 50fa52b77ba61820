#pragma once
// Carries a pipeline's bus messages to the user-interface thread. GStreamer calls
// the bus's sync handler on its streaming threads; the handler keeps the few
// messages a player acts on and posts each one to the thread of a Qt object.
// Unlike a GLib bus watch this needs no GLib main loop, so it works under any Qt
// event dispatcher. Messages still queued when the watch goes are dropped.

#include "components/player/GstHandles.h"

#include <functional>
#include <memory>

class QObject;

class CGstBusWatch {
public:
    using Handler = std::function<void(GstMessage*)>;

    // Errors, end of stream, finished state changes (ASYNC_DONE), the
    // pipeline's own state changes, missing plugins and the sound output's
    // comings and goings go to `handler`, on `pContext`'s thread.
    CGstBusWatch(GstElement* pPipeline, QObject* pContext, Handler handler);
    // The pipeline must be in the NULL state by now: no thread may still post.
    ~CGstBusWatch();

    CGstBusWatch(const CGstBusWatch&) = delete;
    CGstBusWatch& operator=(const CGstBusWatch&) = delete;

private:
    struct SRoute;
    static GstBusSyncReply OnSyncMessage(GstBus* pBus, GstMessage* pMessage, gpointer pRoute);

    GstBusPtr m_pBus;
    std::unique_ptr<SRoute> m_pRoute;
};
