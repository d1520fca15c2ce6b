#pragma once

// Helpers for tests that render real signals through the real processor.

#include "engine/PluginProcessor.h"

#include <cmath>
#include <memory>

namespace tarvolo::test
{
// Sets a parameter to a value in its own units, as a host would (through the
// value-tree state, so the processor's listener forwards it).
inline void setParameter (PluginProcessor& p, const juce::String& id, float value)
{
    auto* param = p.getValueTreeState().getParameter (id);
    jassert (param != nullptr);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

inline std::unique_ptr<PluginProcessor> makePreparedProcessor (double rate, int blockSize, int channels = 2)
{
    auto p = std::make_unique<PluginProcessor>();
    if (channels == 1)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        p->setBusesLayout (mono);
    }
    p->prepareToPlay (rate, blockSize);
    return p;
}

// A stereo test signal whose channels differ, so mid and side are both busy:
// left 440 Hz and 5 kHz, right 1 kHz and 7 kHz, peaks below 0.5 per channel.
inline juce::AudioBuffer<double> makeTestSignal (int numSamples, double rate, int channels = 2)
{
    juce::AudioBuffer<double> b (channels, numSamples);
    for (int n = 0; n < numSamples; ++n)
    {
        const double t = n / rate;
        const double l = 0.3 * std::sin (juce::MathConstants<double>::twoPi * 440.0 * t) +
            0.15 * std::sin (juce::MathConstants<double>::twoPi * 5000.0 * t);
        const double r = 0.25 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t + 0.3) +
            0.2 * std::sin (juce::MathConstants<double>::twoPi * 7000.0 * t + 1.0);
        b.setSample (0, n, l);
        if (channels > 1)
            b.setSample (1, n, r);
        for (int ch = 2; ch < channels; ++ch)
            b.setSample (ch, n, 0.1 * std::sin (0.01 * n * (ch + 1)));
    }
    return b;
}

// Runs a long buffer through the processor in blocks of blockSize (the last one
// may be shorter), as a host would, in place.
template <typename Sample>
void renderInBlocks (PluginProcessor& p, juce::AudioBuffer<Sample>& signal, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const int length = juce::jmin (blockSize, signal.getNumSamples() - start);
        juce::AudioBuffer<Sample> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);
        p.processBlock (block, midi);
    }
}

inline bool allFinite (const juce::AudioBuffer<double>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}

inline double maxAbsDifference (const juce::AudioBuffer<double>& a, int chA, const juce::AudioBuffer<double>& b,
                                int chB, int start = 0)
{
    double worst = 0.0;
    for (int n = start; n < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++n)
        worst = juce::jmax (worst, std::abs (a.getSample (chA, n) - b.getSample (chB, n)));
    return worst;
}
} // namespace tarvolo::test
