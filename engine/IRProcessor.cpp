/*
 * Feeds a unit impulse through a callback, transforms what comes back and keeps the magnitudes of
 * the lower half of the bins. measureInto runs the whole sequence under the prepare lock;
 * computeResponse and computeMagnitudes are its separate steps, in that order, for a caller that
 * holds the lock itself.
 */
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
    // The constructor's spec is not enough: the impulse buffer stays empty until prepare sizes it.
    return spec.numChannels != 0 && spec.sampleRate > 0.0 && spec.maximumBlockSize != 0 &&
        impulse.getNumChannels() > 0 && impulse.getNumSamples() > 0;
}

void IRProcessor::computeResponse()
{
    impulse.clear();
    // Only channel 0 is excited and read back; other channels enter the callback silent.
    impulse.setSample (0, 0, 1.0);

    if (processingCallback)
        processingCallback (impulse);

    const double* response = impulse.getReadPointer (0);
    for (int j = 0; j < fftSize; ++j)
        fftInput[(size_t) j] = { (float) response[j], 0.0f };

    fft.perform (fftInput.data(), fftOutput.data(), false);
    hasMeasured = true;
}

void IRProcessor::updateMagnitudes()
{
    // Same length every time once measured: the storage is kept.
    if (! hasMeasured)
    {
        magnitudes.clear();
        return;
    }
    // For real input the upper bins mirror the lower ones, so 2048 points give 1024 values.
    magnitudes.resize ((size_t) fftSize / 2);
    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = std::hypot ((double) fftOutput[k].real(), (double) fftOutput[k].imag());
}

std::vector<double> IRProcessor::computeMagnitudes()
{
    updateMagnitudes();
    return magnitudes;
}

std::vector<double> IRProcessor::measure()
{
    std::vector<double> result;
    measureInto (result);
    return result;
}

bool IRProcessor::measureInto (std::vector<double>& out)
{
    // Gives up at once if the lock is taken. The calling thread must not already hold it, as
    // std::mutex is not recursive.
    std::unique_lock<std::mutex> lock (prepareLock, std::try_to_lock);
    if (! lock.owns_lock() || ! isReady() || ! processingCallback)
        return false;

    computeResponse();
    updateMagnitudes();
    if (magnitudes.empty())
        return false;
    out.assign (magnitudes.begin(), magnitudes.end());
    return true;
}
