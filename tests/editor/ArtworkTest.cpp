// The embedded artwork: every image decodes with the geometry the editor's
// drawing code expects, and per-frame content rules that catch drawing faults.

#include "GuiHarness.h"

#include "editor/controls/EmbeddedImages.h"

#include "TarvoloArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// One embedded image and the geometry expected of it. Width and height describe the whole decoded
// picture; its frames are stacked vertically, so one frame is height / frames pixels tall.
struct ImageSpec
{
    const char* name;
    const char* data;
    // Length of the encoded data in bytes, not a pixel measure.
    int size;
    int width, height, frames;
};

// One token supplies the trace name, the data symbol and, with Size appended, the length symbol,
// so a row cannot mix the data of one image with the length of another.
#define ART(n, w, h, f)                                                                                                \
    ImageSpec                                                                                                          \
    {                                                                                                                  \
#        n, TarvoloArt::n, TarvoloArt::n##Size, w, h, f                                                                \
    }

// Built on the first call and shared by the geometry test and the button test. Heights are those
// of the full strip: 9772 over 28 frames gives 349 per frame, 30227 over 181 gives 167. A new row
// with two to four frames is also checked for distinct frames.
const std::vector<ImageSpec>& allImages()
{
    static const std::vector<ImageSpec> specs {
        ART (panel_background_png, 1862, 978, 1),
        ART (page_frame_png, 1284, 612, 1),
        ART (page_frame_lit_png, 1284, 612, 1),
        ART (logo_png, 512, 512, 1),
        ART (meter_bar_png, 50, 9772, 28),
        ART (meter_hold_png, 50, 9772, 28),
        ART (key_led_green_png, 184, 396, 2),
        ART (key_led_blue_png, 184, 396, 2),
        ART (push_rim_png, 184, 198, 1),
        ART (button_bypass_png, 60, 76, 2),
        ART (button_polarity_png, 58, 76, 2),
        ART (button_ab_png, 96, 76, 2),
        ART (button_copy_png, 64, 152, 4),
        ART (button_menu_png, 62, 76, 2),
        ART (button_arrow_left_png, 22, 76, 2),
        ART (button_arrow_right_png, 22, 76, 2),
        ART (button_meter_mode_png, 50, 34, 2),
        ART (button_solo_png, 40, 80, 2),
        ART (button_band_switch_png, 65, 130, 2),
        ART (button_link_png, 56, 84, 2),
        ART (button_help_png, 50, 76, 2),
        ART (knob_main_png, 167, 30227, 181),
        ART (view_led_white_png, 184, 396, 2),
        ART (view_led_red_png, 184, 396, 2),
        ART (selector_graph_type_png, 126, 126, 3),
        ART (fader_band_png, 92, 54793, 157),
        ART (fader_band_back_png, 77, 349, 1),
        ART (fader_drive_png, 115, 55142, 158),
        ART (slider_q_png, 91, 2240, 70),
        ART (knob_trim_png, 150, 3939, 101),
        ART (display_ref_pitch_png, 116, 3842, 113),
        ART (eq_scale_overlay_png, 1284, 612, 1),
        ART (drive_overlay_png, 1284, 612, 1),
        ART (drive_led_png, 111, 12166, 158),
        ART (readout_strip_png, 1278, 45, 1),
        ART (band_bar_1_png, 77, 9772, 28),
        ART (band_bar_2_png, 77, 9772, 28),
        ART (band_bar_3_png, 77, 9772, 28),
        ART (band_bar_4_png, 77, 9772, 28),
        ART (band_bar_5_png, 77, 9772, 28),
        ART (band_bar_6_png, 77, 9772, 28),
        ART (band_bar_7_png, 77, 9772, 28),
        ART (band_bar_8_png, 77, 9772, 28),
        ART (band_bar_9_png, 77, 9772, 28),
        ART (band_bar_10_png, 77, 9772, 28),
    };
    return specs;
}
#undef ART

// Does not check the decode itself. If it failed, the list would be empty, and indexing a
// juce::Array out of range yields a null image instead of stopping the test.
juce::Array<juce::Image> framesOf (const char* data, int size, int n)
{
    return EmbeddedImages::cutFrames (EmbeddedImages::load (data, size), n);
}

