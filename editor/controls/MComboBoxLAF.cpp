/*
 * Paints a button as a flat fill with text sized to its height, plus a tick when it is toggled on.
 * The font and the tick outline are kept between paints, and the public flags decide whether
 * hovering darkens the button and whether the text leaves room for the tick.
 */
#include "editor/controls/MComboBoxLAF.h"

#include <cmath>

void MComboBoxLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                         bool highlighted, bool)
{
    g.setColour (background);
    g.fillRect (button.getLocalBounds());
    if (highlighted && highlightOnHover)
    {
        // The veil belongs to the background, which is painted before the text, so the text keeps
        // its full colour.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xb2));
        g.fillRect (button.getLocalBounds());
    }
}

juce::Font MComboBoxLAF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    if (fontForHeight != buttonHeight)
    {
        font = juce::Font (0.9f * (float) buttonHeight);
        fontForHeight = buttonHeight;
    }
    return font;
}

void MComboBoxLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int w = button.getWidth(), h = button.getHeight();
    const auto font = getTextButtonFont (button, h);
    g.setFont (font);
    g.setColour (button.findColour (juce::TextButton::textColourOnId));

    if (button.getToggleState())
    {
        if (tick.isEmpty())
            tick = getTickShape (0.7f);
        const auto area = juce::Rectangle<float> (0.0f, 0.2f * (float) h, 0.2f * (float) w, 0.6f * (float) h);
        // The outline is scaled to the button on each paint with its proportions kept, so one
        // stored path fits buttons of different sizes.
        g.fillPath (tick, tick.getTransformToScaleToFit (area, true, juce::Justification::centred));
    }

    const int yIndent = juce::jmin (4, (int) std::lround (0.2 * h));
    const int corner = juce::jmin (w, h) / 2 / (button.isConnectedOnLeft() ? 4 : 2) + 2;
    const int tickRoom = (int) (0.8f * font.getHeight());
    juce::Rectangle<int> textArea (0, 0, w, h);
    // The text is indented only if at least one pixel of width would remain. A 100 by 20 button
    // has an 18 pixel font and a tickRoom of 14, so its text area is 86 by 12 at (14, 4).
    if (! (w - juce::jmin (corner, (int) std::lround (0.2 * h)) - tickRoom < 1 || ! indentForTick))
        textArea = { tickRoom, yIndent, w - tickRoom, h - 2 * yIndent };
    g.drawFittedText (button.getButtonText(), textArea, juce::Justification (textJustification), 2);
}
