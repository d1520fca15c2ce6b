#include "engine/dsp/BandFilter.h"

void BandFilter::prepare (double newSampleRate, int maximumBlockSize, int numChannels) noexcept
{
    sampleRate = newSampleRate;
    maximumBlock = maximumBlockSize;
    channelCount = numChannels;
    for (auto& s : sections)
        s.prepare (sampleRate);
    updateCoefficients();
    for (auto& s : sections)
        s.reset();
}

void BandFilter::updateCoefficients() noexcept
{
    for (size_t c = 0; c < 2; ++c)
    {
        const double f = juce::jmin ((double) frequency[c], maximumRelativeFrequency * sampleRate);
        sections[c].setTargets (makePeakCoefficients (sampleRate, f, (double) q[c], (double) gain[c]));
    }
}

void BandFilter::process (double* const* channels, int numChannels, int numSamples) noexcept
{
    if (numChannels <= 0 || numSamples <= 0)
        return;

    auto& left = sections[0];
    auto& right = sections[1];

    if (numChannels == 1 || right.isExactIdentity() || left.isExactIdentity())
    {
        left.process (channels[0], numSamples);
        if (numChannels > 1)
            right.process (channels[1], numSamples);
        return;
    }

    // Both channels in one pass: two independent recursions interleave well.
    double* l = channels[0];
    double* r = channels[1];
    for (int i = 0; i < numSamples; ++i)
    {
        l[i] = left.processSample (l[i]);
        r[i] = right.processSample (r[i]);
    }
    left.flushTinyState();
    right.flushTinyState();
}

bool BandFilter::processSilent (double* const* channels, int numChannels, int numSamples) noexcept
{
    if (sections[0].hasEmptyState() && sections[1].hasEmptyState())
    {
        for (auto& s : sections)
            s.advance (numSamples);
        return true;
    }
    process (channels, numChannels, numSamples);
    return false;
}
