// Every value that reaches a host parameter is a finite number in its range,
// whichever road brings it: a restored state (any child the framework reads, not
// only PARAM elements), a Default preset, typed text, or the host itself. The
// saved state then holds exactly the values that play.

#include "engine/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "engine/EngineTestSupport.h"
#include "support/DamagedStates.h"
#include "support/ExpectedParameters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tarvolo::test::expectedParameters;

namespace
{
const char* const badTexts[] = { "nan", "inf", "-inf", "1e30", "-1e30", "-0", "", "abc" };

// Where the bad value sits in the state: the framework's value-tree state reads
// any direct child whose "id" names a parameter, and the last one wins.
enum class Placement
{
    paramChild,
    settingsEntry,  // <EXTRA id=... value=...>, no PARAM child
    unknownElement, // <FOO id=... value=...>, no PARAM child
    afterGoodParam  // <PARAM ... value="good"/> then <PARAM ... value="bad"/>
};

const Placement placements[] = { Placement::paramChild, Placement::settingsEntry, Placement::unknownElement,
                                 Placement::afterGoodParam };

const char* nameOf (Placement p)
{
    switch (p)
    {
        case Placement::paramChild: return "PARAM child";
        case Placement::settingsEntry: return "EXTRA child";
        case Placement::unknownElement: return "FOO child";
        case Placement::afterGoodParam: return "PARAM after a good PARAM";
    }
    return "";
}

juce::MemoryBlock blockOf (const juce::String& xml)
{
    return tarvolo::test::stateBlockOf (xml.toStdString());
}

// A state in which every one of the 81 parameters carries the text bad.
juce::MemoryBlock stateWithEveryParameterAt (const juce::String& bad, Placement placement)
{
    juce::String xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <T596>";
    for (const auto& e : expectedParameters())
    {
        const auto attributes = "id=\"" + e.id + "\" value=\"" + bad + "\"/>";
        switch (placement)
        {
            case Placement::paramChild: xml << "<PARAM " << attributes; break;
            case Placement::settingsEntry: xml << "<EXTRA " << attributes; break;
            case Placement::unknownElement: xml << "<FOO " << attributes; break;
            case Placement::afterGoodParam:
                xml << "<PARAM id=\"" << e.id << "\" value=\"1\"/><PARAM " << attributes;
                break;
        }
    }
    xml << "<EXTRA id=\"cv_t596_presetname\" value=\"Kept\"/></T596>";
    return blockOf (xml);
}

juce::RangedAudioParameter& parameterOf (PluginProcessor& p, const juce::String& id)
{
    return *p.getValueTreeState().getParameter (id);
}

// The plain value a parameter should hold after a restore of text: the default
// for anything that is not a finite number, otherwise the number clamped and
// snapped to a legal value.
float expectedPlain (juce::RangedAudioParameter& p, const juce::String& text)
{
    const auto defaultPlain = p.convertFrom0to1 (p.getDefaultValue());
    const bool isNumber = text.isNotEmpty() && text.containsOnly ("0123456789.+-e");
    const auto v = isNumber ? (float) text.getDoubleValue() : defaultPlain;
    return p.convertFrom0to1 (p.convertTo0to1 (std::isfinite (v) ? v : defaultPlain));
}

// Runs half a second of noise through the processor; the RMS of the last half,
// or NaN when any sample is not finite.
double renderNoise (PluginProcessor& p)
{
    p.prepareToPlay (44100.0, 512);
    juce::Random random (7);
    juce::AudioBuffer<double> signal (2, 22050);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < signal.getNumSamples(); ++n)
            signal.setSample (ch, n, 0.5 * (random.nextDouble() - 0.5));
    tarvolo::test::renderInBlocks (p, signal, 512);
    if (! tarvolo::test::allFinite (signal))
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0;
    const int start = signal.getNumSamples() / 2;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = start; n < signal.getNumSamples(); ++n)
            sum += signal.getSample (ch, n) * signal.getSample (ch, n);
    return std::sqrt (sum / (2.0 * (signal.getNumSamples() - start)));
}

