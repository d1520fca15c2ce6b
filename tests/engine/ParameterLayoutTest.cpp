// The 81 host parameters as the processor publishes them in-process.

#include "engine/ChoiceParameter.h"
#include "engine/FloatParameter.h"
#include "engine/ParameterText.h"
#include "engine/PluginProcessor.h"
#include "engine/SwitchParameter.h"
#include "support/ExpectedParameters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using tarvolo::test::expectedParameters;
using tarvolo::test::Kind;

namespace
{
// GoogleTest builds a new fixture for each TEST_F, so values one test sends to the processor do
// not reach the next.
struct ProcessorFixture : ::testing::Test
{
    // Must stay declared before processor: members are built in order and destroyed in reverse, so
    // this home is in place while the processor's constructor looks for a Default preset, and
    // outlives it. A preset found there would replace the defaults that the tests below compare.
    tarvolo::test::ScopedFreshHome home;
    PluginProcessor processor;

    // The id must name a published parameter. The processor owns the object, so the reference is
    // good for the fixture's lifetime.
    juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Takes a plain value (dB, %, Hz, choice index) and normalises it first, because getText
    // expects 0 to 1. The conversion also clamps and snaps to the range, so the text is that of
    // the nearest legal value. 64 is the length limit.
    juce::String textAt (const juce::String& id, float plainValue)
    {
        auto& p = param (id);
        return p.getText (p.convertTo0to1 (plainValue), 64);
    }

    // The reverse of textAt: the text is parsed to a normalised value, then mapped back to plain
    // units. Range limits apply on the way, so "99" for an input gain that ends at 12 dB comes
    // back as 12.
    float plainFor (const juce::String& id, const juce::String& text)
    {
        auto& p = param (id);
        return p.convertFrom0to1 (p.getValueForText (text));
    }
};

using ParameterLayout = ProcessorFixture;
} // namespace

// One index walks the expected table, the host's list and listenedParameterIds together, so two
// swapped parameters fail at both positions even though the set of ids is unchanged.
TEST_F (ParameterLayout, PublishesAllParametersInHostOrderWithNamesAndDefaults)
{
    const auto& expected = expectedParameters();
    const auto& params = processor.getParameters();
    // Both sizes are fatal checks because the loop indexes the two lists up to 80.
    ASSERT_EQ (params.size(), 81);
    ASSERT_EQ (expected.size(), 81u);

    for (int i = 0; i < 81; ++i)
    {
        const auto& e = expected[(size_t) i];
        // The host list holds base-class pointers; the id and the range are only reachable through
        // RangedAudioParameter.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (e.id);
        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_EQ (processor.listenedParameterIds[i], e.id);

        switch (e.kind)
        {
            case Kind::toggle:
                // The concrete type matters as well as the values: a framework bool parameter
                // would pass the next check but fail this one.
                EXPECT_NE (dynamic_cast<SwitchParameter*> (p), nullptr);
                EXPECT_TRUE (p->isBoolean());
                EXPECT_EQ (p->getDefaultValue(), e.defaultValue);
                break;
            case Kind::choice:
            {
                auto* c = dynamic_cast<ChoiceParameter*> (p);
                ASSERT_NE (c, nullptr);
                EXPECT_EQ (c->choices.size(), e.numChoices);
                // The default is normalised, and 0 stands for the first entry of the list.
                EXPECT_EQ (p->getDefaultValue(), 0.0f);
                break;
            }
            case Kind::continuous:
            {
                // A failed ASSERT leaves the whole test, not only this case, so later parameters
                // are then not checked.
                ASSERT_NE (dynamic_cast<FloatParameter*> (p), nullptr);
                const auto& range = p->getNormalisableRange();
                EXPECT_EQ (range.start, e.start);
                EXPECT_EQ (range.end, e.end);
                EXPECT_EQ (range.interval, e.interval);
                // The framework snaps a default to the interval (Q2 Max 1.2373 -> 1.24).
                EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue, e.interval / 2 + 1e-5f);
                break;
            }
        }

        // An empty expected text is compared literally for switches and choices, since some
        // switches do show nothing. For a continuous parameter, empty means the table gives no
        // text to compare.
        if (e.defaultText.isNotEmpty() || e.kind != Kind::continuous)
        {
            EXPECT_EQ (p->getText (p->getDefaultValue(), 64), e.defaultText);
        }
    }
}

