// The 81 host parameters, in host order. Defaults come from sub-processor 0's
// parameter mirror, which the SubProcessor constructor fills with the host defaults.

#include "engine/ChoiceParameter.h"
#include "engine/FloatParameter.h"
#include "engine/ParameterText.h"
#include "engine/PluginProcessor.h"
#include "engine/SwitchParameter.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using ParameterText::ToText;

// Builds the full host parameter list once, while PluginProcessor constructs its value-tree state.
// Each add helper records the identifier in listenedParameterIds and puts the matching parameter
// into the layout, so both stay in the same order; the constructor, destructor and
// forwardAllParameters later walk that list. Defaults are read from the first sub-processor's
// mirror, so the sub-processors, the identifier list and the voicing limits must be constructed
// before the value-tree state. FloatFormat pairs a number formatter with a unit, and toText joins
// them into the function the parameter displays with.
struct FloatFormat
{
    std::function<juce::String (float)> format;
    juce::String unit;

    ToText toText() const { return ParameterText::withUnit (format, unit); }
};

FloatFormat generalFormat()
{
    return { [] (float v) { return ParameterText::general (v); }, {} };
}

FloatFormat decimals (int k, const juce::String& unit = {})
{
    // k is captured by value because the parameter keeps the formatter long after this call has
    // returned.
    return { [k] (float v) { return ParameterText::fixed (v, k); }, unit };
}

FloatFormat decimalsNearZeroAsZero (int k, const juce::String& unit = {})
{
    return { [k] (float v) { return ParameterText::fixedNearZeroAsZero (v, k); }, unit };
}

using BoolToText = std::function<juce::String (bool, int)>;

BoolToText emptyText()
{
    // Both states give an empty text, so the display cannot tell on from off; typed text still
    // goes through switchState.
    return [] (bool, int) { return juce::String(); };
}
BoolToText onOffText()
{
    return [] (bool on, int) { return ParameterText::onOff (on ? 1.0f : 0.0f); };
}

// The brace lists below fill this by position: start, end, interval, skew. Leaving out the fifth
// value gives a one-sided skew.
struct RangeSpec
{
    float start, end, interval, skew;
    bool symmetricSkew = false;
};

void addBool (Layout& layout, juce::StringArray& ids, const juce::String& id, const juce::String& name,
              const AtomicFloat& defaultValue, BoolToText toText)
{
    ids.add (id);
    // Any non-zero mirror value makes the default on. The 1 is JUCE's parameter version hint, not
    // a value.
    layout.add (std::make_unique<SwitchParameter> (juce::ParameterID { id, 1 }, name, defaultValue.load() != 0.0f,
                                                   std::move (toText),
                                                   [] (const juce::String& text)
                                                   { return ParameterText::switchState (text); }));
}

void addFloat (Layout& layout, juce::StringArray& ids, const juce::String& id, const juce::String& name,
               const AtomicFloat& defaultValue, RangeSpec r, const FloatFormat& format)
{
    ids.add (id);
    // The label stays empty because the unit is already part of the text from toText. Parsing
    // takes the leading number, so "3.50 dB" reads as 3.5 and the unit is ignored.
    layout.add (std::make_unique<FloatParameter> (
        juce::ParameterID { id, 1 }, name,
        juce::NormalisableRange<float> (r.start, r.end, r.interval, r.skew, r.symmetricSkew), defaultValue.load(),
        juce::AudioParameterFloatAttributes()
            .withLabel ({})
            .withCategory (juce::AudioProcessorParameter::genericParameter)
            .withStringFromValueFunction (format.toText())
            .withValueFromStringFunction ([] (const juce::String& text) { return ParameterText::number (text); })));
}

