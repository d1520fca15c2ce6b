// One of every control kind drawn into one picture, written as a test artefact
// so that a person can look at the controls side by side.

#include "GuiHarness.h"

#include "editor/controls/ButtonLAF.h"
#include "editor/controls/MComboBox.h"
#include "editor/controls/MSlider.h"
#include "editor/controls/MToggleButton.h"
#include "editor/controls/SliderLAF.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarvolo::test;

namespace
{
// regionHasInk takes a pixel of any other colour as drawn. The value has to match what lies behind
// the controls, or an empty region would pass as drawn.
const juce::Colour sheetBackground (0xff202020);

// The kind and style go to the look, while w and h are the bounds of the whole slider, value box
// included. A step of 0 leaves the range continuous.
struct SliderEntry
{
    int kind, style, w, h;
    double lo, hi, step, value;
    const char* caption;
};

// One entry produces two buttons of this size, one off and one on.
struct ButtonEntry
{
    int kind, w, h;
    const char* caption;
};

// Stops at the first pixel that differs from the background. The rectangle is clipped first, so
// one lying wholly outside the picture is empty and gives false. Alpha is forced to opaque so that
// the comparison rests on red, green and blue alone.
bool regionHasInk (const juce::Image& img, juce::Rectangle<int> r)
{
    r = r.getIntersection (img.getBounds());
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            if (img.getPixelAt (x, y).withAlpha (1.0f) != sheetBackground)
                return true;
    return false;
}
} // namespace

