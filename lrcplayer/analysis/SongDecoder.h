#pragma once
// Decoding a song with GStreamer to float samples (mono or stereo) at a chosen rate, as
// fast as the machine allows (not in real time).

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

// Called with each run of samples in order, on the decoding caller's thread.
using SampleSink = std::function<void(const float* samples, std::size_t count)>;

// Decodes the file at path (any format GStreamer plays) and hands every sample
// to sink. True when the song was decoded to its end; false with a message in
// error when it could not be opened or decoding failed, or when cancel was set.
bool DecodeSong(const std::string& path, int sampleRate, const SampleSink& sink, std::string* error,
                const std::atomic<bool>* cancel = nullptr);
// The same with `channels` channels (1 or 2), the samples interleaved; a mono
// file gives two equal channels.
bool DecodeSong(const std::string& path, int sampleRate, int channels, const SampleSink& sink,
                std::string* error, const std::atomic<bool>* cancel = nullptr);
