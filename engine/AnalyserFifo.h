#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Mono blocks of 256 samples on their way from the audio thread to the spectrum
// display. Single producer (the audio thread, push) and single consumer (the
// message thread, pull); only slots handed over through the AbstractFifo are
// shared, so neither side takes a lock.
class AnalyserFifo
{
public:
    static constexpr int numSlots = 1000;
    static constexpr int blockSize = 256;

    AnalyserFifo();

    // Message thread, while the audio thread is not pushing (constructor and
    // prepare): sizes and silences the fill buffer and every slot. Blocks that
    // were waiting stay queued, now silent.
    void reset();

    // Audio thread: appends channel 0 of the buffer; every 256 samples make one
    // queued block. A full queue drops the block.
    void push (const juce::AudioBuffer<float>& buffer) noexcept;
    void push (const float* samples, int numSamples) noexcept;

    // Audio or message thread as push: appends numSamples of silence.
    void pushSilence (int numSamples) noexcept;

    // Message thread: copies the oldest queued block into channel 0 of the
    // destination (which must hold at least 256 samples) and frees its slot.
    bool pull (juce::AudioBuffer<float>& destination) noexcept;

    int getNumReady() const noexcept { return fifo.getNumReady(); }
    int getFillPosition() const noexcept { return fillPosition; }

private:
    void queueFillBuffer() noexcept;

    juce::AbstractFifo fifo { numSlots };
    std::vector<juce::AudioBuffer<float>> slots; // numSlots, on the heap
    juce::AudioBuffer<float> fillBuffer;
    int fillPosition = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyserFifo)
};
