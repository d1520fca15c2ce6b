#pragma once

#include "editor/drawing/PrescaledImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
// Filmstrip look of one knob, fader or selector. The kind picks the embedded
// strip and the slider's position picks the frame; the style says how the
// control is drawn and operated:
//   0  continuous control whose value box fades in while the mouse is over it,
//   1  two-button radio switch (kind 15: the EQ / DRIVE page keys),
//   2  click-to-step selector (left click +1, right click -1, wrapping),
//   3  control whose value can be typed after a double-click.
// The look hears the slider's mouse from its first draw on. It is a Component
// only so that it can be a mouse listener; it is never shown. Message thread only.
class SliderLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Label::Listener,
                  public juce::KeyListener,
                  public juce::Slider::Listener
{
public:
    SliderLAF (int kind, int style);
    ~SliderLAF() override;

    // Geometry in the slider's own pixels. width and height are always taken;
    // each of the other four only when greater than 0.
    void setSliderGeometry (float width, float height, float imageWidth = 0.0f, float imageHeight = 0.0f,
                            float centreX = 0.0f, float centreY = 0.0f);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float startAngle,
                           float endAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void timerCallback (int timerID) override;

    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    void sliderValueChanged (juce::Slider*) override {}

    // Owners set these (the pages pin their band and drive faders).
    bool popupEnabled = true;
    bool pinned = false;
    bool drawBackImage = true;

    // State visible to owners and tests.
    int getKind() const noexcept { return kind; }
    int getStyle() const noexcept { return style; }
    int getFrameCount() const noexcept { return frameCount; }
    int getStepCount() const noexcept { return stepCount; }
    int getCurrentFrame() const noexcept { return currentFrame; }
    bool isPressed() const noexcept { return pressed; }
    bool isBound() const noexcept { return slider != nullptr && ! needsBinding; }
    juce::Label* getValueBox() const noexcept { return valueBox.getComponent(); }
    const juce::Array<juce::Image>& getFrames() const noexcept { return frames; }
    const juce::Array<juce::Image>& getTopFrames() const noexcept { return topFrames; }
    const juce::Array<juce::Image>& getBottomFrames() const noexcept { return bottomFrames; }
    juce::Rectangle<float> getTopRect() const noexcept { return topRect; }
    juce::Rectangle<float> getBottomRect() const noexcept { return bottomRect; }
    juce::Rectangle<float> computeImageRect();
    const juce::Font& getValueFont() const noexcept { return valueFont; }

    // Replaces the frames (the test harness swaps in strips that encode the frame
    // index as a colour); the frame count follows the list.
    void setFramesForTesting (juce::Array<juce::Image> newFrames);

    static constexpr int fadeInTimer = 0, fadeOutTimer = 1, lingerTimer = 2;

private:
    void loadImages();
    void bind (juce::Slider& s);
    juce::Image frameSize0() const;

    const int kind;
    const int style;
    int frameCount = 100;
    int stepCount = 3;
    juce::Array<juce::Image> frames, topFrames, bottomFrames;
    juce::Rectangle<float> topRect, bottomRect;
    juce::Image backImage, pressOverlay;
    bool pressed = false;
    float width = 90.0f, height = 90.0f, imageWidth = 0.0f, imageHeight = 0.0f, centreX = 0.0f, centreY = 0.0f;
    juce::Rectangle<int> valueTextRect;
    juce::Font valueFont;
    bool needsBinding = true;
    juce::Component::SafePointer<juce::Slider> slider;
    juce::Component::SafePointer<juce::Label> valueBox;
    int currentFrame = -1;
    float boxAlpha = 0.0f; // the value box's alpha as the fades compute it

    // Copies of the artwork at the size it is drawn, and the value text of the
    // reference-pitch display, made when they change.
    PrescaledFrames frameCopies { false }, topCopies { true }, bottomCopies { true };
    PrescaledImage backCopy, overlayCopy;
    juce::String valueText;
    double valueTextFor = 0.0;
    bool hasValueText = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLAF)
};
} // namespace LAFs
