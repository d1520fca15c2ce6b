/*
 * Draws artwork stretched into a rectangle, replacing the resampling of repeated paints with a
 * pixel copy. The free functions check one shared switch and go either to the copy classes or
 * straight to the image. PrescaledImage renders the image once into a transparent buffer, cuts
 * that into pieces and blits them for as long as image, rectangle and scale stay the same.
 * PrescaledFrames holds one PrescaledImage per frame of a short strip, or a few slots reused by
 * age for a long one. In both, a first draw under new conditions uses the artwork and a repeat
 * makes the copy.
 */
#include "editor/drawing/PrescaledImage.h"

#include <cmath>

namespace EditorDrawing
{
namespace
{
bool cachesOn = true;
} // namespace

float displayScaleOf (juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}

bool usesCaches() noexcept
{
    return cachesOn;
}

// Copies already made stay in memory while the switch is off; they are checked against image,
// rectangle and scale again once it is back on.
void setUsesCaches (bool shouldUseCaches) noexcept
{
    cachesOn = shouldUseCaches;
}

void drawStretched (juce::Graphics& g, PrescaledImage& copy, const juce::Image& image, juce::Rectangle<float> target)
{
    if (! image.isValid())
        return;
    if (cachesOn)
        copy.draw (g, image, target);
    else
        g.drawImage (image, target, juce::RectanglePlacement::stretchToFit);
}

void drawFrame (juce::Graphics& g, PrescaledFrames& copies, const juce::Array<juce::Image>& frames, int index,
                juce::Rectangle<float> target)
{
    // The index is tested here because the uncached branch takes a reference into the array
    // directly.
    if (! juce::isPositiveAndBelow (index, frames.size()) || ! frames.getReference (index).isValid())
        return;
    if (cachesOn)
        copies.draw (g, frames, index, target);
    else
        g.drawImage (frames.getReference (index), target, juce::RectanglePlacement::stretchToFit);
}
} // namespace EditorDrawing

namespace
{
// The smallest box holding every pixel whose alpha is not 0.
juce::Rectangle<int> usedBoundsOf (const juce::Image& image)
{
    // Pixels are read as PixelARGB, so callers must pass an ARGB image, as prepare does.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // The limits start inside out, so an image without a visible pixel leaves right below left and
    // yields the empty rectangle.
    int left = pixels.width, right = -1, top = pixels.height, bottom = -1;
    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = pixels.getLinePointer (y);
        for (int x = 0; x < pixels.width; ++x)
        {
            if (reinterpret_cast<const juce::PixelARGB*> (row + x * pixels.pixelStride)->getAlpha() == 0)
                continue;
            left = juce::jmin (left, x);
            right = juce::jmax (right, x);
            top = juce::jmin (top, y);
            bottom = juce::jmax (bottom, y);
        }
    }
    if (right < left || bottom < top)
        return {};
    // Both limits are inclusive: left 3 and right 5 make a width of 3.
    return { left, top, right - left + 1, bottom - top + 1 };
}
} // namespace

// Images compare by shared pixel data, not by content, so artwork edited in place would still
// count as prepared. Holding source keeps that data alive, so a new image cannot be mistaken for
// it.
bool PrescaledImage::isPreparedFor (const juce::Image& image, juce::Rectangle<float> target, float scale) const noexcept
{
    return prepared && source == image && madeFor == target && madeAtScale == scale;
}

void PrescaledImage::prepare (const juce::Image& image, juce::Rectangle<float> target, float scale)
{
    source = image;
    madeFor = target;
    madeAtScale = scale;
    // Set before the early returns, so an empty target or a fully transparent image counts as done
    // and is not rendered again on each paint.
    prepared = true;
    pieces.clear();
    if (! image.isValid() || target.isEmpty() || ! (scale > 0.0f))
        return;

    // The integer box around the rectangle: the copy keeps the rectangle's
    // fraction of a pixel, so the resampling is the one that direct drawing does.
    const auto box = target.getSmallestIntegerContainer();
    // Rounded up so that a fractional size loses no edge: 33 units at scale 1.5 give 49.5, hence
    // 50 pixels.
    const int width = (int) std::ceil ((float) box.getWidth() * scale);
    const int height = (int) std::ceil ((float) box.getHeight() * scale);
    juce::Image full (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (full);
        if (scale != 1.0f)
            g.addTransform (juce::AffineTransform::scale (scale));
        // A target at x 10.25 has its box at 10 and is drawn at 0.25 in the copy.
        g.drawImage (image, target.translated ((float) -box.getX(), (float) -box.getY()),
                     juce::RectanglePlacement::stretchToFit);
    }

    // At another scale than 1 a copy pixel is no component pixel: keep it whole.
    if (scale != 1.0f)
    {
        pieces.push_back ({ full, box });
        return;
    }

    const auto used = usedBoundsOf (full);
    if (used.isEmpty())
        return;
    constexpr int tile = 64;
    if (used.getWidth() <= 2 * tile && used.getHeight() <= 2 * tile)
    {
        // The crop is duplicated because a clipped image shares the full buffer and would keep all
        // of it in memory.
        pieces.push_back (
            { used == full.getBounds() ? full : full.getClippedImage (used).createCopy(), used + box.getPosition() });
        return;
    }
    // The grid starts at the used corner, and the last tiles are cut to fit: 150 used pixels split
    // into 64, 64 and 22.
    for (int y = used.getY(); y < used.getBottom(); y += tile)
        for (int x = used.getX(); x < used.getRight(); x += tile)
        {
            const auto cell = juce::Rectangle<int> (x, y, tile, tile).getIntersection (used);
            const auto cellImage = full.getClippedImage (cell);
            const auto inCell = usedBoundsOf (cellImage);
            if (inCell.isEmpty())
                continue;
            // Three offsets add up: the crop within its cell, the cell within the copy, and the
            // box within g's coordinates.
            pieces.push_back (
                { cellImage.getClippedImage (inCell).createCopy(), inCell + cell.getPosition() + box.getPosition() });
        }
}

