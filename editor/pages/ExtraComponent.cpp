/*
 * Turns a polled level into one of 158 pictures: the constructor cuts a vertical strip into
 * frames, a timer stores the callback's level, and paint draws the frame that the stored level
 * selects.
 */
#include "editor/pages/ExtraComponent.h"

#include "editor/controls/EmbeddedImages.h"

#include "TarvoloArt.h"

#include <cmath>

ExtraComponent::ExtraComponent (DriveLedSource s)
    : source (std::move (s))
{
    setOpaque (false);
    setInterceptsMouseClicks (false, true);
    startTimer (0, interval);

    // 158 frames stacked vertically; a strip that fails to load gives empty frames.
    const auto strip = EmbeddedImages::load (TarvoloArt::drive_led_png, TarvoloArt::drive_led_pngSize);
    // Kept fractional: each frame start is truncated from i x h on its own, so rounding losses do
    // not add up.
    const float h = (float) strip.getHeight() / frameCount;
    for (int i = 0; i < (int) frameCount; ++i)
        frames.add (strip.isValid() ? strip.getClippedImage ({ 0, (int) ((float) i * h), strip.getWidth(), (int) h })
                                    : juce::Image());
}

ExtraComponent::~ExtraComponent()
{
    stopTimer (0);
}

void ExtraComponent::setFramesForTesting (juce::Array<juce::Image> newFrames)
{
    frames = std::move (newFrames);
    repaint();
}

void ExtraComponent::timerCallback (int)
{
    if (! source)
        return;
    if (source() == value)
        return;
    // Only a new frame changes the picture.
    const int shownFrame = frameIndex();
    // The shown index is taken before this store; going from 0.500 to 0.502 keeps frame 79 and
    // skips the repaint.
    value = source();
    if (frameIndex() != shownFrame)
        repaint();
}

int ExtraComponent::frameIndex() const noexcept
{
    return (int) std::round ((frameCount - 1.0f) * value);
}

void ExtraComponent::paint (juce::Graphics& g)
{
    EditorDrawing::drawFrame (g, copies, frames, frameIndex(), getLocalBounds().toFloat());
}
