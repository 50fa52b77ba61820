#pragma once
// Owning handles for GStreamer objects: each drops its reference when it goes.

#include <gst/gst.h>

#include <memory>
#include <mutex>

struct GstObjectUnref {
    void operator()(gpointer p) const { gst_object_unref(p); }
};

// A top-level pipeline stops all its threads before its last reference goes.
struct GstPipelineRelease {
    void operator()(GstElement* p) const
    {
        gst_element_set_state(p, GST_STATE_NULL);
        gst_object_unref(p);
    }
};

struct GstMessageUnref {
    void operator()(GstMessage* p) const { gst_message_unref(p); }
};

struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};

struct GErrorFree {
    void operator()(GError* p) const { g_error_free(p); }
};

using GstElementPtr = std::unique_ptr<GstElement, GstObjectUnref>;
using GstPipelinePtr = std::unique_ptr<GstElement, GstPipelineRelease>;
using GstBusPtr = std::unique_ptr<GstBus, GstObjectUnref>;
using GstPadPtr = std::unique_ptr<GstPad, GstObjectUnref>;
using GstClockPtr = std::unique_ptr<GstClock, GstObjectUnref>;
using GstMessagePtr = std::unique_ptr<GstMessage, GstMessageUnref>;
using GCharPtr = std::unique_ptr<gchar, GFree>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// Takes ownership of a newly made element, sinking its floating reference.
inline GstPipelinePtr AdoptPipeline(GstElement* pElement)
{
    return GstPipelinePtr(pElement ? GST_ELEMENT(gst_object_ref_sink(pElement)) : nullptr);
}

// MP3 decoders of equal rank are picked by name, which brings in FFmpeg's whole
// library set for every MP3; mpg123 decodes MP3 as well with a fraction of the
// memory. WMA still goes to FFmpeg, loaded only when a WMA is opened.
inline void PreferLeanMp3Decoder()
{
    GstPluginFeature* feature =
        gst_registry_lookup_feature(gst_registry_get(), "mpg123audiodec");
    if (!feature) return;
    gst_plugin_feature_set_rank(feature, GST_RANK_PRIMARY);
    gst_object_unref(feature);
}

inline void GstInitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gst_init(nullptr, nullptr);
        PreferLeanMp3Decoder();
    });
}

inline double NanosecondsToSeconds(gint64 ns) { return static_cast<double>(ns) / GST_SECOND; }

inline gint64 SecondsToNanoseconds(double seconds)
{
    return static_cast<gint64>(seconds * GST_SECOND + 0.5);
}