// Folds the pixels in row order into one 64-bit value, so both colour and position matter; the
// multiplication wraps by design of unsigned arithmetic. Width and height are not mixed in, which
// suits frames cut to one size.
juce::uint64 hashOf (const juce::Image& img)
{
    juce::uint64 h = 1469598103934665603ull;
    const juce::Image::BitmapData bd (img, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
            h = (h ^ bd.getPixelColour (x, y).getARGB()) * 1099511628211ull;
    return h;
}

// The set keeps one entry per hash, so a repeat anywhere in the strip, not just between
// neighbours, makes it smaller than the list. The failure tells that a repeat exists, not which
// frames are involved.
void expectPairwiseDistinct (const juce::Array<juce::Image>& frames, const char* what)
{
    std::set<juce::uint64> seen;
    for (auto& f : frames)
        seen.insert (hashOf (f));
    EXPECT_EQ ((int) seen.size(), frames.size()) << what << ": some frames are identical";
}

// Segment s (0 = bottom) of a 27-segment column in a 349-pixel frame.
float segmentCentreY (int s)
{
    // The 27 segments share 343 pixels, about 12.7 each, with 3 left over at either end. As y
    // grows downwards, segment 0 has its centre near 339.6 and segment 26 near 9.4; callers
    // truncate these to 339 and 9.
    const float pitch = (349.0f - 6.0f) / 27.0f;
    return 349.0f - 3.0f - pitch * (float) (s + 1) + 2.0f + (pitch - 4.0f) * 0.5f;
}

// Takes the strongest channel rather than an average, so a red segment counts as lit just like a
// white one. The alpha test rejects bright but translucent pixels.
bool isLit (juce::Colour c)
{
    return c.getAlpha() > 200 && juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) > 200;
}

// Samples a single pixel per segment, in the middle column, so it relies on segmentCentreY
// matching the drawn layout.
int countLitSegments (const juce::Image& frame)
{
    int lit = 0;
    for (int s = 0; s < 27; ++s)
        lit += isLit (frame.getPixelAt (frame.getWidth() / 2, (int) segmentCentreY (s))) ? 1 : 0;
    return lit;
}

// Centroid of the pixels that pass a test, over a region of a frame.
juce::Point<float> centroid (const juce::Image& f, juce::Rectangle<int> area,
                             const std::function<bool (juce::Colour)>& pass)
{
    double sx = 0, sy = 0, n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pass (f.getPixelAt (x, y)))
            {
                sx += x;
                sy += y;
                n += 1;
            }
    // The result is in frame coordinates, not relative to area. When no pixel passes, it is (-1,
    // -1), a value that the monotonic tests below reject.
    return n > 0 ? juce::Point<float> ((float) (sx / n), (float) (sy / n)) : juce::Point<float> (-1.0f, -1.0f);
}
} // namespace

TEST (Artwork, EveryImageDecodesWithItsGeometry)
{
    for (const auto& spec : allImages())
    {
        SCOPED_TRACE (spec.name);
        const auto img = EmbeddedImages::load (spec.data, spec.size);
        // A failed assertion leaves the whole test, so images later in the table are not examined;
        // the expectations below let the loop go on.
        ASSERT_TRUE (img.isValid());
        EXPECT_EQ (img.getWidth(), spec.width);
        EXPECT_EQ (img.getHeight(), spec.height);
        // A remainder would mean that the strip cannot be cut into equal frames, even if its total
        // height matched the table.
        EXPECT_EQ (img.getHeight() % spec.frames, 0);
        const auto frames = EmbeddedImages::cutFrames (img, spec.frames);
        ASSERT_EQ (frames.size(), spec.frames);
        EXPECT_EQ (frames.getFirst().getHeight(), spec.height / spec.frames);
    }
}

TEST (Artwork, SecondRequestHitsTheCache)
{
    const auto a = EmbeddedImages::load (TarvoloArt::knob_main_png, TarvoloArt::knob_main_pngSize);
    const auto b = EmbeddedImages::load (TarvoloArt::knob_main_png, TarvoloArt::knob_main_pngSize);
    // Compares the address of the pixel data, not its content. Both images are still alive here,
    // so a second decode would have to sit at another address.
    EXPECT_EQ (a.getPixelData(), b.getPixelData());
    EXPECT_EQ (EmbeddedImages::cutFrames (a, 181).getFirst().getHeight(), 167);
    EXPECT_EQ (framesOf (TarvoloArt::meter_bar_png, TarvoloArt::meter_bar_pngSize, 28).getFirst().getHeight(), 349);
}

TEST (Artwork, BrokenPngGivesNullImageAndNoFrames)
{
    static const char junk[] = "not a png at all";
    const auto img = EmbeddedImages::load (junk, (int) sizeof (junk));
    EXPECT_FALSE (img.isValid());
    // Drawing code can pass a failed decode along: cutting a null image gives an empty list, and
    // asking that list for frame 3 gives a null image.
    EXPECT_TRUE (EmbeddedImages::cutFrames (img, 10).isEmpty());
    EXPECT_FALSE (EmbeddedImages::frameOrNull ({}, 3).isValid());
}

