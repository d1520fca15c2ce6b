/*
 * Turns the analyser's level at a band's frequency into a bar height, looking up rate, band set
 * and frequency afresh on each call.
 */
#include "editor/graphs/BandLevelSource.h"

#include "editor/graphs/FrequencyAnalysis.h"
#include "engine/PluginProcessor.h"

float bandBarLevelFromDb (float levelDb) noexcept
{
    constexpr float bottomDb = -80.0f;
    constexpr float topDb = -6.0f;
    const float limited = juce::jlimit (bottomDb, topDb, std::isnan (levelDb) ? bottomDb : levelDb);
    // For example, -43 dB gives 37 / 74 = 0.5.
    return (limited - bottomDb) / (topDb - bottomDb);
}

BandLevelSource makeBandLevelSource (PluginProcessor& processor, SpectrumAnalyser& analyser, int band)
{
    // Both objects are captured by reference and must outlive the returned function.
    return [&processor, &analyser, band]() -> float
    {
        const float rate = (float) processor.currentSampleRate;
        if (! (rate > 0.0f))
            return 0.0f;

        auto& sub = processor.subProcessors[0];
        const int set = juce::jlimit (0, numBandSets - 1, (int) sub.params.scale.load());
        const float frequency = sub.bandFrequencyTables.get (set, band);
        return bandBarLevelFromDb (analyser.magnitudeAt (frequency, rate));
    };
}
