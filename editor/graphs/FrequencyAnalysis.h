#pragma once

#include "engine/AnalyserFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

// The spectrum behind the band bars: a sliding window of the latest N samples of
// the processed signal's mono mix, a flat-top windowed FFT of it, and one level in
// dB per bin with a fixed tilt around 5 kHz. Message thread only; the FIFO it
// drains is filled by the audio thread.
class SpectrumAnalyser
{
public:
    // Levels at or below this are shown as silence.
    static constexpr float displayFloorDb = -90.0f;
    static constexpr int minOrder = 9;
    static constexpr int maxOrder = 13;

    explicit SpectrumAnalyser (AnalyserFifo* source);

    // Makes a new FFT and window of 2^order points (order limited to 9 ... 13) and
    // clears the sample window. Every level starts at the display floor, so a new
    // size never flashes full bars before its first analysis.
    void setOrder (int newOrder);

    // Drains every queued block into the sliding window; when at least one block
    // arrived, analyses once. With nothing new the previous levels stay.
    // Returns whether an analysis ran.
    bool pullAndAnalyse (double sampleRate);

    // Only drains the queued blocks into the sliding window, without analysing.
    // Returns whether a block arrived.
    bool pull();

    // Windowed FFT of the sliding window into levels in dB (at least floorDb).
    void computeMagnitudes (float floorDb, float sampleRate);

    // The level in dB of the bin holding a frequency (bins limited to 0 ... N/2 - 1),
    // storing the rate. A rate that is not positive reads as the display floor.
    float magnitudeAt (float frequency, float rate);

    // The bin of a frequency at a rate, limited to 0 ... N/2 - 1 (0 for a rate
    // that is not positive).
    int binOf (float frequency, float rate) const noexcept;

    int getOrder() const noexcept { return order; }
    int getSize() const noexcept { return 1 << order; }
    float getSampleRate() const noexcept { return sampleRate; }
    float levelOfBin (int bin) const noexcept;
    const juce::AudioBuffer<float>& getSampleWindow() const noexcept { return sampleWindow; }

private:
    AnalyserFifo* source;
    juce::AudioBuffer<float> sampleWindow;
    juce::AudioBuffer<float> incoming; // one FIFO block, sized once
    int order = 0;
    std::vector<float> magnitudes;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window;
    float sampleRate = 44100.0f;

    // Silence: how many samples at the end of the window are exactly zero, and
    // whether the levels are those of a window of zeros (every bin at the floor,
    // which an analysis of zeros gives again).
    int zerosAtEnd = 0;
    bool levelsAreSilence = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyser)
};
