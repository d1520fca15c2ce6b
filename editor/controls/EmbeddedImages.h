#pragma once

#include <juce_graphics/juce_graphics.h>

// Access to the artwork compiled into the module. Message thread only.
namespace EmbeddedImages
{
// Decodes an embedded PNG through juce::ImageCache (keyed by the data address,
// so every later request for the same data returns the same shared image).
// A PNG that fails to decode gives a null image.
juce::Image load (const char* data, int size);

// Cuts a vertical filmstrip into numFrames frames: frame i is the band at
// y = i * (height / numFrames), integer division, full width. A null strip or a
// strip shorter than numFrames gives no frames.
juce::Array<juce::Image> cutFrames (const juce::Image& strip, int numFrames);

// Frame i of a list, or a null image when i is out of range.
juce::Image frameOrNull (const juce::Array<juce::Image>& frames, int i);
} // namespace EmbeddedImages
