/*
 * Supplies fifteen sets of ten band frequencies, scaled to a reference pitch, and drift periods
 * looked up by band and gain. A set is reached by name through lookupBandFrequencies or by index
 * through BandFrequencyStore, which keeps just the pitch and scales on every read. The name list
 * and the index list must stay in the same order, or an index gives one set's name and another's
 * values. The arrays are built during static initialisation, so static initialisers in other
 * source files must not rely on them.
 */
#include "shared/BandTables.h"

#include <cmath>

// Ten octave steps: each value is twice the one before, from 31.25 to 16000.
const juce::Array<float> isoBandFrequencies { 31.25f,  62.5f,   125.0f,  250.0f,  500.0f,
                                              1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f };
// First of twelve note sets, E up to D sharp. Within a set the bands are an octave apart, up to
// rounding, and from set to set they rise by a semitone. The A set shows the tuning: its fifth
// band is 440.
const juce::Array<float> bandFrequenciesE { 20.6019f, 41.2038f, 82.4075f, 164.815f, 329.63f,
                                            659.26f,  1318.52f, 2637.04f, 5274.08f, 10548.2f };
const juce::Array<float> bandFrequenciesF { 21.83f,  43.66f,   87.32f,   174.64f,  349.28f,
                                            698.56f, 1397.12f, 2794.24f, 5588.48f, 11177.0f };
const juce::Array<float> bandFrequenciesFSharp { 23.12f,  46.24f,   92.48f,   184.96f,  369.92f,
                                                 739.84f, 1479.68f, 2959.36f, 5918.72f, 11837.4f };
const juce::Array<float> bandFrequenciesG { 24.5f,  49.0f,   98.0f,   196.0f,  392.0f,
                                            784.0f, 1568.0f, 3136.0f, 6272.0f, 12544.0f };
const juce::Array<float> bandFrequenciesGSharp { 25.96f,  51.92f,   103.84f,  207.68f,  415.36f,
                                                 830.72f, 1661.44f, 3322.88f, 6645.76f, 13291.5f };
const juce::Array<float> bandFrequenciesA { 27.5f,  55.0f,   110.0f,  220.0f,  440.0f,
                                            880.0f, 1760.0f, 3520.0f, 7040.0f, 14080.0f };
const juce::Array<float> bandFrequenciesASharp { 29.14f,  58.28f,   116.56f,  233.12f,  466.24f,
                                                 932.48f, 1864.96f, 3729.92f, 7459.84f, 14919.7f };
const juce::Array<float> bandFrequenciesB { 30.87f,  61.74f,   123.48f,  246.96f,  493.92f,
                                            987.84f, 1975.68f, 3951.36f, 7902.72f, 15805.4f };
const juce::Array<float> bandFrequenciesC { 32.7f,   65.4f,   130.8f,  261.6f,  523.2f,
                                            1046.4f, 2092.8f, 4185.6f, 8371.2f, 16742.4f };
const juce::Array<float> bandFrequenciesCSharp { 34.65f,  69.3f,   138.6f,  277.2f,  554.4f,
                                                 1108.8f, 2217.6f, 4435.2f, 8870.4f, 17740.8f };
const juce::Array<float> bandFrequenciesD { 36.71f,   73.42f,   146.84f,  293.68f,  587.36f,
                                            1174.72f, 2349.44f, 4698.88f, 9397.76f, 18795.5f };
const juce::Array<float> bandFrequenciesDSharp { 38.89f,   77.78f,   155.56f,  311.12f,  622.24f,
                                                 1244.48f, 2488.96f, 4977.92f, 9955.84f, 19911.7f };
// This set and the next are not octave series (40, 72, 130 and so on), so a band cannot be worked
// out by doubling its neighbour.
const juce::Array<float> mixBandFrequencies { 40.0f,  72.0f,   130.0f,  240.0f,  440.0f,
                                              800.0f, 1500.0f, 2600.0f, 4800.0f, 8800.0f };
const juce::Array<float> masterBandFrequencies { 60.0f,   170.0f,  310.0f,   600.0f,   1000.0f,
                                                 3000.0f, 6000.0f, 12000.0f, 14000.0f, 16000.0f };

// Entry i names the set at index i of bandSetsInScaleOrder. The flat names, such as Gb, are found
// through the aliases in lookupBandFrequencies, so a change here needs one there too.
const char* const bandSetLookupNames[numBandSets] { "ISO", "E", "F",  "Gb", "G",  "Ab",  "A",     "Bb",
                                                    "B",   "C", "Db", "D",  "Eb", "MIX", "MASTER" };

