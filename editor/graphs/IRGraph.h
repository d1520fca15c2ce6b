#pragma once

#include "editor/graphs/Graph.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The equaliser's measured response as a glowing curve over a warped logarithmic
// frequency axis. The level axis is symmetric around 0 dB and glides to the
// largest deviation of the response plus 2 dB. Rebuilt every 28 ms from the
// source (message thread).
class IRGraph : public Graph, public juce::Timer, public juce::Button::Listener
{
public:
    static constexpr int intervalMs = 28;
    static constexpr int rangeSteps = 100;     // steps of a range glide
    static constexpr int stepsPerRebuild = 20; // so a glide takes five rebuilds
    static constexpr float rangeMarginDb = 2.0f;
    static constexpr float silentDb = -100.0f;

    explicit IRGraph (ResponseSource source);
    ~IRGraph() override;

    void timerCallback() override;
    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;
    void buttonClicked (juce::Button*) override {}

    void rebuildCurve() override;
    void drawLevelLabels (juce::Graphics& g) override;
    juce::String readoutText (float a, float b) override;

    // Position 0 ... 1 of a frequency along the axis, and back. A frequency of 0,
    // or a sample rate with no room above minFrequency, maps to 0.
    float positionOfFrequency (double frequency) const noexcept;
    double frequencyAtPosition (float position) const noexcept;

    // The texts of the six level labels, lowest first as drawn: min, min/3, 2 min/3,
    // 2 max/3, max/3, max.
    juce::StringArray levelLabelTexts() const;
    static juce::String waitingText() { return "Waiting for input signal..."; }

    // While the button is held inside the plot: the curve point nearest the mouse
    // and its read-out text. Nothing (false, empty text) otherwise.
    bool findReadoutPoint (juce::Point<float>& point) const;
    juce::String currentReadoutText();

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rangeMax;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rangeMin;
    float minFrequency = 1.0f;
    float peakDb = 0.0f;

private:
    bool axisIsUsable() const noexcept;
    std::array<float, 6> labelValues() const noexcept;
};