// A switch holds exactly 0 or 1 whatever it is sent (0.5 and above is on), and
// the value-tree state and the mirror agree with what it reports.
TEST_F (ParameterLayout, SwitchesHoldExactlyZeroOrOne)
{
    // The values straddle the 0.5 threshold: 0.49 must give 0 and 0.5 must give 1. Keep 0.0 last,
    // since the mirror checks after the loop expect the switches to be left off.
    const float sent[] = { 0.26f, 0.74f, 0.5f, 0.49f, 1.0f, 0.0f };
    for (const auto& e : expectedParameters())
    {
        if (e.kind != Kind::toggle)
            continue;
        auto& p = param (e.id);
        for (float v : sent)
        {
            // The notifying call is needed here: setValue alone would change the parameter without
            // telling the listeners that update the value-tree state and the mirror.
            p.setValueNotifyingHost (v);
            const float expected = v >= 0.5f ? 1.0f : 0.0f;
            EXPECT_EQ (p.getValue(), expected) << e.id << " sent " << v;
            // The raw value is in plain units, which for a switch are the same 0 and 1 as the
            // normalised value.
            EXPECT_EQ (processor.getValueTreeState().getRawParameterValue (e.id)->load(), expected) << e.id;
        }
    }
    EXPECT_EQ (processor.subProcessors[0].params.matrixSolo.load(), 0.0f);
    EXPECT_EQ (processor.subProcessors[1].params.bandActive[3].load(), 0.0f);
}

TEST_F (ParameterLayout, ListensToEveryParameterOnce)
{
    // Works on a copy, because removeDuplicates edits the array in place; false makes the
    // comparison case-sensitive. 81 ids both before and after means that none was repeated.
    juce::StringArray unique (processor.listenedParameterIds);
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), 81);
    EXPECT_EQ (processor.listenedParameterIds.size(), 81);
}

TEST_F (ParameterLayout, SkewedRangesPlaceTheirNeutralPoints)
{
    struct Row
    {
        const juce::String& id;
        float plain;
        float normalised;
    };
    // A skewed range maps a plain value to its share of the range raised to the skew: drive 50 of
    // 0 to 100 gives 0.5 ^ 0.5 = 0.707. The reference note is linear from 415 to 450, so 440 lands
    // on 25 / 35 = 0.714.
    const Row rows[] = {
        // Symmetric skew puts the band gains' 0 dB at the centre.
        { eqGainIds[2], 0.0f, 0.5f },
        { eqGainIds[2], 14.0f, 1.0f },
        { eqGainIds[2], -14.0f, 0.0f },
        // (24 / 38) ^ 1.53
        { cv_t596_mainout_sldr, 0.0f, 0.49511f },
        // 0.5 ^ 0.5
        { cv_t596_drive_sldr, 50.0f, 0.70711f },
        { cv_t596_refnote_sldr, 440.0f, 25.0f / 35.0f },
    };

    for (const auto& r : rows)
        EXPECT_NEAR (param (r.id).convertTo0to1 (r.plain), r.normalised, 1e-4f) << r.id << " at " << r.plain;
}

TEST_F (ParameterLayout, ValueToTextTable)
{
    struct Row
    {
        juce::String id;
        float value;
        // UTF-8 bytes, decoded before the comparison.
        const char* text;
    };
    // Choice rows give the index as the value, so 3 reads "Mid". The tiny negative gain must lose
    // its sign and not read "-0.00". Some switches show ON or OFF while others show an empty text
    // in both states.
    const Row rows[] = {
        { eqGainIds[2], 0.0f, "0.00" },
        { eqGainIds[2], -0.0000005f, "0.00" },
        { eqGainIds[2], 2.5f, "2.50" },
        { eqGainIds[2], -14.0f, "-14.00" },
        { cv_t596_mainout_sldr, 0.0f, "0.00 dB" },
        { cv_t596_mainout_sldr, -24.0f, "-24.00 dB" },
        { cv_t596_drive_sldr, 35.0f, "35 %" },
        { cv_t596_drive_sldr, 100.0f, "100 %" },
        { cv_t596_voi_sldr, -1.5f, "-1.5 dB" },
        { cv_t596_voisat_sldr, 12.3f, "12.3 %" },
        { driveBandIds[2], 42.0f, "42.0" },
        { maxQIds[0], 0.71f, "0.71" },
        { cv_t596_refnote_sldr, 440.0f, "440" },
        { cv_t596_refnote_sldr, 415.0f, "415" },
        { cv_t596_eqmul_sldr, -50.0f, "-50.0 %" },
        { cv_t596_ingain_sldr, 6.0f, "6.00 dB" },
        { cv_t596_outgain_sldr, -12.0f, "-12.00 dB" },
        { linkEqIds[0], 1.0f, "1" },
        { cv_t596_bypass_btn, 1.0f, "ON" },
        { cv_t596_bypass_btn, 0.0f, "OFF" },
        { bandActiveIds[4], 0.0f, "OFF" },
        { driveBandActiveIds[0], 1.0f, "" },
        { driveBandActiveIds[0], 0.0f, "" },
        { cv_t596_msdisolo_btn, 1.0f, "" },
        { cv_t596_infodump_btn, 1.0f, "" },
        { cv_t596_msdi_box, 3.0f, "Mid" },
        { cv_t596_msdi_box, 0.0f, "Stereo" },
        { cv_t596_scale_box, 14.0f, "MASTER" },
        { cv_t596_scale_box, 3.0f, "F#/Gb" },
    };

    for (const auto& r : rows)
        EXPECT_EQ (textAt (r.id, r.value), juce::String::fromUTF8 (r.text)) << r.id << " at " << r.value;
}

