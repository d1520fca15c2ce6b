// A host may send a switch any value between 0 and 1; the switch holds 0 or 1.
// What the host reads back must be what the switch holds, at once (a host that
// saves or compares right after writing must not keep a value the plug-in never
// had), and the plug-in must never start an edit of its own while a host plays
// automation that leaves the switch as it is (a host in touch or latch mode would
// record it).

#include "HostedBundle.h"
#include "support/ExpectedParameters.h"

using tarvolo::test::expectedParameters;
using tarvolo::test::HostedBundle;
using tarvolo::test::Kind;

namespace
{
struct Switches : ::testing::Test
{
    tarvolo::test::ScopedFreshHome home { "switch-read-back" };
    HostedBundle bundle;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::vector<juce::AudioProcessorParameter*> switches;

    void SetUp() override
    {
        plugin = bundle.create();
        ASSERT_NE (plugin, nullptr);
        for (const auto& e : expectedParameters())
            if (e.kind == Kind::toggle)
                switches.push_back (HostedBundle::parameterNamed (*plugin, e.name));
        ASSERT_EQ (switches.size(), 21u);
        for (auto* s : switches)
            ASSERT_NE (s, nullptr);
    }

    // The values a fresh instance restores from this one's state, as its host reads them.
    std::vector<float> valuesRestoredElsewhere()
    {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        auto other = bundle.create();
        other->setStateInformation (state.getData(), (int) state.getSize());
        std::vector<float> values;
        for (auto* s : switches)
            values.push_back (HostedBundle::parameterNamed (*other, s->getName (100))->getValue());
        return values;
    }
};

float held (float sent)
{
    return sent >= 0.5f ? 1.0f : 0.0f;
}
} // namespace

TEST_F (Switches, ReadBackWhatTheyHoldBeforeTheHostsNextStateCall)
{
    for (float sent : { 0.77f, 0.26f, 0.5f, 0.4999f })
    {
        for (auto* s : switches)
        {
            s->setValue (sent);
            // No message loop in between: the host must already hold the value.
            EXPECT_EQ (s->getValue(), held (sent)) << s->getName (100) << " sent " << sent;
        }

        const auto restored = valuesRestoredElsewhere();
        for (size_t i = 0; i < switches.size(); ++i)
        {
            EXPECT_EQ (switches[i]->getValue(), held (sent)) << switches[i]->getName (100) << " after the state call";
            EXPECT_EQ (restored[i], held (sent)) << switches[i]->getName (100) << " restored, sent " << sent;
        }
    }
}

namespace
{
struct PlayingHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (samples);
        return info;
    }
    juce::int64 samples = 0;
};

// What the plug-in tells the host about a parameter: value changes and gestures.
struct EditCounter final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++values; }
    void parameterGestureChanged (int, bool) override { ++gestures; }
    int values = 0, gestures = 0;
};
} // namespace

// A host playing automation whose values all leave the switch where it is.
TEST_F (Switches, AutomationThatLeavesThemAsTheyAreDrawsNoEditFromThePlugIn)
{
    struct Row
    {
        float start;         // set while stopped, exactly
        float automation[2]; // then played, one block each
    };
    const Row rows[] = { { 1.0f, { 0.7f, 0.9f } }, { 0.0f, { 0.3f, 0.1f } }, { 1.0f, { 0.5f, 0.99f } } };

    for (const auto& row : rows)
    {
        plugin->releaseResources();
        plugin->setPlayHead (nullptr);
        plugin->prepareToPlay (44100.0, 64);
        for (auto* s : switches)
            s->setValue (row.start);

        PlayingHead head;
        plugin->setPlayHead (&head);
        juce::AudioBuffer<float> block (2, 64);
        juce::MidiBuffer midi;
        auto play = [&]
        {
            block.clear();
            plugin->processBlock (block, midi);
            head.samples += 64;
        };
        play();

        std::vector<EditCounter> counters (switches.size());
        for (size_t i = 0; i < switches.size(); ++i)
            switches[i]->addListener (&counters[i]);

        for (float value : row.automation)
        {
            for (auto* s : switches)
                s->setValue (value);
            play();
            // Anything the plug-in would send later has its chance to arrive.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        }

        for (size_t i = 0; i < switches.size(); ++i)
        {
            switches[i]->removeListener (&counters[i]);
            EXPECT_EQ (counters[i].values, 0) << switches[i]->getName (100) << " from " << row.start;
            EXPECT_EQ (counters[i].gestures, 0) << switches[i]->getName (100) << " from " << row.start;
        }

        // The switches still hold what they held.
        for (float v : valuesRestoredElsewhere())
            EXPECT_EQ (v, row.start);
        plugin->setPlayHead (nullptr);
    }
}
