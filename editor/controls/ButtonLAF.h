#pragma once

#include "editor/drawing/PrescaledImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
// Image-based look of one toggle button. The kind picks an embedded filmstrip
// (frame 0 = off, frame 1 = on); LED keys and press areas also show a dark push
// rim while held down; kind 37 draws a plain text button and kind 0 nothing.
// The look listens to the button's mouse from its first draw on. It is a
// Component only so that it can be a mouse listener; it is never shown.
// Message thread only.
class ButtonLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Button::Listener
{
public:
    ButtonLAF (int kind, bool momentary);
    ~ButtonLAF() override;

    // Where to draw, in the button's own pixels. Owners call it from their layout.
    void setButtonGeometry (float width, float height, float imageWidth, float imageHeight, float centreX,
                            float centreY);

    // -1: no change; 0: normal off/on frames; anything else: the off frame in both states.
    void setStateImages (int state);
    // Kind 20 only: arrow-to-A frames when alternate is set, arrow-to-B otherwise.
    void refreshIcon (bool alternate);

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override {}

    // State visible to owners and tests.
    int getKind() const noexcept { return kind; }
    bool isPressed() const noexcept { return pressed; }
    juce::Rectangle<float> getImageRect() const noexcept;
    const juce::Image& getOffImage() const noexcept { return offImage; }
    const juce::Image& getOnImage() const noexcept { return onImage; }
    const juce::Image& getPressOverlay() const noexcept { return pressOverlay; }
    int releaseInterval = 300;

    static constexpr int releaseTimer = 3;

private:
    void loadStrip();
    void bind (juce::Button& b);
    void repaintButton();
    void drawTextButton (juce::Graphics&, juce::ToggleButton&);

    const int kind;
    const bool momentary;
    juce::Component::SafePointer<juce::Button> button;
    bool needsBinding = true;
    int frameCount = 2;
    juce::Image strip;
    juce::Array<juce::Image> frames;
    juce::Image offImage, onImage, pressOverlay;
    bool pressed = false;
    float width = 90.0f, height = 90.0f, imageWidth = 0.0f, imageHeight = 0.0f, centreX = 0.0f, centreY = 0.0f;

    // Copies of the images at the size they are drawn, and the text button's
    // font and shapes, made when the geometry changes.
    PrescaledImage offCopy, onCopy, overlayCopy;
    struct TextButtonShapes
    {
        float width = -1.0f, height = -1.0f;
        juce::Rectangle<int> bounds;
        juce::Font font;
        juce::Path body;
        juce::RectangleList<float> outline;
    } textShapes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLAF)
};
} // namespace LAFs
