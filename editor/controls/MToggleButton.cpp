/*
 * Names a toggle after its parameter and can limit its clicks to a circle.
 */
#include "editor/controls/MToggleButton.h"

MToggleButton::MToggleButton() = default;

MToggleButton::MToggleButton (const juce::String& parameterId)
{
    setName (parameterId);
}

MToggleButton::~MToggleButton() = default;

bool MToggleButton::hitTest (int x, int y)
{
    if (hitShape != 2)
        return true;
    const int w = getWidth(), h = getHeight();
    const float cx = (float) w * 0.5f * hitCentreX;
    const float cy = (float) h * 0.5f * hitCentreY;
    // At 40 by 20 with default factors the radius is 10 around (20, 10): (20, 0) hits, (5, 10)
    // misses.
    const float r = (float) juce::jmin (h / 2, w / 2) * hitRadius;
    const float dx = (float) x - cx, dy = (float) y - cy;
    return dx * dx + dy * dy <= r * r;
}
