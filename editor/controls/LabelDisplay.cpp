/*
 * Shows one line of text in a label and takes it away again after a hold time. The show functions
 * turn their argument into a text and pass it to show, which reveals the label and starts
 * holdTimer; holdElapsed undoes both. clear shuts the acceptingUpdates gate that these functions
 * test first, and blockTimer opens it again. Band hints come from a table shared by all instances,
 * which the constructor fills and bandHint reads through hintSlot.
 */
#include "editor/controls/LabelDisplay.h"

#include "editor/controls/EmbeddedImages.h"
#include "editor/controls/LabelDisplayTexts.h"
#include "editor/drawing/PrescaledImage.h"

#include "TarvoloArt.h"

#include <cmath>
#include <sstream>

namespace
{
// A space rather than an empty string: bandHint replaces null and empty entries with a composed
// text, so a slot meant to look blank needs at least one character.
constexpr const char* blankHint = " ";

// Layout index of each hint group, and matrix index of each hinted matrix mode.
constexpr int groupLayouts[LabelDisplayTexts::numHintGroups] { 0, 1, 13, 14 };
// Together with matrixLeft and matrixRight these cover all five matrix indices, 0 to 4.
constexpr int hintedMatrices[LabelDisplayTexts::numHintMatrices] { 0, 3, 4 };
constexpr int matrixLeft = 1, matrixRight = 2;
} // namespace

LabelDisplay::LabelDisplay (juce::AudioProcessor& processor, int displayMode)
    : juce::AudioProcessorEditor (processor),
      mode (displayMode)
{
    // Converted once here so that showHelp can pick a ready string; the static helpText converts
    // on each call instead.
    for (auto* text : LabelDisplayTexts::helpTexts)
        helpTexts.add (juce::String::fromUTF8 (text));

    valueLabel.setEditable (false, false, false);
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    // Alpha 0 makes the label's background transparent, so whatever lies behind the text stays
    // visible.
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colour::fromRGBA (211, 211, 211, 0));
    valueLabel.setLookAndFeel (&labelLook);
    // Added without being made visible; the label first appears when show is called.
    addChildComponent (valueLabel);

    displayImage = EmbeddedImages::load (TarvoloArt::readout_strip_png, TarvoloArt::readout_strip_pngSize);

    // Each new instance writes the same pointers into the shared table again, so repeating it
    // changes nothing.
    fillBandHintTable();
}

LabelDisplay::~LabelDisplay()
{
    // The label refers to labelLook, which is a member of this object, so the link is cut before
    // the members go. The timers are stopped while everything their callback touches still exists.
    valueLabel.setLookAndFeel (nullptr);
    stopTimer (holdTimer);
    stopTimer (blockTimer);
}

std::array<const char*, LabelDisplay::numHintSlots>& LabelDisplay::bandHintTable()
{
    // One table for the whole module, built on first use under the compiler's
    // guard for function-local statics; every slot starts empty (null).
    static std::array<const char*, numHintSlots> table {};
    return table;
}

// Writes the hints, then the blanks, into separate slots, so the order of the loops does not
// matter. The slots left null are those of layout 14 with matrix 1 or 2.
void LabelDisplay::fillBandHintTable()
{
    auto& table = bandHintTable();
    // The index formula must stay the same as the one in hintSlot, or lookups would return the
    // text of another band or layout.
    const auto put = [&table] (int direction, int band, int layout, int matrix, const char* text)
    { table[(size_t) (((direction * numBands + band) * numLayouts + layout) * numMatrixModes + matrix)] = text; };

    for (int direction = 0; direction < 2; ++direction)
        for (int band = 0; band < numBands; ++band)
        {
            // The hint texts are written boost first, cut second.
            const int column = direction == 1 ? 0 : 1;
            // g and m count positions in the text array, and the two lookup arrays turn them into
            // table indices: g = 2, m = 1 is stored at layout 13, matrix 3.
            for (int g = 0; g < LabelDisplayTexts::numHintGroups; ++g)
                for (int m = 0; m < LabelDisplayTexts::numHintMatrices; ++m)
                    put (direction, band, groupLayouts[g], hintedMatrices[m],
                         LabelDisplayTexts::bandHints[g][m][band][column]);

            // The callers fold the note layouts into layout 1 and "L"/"R" into
            // "Stereo", so these slots only hold a blank; MASTER's "L"/"R" stay empty.
            for (int layout = 2; layout <= 12; ++layout)
                for (int matrix = 0; matrix < numMatrixModes; ++matrix)
                    put (direction, band, layout, matrix, blankHint);
            for (int layout : { 0, 1, 13 })
                for (int matrix : { matrixLeft, matrixRight })
                    put (direction, band, layout, matrix, blankHint);
        }
}

