#pragma once

#include "editor/PluginGUI.h"
#include "editor/VersionWindowGui.h"
#include "editor/controls/ButtonLAF.h"
#include "editor/drawing/BackdropSource.h"
#include "editor/drawing/CachedPicture.h"
#include "editor/drawing/StaticLayer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class PluginProcessor;

// The editor window: the main panel filling it, the menu button with its popup
// menu, and the About box shown as an overlay over a blurred picture of the
// window. Keeps the 931:489 shape, restores and stores its size, opens the user
// guides and writes the default size. Message thread only.
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::MultiTimer,
                     public BackdropSource
{
public:
    explicit PluginEditor (PluginProcessor& processor);
    ~PluginEditor() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerID) override;
    void drawBackdrop (juce::Graphics& g, juce::Rectangle<int> area) override;
    juce::uint64 getBackdropKey() const override;

    // Internal steps, public for the tests.
    void restoreSize();
    void buildUserGuidePaths();
    void openUserGuide (const juce::String& path);
    void showAbout();
    void menuItemChosen (int itemID);
    void saveDefaultSize (float width, float height);
    // Re-applies the display choices a freshly loaded preset carries.
    void applyPresetDisplayChoices();

    // The popup menu's entries, as built for every click of the menu button.
    static juce::PopupMenu buildMenu();

    // The window size that a stored width and height give: the stored size when
    // both are positive and their ratio lies in [1.9, 2.0), else the design size.
    static juce::Point<int> sizeFromSettings (float width, float height);

    // Rectangles of the design frame, scaled to the current size.
    juce::Rectangle<int> scaled (float x, float y, float w, float h) const;

    static constexpr int designWidth = 931;
    static constexpr int designHeight = 489;

    enum MenuIds
    {
        aboutItem = 1,
        setDefaultSizeItem = 20
    };
    static constexpr int overlayTimer = 0;

    LAFs::ButtonLAF menuButtonLook { 21, true };
    juce::ToggleButton menuButton;
    juce::PopupMenu menu;
    PluginGUI mainPanel;
    juce::Image blurredSnapshot;
    juce::Colour overlayColour { 0xff232323 };
    VersionWindowGui aboutBox;
    std::array<juce::String, 6> userGuidePaths;

private:
    // Everything behind the controls that only changes with the size, the page
    // shown, bypass or the About box: the background (or the blurred picture
    // under the About box), the page frame and the visible page's frames and
    // overlay, as one cached picture.
    void paintBackdrop (juce::Graphics& g, bool withStaticLayers);
    juce::uint64 backdropKey() const noexcept;
    void setStaticLayersComposed (bool composed) noexcept;

    PluginProcessor* processor;
    CachedPicture backdrop;
    juce::uint32 snapshotGeneration = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
