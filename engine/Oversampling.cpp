#include "engine/Oversampling.h"

namespace
{
// juce::dsp::Oversampling's first 2x stage at maximum quality: transition widths
// and stopband levels (handed over as floats, as it does).
constexpr float upTransitionWidth = 0.10f * 0.5f;
constexpr float upStopbandDb = -90.0f;
constexpr float downTransitionWidth = 0.12f * 0.5f;
constexpr float downStopbandDb = -75.0f;

// The coefficients of one direction as the oversampler keeps them: every
// allpass of the direct path, then those of the delayed path after its delay.
void fillAllpassChain (double transitionWidth, double stopbandDb, double* alpha, int& count)
{
    const auto structure =
        juce::dsp::FilterDesign<double>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);
    count = 0;
    for (int i = 0; i < structure.directPath.size() && count < kernels::maxAllpassStages; ++i)
        alpha[count++] = structure.directPath.getObjectPointer (i)->coefficients[0];
    for (int i = 1; i < structure.delayedPath.size() && count < kernels::maxAllpassStages; ++i)
        alpha[count++] = structure.delayedPath.getObjectPointer (i)->coefficients[0];
}
} // namespace

const kernels::HalfBandDesign& HalfBandResampler::design()
{
    static const kernels::HalfBandDesign d = []
    {
        kernels::HalfBandDesign result;
        fillAllpassChain ((double) upTransitionWidth, (double) upStopbandDb, result.up, result.upStages);
        fillAllpassChain ((double) downTransitionWidth, (double) downStopbandDb, result.down, result.downStages);
        return result;
    }();
    return d;
}

void HalfBandResampler::prepare (int maximumBlockSize)
{
    design();
    maximumBlock = juce::jmax (1, maximumBlockSize);
    upFrames.assign ((size_t) maximumBlock * 4, 0.0);
    reset();
}

double* HalfBandResampler::upsample (const kernels::KernelSet& k, const double* frames, int numFrames) noexcept
{
    jassert (numFrames <= maximumBlock);
    k.upsample2x (frames, upFrames.data(), numFrames, design(), state);
    return upFrames.data();
}

void HalfBandResampler::downsample (const kernels::KernelSet& k, double* frames, int numFrames) noexcept
{
    jassert (numFrames <= maximumBlock);
    k.downsample2x (upFrames.data(), frames, numFrames, design(), state);
}

bool HalfBandResampler::isAtRest() const noexcept
{
    const auto& d = design();
    for (int n = 0; n < d.upStages; ++n)
        if (state.up[n][0] != 0.0 || state.up[n][1] != 0.0)
            return false;
    for (int n = 0; n < d.downStages; ++n)
        if (state.down[n][0] != 0.0 || state.down[n][1] != 0.0)
            return false;
    return state.downDelay[0] == 0.0 && state.downDelay[1] == 0.0;
}

//==============================================================================
std::unique_ptr<juce::dsp::Oversampling<double>> OversamplingHolder::makeOversampler (int numChannels,
                                                                                      int factorExponent)
{
    return std::make_unique<juce::dsp::Oversampling<double>> ((size_t) numChannels, (size_t) factorExponent, filterType,
                                                              maximumQuality, false);
}

OversamplingHolder::OversamplingHolder()
    : delayLine (std::make_unique<StereoDelayLine>())
{
    for (size_t i = 0; i < oversamplers.size(); ++i)
        oversamplers[i] = makeOversampler (maxChannels, (int) i);

    // The filter design fixes the delay, whatever the rate and block size: it is
    // known (and can be reported) before the first prepare.
    updateLatency();
}

void OversamplingHolder::prepare (const juce::dsp::ProcessSpec& spec)
{
    preparedSpec = spec;
    delayLine->prepare (spec);

    const auto maximumBlock = (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    for (auto& os : oversamplers)
    {
        os->initProcessing (maximumBlock);
        os->reset();
    }
    resampler.prepare ((int) maximumBlock);

    updateLatency();
}

void OversamplingHolder::updateLatency() noexcept
{
    // The half-band IIR design has a fractional delay; the whole samples of it are
    // what the host is told and what the bypass path reproduces.
    latency = (int) active().getLatencyInSamples();
    delayLine->setDelay ((double) latency);
}

void OversamplingHolder::reset() noexcept
{
    resetFilters();
    delayLine->reset();
}

void OversamplingHolder::resetFilters() noexcept
{
    for (auto& os : oversamplers)
        os->reset();
    resampler.reset();
}

//==============================================================================
void OversamplingAlignment::prepare (int maximumBlockSize)
{
    preparedBlockSize = juce::jmax (1, maximumBlockSize);
    resampler.prepare (preparedBlockSize);
    frames.assign ((size_t) preparedBlockSize * 2, 0.0);
    kernelSet = &kernels::kernelsFor (kernels::bestKernelPath());
}

void OversamplingAlignment::reset() noexcept
{
    resampler.reset();
}

void OversamplingAlignment::process (double* samples, int numSamples) noexcept
{
    if (numSamples <= 0 || preparedBlockSize == 0)
        return;

    jassert (numSamples <= preparedBlockSize);

    // The channel in the left lane; the right lane carries silence.
    kernelSet->interleave (samples, nullptr, frames.data(), numSamples);
    resampler.upsample (*kernelSet, frames.data(), numSamples);
    resampler.downsample (*kernelSet, frames.data(), numSamples);
    kernelSet->deinterleave (frames.data(), samples, nullptr, numSamples);
}
