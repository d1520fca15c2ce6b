#pragma once

// The built VST3 bundle, loaded through JUCE's own VST3 hosting as a host loads it.
// Message thread only.

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

namespace tarvolo::test
{
class HostedBundle
{
public:
    HostedBundle() { format.findAllTypesForFile (types, buildTreeFile (TARVOLO_VST3_LOAD_PATH).getFullPathName()); }

    bool found() const { return types.size() == 1; }

    std::unique_ptr<juce::AudioPluginInstance> create (double rate = 44100.0, int block = 512)
    {
        if (! found())
            return nullptr;
        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], rate, block, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    static juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* p : instance.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    // The plug-in's own VST3 audio processor, to drive it as a host that does not
    // go through JUCE's hosting would (released by the caller).
    static Steinberg::Vst::IAudioProcessor* audioProcessorOf (juce::AudioPluginInstance& instance)
    {
        struct Finder : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        } finder;
        instance.getExtensions (finder);

        Steinberg::Vst::IAudioProcessor* audio = nullptr;
        if (finder.component == nullptr ||
            finder.component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &audio) !=
                Steinberg::kResultOk)
            return nullptr;
        return audio;
    }

    // The VST3 identifier of a parameter of a hosted instance.
    static Steinberg::Vst::ParamID vstIdOf (juce::AudioProcessorParameter& p)
    {
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&p))
            return (Steinberg::Vst::ParamID) hosted->getParameterID().getLargeIntValue();
        return Steinberg::Vst::kNoParamId;
    }

private:
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
};
} // namespace tarvolo::test