// Flattens four indices into one, with matrix varying fastest and direction slowest. Band 3 with
// gain 2, layout 1 and matrix 4 gives ((10 + 3) * 15 + 1) * 5 + 4 = 984. Clamping first keeps the
// result between 0 and 1499, which bandHint relies on when it indexes the table unchecked.
int LabelDisplay::hintSlot (int band, float gain, int layout, int matrix) noexcept
{
    band = juce::jlimit (0, numBands - 1, band);
    layout = juce::jlimit (0, numLayouts - 1, layout);
    matrix = juce::jlimit (0, numMatrixModes - 1, matrix);
    const int direction = gain >= 0.0f ? 1 : 0;
    return ((direction * numBands + band) * numLayouts + layout) * numMatrixModes + matrix;
}

// Looks the text up in the shared table. Until a LabelDisplay has been constructed to fill it, the
// slots are null and the composed text is returned instead.
juce::String LabelDisplay::bandHint (int band, float gain, int layout, int matrix)
{
    const auto* text = bandHintTable()[(size_t) hintSlot (band, gain, layout, matrix)];
    if (text != nullptr && *text != 0)
        return juce::String::fromUTF8 (text);

    // Clamped again so that the composed text names the same slot that was looked up.
    const int b = juce::jlimit (0, numBands - 1, band);
    const int l = juce::jlimit (0, numLayouts - 1, layout);
    const int m = juce::jlimit (0, numMatrixModes - 1, matrix);
    return "Band " + juce::String (b) + (gain > 0.0f ? "Boost" : "Cut") + juce::String::fromUTF8 (u8" \u2022 Scale") +
        juce::String (l) + juce::String::fromUTF8 (u8" \u2022 Matrix") + juce::String (m);
}

juce::String LabelDisplay::helpText (int index)
{
    if (! juce::isPositiveAndBelow (index, numHelpTexts))
        return {};
    return juce::String::fromUTF8 (LabelDisplayTexts::helpTexts[index]);
}

juce::String LabelDisplay::formatValue (double value)
{
    // The stream's default format: general notation, six significant digits.
    // A value that rounds to zero from below shows as "0", not "-0".
    std::ostringstream stream;
    // Rounds to hundredths before the stream applies its six digits, so 0.707 becomes 71 / 100 =
    // 0.71, while 12345.67 still loses a decimal and shows as 12345.7.
    const double rounded = std::round (value * 100.0) / 100.0;
    // -0.004 rounds to negative zero, which compares equal to 0.0 and is replaced by the positive
    // one.
    stream << (rounded == 0.0 ? 0.0 : rounded);
    return stream.str();
}

void LabelDisplay::show (const juce::String& text)
{
    // The label repaints itself when it appears or its text changes; the strip
    // behind it stays as it is.
    valueLabel.setVisible (true);
    // Starting a running timer restarts its countdown, so during a drag the text stays until
    // holdTime after the last update.
    startTimer (holdTimer, holdTime);
    valueLabel.setText (text, juce::dontSendNotification);
}

