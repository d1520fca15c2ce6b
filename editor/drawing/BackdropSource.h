#pragma once

#include <juce_graphics/juce_graphics.h>

// The component that paints the picture behind everything that moves (the editor
// window: background, page frame and page frames). A component in front of it
// that covers its bounds with its own drawing can paint that part of the
// backdrop itself, under its drawing, and so be opaque: then nothing behind it is
// painted again when it repaints, and it can keep its whole picture cached.
// Message thread only.
class BackdropSource
{
public:
    virtual ~BackdropSource() = default;

    // Draws the backdrop's `area` (in the source component's coordinates) with
    // the area's top left at g's origin, as the source and the layers it holds
    // would paint it there.
    virtual void drawBackdrop (juce::Graphics& g, juce::Rectangle<int> area) = 0;

    // Stands for what the backdrop shows (apart from its size): it differs
    // whenever the picture changes.
    virtual juce::uint64 getBackdropKey() const = 0;
};
