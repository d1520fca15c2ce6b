/*
 * Builds the table of host parameters that tests can compare a plug-in with. Three small helpers
 * fill one record per kind, and build() appends them in host order, so the position in the vector
 * matters as well as the contents. expectedParameters() runs build() once and hands out the same
 * table from then on. normalisedDefault() turns a record's default from its own units into the 0
 * to 1 value of a host.
 */
#include "support/ExpectedParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarvolo::test
{
namespace
{
ExpectedParameter toggle (juce::String id, juce::String name, bool on, juce::String text)
{
    // The values are matched to the struct's fields by position, so the field order in the header
    // must stay as it is. The skew fields come last and keep their defaults of 1 and false until
    // build() changes them.
    return { std::move (id), std::move (name), Kind::toggle, 0.0f, 1.0f, 0.0f, on ? 1.0f : 0.0f, std::move (text), 0 };
}

ExpectedParameter continuous (juce::String id, juce::String name, float start, float end, float interval, float def,
                              juce::String text)
{
    return { std::move (id), std::move (name), Kind::continuous, start, end, interval, def, std::move (text), 0 };
}

ExpectedParameter choice (juce::String id, juce::String name, int numChoices, juce::String text)
{
    // The range stays at zero because normalisedDefault() never reads it for a choice; the default
    // is the first entry.
    return { std::move (id), std::move (name), Kind::choice, 0.0f, 0.0f, 0.0f, 0.0f, std::move (text), numChoices };
}

std::vector<ExpectedParameter> build()
{
    const char* gainIds[] = { "31", "63", "125", "250", "500", "1k", "2k", "4k", "8k", "16k" };
    const float minQ[] = { 0.24f, 0.388f, 0.24f, 0.388f, 0.24f, 0.21f, 0.19f, 0.19f, 0.19f, 0.19f };
    const float maxQ[] = { 0.71f, 1.2373f, 0.71f, 1.2373f, 0.71f, 0.71f, 0.57f, 0.52f, 0.27f, 0.21f };

    std::vector<ExpectedParameter> p;
    p.push_back (toggle ("cv_t596_infodump_btn", "InfoDump", false, ""));
    p.push_back (toggle ("cv_t596_bypass_btn", "Bypass", false, "OFF"));
    p.push_back (toggle ("cv_t596_pol_btn", "Polarity Flip", false, "OFF"));
    p.push_back (toggle ("cv_t596_flipeq_btn", "Flip Eq", false, "OFF"));
    for (int n = 1; n <= 10; ++n)
        p.push_back (continuous (juce::String ("cv_t596_eqgain") + gainIds[n - 1] + "_sldr", "EQ " + juce::String (n),
                                 -14.0f, 14.0f, 0.01f, 0.0f, "0.00"));
    // Four toggles (0 to 3) come before the ten gains, which puts the gains at 4 to 13. An entry
    // inserted ahead of them must move these bounds too.
    for (size_t i = 4; i < 14; ++i)
    {
        p[i].skew = 0.5f;
        p[i].symmetricSkew = true;
    }
    p.push_back (choice ("cv_t596_scale_box", "Scale", 15, "ISO"));
    p.push_back (continuous ("cv_t596_mainout_sldr", "MainOut", -24.0f, 14.0f, 0.01f, 0.0f, "0.00 dB"));
    p.back().skew = 1.53f;
    p.push_back (continuous ("cv_t596_drive_sldr", "Drive", 0.0f, 100.0f, 1.0f, 0.0f, "0 %"));
    p.back().skew = 0.5f;
    // The id counts bands from 0 and the name from 1: "cv_t596_minq0_sldr" is "Q1 Min".
    for (int n = 1; n <= 10; ++n)
        p.push_back (continuous ("cv_t596_minq" + juce::String (n - 1) + "_sldr", "Q" + juce::String (n) + " Min", 0.1f,
                                 2.0f, 0.01f, minQ[n - 1], {}));
    for (int n = 1; n <= 10; ++n)
        p.push_back (continuous ("cv_t596_maxq" + juce::String (n - 1) + "_sldr", "Q" + juce::String (n) + " Max", 0.1f,
                                 2.0f, 0.01f, maxQ[n - 1], {}));
    p.push_back (continuous ("cv_t596_voi_sldr", "Voicing", -6.0f, 6.0f, 0.1f, 0.0f, "0.0 dB"));
    p.push_back (continuous ("cv_t596_voisat_sldr", "Voicing Sat", 0.0f, 100.0f, 0.1f, 0.0f, "0.0 %"));
    p.push_back (continuous ("cv_t596_eqsat_sldr", "Eq Sat", 0.0f, 100.0f, 0.1f, 0.0f, "0.0 %"));
    // The layout default 0 lies below the range: a host sees the bottom, 0.1.
    p.push_back (continuous ("cv_t596_linkmin_sldr", "Link Min", 0.1f, 2.0f, 0.0001f, 0.1f, "0.1"));
    p.push_back (continuous ("cv_t596_linkmax_sldr", "Link Max", 0.1f, 2.0f, 0.0001f, 0.1f, "0.1"));
    // Here the id counts from 1 like the name, while the toggles below count their ids from 0.
    for (int n = 1; n <= 6; ++n)
        p.push_back (continuous ("cv_t596_sat" + juce::String (n) + "_sldr", "Drive " + juce::String (n), 0.0f, 100.0f,
                                 0.1f, 0.0f, "0.0"));
    for (int n = 1; n <= 6; ++n)
        p.push_back (toggle ("cv_t596_drvsat" + juce::String (n - 1) + "actv_btn",
                             "Drive " + juce::String (n) + " Actv", true, ""));
    // A continuous range with step 1, so only 0 and 1 are legal although it is no toggle.
    for (int n = 1; n <= 10; ++n)
        p.push_back (continuous ("cv_t596_linkeq" + juce::String (n - 1) + "_btn", "LinkEQ" + juce::String (n), 0.0f,
                                 1.0f, 1.0f, 0.0f, "0"));
    for (int n = 1; n <= 10; ++n)
        p.push_back (
            toggle ("cv_t596_eq" + juce::String (n - 1) + "actv_btn", "EQ" + juce::String (n) + " Actv", true, "ON"));
    p.push_back (continuous ("cv_t596_eqmul_sldr", "Eq Multi", -50.0f, 50.0f, 0.1f, 0.0f, "0.0 %"));
    p.push_back (continuous ("cv_t596_drivemulti_sldr", "Drive Multi", -50.0f, 50.0f, 0.1f, 0.0f, "0.0 %"));
    p.push_back (choice ("cv_t596_msdi_box", "Matrix", 5, "Stereo"));
    p.push_back (toggle ("cv_t596_msdisolo_btn", "Matrix Solo", false, ""));
    p.push_back (continuous ("cv_t596_ingain_sldr", "Trim IN", -12.0f, 12.0f, 0.01f, 0.0f, "0.00 dB"));
    p.push_back (continuous ("cv_t596_outgain_sldr", "Trim OUT ", -12.0f, 12.0f, 0.01f, 0.0f, "0.00 dB"));
    p.push_back (continuous ("cv_t596_refnote_sldr", "Ref Note ", 415.0f, 450.0f, 1.0f, 440.0f, "440"));
    return p;
}
} // namespace

float ExpectedParameter::normalisedDefault() const
{
    // A toggle's default is already 0 or 1, and a choice starts at its first entry, so only
    // continuous parameters need the range below.
    switch (kind)
    {
        case Kind::toggle: return defaultValue;
        case Kind::choice: return 0.0f;
        case Kind::continuous: break;
    }
    // Snapping comes first: "Q2 Min" has 0.388, which becomes 0.39 and then (0.39 - 0.1) / 1.9,
    // about 0.153. With a skew the proportion is raised to that power: MainOut at 0 dB is (24 /
    // 38) ^ 1.53, about 0.495.
    const juce::NormalisableRange<float> range (start, end, interval, skew, symmetricSkew);
    return range.convertTo0to1 (range.snapToLegalValue (defaultValue));
}

const std::vector<ExpectedParameter>& expectedParameters()
{
    // Built on the first call; the reference stays valid until the process ends.
    static const auto table = build();
    return table;
}
} // namespace tarvolo::test
