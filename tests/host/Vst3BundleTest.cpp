// Loads the built VST3 bundle through JUCE's own VST3 hosting, as a host sees it.

#include "engine/PluginProcessor.h"
#include "shared/platform/Platform.h"
#include "support/ExpectedParameters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <cmath>
#include <map>
#include <iostream>
#include <limits>

using tarvolo::test::expectedParameters;
using tarvolo::test::Kind;

namespace
{
const juce::File bundle = tarvolo::test::buildTreeFile (TARVOLO_VST3_BUNDLE);
// What the host is handed: the bundle on Linux, the module inside it on Windows.
const juce::File loadPath = tarvolo::test::buildTreeFile (TARVOLO_VST3_LOAD_PATH);

struct HostedPlugin : ::testing::Test
{
    tarvolo::test::ScopedFreshHome home { "host" };
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    std::unique_ptr<juce::AudioPluginInstance> plugin;

    void SetUp() override
    {
        ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();
        format.findAllTypesForFile (types, loadPath.getFullPathName());
        ASSERT_EQ (types.size(), 1);
        plugin = create();
        ASSERT_NE (plugin, nullptr);
    }

    std::unique_ptr<juce::AudioPluginInstance> create (double rate = 44100.0, int block = 512)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], rate, block, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name) { return parameterNamed (*plugin, name); }

    static juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* p : instance.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    // The latency the plug-in's VST3 audio processor reports right now, asked
    // directly (the host side only reads it when it prepares or is told of a change).
    static int reportedLatency (juce::AudioPluginInstance& instance)
    {
        struct Finder : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        } finder;
        instance.getExtensions (finder);
        if (finder.component == nullptr)
            return -1;

        Steinberg::Vst::IAudioProcessor* audio = nullptr;
        if (finder.component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &audio) !=
                Steinberg::kResultOk ||
            audio == nullptr)
            return -1;
        const int latency = (int) audio->getLatencySamples();
        audio->release();
        return latency;
    }

    // Lets the message loop deliver what the plug-in and the host exchange
    // asynchronously, until done() holds or two seconds have passed.
    template <typename Done>
    static bool pumpUntil (Done&& done)
    {
        for (int i = 0; i < 200 && ! done(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        return done();
    }

    static void pumpFor (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }
};
} // namespace

TEST_F (HostedPlugin, DescribesItselfAsAnEqEffect)
{
    const auto& d = *types[0];
    EXPECT_EQ (d.name, "T596 Tarvolo");
    EXPECT_EQ (d.category, "Fx|EQ");
    EXPECT_EQ (d.manufacturerName, "Corvane");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (plugin->getName(), "T596 Tarvolo");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
}

TEST_F (HostedPlugin, PublishesTheEightyOneParametersInOrder)
{
    const auto& params = plugin->getParameters();
    const auto& expected = expectedParameters();
    ASSERT_EQ (params.size(), 81);

    for (int i = 0; i < 81; ++i)
    {
        const auto& e = expected[(size_t) i];
        auto* p = params[i];
        SCOPED_TRACE (juce::String (i + 1) + " " + e.id);

        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_NEAR (p->getDefaultValue(), e.normalisedDefault(), 1e-6f);
        EXPECT_TRUE (p->isAutomatable());

        const int expectedSteps = e.kind == Kind::toggle ? 2
            : e.kind == Kind::choice                     ? e.numChoices
                                                         : juce::AudioProcessor::getDefaultNumParameterSteps();
        EXPECT_EQ (p->getNumSteps(), expectedSteps);

        if (e.defaultText.isNotEmpty() || e.kind != Kind::continuous)
        {
            EXPECT_EQ (p->getText (p->getDefaultValue(), 1024), e.defaultText);
        }
    }

    // The host's bypass is our "Bypass" switch.
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (100), "Bypass");
}