// Finds a set by its exact, case-sensitive name, or returns nullptr. The result points at one of
// the shared tables above, so the caller must not delete it. "F#/Gb" and "Gb" give the same table,
// but "F#" alone finds nothing.
const juce::Array<float>* lookupBandFrequencies (const juce::String& name) noexcept
{
    struct Entry
    {
        const char* name;
        const char* alias;
        const juce::Array<float>* table;
    };

    static const Entry entries[] {
        { "ISO", nullptr, &isoBandFrequencies },       { "E", nullptr, &bandFrequenciesE },
        { "F", nullptr, &bandFrequenciesF },           { "F#/Gb", "Gb", &bandFrequenciesFSharp },
        { "G", nullptr, &bandFrequenciesG },           { "G#/Ab", "Ab", &bandFrequenciesGSharp },
        { "A", nullptr, &bandFrequenciesA },           { "A#/Bb", "Bb", &bandFrequenciesASharp },
        { "B", nullptr, &bandFrequenciesB },           { "C", nullptr, &bandFrequenciesC },
        { "C#/Db", "Db", &bandFrequenciesCSharp },     { "D", nullptr, &bandFrequenciesD },
        { "D#/Eb", "Eb", &bandFrequenciesDSharp },     { "MIX", nullptr, &mixBandFrequencies },
        { "MASTER", nullptr, &masterBandFrequencies },
    };

    for (const auto& e : entries)
        if (name == e.name || (e.alias != nullptr && name == e.alias))
            return e.table;

    return nullptr;
}

namespace
{
// The sets in "Scale" order, for reading the store without building name strings.
const juce::Array<float>* const bandSetsInScaleOrder[numBandSets] {
    &isoBandFrequencies,    &bandFrequenciesE, &bandFrequenciesF,      &bandFrequenciesFSharp, &bandFrequenciesG,
    &bandFrequenciesGSharp, &bandFrequenciesA, &bandFrequenciesASharp, &bandFrequenciesB,      &bandFrequenciesC,
    &bandFrequenciesCSharp, &bandFrequenciesD, &bandFrequenciesDSharp, &mixBandFrequencies,    &masterBandFrequencies
};
} // namespace

// An unknown name gives an empty array, so callers should check the size before indexing. The
// table itself stays as it is; the scaled values go into a new array.
juce::Array<float> scaleBandFrequencies (const juce::String& name, float refHz)
{
    juce::Array<float> result;
    if (const auto* table = lookupBandFrequencies (name))
        for (const float v : *table)
            result.add (scaleBandFrequency (v, refHz));
    return result;
}

namespace
{
// Ranges hold pairs of gain bounds in dB, lower one included and upper one excluded, and pair i
// belongs to value i in milliseconds. Each upper bound is repeated as the next lower one so that
// no gain falls between. A new step needs two more bounds and one more value.
const juce::Array<float> driftPeriodRanges0 { -100, 0, 0, 4, 4, 5, 5, 6, 6, 7, 7, 100 };
const juce::Array<float> driftPeriodValues0 { 15, 12, 13, 13.5f, 14, 14.7f };
const juce::Array<float> driftPeriodRanges1 { -100, 0, 0,  2.5f, 2.5f, 5,  5,  6,  6,  7,  7,  8,  8,
                                              9,    9, 10, 10,   11,   11, 12, 12, 13, 13, 14, 14, 100 };
const juce::Array<float> driftPeriodValues1 {
    15, 12, 12.5f, 12.6f, 12.7f, 13, 13.5f, 14, 14.2f, 14.5f, 13.5f, 12.5f, 12
};
const juce::Array<float> driftPeriodRanges2 { -100, 0, 0, 2, 2, 3, 3, 4, 4, 100 };
const juce::Array<float> driftPeriodValues2 { 15, 30, 25, 27.5f, 27.1f };
const juce::Array<float> driftPeriodRanges3 { -100, 0, 0, 2, 2, 3, 3, 5, 5, 9, 9, 11, 11, 100 };
const juce::Array<float> driftPeriodValues3 { 15, 30, 27.5f, 26.1f, 25.9f, 27.3f, 30 };
const juce::Array<float> driftPeriodRanges4 { -100, 0, 0, 100 };
const juce::Array<float> driftPeriodValues4 { 16, 24 };
const juce::Array<float> driftPeriodRanges5 { -100, 0, 0, 100 };
const juce::Array<float> driftPeriodValues5 { 16, 24.1f };
const juce::Array<float> driftPeriodRanges6 { -100, 0, 0, 100 };
const juce::Array<float> driftPeriodValues6 { 17, 24.1f };
const juce::Array<float> driftPeriodRanges7 { -100, 0, 0, 9, 9, 10, 10, 11, 11, 12, 12, 100 };
const juce::Array<float> driftPeriodValues7 { 17, 24, 26, 27, 28, 29 };
const juce::Array<float> driftPeriodRanges8 { -100, 0, 0, 100 };
const juce::Array<float> driftPeriodValues8 { 27, 29 };
const juce::Array<float> driftPeriodRanges9 { -100, 0, 0, 100 };
const juce::Array<float> driftPeriodValues9 { 27, 29 };
} // namespace

