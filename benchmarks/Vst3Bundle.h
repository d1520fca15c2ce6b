#pragma once

// The built VST3 bundle of the plug-in, loaded through JUCE's VST3 hosting as a
// host loads it: what a host pays per block, the plug-in's VST3 wrapper and the
// host side's buffer and parameter handling included.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vst3bundle
{
// The bundle prepared for the rate and block size in the given precision, with
// every parameter at the normalised value of the same parameter (by host index)
// of settings. nullptr, with the reason in error, when the bundle is missing or
// its parameters do not match.
std::unique_ptr<juce::AudioPluginInstance> makeInstance (const juce::AudioProcessor& settings, double rate,
                                                         int blockSize, bool doublePrecision, juce::String& error);

// Where the bundle was looked for.
juce::String bundlePath();
} // namespace vst3bundle
