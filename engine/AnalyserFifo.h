#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

// Mono blocks of 256 samples on their way from the audio thread to the spectrum
// display. Single producer (the audio thread, push; prepare's reset acts on the
// same side while no block is pushed) and single consumer (the message thread,
// pull); only slots handed over through the AbstractFifo are shared, so neither
// side takes a lock, and neither side ever writes a slot the other may be using.
class AnalyserFifo
{
public:
    static constexpr int numSlots = 1000;
    static constexpr int blockSize = 256;

    // Sizes the fill buffer and every slot (1 x 256, silent): nothing allocates later.
    AnalyserFifo();

    // Producer side, while the audio thread is not pushing (constructor and
    // prepare): empties the fill buffer and marks every block queued so far as
    // stale. The reader skips stale blocks; their slots are never touched here,
    // since the reader may be copying one at this moment.
    void reset() noexcept;

    // Audio thread: appends channel 0 of the buffer; every 256 samples make one
    // queued block. A full queue drops the block.
    void push (const juce::AudioBuffer<float>& buffer) noexcept;
    void push (const float* samples, int numSamples) noexcept;

    // Audio or message thread as push: appends numSamples of silence.
    void pushSilence (int numSamples) noexcept;

    // Message thread: copies the oldest fresh block into channel 0 of the
    // destination (which must hold at least 256 samples) and frees its slot.
    bool pull (juce::AudioBuffer<float>& destination) noexcept;

    // Message thread, when a reader starts: drops every block queued so far (they
    // piled up while nobody read and would show old levels).
    void discardQueued() noexcept;

    // Message thread: fresh blocks waiting for pull.
    int getNumReady() const noexcept;
    int getFillPosition() const noexcept { return fillPosition; }

private:
    void queueFillBuffer() noexcept;
    int numStaleReady() const noexcept;
    void skip (int numBlocks) noexcept;

    juce::AbstractFifo fifo { numSlots };
    std::vector<juce::AudioBuffer<float>> slots; // numSlots, on the heap
    juce::AudioBuffer<float> fillBuffer;
    int fillPosition = 0;

    // Running counts of blocks queued and of blocks taken (pulled or skipped),
    // and the count of queued blocks that a reset made stale. The two counts
    // also carry the slot hand-over in both directions in our own atomics
    // (release after a slot is written or read, acquire before the other side
    // uses it), in addition to the AbstractFifo's positions.
    std::atomic<juce::uint32> blocksQueued { 0 };
    std::atomic<juce::uint32> blocksTaken { 0 };
    std::atomic<juce::uint32> staleBefore { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyserFifo)
};
