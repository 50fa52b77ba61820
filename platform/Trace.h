#pragma once
// A sink for what the layer does that a test may want to see (registration of
// components, minimizing). Nothing is written anywhere unless a sink is set.

#include <functional>
#include <string>

void AfxSetTraceSink(std::function<void(const std::string&)> sink);
void AfxTrace(const std::string& entry);
