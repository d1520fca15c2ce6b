#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Look of the combo box's main button and item buttons: text only, a tick before
// the chosen item, a dark veil on hover. Message thread only.
class MComboBoxLAF : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    int textJustification = juce::Justification::centred;
    bool indentForTick = false;
    bool highlightOnHover = true;

private:
    // Made once per button height and once at all, not on every paint.
    juce::Font font;
    int fontForHeight = -1;
    juce::Path tick;
};
