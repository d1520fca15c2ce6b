#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

// Two-channel integer delay line of up to one second. The bypass path runs the
// dry signal through it with the delay set to the chain's latency, so a bypassed
// block comes out exactly as late as a processed one.
//
// prepare runs on the thread that prepares the processor; push, pop and the
// block functions run on the processing thread and never allocate.
class StereoDelayLine
{
public:
    static constexpr int numChannels = 2;

    explicit StereoDelayLine (int maximumDelay = 0);

    // Sizes each channel to one second at the rate it is prepared with, clears it and
    // rewinds both indices. A rate of 0 or below keeps the current size.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Whole samples, clamped to [0, size - 1]. Channel -1 sets both.
    void setDelay (double delayInSamples, int channel = -1) noexcept;
    double getDelay (int channel) const noexcept;
    int getBufferSize() const noexcept { return bufferSize; }

    void push (int channel, double sample) noexcept;
    double pop (int channel) noexcept;

    // Clears the stored samples and rewinds the indices.
    void reset() noexcept;

    // Channels 0 and 1 of the block, in place: each sample is pushed and replaced
    // by the delayed one. Further channels are not touched.
    void processBuffer (juce::AudioBuffer<double>& buffer) noexcept;

    // Pushes channels 0 and 1 of the block and advances the read side in step,
    // without changing the block: keeps the line's history current while the
    // chain runs, so switching to the bypass path never replays old audio.
    void feed (const juce::AudioBuffer<double>& buffer) noexcept;

private:
    double sampleRate = 44100.0;
    juce::AudioBuffer<double> storage;
    int bufferSize = 4;
    std::array<int, numChannels> writeIndex {};
    std::array<int, numChannels> readIndex {};
    std::array<double, numChannels> delay {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoDelayLine)
};
