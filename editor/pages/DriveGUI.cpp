#include "editor/pages/DriveGUI.h"

#include "editor/PanelGeometry.h"
#include "editor/controls/EmbeddedImages.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"

#include "TarvoloArt.h"

DriveGUI::DriveGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (&p)
{
    for (int k = 0; k < numStages; ++k)
    {
        // The LED reads its own fader, on this (the message) thread.
        stages[(size_t) k] =
            std::make_unique<Stage> ([this, k] { return (float) (stages[(size_t) k]->slider.getValue() / 100.0); },
                                     driveBandIds[k]);
    }
    for (int k = 0; k < numStages; ++k)
        toggles[(size_t) k] = std::make_unique<Toggle> (driveBandActiveIds[k]);

    auto& state = p.getValueTreeState();
    for (int k = 0; k < numStages; ++k)
        if (auto* param = state.getParameter (driveBandIds[k]))
            sliderAttachments[(size_t) k] =
                std::make_unique<MSliderAttachment> (*param, stages[(size_t) k]->slider, state.undoManager);
    for (int k = 0; k < numStages; ++k)
        if (state.getParameter (driveBandActiveIds[k]) != nullptr)
            toggleAttachments[(size_t) k] =
                std::make_unique<MToggleAttachment> (state, driveBandActiveIds[k], toggles[(size_t) k]->toggle);

    for (auto& stage : stages)
    {
        auto& s = stage->slider;
        s.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
        s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        s.setLookAndFeel (&stage->look);
        addAndMakeVisible (s);
        // Drive faders keep their value box shown and drag vertically only.
        stage->look.pinned = true;
        s.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    }
    for (auto& stage : stages)
        addAndMakeVisible (stage->led);
    for (auto& t : toggles)
    {
        t->toggle.setLookAndFeel (&t->look);
        addAndMakeVisible (t->toggle);
    }

    overlayImage = EmbeddedImages::load (TarvoloArt::drive_overlay_png, TarvoloArt::drive_overlay_pngSize);
    frameImage = EmbeddedImages::load (TarvoloArt::page_frame_lit_png, TarvoloArt::page_frame_lit_pngSize);
}

DriveGUI::~DriveGUI()
{
    // An attachment unregisters from its control and parameter as it goes, so it has to be
    // released while both still exist.
    for (auto& a : sliderAttachments)
        a.reset();
    for (auto& a : toggleAttachments)
        a.reset();
    // JUCE expects no component to be using a look when that look is destroyed, so the looks are
    // detached first.
    for (auto& stage : stages)
        stage->slider.setLookAndFeel (nullptr);
    for (auto& t : toggles)
        t->toggle.setLookAndFeel (nullptr);
}

void DriveGUI::paint (juce::Graphics& g)
{
    if (! composedByAncestor)
        paintStaticLayer (g);
}

void DriveGUI::paintStaticLayer (juce::Graphics& g)
{
    // The lit frame in every state of Bypass.
    const auto area = getLocalBounds().toFloat();
    if (frameImage.isValid())
        g.drawImage (frameImage, area, juce::RectanglePlacement::stretchToFit);
    if (overlayImage.isValid())
        g.drawImage (overlayImage, area, juce::RectanglePlacement::stretchToFit);
}

void DriveGUI::resized()
{
    const float sx = (float) getWidth() / PanelGeometry::pageWidth;
    const float sy = (float) getHeight() / PanelGeometry::pageHeight;
    const auto place = [sx, sy] (juce::Component& c, PanelGeometry::Box b)
    { c.setBounds ((int) (b.x * sx), (int) (b.y * sy), (int) (b.w * sx), (int) (b.h * sy)); };

    for (int k = 0; k < numStages; ++k)
    {
        auto& stage = *stages[(size_t) k];
        place (stage.led, PanelGeometry::driveLed (k));
        place (stage.slider, PanelGeometry::driveSlider (k));
        stage.look.setSliderGeometry ((float) stage.slider.getWidth(), (float) stage.slider.getHeight());
        // The drag length for the full range follows the fader's height: 101 pixels high gives 90.
        // The floor of 1 keeps it positive while the page has no size.
        stage.slider.setMouseDragSensitivity (juce::jmax (1, (int) (0.9f * (float) stage.slider.getHeight())));

        auto& t = *toggles[(size_t) k];
        place (t.toggle, PanelGeometry::driveToggle (k));
        t.look.setButtonGeometry ((float) t.toggle.getWidth(), (float) t.toggle.getHeight(), 0.0f, 0.0f, 0.0f, 0.0f);
    }
}
