#include "components/player/GstBusWatch.h"

#include "components/player/PulseOutput.h"
#include "platform/ThreadHandOver.h"

#include <QObject>

#include <cstring>

struct CGstBusWatch::SRoute {
    GstObject* pPipeline;  // compared with message sources only
    QObject* pContext;
    Handler handler;
    std::shared_ptr<const bool> pAlive;  // expires with the watch
};

namespace {

bool IsWanted(GstMessage* pMessage, GstObject* pPipeline)
{
    switch (GST_MESSAGE_TYPE(pMessage)) {
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ASYNC_DONE: return true;
    case GST_MESSAGE_STATE_CHANGED: return GST_MESSAGE_SRC(pMessage) == pPipeline;
    case GST_MESSAGE_ELEMENT: {
        const GstStructure* pInfo = gst_message_get_structure(pMessage);
        const char* pszName = pInfo ? gst_structure_get_name(pInfo) : "";
        return std::strcmp(pszName, kSoundOutputMessage) == 0 ||
               std::strcmp(pszName, "missing-plugin") == 0;
    }
    default: return false;
    }
}

}  // namespace

CGstBusWatch::CGstBusWatch(GstElement* pPipeline, QObject* pContext, Handler handler)
    : m_pBus(gst_element_get_bus(pPipeline)),
      m_pRoute(std::make_unique<SRoute>(SRoute{GST_OBJECT(pPipeline), pContext, std::move(handler),
                                               std::make_shared<const bool>(true)}))
{
    HandOver(m_pRoute.get());  // to the streaming threads, through the bus's lock
    gst_bus_set_sync_handler(m_pBus.get(), &CGstBusWatch::OnSyncMessage, m_pRoute.get(), nullptr);
}

CGstBusWatch::~CGstBusWatch() { gst_bus_set_sync_handler(m_pBus.get(), nullptr, nullptr, nullptr); }

// Every message is dropped from the bus: nothing pops it, so none may pile up.
GstBusSyncReply CGstBusWatch::OnSyncMessage(GstBus*, GstMessage* pMessage, gpointer pRoute)
{
    TakeOver(pRoute);
    const SRoute& route = *static_cast<const SRoute*>(pRoute);
    if (!IsWanted(pMessage, route.pPipeline)) return GST_BUS_DROP;

    std::weak_ptr<const bool> alive = route.pAlive;
    std::shared_ptr<GstMessage> message(gst_message_ref(pMessage), GstMessageUnref());
    // The handler is copied: it may destroy this watch while it runs.
    PostToThreadOf(route.pContext, [alive, handler = route.handler, message] {
        if (alive.lock()) handler(message.get());
    });
    return GST_BUS_DROP;
}
