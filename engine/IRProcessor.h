#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <complex>
#include <functional>
#include <mutex>
#include <vector>

// Measures the frequency response of the measured copy of the chain: a unit
// impulse through the processing callback, then the magnitudes of a 2048-point
// FFT. Runs on the message thread (the response graph's timer) and is prepared by
// the processor's prepareToPlay; the two never overlap (see getPrepareLock).
class IRProcessor
{
public:
    static constexpr int defaultFftOrder = 11;

    explicit IRProcessor (int fftOrder = defaultFftOrder, juce::dsp::ProcessSpec initialSpec = { 44100.0, 256, 1 });

    // Processes a block in place; set by the processor to run sub-processor 1.
    std::function<void (juce::AudioBuffer<double>&)> processingCallback;

    // Sizes the impulse buffer and the FFT vectors. Hold getPrepareLock while
    // preparing the measured chain and installing the callback together.
    void prepare (const juce::dsp::ProcessSpec& spec);

    bool isReady() const noexcept;

    // One measurement; the caller checks isReady and holds getPrepareLock.
    void computeResponse();

    // The magnitudes of bins 0 .. fftSize/2 - 1 of the last measurement, also kept
    // in magnitudes. Empty before the first measurement.
    std::vector<double> computeMagnitudes();

    // For the response graph: when prepared, with a callback, and no prepare is
    // running, measures and returns the magnitudes; otherwise returns an empty
    // vector (the graph keeps its last drawing).
    std::vector<double> measure();
    // The same into `out`, which keeps its storage (no allocation once it has
    // held a measurement of this size). False, with `out` untouched, when no
    // measurement could be made.
    bool measureInto (std::vector<double>& out);

    std::mutex& getPrepareLock() noexcept { return prepareLock; }
    int getFftSize() const noexcept { return fftSize; }
    double getSampleRate() const noexcept { return spec.sampleRate; }

    std::vector<double> magnitudes;

private:
    void updateMagnitudes();

    juce::AudioBuffer<double> impulse;
    std::vector<std::complex<float>> fftInput, fftOutput;
    juce::dsp::FFT fft;
    int fftSize;
    juce::dsp::ProcessSpec spec;
    bool hasMeasured = false;
    std::mutex prepareLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IRProcessor)
};