// Every parameter holds a finite, legal value; the text of a saved state names
// each parameter once, as a PARAM child whose value is exactly what it holds; a
// second instance restored from it holds the same.
void expectStateMatchesTheParameters (PluginProcessor& p, const std::string& what)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr) << what;

    PluginProcessor second;
    second.setStateInformation (saved.getData(), (int) saved.getSize());

    for (const auto& e : expectedParameters())
    {
        auto& param = parameterOf (p, e.id);
        const auto held = param.convertFrom0to1 (param.getValue());
        int children = 0;
        for (auto* child : xml->getChildIterator())
        {
            if (child->getStringAttribute ("id") != e.id)
                continue;
            ++children;
            EXPECT_EQ (child->getTagName(), "PARAM") << what << " " << e.id;
            EXPECT_EQ ((float) child->getStringAttribute ("value").getDoubleValue(), held)
                << what << " " << e.id << " saved as \"" << child->getStringAttribute ("value") << "\"";
        }
        EXPECT_EQ (children, 1) << what << " " << e.id;
        EXPECT_EQ (parameterOf (second, e.id).getValue(), param.getValue()) << what << " " << e.id;
    }
    EXPECT_EQ (second.getSettingValue (cv_t596_presetname, settingsType).toString(),
               p.getSettingValue (cv_t596_presetname, settingsType).toString())
        << what;
}

void expectEveryParameterHolds (PluginProcessor& p, const juce::String& text, const std::string& what)
{
    for (const auto& e : expectedParameters())
    {
        auto& param = parameterOf (p, e.id);
        const auto normalised = param.getValue();
        const auto plain = p.getValueTreeState().getRawParameterValue (e.id)->load();
        ASSERT_TRUE (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f)
            << what << " " << e.id << " holds " << normalised;
        ASSERT_TRUE (std::isfinite (plain)) << what << " " << e.id;
        EXPECT_EQ (plain, expectedPlain (param, text)) << what << " " << e.id;
    }
}

struct ValueSafety : ::testing::Test
{
    tarvolo::test::ScopedFreshHome home { "values" };
};
} // namespace

TEST_F (ValueSafety, ARestoredStateGivesEveryParameterAFiniteLegalValueWhereverTheBadValueSits)
{
    // The defaults play: noise comes through at about its own level.
    const double defaultRms = []
    {
        PluginProcessor p;
        return renderNoise (p);
    }();
    ASSERT_GT (defaultRms, 0.01);

    for (const auto placement : placements)
    {
        for (const juce::String bad : badTexts)
        {
            const std::string what = std::string (nameOf (placement)) + " at \"" + bad.toStdString() + "\"";
            PluginProcessor p;
            const auto block = stateWithEveryParameterAt (bad, placement);
            p.setStateInformation (block.getData(), (int) block.getSize());

            expectEveryParameterHolds (p, bad, what);
            EXPECT_EQ (p.getSettingValue (cv_t596_presetname, settingsType).toString(), "Kept") << what;
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE (std::isfinite (p.subProcessors[(size_t) i].params.mainOut.load())) << what;
            expectStateMatchesTheParameters (p, what);

            // Not one parameter may make the output silent or not finite. The
            // quietest legal setting (everything at its bottom, as "-1e30" gives)
            // still passes the noise (RMS 0.144) at about -48 dB (MainOut -24 dB,
            // both trims -12 dB), an RMS near 0.0006; a parameter at NaN gave 0.
            const double rms = renderNoise (p);
            EXPECT_TRUE (std::isfinite (rms)) << what;
            EXPECT_GT (rms, 1.0e-4) << what;
        }
    }
}

// Raw text of a restore never reaches the next save: a value out of range, or an
// attribute given twice, is saved as the value the parameter plays.
TEST_F (ValueSafety, TheRawTextOfARestoreIsNotSavedAgain)
{
    const char* const children[] = {
        "<PARAM id=\"cv_t596_drive_sldr\" value=\"1e30\"/>",
        "<PARAM id=\"cv_t596_drive_sldr\" value=\"0.0\" value=\"nan\"/>",
        "<PARAM id=\"cv_t596_drive_sldr\" value=\"nan\" value=\"0.0\"/>",
        "<PARAM id=\"cv_t596_drive_sldr\" value=\" 42 \"/>",
        "<PARAM id=\"cv_t596_drive_sldr\" value=\"42.4\"/>",
        "<PARAM id=\"cv_t596_drive_sldr\"/>",
    };
    for (const char* child : children)
    {
        PluginProcessor p;
        tarvolo::test::setParameter (p, cv_t596_drive_sldr, 10.0f);
        const auto block = blockOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <T596>" + juce::String (child) +
                                    "<EXTRA id=\"cv_t596_presetname\" value=\"Kept\"/></T596>");
        p.setStateInformation (block.getData(), (int) block.getSize());
        const auto drive = p.getValueTreeState().getRawParameterValue (cv_t596_drive_sldr)->load();
        EXPECT_TRUE (std::isfinite (drive) && drive >= 0.0f && drive <= 100.0f) << child;
        expectStateMatchesTheParameters (p, child);
    }
}

