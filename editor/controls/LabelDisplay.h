#pragma once

#include "editor/drawing/PrescaledImage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The one-line read-out: for a few seconds it shows the value of the control
// being moved, a help text for the control under the mouse, or a hint on what
// boosting or cutting the hovered EQ band does. The main panel owns one in mode 1
// (drawn over its own background strip); the EQ page owns three in mode 0 (no
// background). Which control maps to which help index or hint is the panels'
// business; this class owns the texts, the band-hint table and the timing.
//
// Message thread only: every call and both timers run there.
class LabelDisplay : public juce::AudioProcessorEditor, public juce::MultiTimer
{
public:
    LabelDisplay (juce::AudioProcessor& processor, int mode);
    ~LabelDisplay() override;

    // Help text `index` (0 to 43); 0 clears and hides the read-out at once, an index
    // outside the table shows an empty text until the hold time ends.
    void showHelp (int index);
    // The value rounded to 0.01 in the default stream format (at most six
    // significant digits, no trailing zeros): 0.707 -> "0.71", 12 -> "12".
    void showValue (float value);
    void showSliderValue (juce::Slider& slider);
    // What boosting (gain >= 0) or cutting the band does in this layout and matrix.
    void showBandHint (int band, float gain, int layout, int matrix);

    // The text that showBandHint shows. Arguments out of range are clamped. The
    // caller folds the note layouts 2 to 12 into 1 and "L"/"R" into "Stereo".
    static juce::String bandHint (int band, float gain, int layout, int matrix);

    // Mode 1 only: empties the read-out and ignores every update for blockTime, so
    // the parameter changes of opening the editor or loading a preset are not echoed.
    void clear();

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerID) override;

    static constexpr int numHelpTexts = 44;
    static constexpr int numBands = 10, numLayouts = 15, numMatrixModes = 5;
    static constexpr int numHintSlots = 2 * numBands * numLayouts * numMatrixModes;
    static constexpr int holdTimer = 0, blockTimer = 1;

    static juce::String helpText (int index);
    static int hintSlot (int band, float gain, int layout, int matrix) noexcept;
    // The shared table of hint texts (UTF-8, null where no hint exists).
    static std::array<const char*, numHintSlots>& bandHintTable();

    const int mode;
    const int holdTime = 5000;
    const int blockTime = 1000;

    bool isAcceptingUpdates() const noexcept { return acceptingUpdates; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    juce::String getText() const { return valueLabel.getText(); }
    bool isShowing() const { return valueLabel.isVisible(); }

    // The value text as the read-out writes it.
    static juce::String formatValue (double value);

private:
    void show (const juce::String& text);
    void holdElapsed();
    static void fillBandHintTable();

    // Draws the label's text slanted when its font asks for italic but the
    // typeface has no italic cut (the editor's typeface is upright only).
    struct ObliqueLabelLook : public juce::LookAndFeel_V4
    {
        void drawLabel (juce::Graphics&, juce::Label&) override;
    };

    juce::StringArray helpTexts;
    ObliqueLabelLook labelLook;
    juce::Label valueLabel { "valueLabel" };
    juce::Image displayImage;
    PrescaledImage displayCopy;
    bool acceptingUpdates = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelDisplay)
};
