/*
 * Draws one toggle button from the frames of an embedded strip chosen by kind, and tracks the
 * mouse for press feedback. The constructor loads the images, the owner's layout sets the
 * geometry, and the first draw hooks the look to the button. From then on mouse events update the
 * pressed state and ask for repaints, and a timer switches a momentary button off again after
 * release.
 */
#include "editor/controls/ButtonLAF.h"

#include "editor/controls/EditorTypeface.h"
#include "editor/controls/EmbeddedImages.h"

#include "TarvoloArt.h"

namespace LAFs
{
namespace
{
struct StripInfo
{
    const char* data;
    int size;
    int frames;
};

// The four frames of kind 20 form two off/on pairs, between which refreshIcon chooses. Kinds
// without a case, among them 0, 34 and 37, get no data and a nominal count of 2.
StripInfo stripForKind (int kind)
{
    using namespace TarvoloArt;
    switch (kind)
    {
        case 2: return { key_led_green_png, key_led_green_pngSize, 2 };
        case 5: return { key_led_blue_png, key_led_blue_pngSize, 2 };
        case 8: return { button_bypass_png, button_bypass_pngSize, 2 };
        case 9: return { button_polarity_png, button_polarity_pngSize, 2 };
        case 19: return { button_ab_png, button_ab_pngSize, 2 };
        case 20: return { button_copy_png, button_copy_pngSize, 4 };
        case 21: return { button_menu_png, button_menu_pngSize, 2 };
        case 27: return { button_arrow_left_png, button_arrow_left_pngSize, 2 };
        case 28: return { button_arrow_right_png, button_arrow_right_pngSize, 2 };
        case 30: return { button_meter_mode_png, button_meter_mode_pngSize, 2 };
        case 31: return { button_solo_png, button_solo_pngSize, 2 };
        case 32: return { button_band_switch_png, button_band_switch_pngSize, 2 };
        case 33: return { button_link_png, button_link_pngSize, 2 };
        case 36: return { button_help_png, button_help_pngSize, 2 };
        default: return { nullptr, 0, 2 };
    }
}

bool hasPressOverlay (int kind)
{
    return kind == 2 || kind == 5 || kind == 34;
}
} // namespace

ButtonLAF::ButtonLAF (int k, bool isMomentary)
    : kind (k),
      momentary (isMomentary)
{
    loadStrip();
    if (hasPressOverlay (kind))
        pressOverlay = EmbeddedImages::load (TarvoloArt::push_rim_png, TarvoloArt::push_rim_pngSize);
}

ButtonLAF::~ButtonLAF()
{
    stopTimer (releaseTimer);
}

void ButtonLAF::loadStrip()
{
    const auto info = stripForKind (kind);
    frameCount = info.frames;
    strip = EmbeddedImages::load (info.data, info.size);
    frames = EmbeddedImages::cutFrames (strip, frameCount);
    offImage = EmbeddedImages::frameOrNull (frames, 0);
    onImage = EmbeddedImages::frameOrNull (frames, 1);
}

// A centre of zero or less means the middle of the button, and an image width of zero or less
// means the full button size, whatever the image height. With w 40, h 20, an image of 30 by 10 and
// both centres 0, the centre becomes 20, 10 and getImageRect gives 5, 5, 30, 10.
void ButtonLAF::setButtonGeometry (float w, float h, float imageW, float imageH, float cx, float cy)
{
    width = w;
    height = h;
    centreX = cx > 0.0f ? cx : w * 0.5f;
    centreY = cy > 0.0f ? cy : h * 0.5f;
    if (imageW > 0.0f)
    {
        imageWidth = imageW;
        imageHeight = imageH;
    }
    else
    {
        imageWidth = w;
        imageHeight = h;
    }
    // Makes the next draw bind again. JUCE's listener lists hold a listener once, so the same
    // button does not deliver its events twice.
    needsBinding = true;
}

juce::Rectangle<float> ButtonLAF::getImageRect() const noexcept
{
    return { centreX - imageWidth * 0.5f, centreY - imageHeight * 0.5f, imageWidth, imageHeight };
}

void ButtonLAF::setStateImages (int state)
{
    if (state == 0)
    {
        offImage = EmbeddedImages::frameOrNull (frames, 0);
        onImage = EmbeddedImages::frameOrNull (frames, 1);
    }
    else if (state != -1)
    {
        offImage = EmbeddedImages::frameOrNull (frames, 0);
        onImage = offImage;
    }
    repaintButton();
}

void ButtonLAF::refreshIcon (bool alternate)
{
    if (kind != 20)
        return;
    // Reloading puts the off and on images back to frames 0 and 1, so the pair has to be picked
    // afterwards. No repaint is requested here; the new pair shows at the next draw.
    loadStrip();
    offImage = EmbeddedImages::frameOrNull (frames, alternate ? 2 : 0);
    onImage = EmbeddedImages::frameOrNull (frames, alternate ? 3 : 1);
}

void ButtonLAF::bind (juce::Button& b)
{
    button = &b;
    b.addMouseListener (this, true);
    b.addListener (this);
    needsBinding = false;
}

void ButtonLAF::repaintButton()
{
    if (button != nullptr && kind != 0)
        button->repaint();
}

void ButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool, bool)
{
    if (needsBinding)
        bind (b);

    const auto imageRect = getImageRect();

    if (kind == 37)
    {
        g.setFont (EditorTypeface::font (0.8f * height));
        g.setColour (juce::Colour::fromRGBA (211, 211, 211, 230));
        g.fillRoundedRectangle (0.0f, 0.0f, width, height, 0.3f * height);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (b.isEnabled() ? 255 : 102)));
        g.drawFittedText (b.getButtonText(), (int) (0.025f * width), 0, (int) (0.95f * width), (int) height,
                          juce::Justification::centred, 1);
        g.setColour (juce::Colours::black);
        g.drawRect (b.getLocalBounds(), 1);
    }

    const auto& image = b.getToggleState() ? onImage : offImage;
    if (image.isValid())
        g.drawImage (image, imageRect, juce::RectanglePlacement::stretchToFit);

    if (pressed && pressOverlay.isValid())
        g.drawImage (pressOverlay, imageRect, juce::RectanglePlacement::stretchToFit);
}

void ButtonLAF::mouseDown (const juce::MouseEvent&)
{
    if (hasPressOverlay (kind) && ! pressed)
        pressed = true;
    repaintButton();
}

void ButtonLAF::mouseUp (const juce::MouseEvent&)
{
    // Each release restarts the wait, so after quick clicks the button switches off once, counted
    // from the last release.
    if (momentary)
        startTimer (releaseTimer, releaseInterval);
    if (hasPressOverlay (kind) && pressed)
        pressed = false;
    repaintButton();
}

void ButtonLAF::timerCallback (int timerID)
{
    if (timerID != releaseTimer)
        return;
    // No notification is sent, so listeners are not told of the automatic return to off. JUCE
    // timers repeat, so stopping it below makes this a single shot.
    if (button != nullptr)
        button->setToggleState (false, juce::dontSendNotification);
    stopTimer (releaseTimer);
}
} // namespace LAFs
