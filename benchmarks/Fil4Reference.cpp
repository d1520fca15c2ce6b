/*
 * Loads the fil4 plug-in through JUCE's LV2 hosting and puts it into one fixed, fully working
 * state. The table busySettings drives both functions: makeBusyInstance writes each value and
 * checks that it was kept, and describe reads the same ports back as text. Any failure gives up
 * the instance and leaves a reason in error, so a caller never times a half-configured plug-in.
 */
#include "Fil4Reference.h"

#include <utility>

namespace fil4
{
namespace
{
// Control ports by LV2 symbol, with the value each takes in the benchmark.
const std::pair<const char*, float> busySettings[] = {
    { "enable", 1.0f }, { "HighPass", 0.0f }, { "LowPass", 0.0f }, { "LSsec", 1.0f },  { "LSgain", 6.0f },
    { "sec1", 1.0f },   { "gain1", 6.0f },    { "sec2", 1.0f },    { "gain2", -6.0f }, { "sec3", 1.0f },
    { "gain3", 6.0f },  { "sec4", 1.0f },     { "gain4", -6.0f },  { "HSsec", 1.0f },  { "HSgain", -6.0f },
};

// JUCE's LV2 host names a port's parameter "sym:" followed by the port's symbol.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& symbol)
{
    // The port's id is only available on HostedParameter, hence the cast. Parameters of other
    // kinds are passed over, and an unknown symbol gives nullptr.
    for (auto* p : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*> (p))
            if (hosted->getParameterID() == "sym:" + symbol)
                return p;
    return nullptr;
}
} // namespace

std::unique_ptr<juce::AudioPluginInstance> makeBusyInstance (double rate, int blockSize, juce::String& error)
{
    juce::LV2PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // LV2 plug-ins are identified by URI, so the URI stands where other formats take a file path.
    format.findAllTypesForFile (types, stereoUri);
    if (types.isEmpty())
    {
        error = juce::String (stereoUri) + " is not installed (Debian package x42-plugins)";
        return nullptr;
    }

    auto instance = format.createInstanceFromDescription (*types[0], rate, blockSize, error);
    if (instance == nullptr)
        return nullptr;

    // Fixes two inputs and two outputs before prepareToPlay, matching the two-channel buffers of
    // the benchmark.
    instance->setPlayConfigDetails (2, 2, rate, blockSize);
    instance->prepareToPlay (rate, blockSize);

    for (const auto& [symbol, value] : busySettings)
    {
        auto* p = findParameter (*instance, symbol);
        if (p == nullptr)
        {
            juce::StringArray ids;
            for (auto* q : instance->getParameters())
                if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*> (q))
                    ids.add (hosted->getParameterID());
            error = juce::String ("fil4 has no control port ") + symbol + " (it has " + ids.joinIntoString (", ") + ")";
            return nullptr;
        }
        // The table holds plain values such as -6 dB, so the parameter's own text conversion
        // supplies the normalised position.
        const float normalised = p->getValueForText (juce::String (value));
        p->setValueNotifyingHost (normalised);
        // Reads the value back, because a port that kept another setting would change the work
        // being timed without any sign of it.
        if (std::abs (p->getValue() - normalised) > 1.0e-6f)
        {
            error = juce::String ("fil4 control port ") + symbol + " did not take " + juce::String (value);
            return nullptr;
        }
    }
    return instance;
}

juce::String describe (juce::AudioPluginInstance& instance)
{
    juce::String line = instance.getName() + " (" + stereoUri + "):";
    for (const auto& setting : busySettings)
        if (auto* p = findParameter (instance, setting.first))
            line << " " << setting.first << "=" << p->getText (p->getValue(), 16);
    return line;
}
} // namespace fil4
