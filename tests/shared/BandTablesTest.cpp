/*
 * Pins the band tables to literal numbers and checks what is derived from them: scaled
 * frequencies, drift periods and Q reset values. Most comparisons are exact float equality, so an
 * expected value has to be computed in the same type and order as the code under test. A store is
 * filled by rebuild and then read by set and band, both counted from zero. The last test drives
 * whole processors through their reference pitch parameter to show that they share no store.
 */
#include "shared/BandTables.h"

#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

// Spot values of the stored sets, including the ones that are not exact doublings.
TEST (BandTables, SetsHoldTheStoredValues)
{
    struct Case
    {
        const char* name;
        int band;
        float value;
    };
    const Case cases[] {
        { "ISO", 0, 31.25f },    { "ISO", 9, 16000.0f },    { "E", 2, 82.4075f },   { "E", 9, 10548.2f },
        { "F", 9, 11177.0f },    { "Gb", 9, 11837.4f },     { "F#/Gb", 0, 23.12f }, { "Ab", 9, 13291.5f },
        { "A", 4, 440.0f },      { "Bb", 9, 14919.7f },     { "B", 9, 15805.4f },   { "C", 9, 16742.4f },
        { "C#/Db", 5, 1108.8f }, { "D", 9, 18795.5f },      { "Eb", 9, 19911.7f },  { "MIX", 7, 2600.0f },
        { "MASTER", 0, 60.0f },  { "MASTER", 8, 14000.0f },
    };
    for (const auto& c : cases)
    {
        const auto* set = lookupBandFrequencies (c.name);
        ASSERT_NE (set, nullptr) << c.name;
        // getUnchecked does not guard its index in release builds, so the pointer and the size are
        // settled first.
        ASSERT_EQ (set->size(), 10);
        EXPECT_EQ (set->getUnchecked (c.band), c.value) << c.name << " band " << c.band + 1;
    }
    // Names are matched with their letter case. An unknown name gives a null pointer here but an
    // empty array from scaleBandFrequencies, so callers need a different check for each.
    EXPECT_EQ (lookupBandFrequencies ("iso"), nullptr);
    EXPECT_EQ (lookupBandFrequencies ("H"), nullptr);
    EXPECT_TRUE (scaleBandFrequencies ("nope", 440.0f).isEmpty());
}

// Every stored value is (ref / 440) x table value, the quotient first, in float.
TEST (BandTables, StoreScalesWithTheReferencePitch)
{
    BandFrequencyStore store;
    for (float ref : { 415.0f, 440.0f, 450.0f })
    {
        store.rebuild (ref);
        for (int set = 0; set < numBandSets; ++set)
        {
            // Two name lists are indexed by the same set number, one for the lookup and one for
            // scaling. They have to stay in step, or the scaled values below belong to another
            // set.
            const auto* table = lookupBandFrequencies (bandSetLookupNames[set]);
            ASSERT_NE (table, nullptr);
            const auto scaled = scaleBandFrequencies (scaleNames[set], ref);
            std::array<float, bandsPerSet> entry {};
            store.readEntry (set, entry);
            for (int k = 0; k < bandsPerSet; ++k)
            {
                // Float rounding depends on the order of the steps: multiplying by the table value
                // before dividing by 440 could differ in the last bit and fail the exact
                // comparisons.
                const float expected = (ref / 440.0f) * table->getUnchecked (k);
                EXPECT_EQ (store.get (set, k), expected);
                EXPECT_EQ (entry[(size_t) k], expected);
                EXPECT_EQ (scaled[k], expected);
            }
        }
    }
    // Band 5 of set 0 is 1000 Hz at 440, so 415 gives 415 / 440 x 1000, about 943.18. Going back
    // to 440 must restore the table values exactly, which works only if rebuild starts from the
    // table and not from values already scaled.
    store.rebuild (415.0f);
    EXPECT_NEAR (store.get (0, 5), 943.18f, 0.01f);
    store.rebuild (440.0f);
    EXPECT_EQ (store.get (0, 0), 31.25f);
    EXPECT_EQ (store.get (0, 9), 16000.0f);
}

