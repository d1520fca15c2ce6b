#pragma once

// Control rectangles of the main panel and of the two pages, in design units.
//
// The main panel's design frame is 931 x 489; its background image is drawn at
// twice that size (1862 x 978), so one design unit is two background pixels.
// The pages use a 642 x 306 frame with page images of 1284 x 612.
//
// Both the artwork generator (resources/) and the editor's layout code read
// this header, so every key, caption, slot and scale printed on the images lines
// up with the control that sits on it. Plain C++ on purpose: no JUCE types.

namespace PanelGeometry
{
struct Box
{
    float x, y, w, h;

    constexpr float right() const noexcept { return x + w; }
    constexpr float bottom() const noexcept { return y + h; }
    constexpr float centreX() const noexcept { return x + w * 0.5f; }
    constexpr float centreY() const noexcept { return y + h * 0.5f; }
    constexpr Box scaled (float s) const noexcept { return { x * s, y * s, w * s, h * s }; }
    constexpr Box translated (float dx, float dy) const noexcept { return { x + dx, y + dy, w, h }; }
};

// Main panel -------------------------------------------------------------------

inline constexpr float panelWidth = 931.0f;
inline constexpr float panelHeight = 489.0f;
inline constexpr float artScale = 2.0f; // background pixels per design unit

inline constexpr Box presetManager { 232.5f, 4.0f, 465.5f, 244.5f };
inline constexpr Box page { 146.5f, 46.0f, 642.0f, 306.0f };
inline constexpr Box bypassSwitch { 4.0f, 4.0f, 30.0f, 19.0f };
inline constexpr Box polaritySwitch { 35.0f, 4.0f, 29.0f, 19.0f };
inline constexpr Box powerKey { 28.5f, 49.5f, 92.0f, 99.0f };
inline constexpr Box eqFlipKey { 28.5f, 148.0f, 92.0f, 99.0f };
inline constexpr Box scaleKey { 28.5f, 246.5f, 92.0f, 99.0f };
inline constexpr Box refNote { 766.0f, 5.0f, 58.0f, 17.5f };
inline constexpr Box pageSelector { 811.5f, 49.5f, 92.0f, 198.0f }; // EQ key above, DRIVE key below
inline constexpr Box matrixKey { 811.5f, 246.5f, 92.0f, 99.0f };
inline constexpr Box soloSwitch { 866.0f, 298.0f, 20.0f, 20.0f };
inline constexpr Box inputMeter { 169.0f, 115.0f, 25.0f, 200.0f };
inline constexpr Box outputMeter { 738.0f, 115.0f, 25.0f, 200.0f };
inline constexpr Box inputMeterMode { 169.0f, 302.5f, 25.0f, 8.5f };
inline constexpr Box outputMeterMode { 738.0f, 302.5f, 25.0f, 8.5f };
inline constexpr Box trimIn { 144.5f, 316.5f, 75.0f, 40.0f };
inline constexpr Box trimOut { 714.0f, 316.5f, 75.0f, 40.0f };
inline constexpr Box abToggle { 640.0f, 4.0f, 48.0f, 19.0f };
inline constexpr Box copyButton { 690.0f, 4.0f, 32.0f, 19.0f };
inline constexpr Box readOut { 146.0f, 26.5f, 639.0f, 22.5f };
inline constexpr Box helpSwitch { 872.5f, 4.0f, 25.0f, 19.0f };
inline constexpr Box menuButton { 900.0f, 4.0f, 31.0f, 19.0f };
inline constexpr Box aboutBox { 186.0f, 97.5f, 558.5f, 293.0f };

// The selectors' heights depend on their item count.
inline constexpr float scaleSelectorHeight (int numItems) noexcept
{
    return ((float) ((numItems + 1) / 2) * 33.0f + 33.0f) / 2.0f;
}
inline constexpr float matrixSelectorHeight (int numItems) noexcept
{
    return (34.0f * (float) numItems + 34.0f) / 2.0f;
}
inline constexpr Box scaleSelector (int numItems) noexcept
{
    return { 17.0f, 299.0f, 118.0f, scaleSelectorHeight (numItems) };
}
inline constexpr Box matrixSelector (int numItems) noexcept
{
    return { 829.0f, 299.0f, 61.0f, matrixSelectorHeight (numItems) };
}

// Main button of a selector (the part shown in the key's display slot) for the
// standard item counts: 15 scales in two columns, 5 matrix modes in one.
inline constexpr Box scaleSlot { 17.0f + 30.0f, 299.0f, 59.0f, 16.0f };
inline constexpr Box matrixSlot { 829.0f, 299.0f, 61.0f, 17.0f };

// The seven main knobs, in the order Eq Multi, Drive Multi, Drive, Voicing,
// Eq Sat, Voicing Sat, MainOut.
inline constexpr int numMainKnobs = 7;
inline constexpr Box mainKnob (int i) noexcept
{
    return i == 0 ? Box { 118.5f, 392.0f, 83.5f, 100.0f }
        : i == 1  ? Box { 220.0f, 392.0f, 83.5f, 100.0f }
        : i <= 4  ? Box { 322.5f + 102.0f * (float) (i - 2), 392.0f, 83.5f, 100.0f }
        : i == 5  ? Box { 628.0f, 392.0f, 83.5f, 100.0f }
                  : Box { 730.5f, 392.0f, 83.5f, 100.0f };
}

// Pages ---------------------------------------------------------------------------

inline constexpr float pageWidth = 642.0f;
inline constexpr float pageHeight = 306.0f;

// EQ page.
inline constexpr Box graphTypeSelector { 22.0f, 10.0f, 63.0f, 21.0f };
inline constexpr Box qMaxHotspot { 53.5f, 32.0f, 35.0f, 15.0f };
inline constexpr Box qMinHotspot { 53.5f, 47.0f, 35.0f, 15.0f };
inline constexpr Box qMaxReadOut { 33.5f, 33.5f, 25.0f, 15.0f };
inline constexpr Box qMinReadOut { 33.5f, 48.5f, 25.0f, 15.0f };
inline constexpr Box currentQReadOut { 11.0f, 39.0f, 25.0f, 15.0f };

inline constexpr float bandPitch = 46.5f;
inline constexpr Box bandLinkToggle (int i) noexcept
{
    return { 96.5f + bandPitch * (float) i, 10.0f, 28.0f, 21.0f };
}
inline constexpr Box bandQMax (int i) noexcept
{
    return { 88.0f + bandPitch * (float) i, 31.0f, 45.5f, 16.0f };
}
inline constexpr Box bandQMin (int i) noexcept
{
    return { 88.0f + bandPitch * (float) i, 46.5f, 45.5f, 16.0f };
}
inline constexpr Box bandGain (int i) noexcept
{
    return { 87.5f + bandPitch * (float) i, 71.0f, 46.0f, 184.5f };
}
inline constexpr Box bandActive (int i) noexcept
{
    return { 94.5f + bandPitch * (float) i, 265.0f, 32.5f, 32.5f };
}
inline constexpr Box bandFrequencyLabel (int i) noexcept
{
    return { 94.5f + bandPitch * (float) i, 255.0f, 32.5f, 13.5f };
}
inline constexpr Box bandBar (int i) noexcept
{
    return { 87.5f + bandPitch * (float) i, 81.0f, 46.0f, 174.5f };
}
inline constexpr Box linkHotspot { 572.5f, 14.0f, 45.5f, 18.0f };
inline constexpr Box linkMax { 572.5f, 31.0f, 45.5f, 16.0f };
inline constexpr Box linkMin { 572.5f, 46.5f, 45.5f, 16.0f };

// Drive page.
inline constexpr float driveLedX[6] { 111.0f, 182.5f, 254.0f, 325.5f, 397.0f, 468.5f };
inline constexpr float driveSliderX[6] { 110.0f, 181.5f, 253.0f, 324.5f, 396.0f, 467.5f };
inline constexpr float driveToggleX[6] { 123.0f, 194.0f, 266.0f, 337.0f, 408.5f, 480.5f };
inline constexpr Box driveLed (int k) noexcept
{
    return { driveLedX[k], 26.0f, 55.5f, 38.5f };
}
inline constexpr Box driveSlider (int k) noexcept
{
    return { driveSliderX[k], 71.5f, 57.5f, 183.5f };
}
inline constexpr Box driveToggle (int k) noexcept
{
    return { driveToggleX[k], 265.0f, 32.5f, 32.5f };
}

// Main-panel controls that lie over a page, in page design units.
inline constexpr Box toPage (Box b) noexcept
{
    return { b.x - page.x, b.y - page.y, b.w, b.h };
}
} // namespace PanelGeometry

namespace PanelGeometry
{
// Artwork details shared by the key images and the background, in pixels of one
// 184 x 198 key frame (a key at 2x scale): the raised key body and the LED slot
// where the LED images of the POWER, EQ FLIP, EQ and DRIVE keys light up.
inline constexpr Box keyBody { 10.0f, 10.0f, 164.0f, 178.0f };
inline constexpr Box keyLedSlot { 40.0f, 122.0f, 104.0f, 18.0f };
inline constexpr Box keyCaption { 10.0f, 34.0f, 164.0f, 40.0f };
} // namespace PanelGeometry
