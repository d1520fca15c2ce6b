// The road of one audio block: stereo matrix, the chain of sub-processor 0, the
// bypass path and the analyser feed. Host audio thread: no allocation, no lock.

#include "engine/PluginProcessor.h"

void PluginProcessor::processDoubleBlock (juce::AudioBuffer<double>& buffer) noexcept
{
    subProcessors[0].process (buffer);
}

void PluginProcessor::processThroughBypass (juce::AudioBuffer<double>& buffer) noexcept
{
    subProcessors[0].processBypassed (buffer);
}

