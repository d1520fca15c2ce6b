/*
 * Turns artwork bytes in memory into images and slices filmstrips into frames, answering unusable
 * input with a null image or an empty list so that callers need no checks of their own.
 */
#include "editor/controls/EmbeddedImages.h"

namespace EmbeddedImages
{
juce::Image load (const char* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}

juce::Array<juce::Image> cutFrames (const juce::Image& strip, int numFrames)
{
    juce::Array<juce::Image> frames;
    if (! strip.isValid() || numFrames <= 0)
        return frames;
    // Integer division drops leftover rows: a strip 100 pixels high cut into 3 gives frames of 33,
    // and the bottom row belongs to none.
    const int frameHeight = strip.getHeight() / numFrames;
    if (frameHeight <= 0)
        return frames;
    // A clipped image refers to the strip's own pixels, so drawing into a frame would also change
    // the strip.
    for (int i = 0; i < numFrames; ++i)
        frames.add (strip.getClippedImage ({ 0, i * frameHeight, strip.getWidth(), frameHeight }));
    return frames;
}

juce::Image frameOrNull (const juce::Array<juce::Image>& frames, int i)
{
    return juce::isPositiveAndBelow (i, frames.size()) ? frames.getReference (i) : juce::Image();
}
} // namespace EmbeddedImages
