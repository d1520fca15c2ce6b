// Hostile project states and Default presets handed to the built bundle as a host
// hands them: through the host's own state call and through the documents folder
// a new instance reads. Whatever arrives, the instance answers at once, holds
// only finite values in range, plays finite sound and saves only what it holds.

#include "HostedBundle.h"
#include "support/DamagedStates.h"
#include "support/ExpectedParameters.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace tarvolo::test;

// The state as JUCE's VST3 hosting stores it in a project: the plug-in's own
// bytes, base64, under "IComponent".
juce::MemoryBlock hostProjectStateOf (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement head ("VST3PluginState");
    head.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (head, out);
    return out;
}

// Every parameter's id on a child of the given element name with the given value.
std::string everyParameterOn (const std::string& element, const std::string& value)
{
    std::string text = "<T596>";
    for (const auto& p : expectedParameters())
        text += "<" + element + " id=\"" + p.id.toStdString() + "\" value=\"" + value + "\"/>";
    return text + "</T596>";
}

std::vector<std::pair<std::string, std::string>> hostileTexts()
{
    auto texts = disguisedDeepTexts (30000);
    texts.push_back ({ "NaN for every parameter on an EXTRA child", everyParameterOn ("EXTRA", "nan") });
    texts.push_back ({ "1e30 for every parameter on a PARAM child", everyParameterOn ("PARAM", "1e30") });
    texts.push_back ({ "-inf for every parameter on a foreign element", everyParameterOn ("FOO", "-inf") });
    texts.push_back ({ "an attribute given twice",
                       "<T596><PARAM id=\"cv_t596_mainout_sldr\" value=\"0.0\" value=\"nan\"/></T596>" });
    texts.push_back ({ "an external entity", "<!DOCTYPE T596 [<!ENTITY x SYSTEM \"/dev/zero\">]><T596>&x;</T596>" });
    return texts;
}

// Every parameter finite and in 0..1 as the host reads it, a block of noise
// finite, and a saved state that a second instance restores to the same values.
void expectSane (juce::AudioPluginInstance& instance, HostedBundle& bundle, const std::string& what)
{
    for (auto* p : instance.getParameters())
    {
        const auto v = p->getValue();
        EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << what << ": " << p->getName (100) << " " << v;
    }

    juce::AudioBuffer<float> block (2, 512);
    juce::Random random (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            block.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);
    juce::MidiBuffer midi;
    instance.processBlock (block, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (c, i))) << what;

    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    auto second = bundle.create();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (saved.getData(), (int) saved.getSize());
    for (int i = 0; i < instance.getParameters().size(); ++i)
        EXPECT_EQ (second->getParameters()[i]->getValue(), instance.getParameters()[i]->getValue())
            << what << ": " << instance.getParameters()[i]->getName (100);
}

// What the reader refuses whole (the rest it reads and cleans).
bool refusedWhole (const std::string& text)
{
    return text.find ("<!DOCTYPE") != std::string::npos || text.find ("\xc0\xbc") != std::string::npos ||
        text.find ("value=\"0.0\" value=") != std::string::npos;
}

// Where a restore landed at all: values far above every range hold every
// parameter at its top, as the host reads it.
void expectEveryParameterAtItsTopFor1e30 (juce::AudioPluginInstance& instance, const std::string& what)
{
    if (what.find ("1e30") == std::string::npos)
        return;
    for (auto* p : instance.getParameters())
        EXPECT_EQ (p->getValue(), 1.0f) << what << ": " << p->getName (100);
}

bool quick (std::chrono::steady_clock::time_point start)
{
    return std::chrono::steady_clock::now() - start < std::chrono::seconds (5);
}
} // namespace

TEST (HostileState, TheHostsStateCallAnswersAtOnceAndLeavesOnlySaneValues)
{
    ScopedFreshHome home ("hostile-host-state");
    HostedBundle bundle;
    ASSERT_TRUE (bundle.found());

    for (const auto& [what, text] : hostileTexts())
    {
        auto instance = bundle.create();
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (44100.0, 512);

        const auto state = hostProjectStateOf (stateBlockOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + text));
        const auto start = std::chrono::steady_clock::now();
        instance->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_TRUE (quick (start)) << what;
        expectEveryParameterAtItsTopFor1e30 (*instance, what);
        expectSane (*instance, bundle, what);
    }
}

#if ! JUCE_WINDOWS
// (On Windows the module's documents folder is the machine's, which a test does
// not redirect.)
TEST (HostileState, AHostileDefaultPresetIsSetAsideAndEveryNewInstanceStartsSane)
{
    for (const auto& [what, text] : hostileTexts())
    {
        ScopedFreshHome home ("hostile-default");
        HostedBundle bundle;
        ASSERT_TRUE (bundle.found());

        const auto presets = home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets");
        ASSERT_TRUE (presets.createDirectory());
        const auto block = stateBlockOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + text);
        ASSERT_TRUE (presets.getChildFile ("Default.T596Preset").replaceWithData (block.getData(), block.getSize()));

        const auto start = std::chrono::steady_clock::now();
        auto instance = bundle.create();
        EXPECT_TRUE (quick (start)) << what;
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (44100.0, 512);
        EXPECT_EQ (presets.getChildFile ("Default.T596Preset.damaged").existsAsFile(), refusedWhole (text)) << what;
        EXPECT_TRUE (presets.getChildFile ("Default.T596Preset").existsAsFile()) << what;
        expectEveryParameterAtItsTopFor1e30 (*instance, what);
        expectSane (*instance, bundle, what);
    }
}
#endif
