// The read-out line: its texts byte for byte, the band-hint table, the number
// format of each control kind, its timing on the real message loop, and how it
// draws.

#include "GuiHarness.h"
#include "ReadOutExpectedTexts.h"

#include "editor/controls/EditorTypeface.h"
#include "editor/controls/LabelDisplay.h"
#include "editor/controls/MSlider.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
juce::String utf8 (const char* s)
{
    return juce::String::fromUTF8 (s);
}

class ReadOut : public ::testing::Test
{
protected:
    ScopedFreshHome home { "readout" };
    PluginProcessor processor;
    TestWindow window { 700, 120 };

    // A read-out on screen at the main panel's size (639 x 22.5 design units at 1x).
    std::unique_ptr<LabelDisplay> make (int mode)
    {
        auto d = std::make_unique<LabelDisplay> (processor, mode);
        window.show (*d, { 10, 10, 639, 22 });
        return d;
    }
};
} // namespace

TEST_F (ReadOut, EveryHelpTextIsShownExactlyForItsIndex)
{
    auto d = make (1);
    for (int i = 1; i < 44; ++i)
    {
        d->showHelp (i);
        EXPECT_TRUE (d->isShowing()) << i;
        EXPECT_EQ (d->getText(), utf8 (expected::helpTexts[i])) << i;
        // Byte-exact, including the dashes and the product's own spelling.
        EXPECT_STREQ (d->getText().toRawUTF8(), expected::helpTexts[i]) << i;
    }
    EXPECT_EQ (LabelDisplay::helpText (0), " ");
    EXPECT_STREQ (LabelDisplay::helpText (3).toRawUTF8(), "Drive 3 \xE2\x80\x93 Body");
    EXPECT_EQ (LabelDisplay::helpText (21), "Process left channel while outputing both channels. Press S to solo it");
    EXPECT_EQ (LabelDisplay::helpText (30), "ISO 266, ideal for traditional graphic EQ workflow");
}

TEST_F (ReadOut, HelpIndexZeroClearsAndHidesAtOnce)
{
    auto d = make (1);
    d->showHelp (14);
    ASSERT_TRUE (d->isShowing());
    d->showHelp (0);
    EXPECT_FALSE (d->isShowing());
    EXPECT_EQ (d->getText(), "");
    EXPECT_FALSE (d->isTimerRunning (LabelDisplay::holdTimer));
}

TEST_F (ReadOut, HelpIndexOutsideTheTableShowsAnEmptyTextUntilTheHoldEnds)
{
    auto d = make (1);
    for (int index : { -1, 44, 1000 })
    {
        d->showHelp (7);
        d->showHelp (index);
        EXPECT_TRUE (d->isShowing()) << index;
        EXPECT_EQ (d->getText(), "") << index;
        EXPECT_TRUE (d->isTimerRunning (LabelDisplay::holdTimer)) << index;
    }
}

TEST_F (ReadOut, ValueFormatRoundsToHundredthsInTheDefaultStreamFormat)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] {
        { 0.707, "0.71" },
        { -3.14159, "-3.14" },
        { 12.0, "12" },
        { 0.0, "0" },
        { 0.006, "0.01" },
        { 0.004, "0" },
        { -0.004, "0" },
        { 0.125, "0.13" },
        { 440.0, "440" },
        { 99.999, "100" },
        { 1234.567, "1234.57" },
        { 12345.678, "12345.7" },
        { -14.0, "-14" },
        { 0.1, "0.1" },
        { 2.0, "2" },
        { 1234567.0, "1.23457e+06" },
    };
    auto d = make (1);
    for (const auto& c : cases)
    {
        d->showValue ((float) c.value);
        EXPECT_EQ (d->getText(), juce::String (c.text)) << c.value;
        EXPECT_EQ (LabelDisplay::formatValue (c.value), juce::String (c.text)) << c.value;
    }
}

TEST_F (ReadOut, SliderValuesOfEveryControlKindAsTheReadOutShowsThem)
{
    // Sliders bound to the real parameters, so each kind's range and step apply.
    struct Case
    {
        juce::String id;
        double value;
        const char* text;
    };
    const Case cases[] {
        { eqGainIds[4], 3.456, "3.46" }, // band gain, -14 .. 14 in 0.01
        { eqGainIds[0], -14.0, "-14" },
        { minQIds[2], 0.35, "0.35" },            // Q, 0.1 .. 2 in 0.01
        { driveBandIds[2], 57.3, "57.3" },       // drive fader, 0 .. 100 in 0.1
        { cv_t596_drive_sldr, 42.0, "42" },      // drive amount in whole percent
        { cv_t596_ingain_sldr, -5.25, "-5.25" }, // trim, -12 .. 12 in 0.01
        { cv_t596_outgain_sldr, 11.999, "12" },
        { cv_t596_mainout_sldr, -23.5, "-23.5" },  // main out
        { cv_t596_eqmul_sldr, -33.3, "-33.3" },    // multipliers, -50 .. 50 in 0.1
        { cv_t596_refnote_sldr, 432.0, "432" },    // reference pitch in whole Hz
        { cv_t596_linkmax_sldr, 1.23456, "1.23" }, // link sliders, 0.0001 steps
        { cv_t596_voi_sldr, 2.5, "2.5" },
    };
    auto d = make (1);
    for (const auto& c : cases)
    {
        auto* param = processor.getValueTreeState().getParameter (c.id);
        ASSERT_NE (param, nullptr) << c.id;
        MSlider slider (c.id);
        juce::SliderParameterAttachment attachment (*param, slider, nullptr);
        slider.setValue (c.value, juce::sendNotificationSync);
        d->showSliderValue (slider);
        EXPECT_EQ (d->getText(), juce::String (c.text)) << c.id << " at " << c.value;
    }
}

