#pragma once

// x42 fil4 (Debian package x42-plugins), the light parametric EQ that a Linux
// user would put on every track, loaded through JUCE's LV2 hosting as the
// benchmark's outside reference.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace fil4
{
inline constexpr const char* stereoUri = "http://gareus.org/oss/lv2/fil4#stereo";

// The stereo plug-in prepared for the rate and block size, with its four
// parametric sections at +6, -6, +6 and -6 dB and its low and high shelves at +6
// and -6 dB (every section on, high- and low-pass off). nullptr, with the reason
// in error, when the plug-in is not installed or a control port is missing.
std::unique_ptr<juce::AudioPluginInstance> makeBusyInstance (double rate, int blockSize, juce::String& error);

// One line naming the plug-in and the control values it runs with, read back
// from the hosted instance.
juce::String describe (juce::AudioPluginInstance& instance);
} // namespace fil4