// There are 28 frames for 27 segments because frame 0 shows none lit and frame 27 shows them all.
TEST (Artwork, MeterFrameKHasExactlyKLitSegmentsTopThreeRed)
{
    const auto frames = framesOf (TarvoloArt::meter_bar_png, TarvoloArt::meter_bar_pngSize, 28);
    for (int k = 0; k < 28; ++k)
        EXPECT_EQ (countLitSegments (frames[k]), k) << "frame " << k;
    // beside the segment's highlight stripe
    const auto top = frames[27].getPixelAt (12, (int) segmentCentreY (26));
    const auto low = frames[27].getPixelAt (12, (int) segmentCentreY (10));
    // Red and white both have a strong red channel, so the low green identifies the top segment as
    // red, and the strong blue identifies segment 10 as white.
    EXPECT_GT (top.getRed(), 200);
    EXPECT_LT (top.getGreen(), 150);
    EXPECT_GT (low.getBlue(), 200); // white
}

TEST (Artwork, MeterHoldFrameKLightsOnlyTheTopSegmentOfFrameK)
{
    const auto frames = framesOf (TarvoloArt::meter_hold_png, TarvoloArt::meter_hold_pngSize, 28);
    // Frame 0 must be fully transparent at the sampled points, which is stricter than being unlit:
    // a dim segment would pass isLit's test but fail here.
    for (int s = 0; s < 27; ++s)
        EXPECT_EQ (frames[0].getPixelAt (25, (int) segmentCentreY (s)).getAlpha(), 0);
    for (int k = 1; k < 28; ++k)
        for (int s = 0; s < 27; ++s)
            EXPECT_EQ (isLit (frames[k].getPixelAt (25, (int) segmentCentreY (s))), s == k - 1)
                << "frame " << k << " segment " << s;
}

TEST (Artwork, BandBarFrameKHasKLitSegments)
{
    // Samples the first, the fourth and the last of the ten strips; the geometry test covers the
    // size of them all.
    const std::pair<const char*, int> bars[] { { TarvoloArt::band_bar_1_png, TarvoloArt::band_bar_1_pngSize },
                                               { TarvoloArt::band_bar_4_png, TarvoloArt::band_bar_4_pngSize },
                                               { TarvoloArt::band_bar_10_png, TarvoloArt::band_bar_10_pngSize } };
    for (auto [data, size] : bars)
    {
        const auto frames = framesOf (data, size, 28);
        for (int k = 0; k < 28; ++k)
            EXPECT_EQ (countLitSegments (frames[k]), k);
    }
}

TEST (Artwork, MainKnobFramesDistinctAndTurningClockwise)
{
    const auto frames = framesOf (TarvoloArt::knob_main_png, TarvoloArt::knob_main_pngSize, 181);
    // Needed beside the angle check below, which accepts an unchanged angle and so would not
    // notice a repeated frame.
    expectPairwiseDistinct (frames, "knob");
    // The white tip of the value arc: its furthest angle on the ring never goes
    // back and sweeps the whole scale (-135 to +135 degrees).
    const juce::Point<float> c (83.5f, 82.5f);
    auto isWhite = [] (juce::Colour px) { return px.getBlue() > 235 && px.getRed() > 235; };
    // Lies below any angle atan2 can return, so the first frame examined always passes the
    // comparison.
    float previous = -10.0f;
    // Starts at 1 because frame 0 is the reference from which static white pixels are recognised.
    for (int i = 1; i < 181; ++i)
    {
        double n = 0;
        float furthest = -10.0f;
        for (int y = 0; y < 167; ++y)
            for (int x = 0; x < 167; ++x)
            {
                // The half pixel moves the measurement to the pixel's centre; dy is positive below
                // the knob's centre.
                const float dx = (float) x + 0.5f - c.x, dy = (float) y + 0.5f - c.y;
                const float r = std::sqrt (dx * dx + dy * dy);
                const auto px = frames[i].getPixelAt (x, y);
                // pixels lit by the arc in this frame (static highlights excluded)
                if (r > 71.0f && r < 81.0f && isWhite (px) && ! isWhite (frames[0].getPixelAt (x, y)))
                {
                    // With the arguments in this order, 0 points straight up and angles grow
                    // clockwise: a pixel directly to the right gives about 1.57, one directly to
                    // the left about -1.57.
                    furthest = juce::jmax (furthest, std::atan2 (dx, -dy));
                    n += 1;
                }
            }
        // Without a single lit pixel, furthest would stay at -10 and frame 1 would pass the next
        // check.
        ASSERT_GT (n, 0.0) << "frame " << i;
        // Equal angles are allowed because two neighbouring frames may share the same outermost
        // pixel; the small tolerance absorbs rounding.
        EXPECT_GE (furthest, previous - 1.0e-4f) << "frame " << i;
        previous = furthest;
    }
    // The scale ends at 135 degrees, about 2.36 radians. The limit of 2.2, about 126 degrees,
    // leaves room for the pixel grid and the width of the ring.
    EXPECT_GT (previous, 2.2f);
}