TEST_F (ReadOut, BandHintTableForEveryHintedLayoutAndMatrix)
{
    for (const auto& section : expected::hintSections)
        for (int band = 0; band < 10; ++band)
        {
            SCOPED_TRACE ("layout " + std::to_string (section.layout) + " matrix " + std::to_string (section.matrix) +
                          " band " + std::to_string (band));
            EXPECT_STREQ (LabelDisplay::bandHint (band, 3.0f, section.layout, section.matrix).toRawUTF8(),
                          section.boost[band]);
            EXPECT_STREQ (LabelDisplay::bandHint (band, 0.0f, section.layout, section.matrix).toRawUTF8(),
                          section.boost[band]); // 0 dB counts as a boost
            EXPECT_STREQ (LabelDisplay::bandHint (band, -0.01f, section.layout, section.matrix).toRawUTF8(),
                          section.cut[band]);
        }
    EXPECT_EQ (LabelDisplay::bandHint (8, -2.0f, 13, 0), "Reduce sibilance and brittleness");
}

TEST_F (ReadOut, BandHintBlankAndBuiltSlots)
{
    // The note layouts 2 to 12 hold a blank in every matrix mode: the blank wins
    // over the built text, so band 3, gain 2, layout 5, matrix 0 reads " ".
    for (int layout = 2; layout <= 12; ++layout)
        for (int matrix = 0; matrix < 5; ++matrix)
            for (int band = 0; band < 10; ++band)
                for (float gain : { -5.0f, 0.0f, 5.0f })
                    EXPECT_EQ (LabelDisplay::bandHint (band, gain, layout, matrix), " ")
                        << layout << " " << matrix << " " << band;
    EXPECT_EQ (LabelDisplay::bandHint (3, 2.0f, 5, 0), " ");

    // "L" and "R" of ISO, the note set and MIX hold a blank too.
    for (int layout : { 0, 1, 13 })
        for (int matrix : { 1, 2 })
            EXPECT_EQ (LabelDisplay::bandHint (4, 1.0f, layout, matrix), " ");

    // MASTER's "L" and "R" stay empty and give the built text; its Boost/Cut word
    // follows gain > 0, so exactly 0 dB reads "Cut" there.
    EXPECT_STREQ (LabelDisplay::bandHint (3, 2.0f, 14, 1).toRawUTF8(),
                  "Band 3Boost \xE2\x80\xA2 Scale14 \xE2\x80\xA2 Matrix1");
    EXPECT_STREQ (LabelDisplay::bandHint (0, -1.0f, 14, 2).toRawUTF8(),
                  "Band 0Cut \xE2\x80\xA2 Scale14 \xE2\x80\xA2 Matrix2");
    EXPECT_STREQ (LabelDisplay::bandHint (9, 0.0f, 14, 1).toRawUTF8(),
                  "Band 9Cut \xE2\x80\xA2 Scale14 \xE2\x80\xA2 Matrix1");
    // Out-of-range arguments are clamped before the lookup and in the built text.
    EXPECT_STREQ (LabelDisplay::bandHint (-4, -1.0f, -2, -1).toRawUTF8(), "Removes excess sub; tightens lows.");
    EXPECT_STREQ (LabelDisplay::bandHint (40, 1.0f, 20, 1).toRawUTF8(),
                  "Band 9Boost \xE2\x80\xA2 Scale14 \xE2\x80\xA2 Matrix1");
    EXPECT_STREQ (LabelDisplay::bandHint (12, 1.0f, 99, 7).toRawUTF8(),
                  "Introduces refined spaciousness and open high field.");
}

