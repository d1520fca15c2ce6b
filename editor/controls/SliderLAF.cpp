/*
 * Draws sliders from strips of ready-made picture frames and runs their mouse handling and value
 * box. The kind selects the artwork, and the style selects how a value maps to a frame and what a
 * click does. Construction loads the pictures; the first paint after setSliderGeometry binds the
 * slider, and until then the mouse and timer handlers return without effect. Painting also stores
 * the rectangles that mouseDown tests against. For styles other than 3, three timers fade the
 * value box in, hold it and fade it out, sharing boxAlpha; style 3 opens the box on a double click
 * instead.
 */
#include "editor/controls/SliderLAF.h"

#include "editor/controls/EmbeddedImages.h"
#include "editor/drawing/PrescaledImage.h"

#include "TarvoloArt.h"

#include <cmath>
#include <sstream>

namespace LAFs
{
namespace
{
// "Round" in the drawing rules means halves away from zero.
int roundHalfAway (double v)
{
    return (int) std::lround (v);
}

// The value as the standard library prints a double by default: general
// notation with at most six significant digits.
juce::String defaultFormat (double v)
{
    // For example 440.0 prints as "440" and 442.5 as "442.5".
    std::ostringstream s;
    s << v;
    return s.str();
}
} // namespace

SliderLAF::SliderLAF (int k, int s)
    : kind (k),
      style (s),
      valueFont (juce::Font (17.0f))
{
    loadImages();
}

SliderLAF::~SliderLAF()
{
    stopTimer (fadeInTimer);
    stopTimer (fadeOutTimer);
    stopTimer (lingerTimer);
}

// Each frame count must match the number of pictures in its strip, since it is used both to cut
// the strip and to turn a slider position into a frame index. A kind without a case keeps no
// frames.
void SliderLAF::loadImages()
{
    using namespace TarvoloArt;
    auto strip = [] (const char* data, int size) { return EmbeddedImages::load (data, size); };
    switch (kind)
    {
        case 1:
            frameCount = 181;
            frames = EmbeddedImages::cutFrames (strip (knob_main_png, knob_main_pngSize), frameCount);
            break;
        case 15:
            frameCount = 2;
            // Both strips hold the unlit picture at index 0 and the lit one at index 1, the order
            // drawRotarySlider relies on.
            topFrames = EmbeddedImages::cutFrames (strip (view_led_white_png, view_led_white_pngSize), 2);
            bottomFrames = EmbeddedImages::cutFrames (strip (view_led_red_png, view_led_red_pngSize), 2);
            pressOverlay = strip (push_rim_png, push_rim_pngSize);
            break;
        case 16:
            frameCount = 3;
            // mouseDown wraps the value at this count, and style 2 uses the value directly as a
            // frame index, so it must not exceed the frame count.
            stepCount = 3;
            frames =
                EmbeddedImages::cutFrames (strip (selector_graph_type_png, selector_graph_type_pngSize), frameCount);
            break;
        case 18:
            frameCount = 157;
            frames = EmbeddedImages::cutFrames (strip (fader_band_png, fader_band_pngSize), frameCount);
            backImage = strip (fader_band_back_png, fader_band_back_pngSize);
            break;
        case 19:
            frameCount = 158;
            frames = EmbeddedImages::cutFrames (strip (fader_drive_png, fader_drive_pngSize), frameCount);
            break;
        case 20:
            frameCount = 70;
            frames = EmbeddedImages::cutFrames (strip (slider_q_png, slider_q_pngSize), frameCount);
            break;
        case 22:
            frameCount = 101;
            frames = EmbeddedImages::cutFrames (strip (knob_trim_png, knob_trim_pngSize), frameCount);
            break;
        case 23:
            frameCount = 113;
            frames = EmbeddedImages::cutFrames (strip (display_ref_pitch_png, display_ref_pitch_pngSize), frameCount);
            break;
        default: break;
    }
}

void SliderLAF::setFramesForTesting (juce::Array<juce::Image> newFrames)
{
    frames = std::move (newFrames);
    // Counted from the member, because the argument has been moved from.
    frameCount = frames.size();
}

// A zero or negative image size or centre keeps the earlier value, including a centre that
// computeImageRect has worked out meanwhile. Setting needsBinding makes the next paint bind again
// with the new size.
void SliderLAF::setSliderGeometry (float w, float h, float imageW, float imageH, float cx, float cy)
{
    width = w;
    height = h;
    if (imageW > 0.0f)
        imageWidth = imageW;
    if (imageH > 0.0f)
        imageHeight = imageH;
    if (cx > 0.0f)
        centreX = cx;
    if (cy > 0.0f)
        centreY = cy;
    needsBinding = true;
}

juce::Image SliderLAF::frameSize0() const
{
    if (! frames.isEmpty())
        return frames.getFirst();
    if (! topFrames.isEmpty())
        return topFrames.getFirst();
    return {};
}

// The picture's height follows from its width and the first frame's proportions: an imageWidth of
// 80 with a 40 by 60 frame gives 80 by 120. The horizontal centre is a fraction of the slider's
// width, but the vertical one is a fraction of the drawn height.
juce::Rectangle<float> SliderLAF::computeImageRect()
{
    const auto f0 = frameSize0();
    const float w0 = f0.isValid() ? (float) f0.getWidth() : 1.0f;
    const float h0 = f0.isValid() ? (float) f0.getHeight() : 0.0f;

    if (imageWidth > 0.0f || imageHeight > 0.0f || centreX > 0.0f || centreY > 0.0f)
    {
        const float w = imageWidth, h = imageWidth * h0 / w0;
        // The derived centre puts the picture at the left edge: 80 * 0.5 / 100 is 0.4, and 0.4 *
        // 100 - 40 is 0.
        if (centreX == 0.0f)
            centreX = imageWidth * 0.5f / width;
        if (centreY == 0.0f)
            centreY = imageHeight * 0.5f / h;
        return { centreX * width - w * 0.5f, centreY * h - h * 0.5f, w, h };
    }
    const float w = width, h = width * h0 / w0;
    // These two kinds stand on the bottom edge, so a picture taller or shorter than the slider
    // differs at the top.
    if (kind == 18 || kind == 19)
        return { 0.0f, height - h, w, h };
    return { 0.0f, 0.0f, w, h };
}

void SliderLAF::bind (juce::Slider& s)
{
    // Called for its side effects: it sets valueFont and, for kind 23, valueTextRect. The returned
    // layout is not needed here.
    getSliderLayout (s);

    slider = &s;
    s.addListener (this);
    s.addMouseListener (this, true);
    s.addKeyListener (this);

    if (style == 1 || style == 2)
    {
        s.onDragStart = [this]
        {
            if (slider != nullptr && kind != 0)
                slider->setEnabled (false);
        };
        if (valueBox != nullptr && popupEnabled && ! pinned)
            valueBox->setVisible (false);
    }
    else
    {
        // A changed text box style makes the framework rebuild the box through
        // createSliderTextBox, which replaces valueBox, so the set-up below has to come after
        // this.
        s.setTextBoxStyle (popupEnabled ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox, false, (int) width,
                           (int) (height * 0.01f));
    }

    if (valueBox != nullptr && popupEnabled)
    {
        if (style == 3)
        {
            valueBox->setVisible (false);
            valueBox->addListener (this);
            // Switches off the framework's reset on double click, because in this style a double
            // click opens the value editor.
            s.setDoubleClickReturnValue (false, 0.0, juce::ModifierKeys::altModifier);
        }
        else if (! pinned)
        {
            // The box starts fully transparent and waits for the fade-in timer.
            boxAlpha = 0.0f;
            valueBox->setAlpha (0.0f);
        }
    }
    needsBinding = false;
}

void SliderLAF::drawRotarySlider (juce::Graphics& g, int, int, int, int, float position, float, float, juce::Slider& s)
{
    using EditorDrawing::drawFrame;
    using EditorDrawing::drawStretched;

    g.setFont (valueFont);
    // Binding waits for a paint because that is where the slider is handed over.
    if (needsBinding)
        bind (s);

    const auto imageRect = computeImageRect();
    const double value = s.getValue();

    if (style == 2)
    {
        // The value itself is the frame index here, not the slider position.
        drawFrame (g, frameCopies, frames, (int) value, imageRect);
        if (pressed)
            drawStretched (g, overlayCopy, pressOverlay, imageRect);
        return;
    }

    if (style == 1 && kind == 15)
    {
        // mouseDown reads topRect to tell which half was clicked, so these rectangles are set
        // before the early return.
        topRect = { 0.0f, 0.0f, width, height * 0.5f };
        bottomRect = { 0.0f, height * 0.5f, width, height * 0.5f };
        // Values other than exactly 0 and 1 have no lit half, and nothing is drawn for them.
        if (value != 0.0 && value != 1.0)
            return;
        // Both halves are drawn unlit first, then the lit picture goes over the chosen one: the
        // upper for 0, the lower for 1.
        drawFrame (g, topCopies, topFrames, 0, topRect);
        drawFrame (g, bottomCopies, bottomFrames, 0, bottomRect);
        const bool upper = value == 0.0;
        const auto litRect = upper ? topRect : bottomRect;
        drawFrame (g, upper ? topCopies : bottomCopies, upper ? topFrames : bottomFrames, 1, litRect);
        if (pressed)
            drawStretched (g, overlayCopy, pressOverlay, litRect);
        g.setOpacity (1.0f);
        return;
    }

    if (style == 3)
    {
        if (valueBox == nullptr || ! popupEnabled)
            return;
        g.setColour (juce::Colour (0xffffff00));
        currentFrame = roundHalfAway ((double) (frameCount - 1) * (double) position);
        g.setOpacity (1.0f);
        drawFrame (g, frameCopies, frames, currentFrame, imageRect);
        g.setOpacity (0.8f);
        // While the editor is open the text is left out, so it does not show behind what is being
        // typed.
        if (kind == 23 && ! valueBox->isBeingEdited())
        {
            // The text is made when the value changes, not on every paint.
            if (! EditorDrawing::usesCaches())
                return g.drawText (defaultFormat (value), valueTextRect, juce::Justification::centred, true);
            // The flag is needed besides the comparison, since before the first text there is no
            // value to compare with.
            if (! hasValueText || valueTextFor != value)
            {
                valueText = defaultFormat (value);
                valueTextFor = value;
                hasValueText = true;
            }
            g.drawText (valueText, valueTextRect, juce::Justification::centred, true);
        }
        return;
    }

    // Position 0 gives the first frame and 1 the last: with 181 frames, 0.5 gives 180 * 0.5, frame
    // 90.
    currentFrame = roundHalfAway ((double) (frameCount - 1) * (double) position);
    if (kind == 18 && drawBackImage && backImage.isValid())
    {
        g.setOpacity (0.5f);
        drawStretched (g, backCopy, backImage, imageRect);
        g.setOpacity (1.0f);
    }
    drawFrame (g, frameCopies, frames, currentFrame, imageRect);
}

void SliderLAF::mouseDown (const juce::MouseEvent& e)
{
    if (slider == nullptr || kind == 0)
        return;

    const auto mods = e.mods;
    // The last argument is the modifier that swaps between absolute and velocity dragging. For a
    // left drag it is ctrl; for a right drag it is the right button itself, so that drag runs in
    // the swapped mode.
    slider->setVelocityModeParameters (0.05, 0, 0.1, true,
                                       mods.isLeftButtonDown()
                                           ? juce::ModifierKeys::ctrlModifier
                                           : (mods.isRightButtonDown() ? juce::ModifierKeys::rightButtonModifier
                                                                       : juce::ModifierKeys::noModifiers));

    if (style == 2)
    {
        int next = (int) slider->getValue();
        if (mods.isLeftButtonDown())
            ++next;
        else if (mods.isRightButtonDown())
            --next;
        // Steps wrap at both ends: with 3 steps a left click takes 2 to 0, and a right click takes
        // 0 to 2. If both buttons are down, left wins.
        if (next >= stepCount)
            next = 0;
        else if (next < 0)
            next = stepCount - 1;
        if (mods.isLeftButtonDown() || mods.isRightButtonDown())
            slider->setValue (next, juce::sendNotification);
    }
    else if (style == 1 && kind == 15)
    {
        const auto keys = mods.withoutMouseButtons();
        const bool noKeys = ! keys.isAnyModifierKeyDown();
        const bool left = mods.isLeftButtonDown() && ! mods.isRightButtonDown() && ! mods.isMiddleButtonDown();
        const bool right = mods.isRightButtonDown() && ! mods.isLeftButtonDown() && ! mods.isMiddleButtonDown();
        // A plain left click picks the half under the mouse, whereas a right click flips the value
        // wherever it lands and whatever keys are held.
        if (left && noKeys)
        {
            // The event may come from a child of the slider, so its position is converted to the
            // slider's coordinates before it is compared with topRect.
            const auto p = e.getEventRelativeTo (slider.getComponent()).position.roundToInt().toFloat();
            slider->setValue (topRect.contains (p) ? 0.0 : 1.0, juce::sendNotificationAsync);
        }
        else if (right)
        {
            slider->setValue (slider->getValue() == 0.0 ? 1.0 : 0.0, juce::sendNotificationAsync);
        }
    }

    if (kind == 15 && ! pressed)
    {
        pressed = true;
        slider->repaint();
    }
}

void SliderLAF::mouseUp (const juce::MouseEvent&)
{
    if (slider == nullptr || kind == 0)
        return;
    if (kind == 15 && pressed)
    {
        pressed = false;
        slider->repaint();
    }
}

// Fading in takes five ticks of 25 ms, about an eighth of a second. A running linger timer may go
// on, as it does nothing while the mouse is over the slider.
void SliderLAF::mouseEnter (const juce::MouseEvent&)
{
    if (slider == nullptr || kind == 0 || style == 3)
        return;
    stopTimer (fadeOutTimer);
    startTimer (fadeInTimer, 25);
}

void SliderLAF::mouseMove (const juce::MouseEvent&)
{
    if (slider == nullptr || kind == 0 || style == 3)
        return;
    // The fade-in timer stops itself at full opacity, so a later move may start it again; it then
    // stops after one tick.
    if (! isTimerRunning (fadeInTimer))
    {
        stopTimer (fadeOutTimer);
        startTimer (fadeInTimer, 25);
    }
}

void SliderLAF::mouseExit (const juce::MouseEvent&)
{
    if (slider == nullptr || kind == 0 || style == 3)
        return;
    // The mouse also leaves when it moves onto the value box, so the fade-out is not started here:
    // the linger timer checks a second later where the mouse is.
    startTimer (lingerTimer, 1000);
}

void SliderLAF::mouseDoubleClick (const juce::MouseEvent&)
{
    if (slider == nullptr || kind == 0 || style != 3 || valueBox == nullptr || ! popupEnabled)
        return;
    valueBox->setVisible (true);
    valueBox->showEditor();
}

void SliderLAF::editorHidden (juce::Label*, juce::TextEditor&)
{
    // In this style the box exists only for typing, so it disappears again with its editor.
    if (style == 3 && valueBox != nullptr && popupEnabled)
        valueBox->setVisible (false);
}

void SliderLAF::timerCallback (int timerID)
{
    if (slider == nullptr || kind == 0 || valueBox == nullptr || ! popupEnabled)
        return;

    // A click can open the editor only when the box is visible, so an invisible box does not catch
    // clicks. This is refreshed before the pinned test, so it applies to pinned boxes too.
    valueBox->setEditable (valueBox->getAlpha() >= 0.01f, false, false);
    if (pinned)
        return;

    if (timerID == fadeInTimer)
    {
        boxAlpha = juce::jmin (1.0f, boxAlpha + 0.2f);
        valueBox->setAlpha (boxAlpha);
        // The tolerance absorbs the rounding error of repeated additions of 0.2.
        if (boxAlpha >= 0.999f)
        {
            boxAlpha = 1.0f;
            stopTimer (fadeInTimer);
        }
    }
    else if (timerID == lingerTimer)
    {
        const bool active =
            slider->isMouseOverOrDragging (true) || valueBox->isMouseOverOrDragging (true) || valueBox->isBeingEdited();
        // While the box is in use this timer keeps running and asks again a second later.
        if (! active)
        {
            stopTimer (lingerTimer);
            startTimer (fadeOutTimer, 50);
        }
    }
    else if (timerID == fadeOutTimer)
    {
        // Ten ticks of 50 ms take the box from opaque to transparent in about half a second.
        boxAlpha = juce::jmax (0.0f, boxAlpha - 0.1f);
        if (boxAlpha <= 0.001f)
            boxAlpha = 0.0f;
        valueBox->setAlpha (boxAlpha);
        if (boxAlpha <= 0.0f)
        {
            stopTimer (fadeOutTimer);
            // An editor still open when the box has vanished is closed and its typed text
            // discarded.
            valueBox->hideEditor (true);
        }
    }
}

juce::Label* SliderLAF::createSliderTextBox (juce::Slider& s)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (s);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (valueFont);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    label->setColour (juce::Label::backgroundColourId,
                      (kind == 18 || kind == 19) ? juce::Colours::transparentBlack
                                                 : juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::black);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    // The slider owns the returned label; this object only refers to it for fading and editing.
    valueBox = label;
    return label;
}

