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

    // Once both glides have reached their targets (a settled smoother returns its
    // target exactly), the same recursion runs on constant coefficients kept in
    // registers: the common case, and the same output bit for bit.
    if (left.isSettled() && right.isSettled())
    {
        const auto& cl = left.getTargets();
        const auto& cr = right.getTargets();
        using F = SmoothedIIRFilter;
        const double lb0 = cl[F::b0], lb1 = cl[F::b1], lb2 = cl[F::b2], la1 = cl[F::a1], la2 = cl[F::a2];
        const double rb0 = cr[F::b0], rb1 = cr[F::b1], rb2 = cr[F::b2], ra1 = cr[F::a1], ra2 = cr[F::a2];
        double ls1 = left.s1, ls2 = left.s2, rs1 = right.s1, rs2 = right.s2;
        for (int i = 0; i < numSamples; ++i)
        {
            const double xl = l[i], xr = r[i];
            const double yl = lb0 * xl + ls1;
            const double yr = rb0 * xr + rs1;
            ls1 = lb1 * xl - la1 * yl + ls2;
            rs1 = rb1 * xr - ra1 * yr + rs2;
            ls2 = lb2 * xl - la2 * yl;
            rs2 = rb2 * xr - ra2 * yr;
            l[i] = yl;
            r[i] = yr;
        }
        left.s1 = ls1;
        left.s2 = ls2;
        right.s1 = rs1;
        right.s2 = rs2;
        left.flushTinyState();
        right.flushTinyState();
        return;
    }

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
