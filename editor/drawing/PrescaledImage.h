#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Copies of the editor's artwork at the size it is shown at, so that a repaint
// copies pixels instead of resampling a large image every time.
//
// Each copy is made by exactly the drawing call that would otherwise run on every
// paint (the image stretched into its rectangle), into a transparent image of the
// rectangle's size and the display's scale; drawing the copy at the same place
// then gives the same pixels. Copies are remade when the rectangle, the display
// scale or the image changes. Message thread only.

namespace EditorDrawing
{
// Physical pixels per component pixel of a graphics context: 1 on an ordinary
// display, 2 on a doubled one.
float displayScaleOf (juce::Graphics& g);

// Whether the editor paints from its copies and cached pictures (the default) or
// draws every image straight from the artwork, resampling it on every paint. The
// two give the same picture; the tests compare them. Message thread only.
bool usesCaches() noexcept;
void setUsesCaches (bool shouldUseCaches) noexcept;
} // namespace EditorDrawing

// One image as drawing it stretched into one rectangle gives it.
//
// Transparent pixels change nothing where they are drawn, so the copy keeps only
// the parts that are not transparent: a small image as one cropped piece, a large
// one (an overlay of scales and captions over an empty middle) as the tiles of a
// grid that hold anything, so that a repaint of a small area copies only the
// tiles it touches.
class PrescaledImage
{
public:
    // Draws `image` stretched into `target` (g's coordinates) as
    // g.drawImage (image, target, juce::RectanglePlacement::stretchToFit) does,
    // from the copy. Without a copy for this image, rectangle and scale, the
    // first draw draws the image itself (the first paint of an editor costs no
    // more than it would without copies) and the next one makes the copy. A null
    // image draws nothing.
    void draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> target);

    // Makes the copy without drawing it.
    void prepare (const juce::Image& image, juce::Rectangle<float> target, float scale);
    bool isPreparedFor (const juce::Image& image, juce::Rectangle<float> target, float scale) const noexcept;

private:
    struct Piece
    {
        juce::Image image;
        juce::Rectangle<int> area; // in g's coordinates, at scale 1
    };

    juce::Image source; // what the copy was made from (shared, not duplicated)
    juce::Rectangle<float> madeFor;
    float madeAtScale = 0.0f;
    bool prepared = false;
    std::vector<Piece> pieces;
    // Drawn once without a copy, for this image, rectangle and scale.
    juce::Image seenImage;
    juce::Rectangle<float> seenFor;
    float seenAtScale = 0.0f;
};

// Copies of the frames of a filmstrip that is drawn into one rectangle.
//
// A strip of few frames (a meter, a band bar) is kept whole: its owner has every
// frame copied (prepareAll) soon after the first paint at a new size, so that
// later frame changes only copy pixels. A strip of
// many frames (a knob, a fader) keeps copies of the last few frames that were
// drawn twice in a row: a control that moves on every paint (a fader under
// automation) is drawn straight from its strip, which costs no more than making
// a copy that would be used once.
class PrescaledFrames
{
public:
    // keepAll: copy every frame at once; otherwise keep `recent` frames.
    explicit PrescaledFrames (bool keepAll, int recent = 3);

    // Draws frame `index` of `frames` stretched into `target`; an index outside the
    // list draws nothing.
    void draw (juce::Graphics& g, const juce::Array<juce::Image>& frames, int index, juce::Rectangle<float> target);
    // Copies every frame for this rectangle and scale that is not copied yet (a
    // strip kept whole only).
    void prepareAll (const juce::Array<juce::Image>& frames, juce::Rectangle<float> target, float scale);

private:
    struct Slot
    {
        int frame = -1;
        juce::uint32 lastUse = 0;
        PrescaledImage image;
    };

    const bool keepAll;
    std::vector<Slot> slots;
    juce::uint32 useCounter = 0;
    // The frame drawn last without a copy, and where.
    int uncopiedFrame = -1;
    juce::Rectangle<float> uncopiedTarget;
    float uncopiedScale = 0.0f;
};

namespace EditorDrawing
{
// An image stretched into a rectangle: from its copy while the editor paints from
// its caches, straight from the image otherwise.
void drawStretched (juce::Graphics& g, PrescaledImage& copy, const juce::Image& image, juce::Rectangle<float> target);

// Frame `index` of a filmstrip stretched into a rectangle, likewise.
void drawFrame (juce::Graphics& g, PrescaledFrames& copies, const juce::Array<juce::Image>& frames, int index,
                juce::Rectangle<float> target);
} // namespace EditorDrawing
