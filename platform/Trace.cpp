/*
 * Keeps one process-wide sink and passes each trace entry to it; entries are dropped while no sink
 * is set.
 */
#include "platform/Trace.h"

namespace {
std::function<void(const std::string&)>& Sink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

void AfxSetTraceSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

void AfxTrace(const std::string& entry)
{
    if (Sink()) Sink()(entry);
}
