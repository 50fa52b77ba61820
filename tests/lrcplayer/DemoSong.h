#pragma once
// The bundled demo song, decoded once for the analysis tests, with the true
// start of each of its lines.

#include <string>
#include <vector>

struct DemoSong {
    std::vector<float> samples;  // mono at kAnalysisRate
    std::vector<int> lineStartsMs;
};

// Decoded on first use; the test fails when the demo can't be read.
const DemoSong& Demo();

std::string DemoPath(const std::string& name);  // a file of samples/
