#include "engine/dsp/BandFilter.h"

#include <cmath>
#include <limits>

namespace
{
// The glide's step parameter k, its bounds, and the distance below which a
// coefficient snaps onto its target.
constexpr double glideK = 0.001;
constexpr double lowestK = (double) 1e-6f;
constexpr double highestK = (double) 0.1f;
constexpr double snapDistance = 1e-6;

// A decaying state below this is dropped so a silent tail ends in true zeros.
constexpr double tinyState = (double) 1e-8f;

// BiquadCoefficients index (b0, b1, b2, a1, a2) to section coefficient
// (b0, a1, b2, a2): a peak filter's b1 is its a1.
constexpr int sectionIndex[5] = { 0, 1, 2, 1, 3 };

constexpr int maxBandsPerRun = 16;

// The first sample index i of a block at which a glide with offset o has snapped
// (|o| glide[i] < snapDistance, glide[i] = r^(i + 1) decreasing), or n when it
// does not snap within n samples.
int snapIndex (double o, const double* glide, int n) noexcept
{
    const double m = std::abs (o);
    int low = 0, high = n; // the answer lies in [low, high]
    while (low < high)
    {
        const int mid = (low + high) / 2;
        if (m * glide[mid] < snapDistance)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}
} // namespace

BandFilter::BandFilter (int bandNumber) noexcept
    : kernelSet (&kernels::kernelsFor (kernels::KernelPath::baseline)),
      band (bandNumber)
{
    for (int j = 0; j < 4; ++j)
        for (int c = 0; c < 2; ++c)
            section.target[j][c] = j == 0 ? 1.0 : 0.0;
}

void BandFilter::prepare (double newSampleRate, int maximumBlockSize, int numChannels)
{
    sampleRate = newSampleRate;
    channelCount = numChannels;
    const double alpha = (double) (float) juce::jlimit (lowestK, highestK, glideK) * sampleRate / 44100.0;
    glideRatio = 1.0 - alpha;
    glidePowerLength = -1;
    glideTable.assign ((size_t) juce::jmax (1, maximumBlockSize) * 2, 0.0);
    glideTableLength = 0;
    kernelSet = &kernels::kernelsFor (kernels::bestKernelPath());
    scratchFrames.assign ((size_t) juce::jmax (1, maximumBlockSize) * 2, 0.0);

    // The coefficients in use start flat, so the band glides in from the identity.
    for (int j = 0; j < 4; ++j)
        for (int c = 0; c < 2; ++c)
        {
            section.target[j][c] = j == 0 ? 1.0 : 0.0;
            section.offset[j][c] = 0.0;
        }
    updateCoefficients();
    for (auto& s : section.state)
        s[0] = s[1] = 0.0;
}

void BandFilter::updateCoefficients() noexcept
{
    for (size_t c = 0; c < 2; ++c)
    {
        const double f = juce::jmin ((double) frequency[c], maximumRelativeFrequency * sampleRate);
        const auto target = makePeakCoefficients (sampleRate, f, (double) q[c], (double) gain[c]);
        jassert (target[1] == target[3]);
        for (int i : { 0, 2, 3, 4 })
        {
            const int j = sectionIndex[i];
            const double inUse = section.target[j][c] - section.offset[j][c];
            section.target[j][c] = target[(size_t) i];
            section.offset[j][c] = target[(size_t) i] - inUse;
        }
    }
    offsetsChanged();
}

double BandFilter::getCoefficient (int channel, int index) const noexcept
{
    const int j = sectionIndex[juce::jlimit (0, 4, index)];
    return section.target[j][channel & 1] - section.offset[j][channel & 1];
}

double BandFilter::getTarget (int channel, int index) const noexcept
{
    return section.target[sectionIndex[juce::jlimit (0, 4, index)]][channel & 1];
}

bool BandFilter::hasSilentOutput() const noexcept
{
    for (const auto& s : section.state)
        if (s[0] != 0.0 || s[1] != 0.0)
            return false;
    return true;
}

bool BandFilter::isExactIdentity() const noexcept
{
    if (! hasSilentOutput())
        return false;
    for (int c = 0; c < 2; ++c)
    {
        const auto& t = section.target;
        const auto& o = section.offset;
        if (t[0][c] != 1.0 || o[0][c] != 0.0 || t[2][c] != t[3][c] || t[2][c] - o[2][c] != t[3][c] - o[3][c])
            return false;
    }
    return true;
}

bool BandFilter::isSettled() const noexcept
{
    return ! glideMoving;
}

bool BandFilter::recoverIfNotFinite() noexcept
{
    bool cleared = false;
    for (int c = 0; c < 2; ++c)
    {
        bool inUseFinite = true, targetsFinite = true;
        for (int j = 0; j < 4; ++j)
        {
            targetsFinite = targetsFinite && std::isfinite (section.target[j][c]);
            inUseFinite = inUseFinite && std::isfinite (section.offset[j][c]);
        }
        for (const auto& s : section.state)
            inUseFinite = inUseFinite && std::isfinite (s[c]);
        if (inUseFinite && targetsFinite)
            continue;

        for (int j = 0; j < 4; ++j)
        {
            if (! targetsFinite)
                section.target[j][c] = j == 0 ? 1.0 : 0.0;
            section.offset[j][c] = 0.0;
        }
        for (auto& s : section.state)
            s[c] = 0.0;
        cleared = true;
    }
    if (cleared)
        offsetsChanged();
    return cleared;
}

void BandFilter::advanceGlides (int n) noexcept
{
    if (isSettled() || n <= 0)
        return;
    const double rn = glideOver (n);
    if (smallestOffset * rn >= snapDistance)
    {
        // Nothing reaches its target in this block.
        for (auto& o : section.offset)
            for (auto& v : o)
                v *= rn;
        smallestOffset *= rn;
        return;
    }
    for (auto& o : section.offset)
        for (auto& v : o)
            v = std::abs (v * rn) < snapDistance ? 0.0 : v * rn;
    offsetsChanged();
}

void BandFilter::offsetsChanged() noexcept
{
    // NaN counts as moving but has no magnitude (it never compares as snapping).
    glideMoving = false;
    smallestOffset = std::numeric_limits<double>::infinity();
    for (const auto& o : section.offset)
        for (double v : o)
        {
            glideMoving = glideMoving || v != 0.0;
            if (v != 0.0 && std::abs (v) < smallestOffset)
                smallestOffset = std::abs (v);
        }
}

const double* BandFilter::glideFactors (int n) noexcept
{
    // Filled on first use up to the longest block seen (sized at prepare).
    n = juce::jmin (n, (int) glideTable.size());
    for (int i = glideTableLength; i < n; ++i)
        glideTable[(size_t) i] = i == 0 ? glideRatio : glideTable[(size_t) i - 1] * glideRatio;
    glideTableLength = juce::jmax (glideTableLength, n);
    return glideTable.data();
}

double BandFilter::glideOver (int n) noexcept
{
    // Blocks are usually all the same length: the power is kept for the last one.
    if (n != glidePowerLength)
    {
        glidePower = std::pow (glideRatio, n);
        glidePowerLength = n;
    }
    return glidePower;
}

void BandFilter::flushTinyState() noexcept
{
    for (auto& s : section.state)
        for (auto& v : s)
            if (std::abs (v) <= tinyState)
                v = 0.0;
}

void BandFilter::process (double* const* channels, int numChannels, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) scratchFrames.size() / 2);
    if (numChannels <= 0 || n <= 0)
        return;
    double* frames = scratchFrames.data();
    kernelSet->interleave (channels[0], numChannels > 1 ? channels[1] : nullptr, frames, n);
    BandFilter* self = this;
    bool silent = false;
    processFrames (*kernelSet, frames, n, &self, 1, silent);
    kernelSet->deinterleave (frames, channels[0], numChannels > 1 ? channels[1] : nullptr, n);
}