TEST_F (ParameterLayout, GeneralNotationKeepsSixSignificantDigits)
{
    // The general format is the text a Q or pitch read-out shows; check it on the
    // raw value, since the host's parameter snaps to the interval.
    juce::AudioProcessorParameter& p = param (maxQIds[1]);
    EXPECT_EQ (p.getText (param (maxQIds[1]).convertTo0to1 (1.2373f), 64), "1.24"); // snapped to the 0.01 interval
    // This range does not round to 0.01, so all the decimals survive, and 0.388 below gains no
    // padding zeros. The Q above shows 1.24 because convertTo0to1 had already snapped it.
    EXPECT_EQ (textAt (cv_t596_linkmin_sldr, 1.2373f), "1.2373");
    EXPECT_EQ (textAt (cv_t596_linkmin_sldr, 0.388f), "0.388");
}

TEST_F (ParameterLayout, TextToValueTable)
{
    struct Row
    {
        juce::String id;
        const char* text;
        // Expected result in plain units: 0 or 1 for a switch, the index for a choice.
        float value;
    };
    // Parsing comes before clamping. Text without a usable number counts as 0, which is then
    // limited to the range: an empty gain gives 0 dB, but an empty reference note gives 415. 1e999
    // is too large for a double and so is treated as no number.
    const Row rows[] = {
        { cv_t596_ingain_sldr, "6 dB", 6.0f },     { cv_t596_ingain_sldr, "  -3.5", -3.5f },
        { cv_t596_ingain_sldr, "loud", 0.0f }, // no number: 0
        { cv_t596_ingain_sldr, "99", 12.0f },  // clamped by the range
        { cv_t596_ingain_sldr, "nan", 0.0f },  // not a finite number: as no number
        { cv_t596_ingain_sldr, "inf", 0.0f },      { cv_t596_ingain_sldr, "1e999", 0.0f },
        { cv_t596_refnote_sldr, "432.4", 432.0f }, // snapped to the 1 Hz interval
        { cv_t596_refnote_sldr, "", 415.0f },      // 0, clamped to the bottom
        { cv_t596_drive_sldr, "35 %", 35.0f },     { eqGainIds[9], "-2.346", -2.35f },
        { cv_t596_bypass_btn, "1", 1.0f },         { cv_t596_bypass_btn, "0", 0.0f },
        { cv_t596_bypass_btn, "-2", 1.0f }, // any non-zero number is on
        { cv_t596_bypass_btn, "ON", 1.0f }, // the display texts round-trip
        { cv_t596_bypass_btn, "on", 1.0f },        { cv_t596_bypass_btn, "OFF", 0.0f },
        { cv_t596_bypass_btn, "Off", 0.0f },       { cv_t596_bypass_btn, "maybe", 0.0f },
        { cv_t596_msdi_box, "Side", 4.0f },        { cv_t596_scale_box, "G#/Ab", 5.0f },
    };

    for (const auto& r : rows)
        EXPECT_NEAR (plainFor (r.id, r.text), r.value, 1e-4f) << r.id << " from \"" << r.text << "\"";
}

