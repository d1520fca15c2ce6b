#pragma once

#include "engine/dsp/simd/KernelSet.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

// The level record of one sub-processor: RMS and peak in dB for the chain's input
// and output, left and right, each held at its maximum since the editor last read
// it, with a flag that says whether a new value arrived.
//
// The audio thread measures (measureRms, measurePeak); the message thread reads and
// resets (takeRms, takePeak) without a lock. Every shared value is a whole atomic
// scalar (relaxed order); a reset may overwrite a value measured a moment earlier,
// which costs at most one displayed block. prepare runs while nothing measures.
class IOMeterProcessor
{
public:
    enum Slot
    {
        inputLeft = 0,
        inputRight,
        outputLeft,
        outputRight,
        numSlots
    };

    static constexpr int maxHistoryLength = 16;
    static constexpr double silenceLevel = -100.0;

    IOMeterProcessor();

    // Averaging length from the block size: about 2 blocks at 512, 8 at 1 sample.
    static int historyLengthForBlockSize (int maximumBlockSize) noexcept;

    // Empties the RMS histories and fills them with historyLength zeros (0 dB).
    void prepare (int maximumBlockSize) noexcept;

    // Audio thread. Row 0 or 1 is the channel; a block with one channel feeds
    // channel 0 to both rows of the RMS.
    void measureRms (const juce::AudioBuffer<double>& block, int row, Slot slot) noexcept;
    void measurePeak (const juce::AudioBuffer<double>& block, int row, Slot slot) noexcept;

    // Audio thread: both rows, RMS then peak, into the two input or output slots.
    void measureInput (const juce::AudioBuffer<double>& block) noexcept { measure (block, inputLeft); }
    void measureOutput (const juce::AudioBuffer<double>& block) noexcept { measure (block, outputLeft); }

    // Message thread: the held value when a new one arrived since the last read
    // (and the held value drops to the floor), otherwise the value returned last.
    float takeRms (Slot slot) noexcept;
    float takePeak (Slot slot) noexcept;

    // Audio thread, once per block: an RMS history entry or held level that is no
    // longer a finite number reads as silence again.
    void recoverIfNotFinite() noexcept;

    int getHistoryLength() const noexcept { return historyLength; }
    const float floorLevel = -60.0f;

    static double toDecibels (double x) noexcept;
    // (float) toDecibels (x), to the bit, without the library logarithm for most
    // levels: the RMS history keeps floats, four of them per block.
    static float toDecibelsAsFloat (double x) noexcept;

private:
    void measure (const juce::AudioBuffer<double>& block, Slot firstSlot) noexcept;
    static float take (std::atomic<double>& held, std::atomic<double>& last, std::atomic<std::uint8_t>& fresh,
                       float floor) noexcept;

    // Audio thread only.
    const kernels::KernelSet* kernelSet = &kernels::kernelsFor (kernels::KernelPath::baseline);
    std::array<std::array<float, maxHistoryLength>, numSlots> rmsHistory {};
    int historyLength = 8;
    // The held peak last seen (dB) and, a hair below it, its linear level.
    std::array<double, numSlots> peakHeldDb {}, peakHeldLinear {};

    std::array<std::atomic<double>, numSlots> rmsLevel;
    std::array<std::atomic<double>, numSlots> lastRms;
    std::array<std::atomic<std::uint8_t>, numSlots> rmsFresh;
    std::array<std::atomic<double>, numSlots> peakLevel;
    std::array<std::atomic<double>, numSlots> lastPeak;
    std::array<std::atomic<std::uint8_t>, numSlots> peakFresh;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeterProcessor)
};