TEST (ContactSheet, EveryControlKindInOnePicture)
{
    TestWindow window (1500, 980);

    // The window is given references to the labels, so this vector has to keep them alive until
    // the picture has been taken. Moving a unique_ptr into it does not move the label itself.
    std::vector<std::unique_ptr<juce::Label>> captions;
    auto caption = [&] (const juce::String& text, juce::Rectangle<int> r)
    {
        auto l = std::make_unique<juce::Label> (juce::String(), text);
        l->setFont (juce::Font (12.0f));
        l->setColour (juce::Label::textColourId, juce::Colours::lightgrey);
        l->setJustificationType (juce::Justification::centredTop);
        window.show (*l, r);
        captions.push_back (std::move (l));
    };

    // Sliders: every kind with the style its owners give it, at a position away from both ends.
    const SliderEntry sliderKinds[] {
        { 1, 0, 167, 200, 0.0, 1.0, 0.0, 0.65, "1 main knob" },
        { 15, 1, 184, 396, 0.0, 1.0, 1.0, 1.0, "15 view switch (lower lit)" },
        { 16, 2, 126, 42, 0.0, 2.0, 1.0, 1.0, "16 graph type (step 1)" },
        { 18, 0, 92, 369, -14.0, 14.0, 0.0, 5.0, "18 band fader" },
        { 19, 0, 115, 367, 0.0, 100.0, 1.0, 70.0, "19 drive fader" },
        { 20, 3, 91, 32, 0.1, 2.0, 0.0, 0.7, "20 Q" },
        { 22, 0, 150, 80, -12.0, 12.0, 0.0, 4.0, "22 trim knob" },
        { 23, 3, 116, 35, 415.0, 450.0, 0.0, 440.0, "23 reference pitch" },
    };
    // The looks are declared before the sliders and are therefore destroyed after them. A slider
    // holds a plain pointer to its look, so a look must not go first.
    std::vector<std::unique_ptr<LAFs::SliderLAF>> sliderLooks;
    std::vector<std::unique_ptr<MSlider>> sliders;
    std::vector<juce::Rectangle<int>> inked;
    int x = 20;
    for (const auto& e : sliderKinds)
    {
        auto look = std::make_unique<LAFs::SliderLAF> (e.kind, e.style);
        auto s = std::make_unique<MSlider> ("cv_t596_sheet_sldr");
        s->setRange (e.lo, e.hi, e.step);
        s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        s->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
        s->setValue (e.value, juce::dontSendNotification);
        s->setLookAndFeel (look.get());
        const juce::Rectangle<int> r (x, 40, e.w, e.h);
        window.show (*s, r);
        // The look is told the size separately from the bounds given to the window; both use e.w
        // and e.h so that the drawn image fits the slider.
        look->setSliderGeometry ((float) e.w, (float) e.h);
        caption (e.caption, { x - 10, 15, e.w + 20, 20 });
        inked.push_back (r);
        // Places the next slider 30 pixels to the right: the first starts at 20 and is 167 wide,
        // so the second starts at 217.
        x += e.w + 30;
        sliderLooks.push_back (std::move (look));
        sliders.push_back (std::move (s));
    }

    // Buttons: every kind, off in one row and on in the row below.
    const ButtonEntry buttonKinds[] {
        { 0, 60, 38, "0 invisible" },     { 2, 92, 99, "2 green LED" },  { 5, 92, 99, "5 blue LED" },
        { 8, 60, 38, "8 bypass" },        { 9, 58, 38, "9 polarity" },   { 19, 96, 38, "19 A/B" },
        { 20, 64, 38, "20 copy" },        { 21, 62, 38, "21 menu" },     { 27, 22, 38, "27 <" },
        { 28, 22, 38, "28 >" },           { 30, 50, 17, "30 RMS/PEAK" }, { 31, 40, 40, "31 solo" },
        { 32, 65, 65, "32 band switch" }, { 33, 56, 42, "33 link" },     { 34, 92, 99, "34 press area" },
        { 36, 50, 38, "36 help" },        { 37, 110, 30, "37 text" },
    };
    std::vector<std::unique_ptr<LAFs::ButtonLAF>> buttonLooks;
    std::vector<std::unique_ptr<MToggleButton>> buttons;
    x = 20;
    for (const auto& e : buttonKinds)
    {
        caption (e.caption, { x - 8, 470, e.w + 16, 20 });
        for (int row = 0; row < 2; ++row)
        {
            // Each button has its own look, because the geometry set below is stored in the look
            // and differs from entry to entry.
            auto look = std::make_unique<LAFs::ButtonLAF> (e.kind, false);
            auto b = std::make_unique<MToggleButton> ("cv_t596_sheet_btn");
            b->setButtonText (row == 0 ? "Save" : "Load");
            b->setToggleState (row == 1, juce::dontSendNotification);
            b->setLookAndFeel (look.get());
            // The off row sits at y 495 and the on row at 495 + 115 = 610, which is where the two
            // row captions are placed.
            const juce::Rectangle<int> r (x, 495 + row * 115, e.w, e.h);
            window.show (*b, r);
            look->setButtonGeometry ((float) e.w, (float) e.h, 0, 0, 0, 0);
            if (e.kind != 0 && e.kind != 34) // these two draw nothing unless held down
                inked.push_back (r);
            buttonLooks.push_back (std::move (look));
            buttons.push_back (std::move (b));
        }
        x += e.w + 14;
    }
    caption ("off", { 0, 495, 20, 20 });
    caption ("on", { 0, 610, 20, 20 });

    // Combo boxes: the matrix box closed and the band-layout box with its list open.
    MComboBox matrix, scale;
    // The id is taken from the count before the item is added, so ids run 1, 2, 3 and so on.
    for (const char* t : { "Stereo", "L", "R", "Mid", "Side" })
        matrix.addItem (t, matrix.getNumItems() + 1);
    scale.columns = 2.0f;
    for (const char* t :
         { "ISO", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B", "C", "C#/Db", "D", "D#/Eb", "MIX", "MASTER" })
        scale.addItem (t, scale.getNumItems() + 1);
    window.show (matrix, { 20, 760, 122, 204 });
    window.show (scale, { 200, 680, 236, 297 });
    caption ("combo box, closed", { 10, 740, 150, 20 });
    caption ("combo box, list open", { 450, 680, 160, 20 });
    matrix.setSelectedItemIndex (3);
    scale.setSelectedItemIndex (6);
    pump (50);

    (void) snapshot (window); // the first draw binds every look and creates the value boxes
    // The value boxes came into being during that first draw, so the sliders are drawn once more
    // with them in place.
    for (auto& s : sliders)
        s->repaint();
    pump (30);
    Mouse mouse;
    mouse.click (scale.getMainButton(), centreOf (scale.getMainButton()));
    pump (30);
    // Ends the test here if the list did not open, since the picture and the check on item 14
    // below depend on it.
    ASSERT_TRUE (scale.isListOpen());
    EXPECT_FALSE (matrix.isListOpen());
    EXPECT_EQ (matrix.getMainButton().getButtonText(), "Mid");
    EXPECT_EQ (scale.getMainButton().getButtonText(), "A");

    const auto sheet = snapshot (window);
    // The rectangles in inked are in window coordinates. They match the picture's pixels only if
    // it was taken at a scale of one, which the width confirms.
    ASSERT_EQ (sheet.getWidth(), 1500);
    for (const auto& r : inked)
        EXPECT_TRUE (regionHasInk (sheet, r)) << "nothing drawn at " << r.toString();
    // Item 14 is "MASTER", the last one, so ink here shows that the open list is drawn right to
    // its end. Adding the box's position turns the item's bounds into window coordinates.
    EXPECT_TRUE (regionHasInk (sheet, scale.getItem (14)->getBoundsInParent() + scale.getPosition()));

    auto file = artefactFolder().getChildFile ("controls-contact-sheet.png");
    // A FileOutputStream starts at the end of an existing file, so an old picture has to go first
    // or the new one would be appended to it.
    file.deleteFile();
    {
        // The inner block closes the stream, which writes out its buffer, before the file size is
        // read.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (sheet, out));
    }
    // Flat colour compresses to very little in a PNG, so a minimum size helps to catch a nearly
    // empty sheet.
    EXPECT_GT (file.getSize(), 10000);

    // The looks are detached while sliders, buttons and looks all still exist, as JUCE expects of
    // a look before it is deleted.
    for (auto& s : sliders)
        s->setLookAndFeel (nullptr);
    for (auto& b : buttons)
        b->setLookAndFeel (nullptr);
}
