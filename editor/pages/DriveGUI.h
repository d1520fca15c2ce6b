#pragma once

#include "editor/controls/ButtonLAF.h"
#include "editor/controls/MSlider.h"
#include "editor/controls/MSliderAttachment.h"
#include "editor/controls/MToggleAttachment.h"
#include "editor/controls/MToggleButton.h"
#include "editor/controls/SliderLAF.h"
#include "editor/drawing/StaticLayer.h"
#include "editor/pages/ExtraComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class PluginProcessor;

// The Drive page: six drive faders ("Drive 1" to "Drive 6") with an activity
// toggle below and a glowing LED above each, on the 642 x 306 page frame. A
// passive container: it binds the controls to their parameters, lays them out
// and paints the frame and scale overlay; the behaviour lies in the controls,
// their looks and the LEDs. Message thread only.
class DriveGUI : public juce::AudioProcessorEditor,
                 public juce::Button::Listener,
                 public juce::Slider::Listener,
                 public juce::MultiTimer,
                 public StaticLayer
{
public:
    explicit DriveGUI (PluginProcessor& processor);
    ~DriveGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // The lit page frame and the scale overlay.
    void paintStaticLayer (juce::Graphics&) override;

    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int) override {}

    static constexpr int numStages = 6;

    MSlider& getDriveSlider (int k) noexcept { return stages[(size_t) k]->slider; }
    LAFs::SliderLAF& getDriveSliderLook (int k) noexcept { return stages[(size_t) k]->look; }
    ExtraComponent& getLed (int k) noexcept { return stages[(size_t) k]->led; }
    MToggleButton& getActivityToggle (int k) noexcept { return toggles[(size_t) k]->toggle; }
    LAFs::ButtonLAF& getActivityToggleLook (int k) noexcept { return toggles[(size_t) k]->look; }
    bool isDriveSliderBound (int k) const noexcept { return sliderAttachments[(size_t) k] != nullptr; }

private:
    struct Stage
    {
        Stage (DriveLedSource source, const juce::String& id)
            : led (std::move (source)),
              slider (id)
        {
        }
        ExtraComponent led;
        LAFs::SliderLAF look { 19, 0 };
        MSlider slider;
    };
    struct Toggle
    {
        explicit Toggle (const juce::String& id)
            : toggle (id)
        {
        }
        LAFs::ButtonLAF look { 32, false };
        MToggleButton toggle;
    };

    juce::Image overlayImage;
    PluginProcessor* processor;
    juce::Image frameImage;
    std::array<std::unique_ptr<Stage>, numStages> stages;
    std::array<std::unique_ptr<Toggle>, numStages> toggles;
    // Declared after the controls so they are released first.
    std::array<std::unique_ptr<MSliderAttachment>, numStages> sliderAttachments;
    std::array<std::unique_ptr<MToggleAttachment>, numStages> toggleAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveGUI)
};