void PrescaledImage::draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> target)
{
    if (! image.isValid())
        return;
    const float scale = EditorDrawing::displayScaleOf (g);
    if (! isPreparedFor (image, target, scale))
    {
        // A target that changes on every paint ends here each time and never costs a copy.
        if (seenImage != image || seenFor != target || seenAtScale != scale)
        {
            seenImage = image;
            seenFor = target;
            seenAtScale = scale;
            g.drawImage (image, target, juce::RectanglePlacement::stretchToFit);
            return;
        }
        prepare (image, target, scale);
    }
    if (scale != 1.0f)
    {
        for (const auto& piece : pieces)
            g.drawImageTransformed (piece.image,
                                    juce::AffineTransform::scale (1.0f / scale)
                                        .translated ((float) piece.area.getX(), (float) piece.area.getY()));
        return;
    }
    for (const auto& piece : pieces)
        if (g.clipRegionIntersects (piece.area))
            g.drawImageAt (piece.image, piece.area.getX(), piece.area.getY());
}

//==============================================================================
PrescaledFrames::PrescaledFrames (bool all, int recent)
    : keepAll (all)
{
    // At least one slot must exist, since draw takes slots.front() when it looks for one to reuse.
    if (! keepAll)
        slots.resize ((size_t) juce::jmax (1, recent));
}

void PrescaledFrames::prepareAll (const juce::Array<juce::Image>& frames, juce::Rectangle<float> target, float scale)
{
    if (! keepAll)
        return;
    if (slots.size() != (size_t) frames.size())
        slots.resize ((size_t) frames.size());
    for (int i = 0; i < frames.size(); ++i)
        if (! slots[(size_t) i].image.isPreparedFor (frames.getReference (i), target, scale))
            slots[(size_t) i].image.prepare (frames.getReference (i), target, scale);
}

void PrescaledFrames::draw (juce::Graphics& g, const juce::Array<juce::Image>& frames, int index,
                            juce::Rectangle<float> target)
{
    if (! juce::isPositiveAndBelow (index, frames.size()))
        return;
    const auto& frame = frames.getReference (index);
    if (! frame.isValid())
        return;
    const float scale = EditorDrawing::displayScaleOf (g);

    if (keepAll)
    {
        // The frame drawn now is copied at once; its owner copies the rest later
        // (prepareAll), away from the first paint.
        if (slots.size() != (size_t) frames.size())
            slots.resize ((size_t) frames.size());
        // The slot's own first-draw rule applies if prepareAll has not reached this frame.
        slots[(size_t) index].image.draw (g, frame, target);
        return;
    }

    ++useCounter;
    Slot* chosen = nullptr;
    // Matching the index alone is not enough: the slot may hold the frame for an earlier
    // rectangle, scale or image.
    for (auto& s : slots)
        if (s.frame == index && s.image.isPreparedFor (frame, target, scale))
            chosen = &s;
    if (chosen == nullptr)
    {
        // A frame seen for the first time here is drawn straight away; only one
        // that is drawn again gets a copy.
        if (uncopiedFrame != index || uncopiedTarget != target || uncopiedScale != scale)
        {
            uncopiedFrame = index;
            uncopiedTarget = target;
            uncopiedScale = scale;
            g.drawImage (frame, target, juce::RectanglePlacement::stretchToFit);
            return;
        }
        chosen = &slots.front();
        // The least recently used slot is replaced: with last uses 7, 3 and 5 it is the second.
        // Unused slots hold 0, below any counted use, so they fill first.
        for (auto& s : slots)
            if (s.lastUse < chosen->lastUse)
                chosen = &s;
        chosen->frame = index;
        chosen->image.prepare (frame, target, scale);
    }
    chosen->lastUse = useCounter;
    chosen->image.draw (g, frame, target);
}