// Half-open intervals, the first that holds wins; NaN and out-of-table use 30 ms.
TEST (BandTables, DriftPeriodLookup)
{
    struct Case
    {
        int band;
        float gain, periodMs;
    };
    // Comparisons with NaN are false, so no interval can hold it and the lookup ends at the
    // fallback.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Pairs of rows sit on either side of an edge: in band 0 a gain of 3.999 gives 12 ms and 4.0
    // gives 13 ms, so the lower bound belongs to its interval. Bands -1 and 10 lie outside the
    // table and must give the fallback too.
    const Case cases[] {
        { 0, 0.0f, 12.0f },   { 0, -0.5f, 15.0f },  { 0, 4.0f, 13.0f },    { 0, 3.999f, 12.0f },  { 0, 7.0f, 14.7f },
        { 0, -3.0f, 15.0f },  { 0, 100.0f, 30.0f }, { 0, -100.0f, 15.0f }, { 0, -100.5f, 30.0f }, { 0, nan, 30.0f },
        { 1, 2.5f, 12.5f },   { 1, 13.9f, 12.5f },  { 1, 14.0f, 12.0f },   { 2, 0.0f, 30.0f },    { 2, 1.99f, 30.0f },
        { 2, 2.0f, 25.0f },   { 3, 11.0f, 30.0f },  { 3, 1.0f, 30.0f },    { 3, 9.0f, 27.3f },    { 4, -1.0f, 16.0f },
        { 5, 3.0f, 24.1f },   { 6, -14.0f, 17.0f }, { 7, 9.5f, 26.0f },    { 7, 12.0f, 29.0f },   { 8, 0.0f, 29.0f },
        { 9, -0.01f, 27.0f }, { 10, 0.0f, 30.0f },  { -1, 0.0f, 30.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lookupDriftPeriodMs (c.band, c.gain), c.periodMs) << "band " << c.band + 1 << " at " << c.gain;
}

TEST (BandTables, QResetValues)
{
    const float maxQ[] { 0.71f, 1.24f, 0.71f, 1.24f, 0.71f, 0.71f, 0.57f, 0.52f, 0.27f, 0.21f };
    const float minQ[] { 0.24f, 0.39f, 0.24f, 0.39f, 0.24f, 0.21f, 0.19f, 0.19f, 0.19f, 0.19f };
    ASSERT_EQ (maxQResetValues.size(), 10);
    ASSERT_EQ (minQResetValues.size(), 10);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (maxQResetValues[i], maxQ[i]);
        EXPECT_EQ (minQResetValues[i], minQ[i]);
    }
}

// Each processor has its own store: a second instance's "Ref Note " neither moves
// the first one's bands nor is reset by a third instance being made.
TEST (BandTables, ProcessorsKeepTheirOwnStores)
{
    PluginProcessor a, b;
    auto setRef = [] (PluginProcessor& p, float hz)
    {
        auto* param = p.getValueTreeState().getParameter (cv_t596_refnote_sldr);
        param->setValueNotifyingHost (param->convertTo0to1 (hz));
    };
    setRef (a, 415.0f);
    setRef (b, 450.0f);
    // Made last on purpose: if the store were shared, setting up this instance at the default
    // pitch would undo the values of a and b.
    PluginProcessor c;
    for (int sub = 0; sub < 2; ++sub)
    {
        // Expected are about 943.18 Hz for a, 1022.73 Hz for b and 1000 Hz for the untouched c.
        // The comparison is exact, so the pitch must also survive the trip through the normalised
        // parameter value unchanged.
        EXPECT_EQ (a.subProcessors[(size_t) sub].bandFrequencyTables.get (0, 5), (415.0f / 440.0f) * 1000.0f);
        EXPECT_EQ (b.subProcessors[(size_t) sub].bandFrequencyTables.get (0, 5), (450.0f / 440.0f) * 1000.0f);
        EXPECT_EQ (c.subProcessors[(size_t) sub].bandFrequencyTables.get (0, 5), 1000.0f);
    }
}
