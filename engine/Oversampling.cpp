#include "engine/Oversampling.h"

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
}

OversamplingAlignment::OversamplingAlignment()
    : oversampler (OversamplingHolder::makeOversampler (1, OversamplingHolder::activeFactorExponent))
{
}

void OversamplingAlignment::prepare (int maximumBlockSize)
{
    preparedBlockSize = juce::jmax (1, maximumBlockSize);
    oversampler->initProcessing ((size_t) preparedBlockSize);
    oversampler->reset();
}

void OversamplingAlignment::reset() noexcept
{
    oversampler->reset();
}

void OversamplingAlignment::process (double* samples, int numSamples) noexcept
{
    if (numSamples <= 0 || preparedBlockSize == 0)
        return;

    jassert (numSamples <= preparedBlockSize);

    double* channels[] = { samples };
    juce::dsp::AudioBlock<double> block (channels, 1, (size_t) numSamples);
    oversampler->processSamplesUp (block);
    oversampler->processSamplesDown (block);
}
