/*
 * Two small panels the preset manager lays over itself: one shows a message to confirm or dismiss,
 * the other asks for a preset name. Neither saves anything itself; button clicks and, in the name
 * panel, Return and Escape end in the callbacks action and cancelAction. Both panels start hidden,
 * and their layout is given as fractions of the panel size, so it is worked out again on every
 * resize. The helpers below give them the same buttons and background.
 */
#include "editor/browser/MPresetManager.h"

#include "editor/controls/EditorTypeface.h"

namespace
{
const juce::String confirmGlyph = juce::String::charToString ((juce::juce_wchar) 0x2714);
const juce::String cancelGlyph = juce::String::charToString ((juce::juce_wchar) 0x2718);

// Turns fractions of a w by h panel into pixels, each cut towards zero: x = 0.5 of a width of 301
// gives 150, not 151.
juce::Rectangle<int> part (int w, int h, float x, float y, float pw, float ph)
{
    return { (int) (x * (float) w), (int) (y * (float) h), (int) (pw * (float) w), (int) (ph * (float) h) };
}

// The bounds must be set first, because the look's geometry is taken from the button's resulting
// size.
void placeButton (juce::ToggleButton& button, LAFs::ButtonLAF& look, juce::Rectangle<int> bounds)
{
    button.setBounds (bounds);
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    look.setButtonGeometry (w, h, w, h, w * 0.5f, h * 0.5f);
}

// The button does not own its look, so each panel's destructor detaches it again.
void setUpButton (juce::Component& owner, juce::ToggleButton& button, LAFs::ButtonLAF& look, const juce::String& text,
                  const juce::String& tooltip)
{
    button.setLookAndFeel (&look);
    button.setButtonText (text);
    button.setTooltip (tooltip);
    owner.addAndMakeVisible (button);
}

void paintPanelFrame (juce::Graphics& g, int w, int h)
{
    g.fillAll (juce::Colours::black);
    // Alpha 0x4c is about 30 percent, so this grey over the solid black gives a dark, fully opaque
    // background.
    g.fillAll (juce::Colour (0xff555555).withAlpha ((juce::uint8) 0x4c));
    g.setColour (juce::Colours::black);
    g.drawRect (0, 0, w, h, 1);
}
} // namespace

//==============================================================================
MPresetManager::WarningInlinePanel::WarningInlinePanel()
{
    setUpButton (*this, confirmButton, confirmLook, confirmGlyph, "Save");
    setUpButton (*this, cancelButton, cancelLook, cancelGlyph, "Cancel");

    // Button clicks arrive on the message thread.
    confirmButton.onClick = [this]
    {
        // Calling an empty std::function would throw. The panel stays visible after the call
        // unless action hides it.
        if (action)
            action();
    };
    cancelButton.onClick = [this] { cancel(); };
    setVisible (false);
}

// A set cancelAction replaces the default hiding, so it must close the panel itself.
void MPresetManager::WarningInlinePanel::cancel()
{
    if (cancelAction)
        cancelAction();
    else
        setVisible (false);
}

MPresetManager::WarningInlinePanel::~WarningInlinePanel()
{
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void MPresetManager::WarningInlinePanel::setMode (bool shouldShowMessageOnly)
{
    messageOnly = shouldShowMessageOnly;
    // The size has not changed, so the framework would not lay the buttons out again on its own.
    resized();
    repaint();
}

// Keeps the mode of the last setMode call, so choose the mode separately.
void MPresetManager::WarningInlinePanel::showMessage (const juce::String& text)
{
    setVisible (true);
    toFront (false); // above a name panel that may still be open
    message = text;
    repaint();
}

void MPresetManager::WarningInlinePanel::resized()
{
    const int w = getWidth(), h = getHeight();
    if (messageOnly)
    {
        cancelButton.setVisible (false);
        // A lone button spans 0.4 to 0.6 of the width; the pair below spans 0.3 to 0.7, so both
        // layouts are centred.
        placeButton (confirmButton, confirmLook, part (w, h, 0.4f, 0.7f, 0.2f, 0.25f));
    }
    else
    {
        cancelButton.setVisible (true);
        placeButton (cancelButton, cancelLook, part (w, h, 0.3f, 0.7f, 0.2f, 0.25f));
        placeButton (confirmButton, confirmLook, part (w, h, 0.5f, 0.7f, 0.2f, 0.25f));
    }
}

void MPresetManager::WarningInlinePanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setFont (EditorTypeface::font ((float) h * 0.18f));
    paintPanelFrame (g, w, h);
    g.setColour (juce::Colours::white);
    g.drawFittedText (message, 0, (int) (0.3f * (float) h), w, (int) (0.2f * (float) h), juce::Justification::centred,
                      1);
    g.setColour (juce::Colours::lightgrey);
    g.drawRect (0, 0, w, h, 1);
}

//==============================================================================
MPresetManager::SaveAsInlinePanel::SaveAsInlinePanel()
{
    editor.setTextToShowWhenEmpty ("Preset name", juce::Colour (0xff808080));
    addAndMakeVisible (editor);
    setUpButton (*this, confirmButton, confirmLook, confirmGlyph, "Save");
    setUpButton (*this, cancelButton, cancelLook, cancelGlyph, "Cancel");

    // Keys and clicks arrive on the message thread.
    editor.onReturnKey = [this] { save(); };
    editor.onEscapeKey = [this] { cancel(); };
    confirmButton.onClick = [this] { save(); };
    cancelButton.onClick = [this] { cancel(); };
    setVisible (false);
}

MPresetManager::SaveAsInlinePanel::~SaveAsInlinePanel()
{
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

// Passes the text exactly as typed, even when empty; action has to deal with that and with closing
// the panel.
void MPresetManager::SaveAsInlinePanel::save()
{
    if (action)
        action (editor.getText());
}

void MPresetManager::SaveAsInlinePanel::cancel()
{
    if (cancelAction)
        cancelAction();
    else
        setVisible (false);
}

void MPresetManager::SaveAsInlinePanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Also rescales text already typed, which setting the font for new text alone would not do.
    editor.applyFontToAllText (EditorTypeface::font ((float) h * 0.15f));
    editor.setBounds (part (w, h, 0.2f, 0.2f, 0.6f, 0.2f));
    placeButton (cancelButton, cancelLook, part (w, h, 0.3f, 0.7f, 0.2f, 0.25f));
    placeButton (confirmButton, confirmLook, part (w, h, 0.5f, 0.7f, 0.2f, 0.25f));
}

void MPresetManager::SaveAsInlinePanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    paintPanelFrame (g, w, h);
    g.setColour (juce::Colours::lightgrey);
    g.drawRect (0, 0, w, h, 1);
}