TEST_F (ParameterLayout, SwitchTextsRoundTripThroughTheHost)
{
    // Only switches with distinct ON and OFF texts can round-trip; those that show an empty text
    // for both states could not be told apart.
    for (const auto& id : { cv_t596_bypass_btn, cv_t596_pol_btn, bandActiveIds[0] })
    {
        auto& p = param (id);
        // Here v is already normalised, the scale the host itself uses, so no plain conversion is
        // involved.
        for (float v : { 0.0f, 1.0f })
            EXPECT_EQ (p.getValueForText (p.getText (v, 64)), v) << id;
    }
}

TEST_F (ParameterLayout, BypassIsTheHostBypassParameter)
{
    // JUCE's base class returns null here, so a non-null result shows that the processor offers a
    // bypass parameter of its own.
    auto* bypass = processor.getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (100), "Bypass");
}

// The product's own float and choice parameters (which keep what a host sends
// finite and in range) look and behave to a host exactly as the framework's
// would for every finite value: steps, flags, label, category, version, default,
// the value held after any value sent, and the value for a typed text.
TEST_F (ParameterLayout, FloatAndChoiceParametersBehaveAsTheFrameworkOnesForFiniteValues)
{
    // 201 evenly spaced values, 0.005 apart, plus some off that grid and close to the ends, where
    // rounding to a step is most likely to differ.
    std::vector<float> sent;
    for (int i = 0; i <= 200; ++i)
        sent.push_back ((float) i / 200.0f);
    for (float v : { 1e-7f, 0.999999f, 1.0f / 3.0f, 0.45f, 0.6f, 0.501f, 0.049f })
        sent.push_back (v);
    const char* const texts[] = { "6", "-3.5", "99", "432.4", "0.123", "-14", "1e30", "Side", "MIX", "x" };

    for (const auto& e : expectedParameters())
    {
        if (e.kind == Kind::toggle)
            continue;
        auto& ours = param (e.id);
        SCOPED_TRACE (e.id);

        // The framework's counterpart, built from the same expected data and belonging to no
        // processor. A new one is made for each parameter, so it starts at its default.
        std::unique_ptr<juce::RangedAudioParameter> twin;
        // The float twin is given the product's own number parser, so a difference in typed text
        // points to the range handling and not to the parsing. The choice twin borrows its names
        // from ours, so the names themselves are not tested here.
        if (e.kind == Kind::continuous)
            twin = std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID { e.id, 1 }, e.name,
                juce::NormalisableRange<float> (e.start, e.end, e.interval, e.skew, e.symmetricSkew), e.defaultValue,
                juce::AudioParameterFloatAttributes()
                    .withLabel ({})
                    .withCategory (juce::AudioProcessorParameter::genericParameter)
                    .withValueFromStringFunction ([] (const juce::String& t) { return ParameterText::number (t); }));
        else
            twin = std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { e.id, 1 }, e.name,
                                                                 dynamic_cast<ChoiceParameter&> (ours).choices, 0);

        EXPECT_EQ (ours.getNumSteps(), twin->getNumSteps());
        EXPECT_EQ (ours.isDiscrete(), twin->isDiscrete());
        EXPECT_EQ (ours.isBoolean(), twin->isBoolean());
        EXPECT_EQ (ours.getLabel(), twin->getLabel());
        EXPECT_EQ (ours.getCategory(), twin->getCategory());
        EXPECT_EQ (ours.getVersionHint(), twin->getVersionHint());
        EXPECT_EQ (ours.isAutomatable(), twin->isAutomatable());
        EXPECT_EQ (ours.isMetaParameter(), twin->isMetaParameter());
        EXPECT_EQ (ours.isOrientationInverted(), twin->isOrientationInverted());
        EXPECT_EQ (ours.getDefaultValue(), twin->getDefaultValue());
        // Must come before the loop below, while both still hold their defaults.
        EXPECT_EQ (ours.getValue(), twin->getValue());

        for (float v : sent)
        {
            // Plain setValue on both sides compares only what is held, with no listener involved.
            // Equality is exact, so both must snap to the same float.
            ours.setValue (v);
            static_cast<juce::AudioProcessorParameter&> (*twin).setValue (v);
            EXPECT_EQ (ours.getValue(), twin->getValue()) << "sent " << v;
        }
        for (const char* text : texts)
        {
            // Parsing does not change the held value, so the texts need no reset in between.
            // "1e30" is finite but far outside the ranges, and "x" contains no number.
            EXPECT_EQ (ours.getValueForText (text), twin->getValueForText (text)) << "\"" << text << "\"";
        }
    }
}