void addChoice (Layout& layout, juce::StringArray& ids, const juce::String& id, const juce::String& name,
                const juce::StringArray& choices, const AtomicFloat& defaultValue)
{
    ids.add (id);
    // The mirror holds the choice as a float, so the default is cast to an index. The names are
    // captured by copy because the text function outlives this call.
    layout.add (std::make_unique<ChoiceParameter> (juce::ParameterID { id, 1 }, name, choices,
                                                   (int) defaultValue.load(),
                                                   juce::AudioParameterChoiceAttributes().withStringFromValueFunction (
                                                       [choices] (int index, int) {
                                                           // Negative and too large indices both show
                                                           // "Unknown".
                                                           return juce::isPositiveAndBelow (index, choices.size())
                                                               ? choices[index]
                                                               : juce::String ("Unknown");
                                                       })));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    Layout layout;
    // A reference to the member, not a local list: a parameter added to the layout without an
    // entry here would get no listener and would not be forwarded to the mirrors.
    auto& ids = listenedParameterIds;
    const auto& p = subProcessors[0].params;

    // The symmetric skew of 0.5 squares the distance from the centre, giving finer control near 0:
    // three quarters of the travel is 14 * 0.5 * 0.5 = 3.5, not 7.
    const RangeSpec bandGainRange { -14.0f, 14.0f, 0.01f, 0.5f, true };
    const RangeSpec qRange { 0.1f, 2.0f, 0.01f, 1.0f };
    const RangeSpec percentRange { 0.0f, 100.0f, 0.1f, 1.0f };
    const RangeSpec linkRange { 0.1f, 2.0f, 0.0001f, 1.0f };
    const RangeSpec multiRange { -50.0f, 50.0f, 0.1f, 1.0f };
    const RangeSpec trimRange { -12.0f, 12.0f, 0.01f, 1.0f };

    addBool (layout, ids, cv_t596_infodump_btn, "InfoDump", p.infoDump, emptyText());
    addBool (layout, ids, cv_t596_bypass_btn, "Bypass", p.bypass, onOffText());
    addBool (layout, ids, cv_t596_pol_btn, "Polarity Flip", p.polarityFlip, onOffText());
    addBool (layout, ids, cv_t596_flipeq_btn, "Flip Eq", p.flipEq, onOffText());

    // Names count from 1 while the identifiers and the mirror count from 0, hence n - 1.
    for (size_t n = 1; n <= p.eqGain.size(); ++n)
        addFloat (layout, ids, eqGainIds[(int) n - 1], "EQ " + juce::String (n), p.eqGain[n - 1], bandGainRange,
                  decimalsNearZeroAsZero (2));

    addChoice (layout, ids, cv_t596_scale_box, "Scale", scaleNames, p.scale);
    // The skew of 1.53 puts 0 dB close to mid travel: (24 / 38) ^ 1.53 is about 0.495.
    addFloat (layout, ids, cv_t596_mainout_sldr, "MainOut", p.mainOut, { -24.0f, 14.0f, 0.01f, 1.53f },
              decimalsNearZeroAsZero (2, " dB"));
    // Skew 0.5 squares the travel, so the halfway position gives 25 %.
    addFloat (layout, ids, cv_t596_drive_sldr, "Drive", p.drive, { 0.0f, 100.0f, 1.0f, 0.5f },
              { generalFormat().format, " %" });

    // The identifier list sets the count, so it must not be longer than the mirror's numBands
    // entries.
    for (int n = 1; n <= minQIds.size(); ++n)
        addFloat (layout, ids, minQIds[n - 1], "Q" + juce::String (n) + " Min", p.minQ[(size_t) n - 1], qRange,
                  generalFormat());
    for (int n = 1; n <= maxQIds.size(); ++n)
        addFloat (layout, ids, maxQIds[n - 1], "Q" + juce::String (n) + " Max", p.maxQ[(size_t) n - 1], qRange,
                  generalFormat());

    // The default must be read before forwardAllParameters first runs, since the mirror then holds
    // the remapped voicing.
    addFloat (layout, ids, cv_t596_voi_sldr, "Voicing", p.voicing, { voicingRangeMin, voicingRangeMax, 0.1f, 1.0f },
              decimals (1, " dB"));
    addFloat (layout, ids, cv_t596_voisat_sldr, "Voicing Sat", p.voicingSat, percentRange, decimals (1, " %"));
    addFloat (layout, ids, cv_t596_eqsat_sldr, "Eq Sat", p.eqSat, percentRange, decimals (1, " %"));
    addFloat (layout, ids, cv_t596_linkmin_sldr, "Link Min", p.linkMin, linkRange, generalFormat());
    addFloat (layout, ids, cv_t596_linkmax_sldr, "Link Max", p.linkMax, linkRange, generalFormat());

    for (int j = 0; j < numDriveBands; ++j)
        addFloat (layout, ids, driveBandIds[j], "Drive " + juce::String (j + 1), p.driveBand[(size_t) j], percentRange,
                  decimals (1));
    // A separate loop keeps all drive amounts ahead of all their switches; merging the two would
    // change the host order.
    for (int j = 0; j < numDriveBands; ++j)
        addBool (layout, ids, driveBandActiveIds[j], "Drive " + juce::String (j + 1) + " Actv",
                 p.driveBandActive[(size_t) j], emptyText());

    // A float with interval 1 over 0..1 snaps to 0 or 1, so it acts as a two-state control.
    for (int n = 1; n <= linkEqIds.size(); ++n)
        addFloat (layout, ids, linkEqIds[n - 1], "LinkEQ" + juce::String (n), p.linkEq[(size_t) n - 1],
                  { 0.0f, 1.0f, 1.0f, 1.0f }, generalFormat());
    for (int n = 1; n <= numBands; ++n)
        addBool (layout, ids, bandActiveIds[n - 1], "EQ" + juce::String (n) + " Actv", p.bandActive[(size_t) n - 1],
                 onOffText());

    addFloat (layout, ids, cv_t596_eqmul_sldr, "Eq Multi", p.eqMulti, multiRange, decimalsNearZeroAsZero (1, " %"));
    addFloat (layout, ids, cv_t596_drivemulti_sldr, "Drive Multi", p.driveMulti, multiRange,
              decimalsNearZeroAsZero (1, " %"));
    // The stored value is an index, so the names must keep the order of MatrixMode.
    addChoice (layout, ids, cv_t596_msdi_box, "Matrix", stereoMatrixNames, p.matrix);
    addBool (layout, ids, cv_t596_msdisolo_btn, "Matrix Solo", p.matrixSolo, emptyText());
    addFloat (layout, ids, cv_t596_ingain_sldr, "Trim IN", p.trimIn, trimRange, decimalsNearZeroAsZero (2, " dB"));
    addFloat (layout, ids, cv_t596_outgain_sldr, "Trim OUT ", p.trimOut, trimRange, decimalsNearZeroAsZero (2, " dB"));
    addFloat (layout, ids, cv_t596_refnote_sldr, "Ref Note ", p.refNote, { 415.0f, 450.0f, 1.0f, 1.0f },
              generalFormat());

    return layout;
}