TEST (Artwork, FaderCapsMoveUpMonotonically)
{
    struct Strip
    {
        const char* data;
        int size;
        int frames;
        int width;
    };
    for (auto s : { Strip { TarvoloArt::fader_band_png, TarvoloArt::fader_band_pngSize, 157, 92 },
                    Strip { TarvoloArt::fader_drive_png, TarvoloArt::fader_drive_pngSize, 158, 115 } })
    {
        const auto frames = framesOf (s.data, s.size, s.frames);
        expectPairwiseDistinct (frames, "fader");
        float previous = 1.0e9f;
        for (int i = 0; i < s.frames; ++i)
        {
            // cap metal beside the slot (the slot's lit fill is excluded)
            const int cx = s.width / 2;
            // For the 92-pixel strip this covers columns 54 to 76, for the 115-pixel strip columns
            // 65 to 92, over the full frame height.
            const auto cap =
                centroid (frames[i], { cx + 8, 0, s.width / 4, 349 },
                          [] (juce::Colour px) { return px.getAlpha() > 250 && px.getBrightness() > 0.45f; });
            // Catches the -1 of an empty centroid, which the falling comparison below would
            // otherwise accept as a move upwards.
            ASSERT_GT (cap.y, 0.0f);
            // Rows count downwards, so a cap that rises has a falling y. The comparison is strict:
            // every frame must move it.
            EXPECT_LT (cap.y, previous) << "frame " << i;
            previous = cap.y;
        }
    }
}

TEST (Artwork, BarDisplaysMoveRightMonotonically)
{
    struct Strip
    {
        const char* data;
        int size;
        int frames;
        int w, h;
    };
    for (auto s : { Strip { TarvoloArt::slider_q_png, TarvoloArt::slider_q_pngSize, 70, 91, 32 },
                    Strip { TarvoloArt::knob_trim_png, TarvoloArt::knob_trim_pngSize, 101, 150, 39 } })
    {
        const auto frames = framesOf (s.data, s.size, s.frames);
        expectPairwiseDistinct (frames, "bar display");
        // The same value as an empty centroid, so a first frame without a white thumb fails the
        // strict comparison.
        float previous = -1.0f;
        for (int i = 0; i < s.frames; ++i)
        {
            const auto thumb = centroid (frames[i], { 0, 0, s.w, s.h },
                                         [] (juce::Colour px)
                                         { return px.getRed() > 245 && px.getGreen() > 245 && px.getBlue() > 245; });
            EXPECT_GT (thumb.x, previous) << "frame " << i;
            previous = thumb.x;
        }
    }
}

TEST (Artwork, DriveLedBrightensAndRefPitchLineGrows)
{
    const auto led = framesOf (TarvoloArt::drive_led_png, TarvoloArt::drive_led_pngSize, 158);
    expectPairwiseDistinct (led, "drive LED");
    float previous = -1.0f;
    for (int i = 0; i < 158; ++i)
    {
        // The pixel at (55, 38) is the middle of a 111 by 77 frame.
        const float b = led[i].getPixelAt (55, 38).getBrightness();
        // Steps may be equal, since one pixel's brightness can stay the same between frames; the
        // check after the loop demands a rise of more than half the 0 to 1 range overall.
        EXPECT_GE (b, previous) << "frame " << i;
        previous = b;
    }
    EXPECT_GT (led[157].getPixelAt (55, 38).getBrightness(), led[0].getPixelAt (55, 38).getBrightness() + 0.5f);
    expectPairwiseDistinct (framesOf (TarvoloArt::display_ref_pitch_png, TarvoloArt::display_ref_pitch_pngSize, 113),
                            "ref pitch");
}

TEST (Artwork, TwoFrameButtonsDifferBetweenOffAndOn)
{
    for (const auto& spec : allImages())
    {
        // Single images have nothing to compare, and the long strips are left out. The range also
        // admits the three-frame selector and the four-frame copy button, whose frames must all
        // differ from each other.
        if (spec.frames < 2 || spec.frames > 4)
            continue;
        SCOPED_TRACE (spec.name);
        const auto frames = framesOf (spec.data, spec.size, spec.frames);
        expectPairwiseDistinct (frames, spec.name);
    }
}