TEST_F (ReadOut, BandHintSlotLayoutAndSharedTable)
{
    EXPECT_EQ (LabelDisplay::hintSlot (0, -1.0f, 0, 0), 0);
    EXPECT_EQ (LabelDisplay::hintSlot (9, 1.0f, 14, 4), 1499);
    EXPECT_EQ (LabelDisplay::hintSlot (3, 2.0f, 5, 0), ((10 + 3) * 15 + 5) * 5);
    auto d1 = make (1);
    auto d2 = make (0);
    int filled = 0, blank = 0, empty = 0;
    for (const char* t : LabelDisplay::bandHintTable())
    {
        if (t == nullptr || *t == 0)
            ++empty;
        else if (juce::String (t) == " ")
            ++blank;
        else
            ++filled;
    }
    EXPECT_EQ (filled, 240);
    EXPECT_EQ (empty, 2 * 10 * 2); // MASTER "L" and "R", both directions
    EXPECT_EQ (blank, 1500 - 240 - 40);
}

TEST_F (ReadOut, ShowBandHintPutsTheHintOnTheLine)
{
    auto d = make (0);
    d->showBandHint (2, -3.0f, 1, 4);
    EXPECT_TRUE (d->isShowing());
    EXPECT_EQ (d->getText(), "Cleans up low stereo; increases focus.");
}

TEST_F (ReadOut, HoldTimeRunsFromTheLastUpdate)
{
    auto d = make (1);
    d->showValue (1.0f);
    pump (3000);
    ASSERT_TRUE (d->isShowing());
    d->showHelp (16);
    pump (4200); // 7.2 s after the first update, 4.2 s after the second
    EXPECT_TRUE (d->isShowing());
    EXPECT_EQ (d->getText(), "Turn off to bypass the plugin");
    pump (1300); // 5.5 s after the second
    EXPECT_FALSE (d->isShowing());
    EXPECT_EQ (d->getText(), "");
}

TEST_F (ReadOut, ClearBlocksUpdatesForOneSecondInModeOne)
{
    auto d = make (1);
    d->showValue (3.0f);
    d->clear();
    EXPECT_EQ (d->getText(), "");
    EXPECT_FALSE (d->isAcceptingUpdates());
    pump (400);
    d->showValue (5.0f);
    d->showHelp (9);
    d->showBandHint (1, 1.0f, 0, 0);
    EXPECT_EQ (d->getText(), "");
    pump (800); // 1.2 s after the clear
    EXPECT_TRUE (d->isAcceptingUpdates());
    // The block timer keeps running; a later clear restarts its countdown.
    EXPECT_TRUE (d->isTimerRunning (LabelDisplay::blockTimer));
    d->showValue (5.0f);
    EXPECT_TRUE (d->isShowing());
    EXPECT_EQ (d->getText(), "5");

    d->clear();
    pump (600);
    d->showHelp (9);
    EXPECT_EQ (d->getText(), "");
    pump (600);
    d->showHelp (9);
    EXPECT_EQ (d->getText(),
               "Controls the overall amount of DRIVE applied from the 6-slider curve with 0% being bypassed");
}

TEST_F (ReadOut, ClearDoesNothingInModeZero)
{
    auto d = make (0);
    d->showValue (2.25f);
    d->clear();
    EXPECT_TRUE (d->isAcceptingUpdates());
    EXPECT_EQ (d->getText(), "2.25");
    d->showValue (-1.0f);
    EXPECT_EQ (d->getText(), "-1");
}

TEST_F (ReadOut, StartsHiddenWithTheLabelsLook)
{
    auto d = make (1);
    auto& label = d->getValueLabel();
    EXPECT_EQ (label.getName(), "valueLabel");
    EXPECT_FALSE (label.isVisible());
    EXPECT_FALSE (label.isEditable());
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId).getAlpha(), 0);
    // Geometry for a 639 x 22 read-out: font 0.75 x height, italic, scale 0.8.
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 22.0f * 0.75f);
    EXPECT_TRUE (label.getFont().isItalic());
    EXPECT_FLOAT_EQ (label.getFont().getHorizontalScale(), 0.8f);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 1, 639, 18));
}

TEST_F (ReadOut, ModeOneDrawsItsStripModeZeroIsTransparent)
{
    auto d1 = make (1);
    const auto strip = snapshot (*d1);
    auto d0 = make (0);
    const auto none = snapshot (*d0);
    EXPECT_EQ (strip.getPixelAt (5, 11).getAlpha(), 255);
    EXPECT_EQ (none.getPixelAt (5, 11).getAlpha(), 0);

    // As in the editor, which makes its typeface the default one.
    EditorTypeface::installInto (juce::LookAndFeel::getDefaultLookAndFeel());
    d1->showHelp (14);
    d1->setSize (1278, 45);
    pump (50);
    const auto shown = snapshot (*d1);
    juce::PNGImageFormat png;
    auto file = artefactFolder().getChildFile ("readout_line.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (png.writeImageToStream (shown, out));
    // Text pixels are white on the strip: some pixel in the middle row is bright.
    int bright = 0;
    for (int x = 0; x < shown.getWidth(); ++x)
        if (shown.getPixelAt (x, 22).getBrightness() > 0.8f)
            ++bright;
    EXPECT_GT (bright, 20);
}