TEST_F (HostedPlugin, TextRoundTripsKeepSwitchesAndValues)
{
    struct Row
    {
        const char* name;
        const char* text;
        const char* shown;
    };
    const Row rows[] = {
        { "Bypass", "ON", "ON" },         { "Bypass", "OFF", "OFF" },    { "Bypass", "1", "ON" },
        { "EQ3 Actv", "OFF", "OFF" },     { "Trim IN", "6", "6.00 dB" }, { "Drive", "35", "35 %" },
        { "Matrix", "Mid", "Mid" },       { "Scale", "MIX", "MIX" },     { "Ref Note ", "415", "415" },
        { "Voicing", "-1.5", "-1.5 dB" },
    };

    for (const auto& r : rows)
    {
        auto* p = parameterNamed (r.name);
        ASSERT_NE (p, nullptr) << r.name;
        const float v = p->getValueForText (r.text);
        EXPECT_EQ (p->getText (v, 1024), r.shown) << r.name << " from " << r.text;
    }
}

TEST_F (HostedPlugin, AcceptsMatchingMonoAndStereoLayoutsOnly)
{
    using Set = juce::AudioChannelSet;
    struct Row
    {
        Set in, out;
        bool accepted;
    };
    const Row rows[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    for (const auto& r : rows)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (r.in);
        layout.outputBuses.add (r.out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), r.accepted)
            << r.in.getDescription() << " -> " << r.out.getDescription();
    }
}

TEST_F (HostedPlugin, OffersDoublePrecisionAndReportsTheEngineLatency)
{
    EXPECT_TRUE (plugin->supportsDoublePrecisionProcessing());

    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        plugin->setProcessingPrecision (juce::AudioProcessor::doublePrecision);
        plugin->prepareToPlay (rate, 512);

        // What a host must see is what the engine itself reports at that rate. The
        // plug-in announces a changed latency through restartComponent, which the
        // host side handles on the message loop.
        PluginProcessor engine;
        engine.prepareToPlay (rate, 512);
        pumpUntil ([&] { return plugin->getLatencySamples() == engine.getLatencySamples(); });
        EXPECT_EQ (plugin->getLatencySamples(), engine.getLatencySamples()) << rate;
        // The fixed 2x half-band resampler delays by 3 whole samples at any rate.
        EXPECT_EQ (plugin->getLatencySamples(), 3) << rate;
        plugin->releaseResources();
    }
}

TEST_F (HostedPlugin, ProcessesFloatAndDoubleBlocksWithFiniteOutput)
{
    for (auto precision : { juce::AudioProcessor::singlePrecision, juce::AudioProcessor::doublePrecision })
    {
        plugin->setProcessingPrecision (precision);
        plugin->prepareToPlay (48000.0, 256);
        juce::MidiBuffer midi;

        double energy = 0.0;
        auto run = [&] (auto& buffer)
        {
            for (int block = 0; block < 20; ++block)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int n = 0; n < 256; ++n)
                        buffer.setSample (ch, n,
                                          0.25 *
                                              std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 *
                                                        (block * 256 + n) / 48000.0));
                plugin->processBlock (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int n = 0; n < 256; ++n)
                    {
                        const double s = (double) buffer.getSample (ch, n);
                        ASSERT_TRUE (std::isfinite (s));
                        energy += s * s;
                    }
            }
        };

        if (precision == juce::AudioProcessor::singlePrecision)
        {
            juce::AudioBuffer<float> buffer (2, 256);
            run (buffer);
        }
        else
        {
            juce::AudioBuffer<double> buffer (2, 256);
            run (buffer);
        }

        EXPECT_GT (energy, 1.0); // the signal comes through
        plugin->releaseResources();
    }
}

TEST_F (HostedPlugin, StateRoundTripsThroughTheHost)
{
    auto* drive = parameterNamed ("Drive");
    auto* matrix = parameterNamed ("Matrix");
    ASSERT_NE (drive, nullptr);
    ASSERT_NE (matrix, nullptr);
    drive->setValueNotifyingHost (drive->getValueForText ("42"));
    matrix->setValueNotifyingHost (matrix->getValueForText ("Side"));

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 9u);

    auto second = create();
    ASSERT_NE (second, nullptr);
    auto* restoredDrive = parameterNamed (*second, "Drive");
    auto* restoredMatrix = parameterNamed (*second, "Matrix");
    ASSERT_NE (restoredDrive, nullptr);
    ASSERT_NE (restoredMatrix, nullptr);
    // A fresh instance starts elsewhere, so the checks below can only pass by the restore.
    ASSERT_NE (restoredDrive->getText (restoredDrive->getValue(), 1024), "42 %");
    ASSERT_NE (restoredMatrix->getText (restoredMatrix->getValue(), 1024), "Side");

    second->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (restoredDrive->getText (restoredDrive->getValue(), 1024), "42 %");
    EXPECT_EQ (restoredMatrix->getText (restoredMatrix->getValue(), 1024), "Side");
    EXPECT_EQ (restoredDrive->getValue(), drive->getValue());
    EXPECT_EQ (restoredMatrix->getValue(), matrix->getValue());
}

