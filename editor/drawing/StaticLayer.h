#pragma once

#include <juce_graphics/juce_graphics.h>

// A component whose paint draws nothing but static artwork (a frame, an overlay)
// that an ancestor can compose into its own cached picture. While the ancestor
// paints with that artwork in its picture, it sets composedByAncestor, and the
// component's paint leaves it out; every other paint (a snapshot of the component
// alone, the component outside the editor) draws it as usual.
class StaticLayer
{
public:
    virtual ~StaticLayer() = default;

    // The component's own drawing, in its own coordinates.
    virtual void paintStaticLayer (juce::Graphics& g) = 0;

    bool composedByAncestor = false;
};