TEST_F (ValueSafety, ADefaultPresetWithBadValuesGivesNewInstancesLegalValues)
{
    const auto defaultFile = home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets/Default.T596Preset");
    for (const auto placement : placements)
    {
        for (const juce::String bad : badTexts)
        {
            const std::string what =
                std::string ("Default preset, ") + nameOf (placement) + " at \"" + bad.toStdString() + "\"";
            const auto block = stateWithEveryParameterAt (bad, placement);
            ASSERT_TRUE (defaultFile.getParentDirectory().createDirectory());
            ASSERT_TRUE (defaultFile.replaceWithData (block.getData(), block.getSize()));

            PluginProcessor p; // loads the Default preset
            ASSERT_EQ (p.getSettingValue (cv_t596_presetname, settingsType).toString(), "Kept") << what;
            expectEveryParameterHolds (p, bad, what);
            expectStateMatchesTheParameters (p, what);
        }
    }
}

// The host's own road: whatever number it sends, from whichever thread (the
// audio thread among them, so without allocating), the parameter holds a
// finite legal value and tells its listeners one; whatever text it hands over
// gives one.
TEST_F (ValueSafety, TheHostCannotSetAValueOrTextOutsideTheRange)
{
    PluginProcessor p;
    struct Row
    {
        float sent;
        const char* what;
        bool givesDefault; // otherwise the nearer end
    };
    const Row rows[] = {
        { std::numeric_limits<float>::quiet_NaN(), "NaN", true },
        { std::numeric_limits<float>::infinity(), "+Inf", true },
        { -std::numeric_limits<float>::infinity(), "-Inf", true },
        { -1.0f, "-1", false },
        { 2.0f, "2", false },
        { -0.0f, "-0", false },
    };

    for (const auto& r : rows)
    {
        for (const auto& e : expectedParameters())
        {
            auto& param = parameterOf (p, e.id);
            param.setValueNotifyingHost (0.5f);
            {
                tarvolo::test::ScopedAllocationCounter allocations;
                param.setValue (r.sent);
                EXPECT_EQ (allocations.count(), 0u) << e.id;
            }
            const float expected = r.givesDefault ? param.getDefaultValue() : (r.sent > 0.5f ? 1.0f : 0.0f);
            EXPECT_EQ (param.getValue(), expected) << e.id << " sent " << r.what;
            EXPECT_FALSE (std::signbit (param.getValue())) << e.id << " sent " << r.what;

            // Through the listeners (the value-tree state, the engine's mirror).
            param.setValueNotifyingHost (r.sent);
            const auto plain = p.getValueTreeState().getRawParameterValue (e.id)->load();
            EXPECT_EQ (plain, param.convertFrom0to1 (expected)) << e.id << " sent " << r.what;
        }
    }
    for (const auto& sub : p.subProcessors)
    {
        EXPECT_TRUE (std::isfinite (sub.params.mainOut.load()));
        EXPECT_TRUE (std::isfinite (sub.params.eqSat.load()));
        EXPECT_TRUE (std::isfinite (sub.params.trimIn.load()));
    }

    // Typed text, as a host passes it on: whatever it says, a finite legal value.
    for (const char* text : { "nan", "inf", "-inf", "1e30", "-1e30", "-0", "", "abc", "1e999", "NaN dB" })
    {
        for (const auto& e : expectedParameters())
        {
            const auto v = parameterOf (p, e.id).getValueForText (text);
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f && ! std::signbit (v))
                << e.id << " from \"" << text << "\" gives " << v;
            EXPECT_TRUE (std::isfinite (parameterOf (p, e.id).getText (v, 64).getDoubleValue()))
                << e.id << " from \"" << text << "\"";
        }
    }
}