// A host may send a switch any value between 0 and 1. The plug-in holds exactly 0
// or 1 (0.5 and above is on) and tells the host, so its lane shows what the
// plug-in has; a saved state then restores exactly what was read back before
// saving, whatever values were set in between.
TEST_F (HostedPlugin, SwitchesHoldExactlyZeroOrOneAndRestoreExactly)
{
    std::vector<juce::AudioProcessorParameter*> switches;
    for (const auto& e : expectedParameters())
        if (e.kind == Kind::toggle)
            switches.push_back (parameterNamed (e.name));
    ASSERT_EQ (switches.size(), 21u);
    for (auto* s : switches)
        ASSERT_NE (s, nullptr);

    const float sent[] = { 0.26f, 0.74f, 0.5f, 0.49f, 0.999f, 0.001f };
    auto expected = [&] (size_t i) { return sent[i % 6] >= 0.5f ? 1.0f : 0.0f; };
    for (size_t i = 0; i < switches.size(); ++i)
        switches[i]->setValue (sent[i % 6]);
    auto allSnapped = [&]
    {
        for (size_t i = 0; i < switches.size(); ++i)
            if (switches[i]->getValue() != expected (i))
                return false;
        return true;
    };
    pumpUntil (allSnapped);
    for (size_t i = 0; i < switches.size(); ++i)
        EXPECT_EQ (switches[i]->getValue(), expected (i)) << switches[i]->getName (100) << " sent " << sent[i % 6];

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    std::vector<float> saved;
    for (auto* s : switches)
        saved.push_back (s->getValue());

    // Other values (fractional again, each on the other side of 0.5), then the restore.
    for (size_t i = 0; i < switches.size(); ++i)
        switches[i]->setValue (saved[i] >= 0.5f ? 0.3f : 0.8f);
    pumpUntil ([&] { return switches[0]->getValue() == 1.0f - saved[0]; });
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    pumpFor (200); // nothing delivered later may undo the restore
    for (size_t i = 0; i < switches.size(); ++i)
        EXPECT_EQ (switches[i]->getValue(), saved[i]) << switches[i]->getName (100);
}

// The latency is known from the moment the plug-in exists: a host that asks
// before preparing it reads the value it will keep.
TEST_F (HostedPlugin, ReportsItsLatencyBeforeAnyPrepare)
{
    EXPECT_EQ (reportedLatency (*plugin), 3);
}

TEST_F (HostedPlugin, ANewInstanceCreatesTheDefaultPresetInTheDocumentsFolder)
{
#if JUCE_WINDOWS
    // There the module asks the shell for the machine's common documents folder,
    // which a test cannot redirect (CI runs in a throw-away Wine prefix).
    platform::setCommonDocumentsFolderOverride ({});
    const auto documents = platform::getCommonDocumentsFolder();
    platform::setCommonDocumentsFolderOverride (home.documents());
#else
    // The module's Linux documents folder follows the test's fresh HOME.
    const auto documents = home.documents();
#endif
    EXPECT_TRUE (documents.getChildFile ("Corvane/T596 Tarvolo/Presets/Default.T596Preset").existsAsFile())
        << documents.getFullPathName();
}