// Places the value box and sets valueFont as a side effect, so the font follows each new layout.
// The slider area stays empty because the pictures are positioned by computeImageRect instead.
juce::Slider::SliderLayout SliderLAF::getSliderLayout (juce::Slider& s)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = {};

    float parentWidth = 0.0f;
    if (auto* parent = s.getParentComponent())
        parentWidth = (float) parent->getWidth();
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        parentWidth = (float) display->userArea.getWidth();

    if (kind == 23)
    {
        const int w = (int) width, h = (int) height;
        // The text takes the right-hand 60 percent: at a width of 200 it starts at 80 and is 120
        // wide.
        valueTextRect = { (int) ((float) w * 0.4f), (int) ((float) h * 0.015f), (int) ((float) w * 0.6f), h };
        layout.textBoxBounds = valueTextRect;
        valueFont = valueFont.withHeight ((float) h * 0.9f);
        return layout;
    }

    // Font and box scale with the parent's width, not the slider's: a parent 1000 wide gives a 22
    // pixel font and a box 160 wide.
    const int fontHeight = (int) (parentWidth * 0.82f * 0.027f);
    const int boxWidth = (int) (parentWidth * 0.16f);
    valueFont = valueFont.withHeight ((float) fontHeight);
    valueFont.setHorizontalScale (0.8f);
    // This is the box's vertical centre. Kinds 18 and 19 have it at 40 percent of the height; for
    // the others it lies near the bottom, so a slider 100 high in a parent 1000 wide gets a box
    // from 77 to 99.
    const float d = (kind == 18 || kind == 19) ? (float) s.getHeight() / 2.5f
                                               : (float) s.getHeight() - parentWidth * 0.835f * 0.0135f;
    layout.textBoxBounds = { (int) ((float) s.getWidth() * 0.5f) - boxWidth / 2, (int) d - fontHeight / 2, boxWidth,
                             fontHeight };
    return layout;
}

// Fills nothing; the call serves as a point where the open editor can be given the centred text
// and the value box's font.
void SliderLAF::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor& editor)
{
    // Changes are made only on a difference, because altering the editor while it paints asks for
    // another paint and would otherwise repeat without end.
    if (editor.getJustificationType() != juce::Justification::centred)
    {
        editor.setJustification (juce::Justification::centred);
        editor.repaint();
    }
    auto f = valueFont;
    f.setHeight (juce::jlimit (0.1f, 10000.0f, f.getHeight()));
    if (editor.getFont() != f)
        editor.applyFontToAllText (f, true);
}
} // namespace LAFs
