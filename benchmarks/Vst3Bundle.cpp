/*
 * Scans the bundle for plug-in types, instantiates the first one, prepares it as stereo in and
 * out, then copies the parameter values of a configured processor onto it by index. Each failure
 * leaves its reason in error and returns nullptr, which destroys any instance already made.
 */
#include "Vst3Bundle.h"

namespace vst3bundle
{
juce::String bundlePath()
{
    return TARVOLO_VST3_LOAD_PATH;
}

std::unique_ptr<juce::AudioPluginInstance> makeInstance (const juce::AudioProcessor& settings, double rate,
                                                         int blockSize, bool doublePrecision, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundlePath());
    if (types.isEmpty())
    {
        error = "no VST3 plug-in in " + bundlePath() + " (build the target Tarvolo_VST3)";
        return nullptr;
    }

    auto instance = format.createInstanceFromDescription (*types[0], rate, blockSize, error);
    if (instance == nullptr)
        return nullptr;

    // Checked before the precision is set, so a double run cannot silently measure something else.
    if (doublePrecision && ! instance->supportsDoublePrecisionProcessing())
    {
        error = "the hosted bundle does not offer double precision";
        return nullptr;
    }
    // Precision and layout come before prepareToPlay, which sets up processing from them.
    instance->setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision
                                                      : juce::AudioProcessor::singlePrecision);
    instance->setPlayConfigDetails (2, 2, rate, blockSize);
    instance->prepareToPlay (rate, blockSize);

    const auto& wanted = settings.getParameters();
    const auto& hosted = instance->getParameters();
    // Extra hosted parameters are accepted and keep their own values; only a shortfall would make
    // the loop below index past the end.
    if (hosted.size() < wanted.size())
    {
        error = "the hosted bundle has " + juce::String (hosted.size()) + " parameters, the processor " +
            juce::String (wanted.size());
        return nullptr;
    }
    for (int i = 0; i < wanted.size(); ++i)
    {
        if (hosted[i]->getName (100) != wanted[i]->getName (100))
        {
            error = "hosted parameter " + juce::String (i) + " is \"" + hosted[i]->getName (100) + "\", not \"" +
                wanted[i]->getName (100) + "\"";
            return nullptr;
        }
        // Equal values are skipped, so only differing settings cause a notification.
        if (hosted[i]->getValue() != wanted[i]->getValue())
            hosted[i]->setValueNotifyingHost (wanted[i]->getValue());
    }
    return instance;
}
} // namespace vst3bundle
