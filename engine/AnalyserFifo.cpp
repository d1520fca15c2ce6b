/*
 * Gathers sample runs of varying length into 256-sample blocks and queues them for a reader on
 * another thread. The writer fills a private buffer and copies it into a free slot once full. A
 * reset moves no queue position; it records a running count, and the reader skips the blocks
 * before that mark.
 */
#include "engine/AnalyserFifo.h"

AnalyserFifo::AnalyserFifo()
    : slots ((size_t) numSlots),
      fillBuffer (1, blockSize)
{
    fillBuffer.clear();
    for (auto& slot : slots)
    {
        slot.setSize (1, blockSize);
        slot.clear();
    }
}

void AnalyserFifo::reset() noexcept
{
    fillBuffer.clear();
    fillPosition = 0;
    staleBefore.store (blocksQueued.load (std::memory_order_relaxed), std::memory_order_release);
}

void AnalyserFifo::push (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() > 0)
        push (buffer.getReadPointer (0), buffer.getNumSamples());
}

void AnalyserFifo::push (const float* samples, int numSamples) noexcept
{
    float* fill = fillBuffer.getWritePointer (0);
    while (numSamples > 0)
    {
        // At fill position 200, 100 new samples split into 56 that complete a block and 44 that
        // start the next.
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
    {
        const auto scope = fifo.write (1);
        // One slot lies in either region; with neither, the queue is full (999 waiting, as
        // AbstractFifo keeps one slot free).
        const int index = scope.blockSize1 > 0 ? scope.startIndex1 : (scope.blockSize2 > 0 ? scope.startIndex2 : -1);
        if (index >= 0)
        {
            (void) blocksTaken.load (std::memory_order_acquire); // the reader is done with this slot
            slots[(size_t) index].copyFrom (0, 0, fillBuffer, 0, 0, blockSize);
            blocksQueued.fetch_add (1, std::memory_order_release);
        }
    }
    // Needed after a drop too: with the buffer left full, count in the push loops would be 0 and
    // they would never end.
    fillPosition = 0;
}

int AnalyserFifo::numStaleReady() const noexcept
{
    // The signed difference survives a wrap of the counters: mark 10 with 4 taken gives 6 stale,
    // with 12 taken -2, clamped to 0.
    const auto stale =
        (juce::int32) (staleBefore.load (std::memory_order_acquire) - blocksTaken.load (std::memory_order_relaxed));
    return juce::jlimit (0, fifo.getNumReady(), (int) stale);
}

void AnalyserFifo::skip (int numBlocks) noexcept
{
    if (numBlocks <= 0)
        return;
    const auto scope = fifo.read (numBlocks);
    blocksTaken.fetch_add ((juce::uint32) (scope.blockSize1 + scope.blockSize2), std::memory_order_release);
}

bool AnalyserFifo::pull (juce::AudioBuffer<float>& destination) noexcept
{
    // Checked before the skip, so a destination that is too small leaves the queue unchanged.
    if (destination.getNumChannels() < 1 || destination.getNumSamples() < blockSize)
        return false;

    skip (numStaleReady());

    const auto scope = fifo.read (1);
    const int index = scope.blockSize1 > 0 ? scope.startIndex1 : (scope.blockSize2 > 0 ? scope.startIndex2 : -1);
    if (index < 0)
        return false;

    (void) blocksQueued.load (std::memory_order_acquire); // the writer is done with this slot
    destination.copyFrom (0, 0, slots[(size_t) index], 0, 0, blockSize);
    blocksTaken.fetch_add (1, std::memory_order_release);
    return true;
}

void AnalyserFifo::discardQueued() noexcept
{
    // Takes stale and fresh blocks alike; a partly filled block stays with the writer.
    skip (fifo.getNumReady());
}

int AnalyserFifo::getNumReady() const noexcept
{
    return fifo.getNumReady() - numStaleReady();
}