// Every parameter set by the host at a value away from any step (and some at
// values no parameter can hold), the state saved and restored into a new
// instance: the new instance holds every value the first one held, and plays the
// same.
TEST_F (HostedPlugin, EveryParameterRoundTripsThroughTheStateIntoANewInstance)
{
    const float awkward[] = {
        0.45f, 0.6f, 1.0f / 3.0f, 0.999f, 1e-7f, 0.123456f, 2.0f / 3.0f, 0.501f, 0.049f, 0.7777f
    };
    auto& params = plugin->getParameters();
    ASSERT_EQ (params.size(), 81);
    for (int i = 0; i < params.size(); ++i)
        params[i]->setValueNotifyingHost (awkward[i % 10]);
    // Bypass stays off, so the sound depends on every other value.
    parameterNamed ("Bypass")->setValueNotifyingHost (0.0f);
    // And a host that sends what no parameter can hold: the gain stages that once
    // went silent on a NaN, and a band gain, a Q, a drive and a switch.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::pair<const char*, float> illegal[] = {
        { "MainOut", nan }, { "Eq Sat", nan }, { "Trim IN", inf },  { "Trim OUT ", -inf }, { "Voicing Sat", 1.5f },
        { "EQ 3", -0.5f },  { "Q2 Max", nan }, { "Drive 2", 2.0f }, { "EQ4 Actv", nan },
    };
    for (const auto& [name, value] : illegal)
    {
        auto* p = parameterNamed (name);
        ASSERT_NE (p, nullptr) << name;
        p->setValueNotifyingHost (value);
    }

    auto render = [] (juce::AudioPluginInstance& instance)
    {
        instance.setProcessingPrecision (juce::AudioProcessor::doublePrecision);
        instance.prepareToPlay (44100.0, 512);
        juce::Random random (3);
        juce::AudioBuffer<double> out (2, 512 * 40);
        juce::MidiBuffer midi;
        for (int start = 0; start < out.getNumSamples(); start += 512)
        {
            juce::AudioBuffer<double> block (2, 512);
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < 512; ++n)
                    block.setSample (ch, n, 0.5 * (random.nextDouble() - 0.5));
            instance.processBlock (block, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, start, block, ch, 0, 512);
        }
        instance.releaseResources();
        return out;
    };

    // The host hands parameter changes to the plug-in's processor with a block.
    const auto firstSound = render (*plugin);
    double firstEnergy = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < firstSound.getNumSamples(); ++n)
            firstEnergy += firstSound.getSample (ch, n) * firstSound.getSample (ch, n);
    ASSERT_TRUE (std::isfinite (firstEnergy));
    ASSERT_GT (firstEnergy, 1e-6 * firstSound.getNumSamples()); // not silent: an RMS above -60 dB
    pumpFor (100);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    auto second = create();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    pumpFor (100);

    // What each instance holds, as it saves it: the host's own copy of a value is
    // the one it sent, before the plug-in snapped it to a step.
    auto heldValues = [] (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock block;
        instance.getStateInformation (block);
        // The host's block wraps the plug-in's own state block, base64-encoded.
        std::map<juce::String, juce::String> values;
        const auto host = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
        juce::MemoryBlock own;
        if (component == nullptr || ! own.fromBase64Encoding (component->getAllSubText()))
            return values;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (own.getData(), (int) own.getSize()))
            for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                values[child->getStringAttribute ("id")] = child->getStringAttribute ("value");
        return values;
    };
    const auto before = heldValues (*plugin);
    const auto after = heldValues (*second);
    ASSERT_EQ (before.size(), 81u);

    int equal = 0;
    for (const auto& e : expectedParameters())
    {
        const auto held = before.find (e.id), restored = after.find (e.id);
        ASSERT_NE (held, before.end()) << e.id;
        if (restored != after.end() && restored->second == held->second)
            ++equal;
        else
            ADD_FAILURE() << e.name << " held " << held->second << ", restored "
                          << (restored != after.end() ? restored->second : juce::String ("nothing"));
    }
    EXPECT_EQ (equal, 81);

    // The host's view of the new instance agrees with what it holds.
    for (int i = 0; i < params.size(); ++i)
    {
        auto* restored = second->getParameters()[i];
        EXPECT_EQ (restored->getCurrentValueAsText(), params[i]->getCurrentValueAsText()) << params[i]->getName (100);
    }

    const auto secondSound = render (*second);
    double signal = 0.0, difference = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < firstSound.getNumSamples(); ++n)
        {
            signal += firstSound.getSample (ch, n) * firstSound.getSample (ch, n);
            const double d = firstSound.getSample (ch, n) - secondSound.getSample (ch, n);
            difference += d * d;
        }
    ASSERT_GT (signal, 0.0);
    const double relativeDb = 10.0 * std::log10 (juce::jmax (difference, 1e-300) / signal);
    std::cout << "difference between the instances' sound: " << relativeDb << " dB" << std::endl;
    EXPECT_LT (relativeDb, -40.0);
}