void BandFilter::processFrames (const kernels::KernelSet& k, double* frames, int n, BandFilter* const* bands,
                                int numBands, bool& silent) noexcept
{
    if (n <= 0)
        return;

    // The bands that change the block, in order; the rest only glide on.
    BandFilter* run[maxBandsPerRun];
    kernels::BandSection* sections[maxBandsPerRun];
    int count = 0;
    for (int b = 0; b < numBands; ++b)
    {
        auto* band = bands[b];
        if ((silent && band->hasSilentOutput()) || band->isExactIdentity() || count == maxBandsPerRun)
        {
            band->advanceGlides (n);
            continue;
        }
        silent = false;
        sections[count] = &band->section;
        run[count++] = band;
    }
    if (count == 0)
        return;

    // All bands of a run share the rate, so their glides share one ratio.
    const double r = run[0]->glideRatio;
    const double rn = run[0]->glideOver (n);

    // The usual block: no coefficient reaches its target within it, so every
    // offset just shrinks by r^n. (A zero offset stays zero.)
    // (Each band keeps its smallest offset: r^n maps the smallest magnitude onto
    // the smallest product, so that one tells whether any offset snaps.)
    bool gliding = false, snaps = false;
    for (int b = 0; b < count; ++b)
    {
        gliding = gliding || run[b]->glideMoving;
        snaps = snaps || run[b]->smallestOffset * rn < snapDistance;
    }

    if (! snaps)
    {
        k.bandCascade (frames, n, sections, count, r, r, gliding);
        for (int b = 0; b < count; ++b)
        {
            auto* band = run[b];
            if (band->glideMoving)
            {
                for (auto& o : band->section.offset)
                    for (auto& v : o)
                        v *= rn;
                band->smallestOffset *= rn;
            }
            band->flushTinyState();
        }
        return;
    }

    // A coefficient that snaps onto its target inside the block splits the block
    // there: before, it glides; from then on, its offset is 0.
    const double* glide = run[0]->glideFactors (n);
    const int searchable = juce::jmin (n, run[0]->glideTableLength); // n unless the block is oversized
    int snapAt[maxBandsPerRun][4][2];
    bool bandSnaps[maxBandsPerRun];
    for (int b = 0; b < count; ++b)
    {
        bandSnaps[b] = false;
        for (int j = 0; j < 4; ++j)
            for (int c = 0; c < 2; ++c)
            {
                const double o = run[b]->section.offset[j][c];
                const int at = o != 0.0 ? snapIndex (o, glide, searchable) : -1;
                snapAt[b][j][c] = at == searchable ? n : at;
                bandSnaps[b] = bandSnaps[b] || (at >= 0 && at < searchable);
            }
    }

    int start = 0;
    double factor = r;
    while (start < n)
    {
        int end = n;
        bool anyGliding = false;
        for (int b = 0; b < count; ++b)
            for (int j = 0; j < 4; ++j)
                for (int c = 0; c < 2; ++c)
                {
                    int& at = snapAt[b][j][c];
                    if (at < 0)
                        continue;
                    if (at <= start)
                    {
                        run[b]->section.offset[j][c] = 0.0;
                        at = -1;
                        continue;
                    }
                    anyGliding = true;
                    end = juce::jmin (end, at);
                }
        factor = k.bandCascade (frames + 2 * start, end - start, sections, count, factor, r, anyGliding);
        start = end;
    }

    for (int b = 0; b < count; ++b)
    {
        for (int j = 0; j < 4; ++j)
            for (int c = 0; c < 2; ++c)
                if (snapAt[b][j][c] >= 0)
                    run[b]->section.offset[j][c] *= rn;
        // A band none of whose offsets snapped scales like the usual block.
        if (bandSnaps[b])
            run[b]->offsetsChanged();
        else
            run[b]->smallestOffset *= rn;
        run[b]->flushTinyState();
    }
}
