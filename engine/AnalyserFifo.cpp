#include "engine/AnalyserFifo.h"

AnalyserFifo::AnalyserFifo()
    : slots ((size_t) numSlots)
{
}

void AnalyserFifo::reset()
{
    auto sizeAndClear = [] (juce::AudioBuffer<float>& b)
    {
        if (b.getNumChannels() != 1 || b.getNumSamples() != blockSize)
            b.setSize (1, blockSize);
        b.clear();
    };

    sizeAndClear (fillBuffer);
    for (auto& slot : slots)
        sizeAndClear (slot);

    fillPosition = 0;
}

void AnalyserFifo::push (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() > 0)
        push (buffer.getReadPointer (0), buffer.getNumSamples());
}

void AnalyserFifo::push (const float* samples, int numSamples) noexcept
{
    if (fillBuffer.getNumSamples() != blockSize)
        return; // not reset yet: nothing to fill

    float* fill = fillBuffer.getWritePointer (0);
    while (numSamples > 0)
    {
        const int count = juce::jmin (numSamples, blockSize - fillPosition);
        std::copy (samples, samples + count, fill + fillPosition);
        fillPosition += count;
        samples += count;
        numSamples -= count;

        if (fillPosition == blockSize)
            queueFillBuffer();
    }
}

void AnalyserFifo::pushSilence (int numSamples) noexcept
{
    if (fillBuffer.getNumSamples() != blockSize)
        return;

    float* fill = fillBuffer.getWritePointer (0);
    while (numSamples > 0)
    {
        const int count = juce::jmin (numSamples, blockSize - fillPosition);
        std::fill (fill + fillPosition, fill + fillPosition + count, 0.0f);
        fillPosition += count;
        numSamples -= count;

        if (fillPosition == blockSize)
            queueFillBuffer();
    }
}

void AnalyserFifo::queueFillBuffer() noexcept
{
    const auto scope = fifo.write (1);
    if (scope.blockSize1 > 0)
        slots[(size_t) scope.startIndex1].copyFrom (0, 0, fillBuffer, 0, 0, blockSize);
    else if (scope.blockSize2 > 0)
        slots[(size_t) scope.startIndex2].copyFrom (0, 0, fillBuffer, 0, 0, blockSize);

    fillPosition = 0;
}

bool AnalyserFifo::pull (juce::AudioBuffer<float>& destination) noexcept
{
    if (destination.getNumChannels() < 1 || destination.getNumSamples() < blockSize)
        return false;

    const auto scope = fifo.read (1);
    const int index = scope.blockSize1 > 0 ? scope.startIndex1 : (scope.blockSize2 > 0 ? scope.startIndex2 : -1);
    if (index < 0)
        return false;

    destination.copyFrom (0, 0, slots[(size_t) index], 0, 0, blockSize);
    return true;
}