// Both arrays are indexed by band, so entry n of one must belong with entry n of the other.
const std::array<const juce::Array<float>*, bandsPerSet> driftPeriodRanges {
    &driftPeriodRanges0, &driftPeriodRanges1, &driftPeriodRanges2, &driftPeriodRanges3, &driftPeriodRanges4,
    &driftPeriodRanges5, &driftPeriodRanges6, &driftPeriodRanges7, &driftPeriodRanges8, &driftPeriodRanges9
};
const std::array<const juce::Array<float>*, bandsPerSet> driftPeriodValues {
    &driftPeriodValues0, &driftPeriodValues1, &driftPeriodValues2, &driftPeriodValues3, &driftPeriodValues4,
    &driftPeriodValues5, &driftPeriodValues6, &driftPeriodValues7, &driftPeriodValues8, &driftPeriodValues9
};

// Returns 30 ms for a bad band or a gain outside -100 to just under 100 dB. Bands 2 and 3 also
// list 30 as a regular value, so the result does not tell whether the fallback was used.
float lookupDriftPeriodMs (int band, float gainDb) noexcept
{
    constexpr float fallbackMs = 30.0f;
    if (! juce::isPositiveAndBelow (band, bandsPerSet))
        return fallbackMs;

    // For band 0 and 4 dB, the pair 0 to 4 fails because its upper bound is excluded, and the pair
    // 4 to 5 matches at index 2, giving 13 ms.
    const auto& ranges = *driftPeriodRanges[(size_t) band];
    const auto& values = *driftPeriodValues[(size_t) band];

    // NaN fails both comparisons and so falls through to the fallback.
    for (int i = 0; i < values.size() && 2 * i + 1 < ranges.size(); ++i)
        if (ranges.getUnchecked (2 * i) <= gainDb && gainDb < ranges.getUnchecked (2 * i + 1))
            return values.getUnchecked (i);

    return fallbackMs;
}

// One value per band, as in minQResetValues below. In every band the maximum is above the minimum,
// though by just 0.02 in the last.
const juce::Array<float> maxQResetValues { (float) 0.71, (float) 1.24, (float) 0.71, (float) 1.24, (float) 0.71,
                                           (float) 0.71, (float) 0.57, (float) 0.52, (float) 0.27, (float) 0.21 };
const juce::Array<float> minQResetValues { (float) 0.24, (float) 0.39, (float) 0.24, (float) 0.39, (float) 0.24,
                                           (float) 0.21, (float) 0.19, (float) 0.19, (float) 0.19, (float) 0.19 };

const float gainMinus4dB = std::pow (10.0f, -0.2f);
const float gainPlus4dB = std::pow (10.0f, 0.2f);

// Stores the pitch and nothing else. No scaled values are kept, so the next read already uses the
// new pitch.
void BandFrequencyStore::rebuild (float refHz) noexcept
{
    referencePitch.store (refHz);
}

// Checks the band against the table's size but not the set, so callers must have checked that
// first, as get and readEntry do.
float BandFrequencyStore::scaled (int set, int band, float refHz) noexcept
{
    const auto* table = bandSetsInScaleOrder[set];
    return table != nullptr && band < table->size() ? scaleBandFrequency (table->getUnchecked (band), refHz) : 0.0f;
}

// Gives 0 for a set or band out of range, so callers that divide by the result or take its
// logarithm need to check for it.
float BandFrequencyStore::get (int set, int band) const noexcept
{
    if (! juce::isPositiveAndBelow (set, numBandSets) || ! juce::isPositiveAndBelow (band, bandsPerSet))
        return 0.0f;
    return scaled (set, band, referencePitch.load());
}

void BandFrequencyStore::readEntry (int set, std::array<float, bandsPerSet>& out) const noexcept
{
    if (! juce::isPositiveAndBelow (set, numBandSets))
    {
        out.fill (0.0f);
        return;
    }

    // The pitch is read once for all ten bands, so a rebuild during the loop cannot leave a mix of
    // old and new pitch in out.
    const float refHz = referencePitch.load();
    for (int band = 0; band < bandsPerSet; ++band)
        out[(size_t) band] = scaled (set, band, refHz);
}