void LabelDisplay::showHelp (int index)
{
    if (! acceptingUpdates)
        return;
    show (juce::isPositiveAndBelow (index, helpTexts.size()) ? helpTexts[index] : juce::String());
    // Index 0 passes through show like the others, which starts the hold timer; holdElapsed then
    // empties and hides the label and stops that timer again. While updates are blocked, index 0
    // is ignored too.
    if (index == 0)
        holdElapsed();
}

void LabelDisplay::showValue (float value)
{
    if (acceptingUpdates)
        show (formatValue ((double) value));
}

void LabelDisplay::showSliderValue (juce::Slider& slider)
{
    if (acceptingUpdates)
        show (formatValue (slider.getValue()));
}

void LabelDisplay::showBandHint (int band, float gain, int layout, int matrix)
{
    if (acceptingUpdates)
        show (bandHint (band, gain, layout, matrix));
}

// The label is emptied but not hidden, and a running hold timer is left to hide it later. Since
// only this function closes the gate, a display in another mode accepts updates throughout.
void LabelDisplay::clear()
{
    if (mode != 1)
        return;
    acceptingUpdates = false;
    valueLabel.setText ({}, juce::dontSendNotification);
    startTimer (blockTimer, blockTime);
}

void LabelDisplay::holdElapsed()
{
    valueLabel.setText ({}, juce::dontSendNotification);
    valueLabel.setVisible (false);
    // The timer would otherwise repeat every holdTime; stopping it makes the hold a one-shot.
    stopTimer (holdTimer);
}

void LabelDisplay::timerCallback (int timerID)
{
    if (timerID == holdTimer)
    {
        holdElapsed();
    }
    else if (timerID == blockTimer)
    {
        // Left running on purpose: it keeps re-opening the read-out every
        // blockTime, and the next clear restarts its countdown.
        acceptingUpdates = true;
    }
}

void LabelDisplay::paint (juce::Graphics& g)
{
    if (mode == 1)
        EditorDrawing::drawStretched (g, displayCopy, displayImage, getLocalBounds().toFloat());
}

void LabelDisplay::resized()
{
    const float h = (float) getHeight();
    // The lower limit keeps the font height above zero when the component has no height yet. At a
    // height of 40 the font is 30 high and the label takes 34 pixels starting at y = 2.
    auto font = juce::Font (juce::jlimit (0.1f, 10000.0f, h * 0.75f), juce::Font::italic);
    font.setHorizontalScale (0.8f);
    if (valueLabel.getFont() != font)
        valueLabel.setFont (font);
    valueLabel.setBounds (0, (int) (h * 0.05f), getWidth(), (int) (h * 0.85f));
}

void LabelDisplay::ObliqueLabelLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Filled before the shear is added, so the background stays upright while the text leans.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    if (label.isBeingEdited())
        return;

    const auto font = label.getFont();
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (font);

    // The shear stands in for a missing italic cut. A typeface whose style name already says
    // italic or oblique is drawn as it is, since shearing it would make it lean twice.
    bool slant = font.isItalic();
    if (auto face = font.getTypefacePtr())
    {
        const auto style = face->getStyle();
        slant = slant && ! style.containsIgnoreCase ("italic") && ! style.containsIgnoreCase ("oblique");
    }
    if (slant)
    {
        // About 11 degrees, pivoting on the text's vertical centre.
        constexpr float shear = 0.2f;
        // Moves each point by -0.2 times its distance below the centre line: 10 pixels above the
        // centre shifts 2 to the right, 10 below shifts 2 to the left. Without the translation the
        // whole text would drift sideways by an amount that depends on its y position.
        g.addTransform (
            juce::AffineTransform::shear (-shear, 0.0f).translated (shear * (float) area.getCentreY(), 0.0f));
    }
    // The line limit is the number of whole font heights that fit in the area, and at least 1 so
    // that text in a very low label is still drawn.
    g.drawFittedText (label.getText(), area, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
}
