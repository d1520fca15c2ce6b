#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

// The editor window. Message thread only.
class PluginEditor : public juce::AudioProcessorEditor
{
public:
    explicit PluginEditor (PluginProcessor& processor);
    ~PluginEditor() override;

    void paint (juce::Graphics& g) override;

    static constexpr int designWidth = 931;
    static constexpr int designHeight = 489;

private:
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
