#include "engine/IRProcessor.h"

#include <cmath>

IRProcessor::IRProcessor (int fftOrder, juce::dsp::ProcessSpec initialSpec)
    : fft (fftOrder),
      fftSize (1 << fftOrder),
      spec (initialSpec)
{
}

void IRProcessor::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    impulse.setSize ((int) spec.numChannels, fftSize);
    impulse.clear();
    fftInput.assign ((size_t) fftSize, {});
    fftOutput.assign ((size_t) fftSize, {});
}

bool IRProcessor::isReady() const noexcept
{
    return spec.numChannels != 0 && spec.sampleRate > 0.0 && spec.maximumBlockSize != 0 &&
        impulse.getNumChannels() > 0 && impulse.getNumSamples() > 0;
}

void IRProcessor::computeResponse()
{
    impulse.clear();
    impulse.setSample (0, 0, 1.0);

    if (processingCallback)
        processingCallback (impulse);

    const double* response = impulse.getReadPointer (0);
    for (int j = 0; j < fftSize; ++j)
        fftInput[(size_t) j] = { (float) response[j], 0.0f };

    fft.perform (fftInput.data(), fftOutput.data(), false);
    hasMeasured = true;
}

std::vector<double> IRProcessor::computeMagnitudes()
{
    std::vector<double> result;
    if (hasMeasured)
    {
        result.resize ((size_t) fftSize / 2);
        for (size_t k = 0; k < result.size(); ++k)
            result[k] = std::hypot ((double) fftOutput[k].real(), (double) fftOutput[k].imag());
    }

    magnitudes = result;
    return result;
}

std::vector<double> IRProcessor::measure()
{
    std::unique_lock<std::mutex> lock (prepareLock, std::try_to_lock);
    if (! lock.owns_lock() || ! isReady() || ! processingCallback)
        return {};

    computeResponse();
    return computeMagnitudes();
}
