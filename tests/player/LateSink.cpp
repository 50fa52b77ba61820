/*
 * Defines a GStreamer transform element, registered as "latebuffers", that passes buffers on
 * unchanged but sleeps before returning every second one. Class setup installs the in-place hook
 * and the any-caps pads. Instance setup clears the toggle, so the first buffer passes at once and
 * the second is held. Registration runs GStreamer's init first and happens once per process.
 */
#include "tests/player/LateSink.h"

#include <gst/base/gstbasetransform.h>

#include <mutex>

namespace {

constexpr gulong kHoldMicroseconds = 40000;

// The base-transform parent must stay the first member, because the hook casts the base pointer
// straight to this struct.
struct LateBuffers {
    GstBaseTransform parent;
    gboolean bHoldNext;
};

struct LateBuffersClass {
    GstBaseTransformClass parentClass;
};

GType LateBuffersType();

GstFlowReturn HoldEverySecond(GstBaseTransform* pSelf, GstBuffer*)
{
    auto* pLate = reinterpret_cast<LateBuffers*>(pSelf);
    // Sleeping inside the hook blocks the streaming thread, so the held buffer reaches downstream
    // that much later.
    if (pLate->bHoldNext) g_usleep(kHoldMicroseconds);
    // The toggle alternates pass, hold, pass, hold, starting with a pass.
    pLate->bHoldNext = !pLate->bHoldNext;
    return GST_FLOW_OK;
}

GstStaticPadTemplate g_sinkPad =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
GstStaticPadTemplate g_sourcePad =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);

void ClassInit(gpointer pClass, gpointer)
{
    auto* pElementClass = GST_ELEMENT_CLASS(pClass);
    gst_element_class_set_static_metadata(pElementClass, "Late buffers", "Filter",
                                          "Holds every second buffer for 40 ms", "lyricsync tests");
    gst_element_class_add_static_pad_template(pElementClass, &g_sinkPad);
    gst_element_class_add_static_pad_template(pElementClass, &g_sourcePad);
    GST_BASE_TRANSFORM_CLASS(pClass)->transform_ip = HoldEverySecond;
    GST_BASE_TRANSFORM_CLASS(pClass)->passthrough_on_same_caps = TRUE;
}

void InstanceInit(GTypeInstance* pInstance, gpointer)
{
    gst_base_transform_set_in_place(GST_BASE_TRANSFORM(pInstance), TRUE);
    reinterpret_cast<LateBuffers*>(pInstance)->bHoldNext = FALSE;
}

GType LateBuffersType()
{
    // A function-local static, so the type is registered on the first call only, and
    // thread-safely.
    static GType type = g_type_register_static_simple(
        GST_TYPE_BASE_TRANSFORM, "LyricsyncLateBuffers", sizeof(LateBuffersClass), ClassInit,
        sizeof(LateBuffers), InstanceInit, GTypeFlags(0));
    return type;
}

}  // namespace

void RegisterLateBuffersElement()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gst_init(nullptr, nullptr);
        // Registered with no plugin and rank NONE, so autoplugging never picks it; only a
        // description that names it uses it.
        gst_element_register(nullptr, "latebuffers", GST_RANK_NONE, LateBuffersType());
    });
}
