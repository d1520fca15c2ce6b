// The road of one audio block: stereo matrix, the chain of sub-processor 0, the
// bypass path and the analyser feed. Host audio thread: no allocation, no lock;
// every buffer written here was sized in prepareToPlay.

#include "engine/PluginProcessor.h"
#include "engine/dsp/FiniteGuard.h"

namespace
{
// A view of the first numSamples of a prepared work buffer (no allocation for
// fewer than 32 channels).
juce::AudioBuffer<double> viewOf (juce::AudioBuffer<double>& storage, int numChannels, int numSamples) noexcept
{
    return juce::AudioBuffer<double> (storage.getArrayOfWritePointers(), numChannels, numSamples);
}

void copyBlock (juce::AudioBuffer<double>& destination, const juce::AudioBuffer<double>& source) noexcept
{
    const int numSamples = destination.getNumSamples();
    for (int ch = 0; ch < destination.getNumChannels(); ++ch)
        destination.copyFrom (ch, 0, source, juce::jmin (ch, source.getNumChannels() - 1), 0, numSamples);
}
} // namespace

void PluginProcessor::processDoubleBlock (juce::AudioBuffer<double>& buffer) noexcept
{
    const int total = buffer.getNumSamples();
    if (total == 0 || preparedBlockSize <= 0)
        return;

    // A NaN or infinity from upstream (a damaged file, another plug-in) is taken
    // as silence before it reaches the chain or the bypass line's history.
    finiteguard::zeroNonFinite (buffer);

    if (total <= preparedBlockSize)
    {
        processMatrixSlice (buffer);
        return;
    }

    // A host may send more than it announced: slice, so no work buffer is overrun.
    for (int start = 0; start < total; start += preparedBlockSize)
    {
        const int length = juce::jmin (preparedBlockSize, total - start);
        juce::AudioBuffer<double> slice (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processMatrixSlice (slice);
    }
}

void PluginProcessor::processMatrixSlice (juce::AudioBuffer<double>& buffer) noexcept
{
    auto& chain = subProcessors[0];
    const int numSamples = buffer.getNumSamples();

    // The bypass line hears every block, so engaging bypass continues the signal
    // instead of replaying whatever it held when it was last used.
    chain.getBypassDelayLine().feed (buffer);

    const int mode = juce::jlimit ((int) matrixStereo, (int) matrixSide, (int) chain.params.matrix.load());
    const bool solo = chain.params.matrixSolo.load() != 0.0f;
    const bool matrixApplies = mode != matrixStereo && currentNumChannels > 1 && buffer.getNumChannels() > 1;

    if (! matrixApplies)
    {
        alignmentSource = -1;
        chain.process (buffer);
    }
    else if (mode == matrixMid || mode == matrixSide)
    {
        auto mid = viewOf (midBuffer, 2, numSamples);
        auto side = viewOf (sideBuffer, 2, numSamples);
        copyBlock (mid, buffer);
        copyBlock (side, buffer);
        makeMidBuffer (mid);
        makeSideBuffer (side);

        auto& processed = mode == matrixMid ? mid : side;
        auto& unprocessed = mode == matrixMid ? side : mid;
        chain.process (processed);

        if (solo)
            alignmentSource = -1;
        else
            alignUnprocessed (unprocessed.getWritePointer (0), numSamples, mode);

        combineMidSide (mid, side, buffer, mode, solo);
    }
    else
    {
        // "L" processes channel 0 and "R" channel 1 of the full stereo signal; the
        // other channel keeps its input (aligned in time) or is silenced by solo.
        const int kept = mode == matrixLeft ? 1 : 0;
        auto held = viewOf (heldChannelBuffer, 1, numSamples);
        if (! solo)
            held.copyFrom (0, 0, buffer, kept, 0, numSamples);

        chain.process (buffer);

        if (solo)
        {
            alignmentSource = -1;
            buffer.clear (kept, 0, numSamples);
        }
        else
        {
            alignUnprocessed (held.getWritePointer (0), numSamples, mode);
            buffer.copyFrom (kept, 0, held, 0, 0, numSamples);
        }
    }

    // The chain's output is always finite; the unprocessed component (its
    // resampling filters) and the recombination are checked here. When they were
    // not, the alignment filters start again from silence next block.
    if (matrixApplies && finiteguard::zeroNonFinite (buffer))
        alignmentSource = -1;

    pushAnalyserBlock (buffer, analyserFifo);
}

void PluginProcessor::alignUnprocessed (double* samples, int numSamples, int source) noexcept
{
    // A different component than last block: the filter memory belongs to another
    // signal, so start from silence rather than blend the two.
    if (alignmentSource != source)
    {
        matrixAlignment.reset();
        alignmentSource = source;
    }

    matrixAlignment.process (samples, numSamples);
}

void PluginProcessor::processThroughBypass (juce::AudioBuffer<double>& buffer) noexcept
{
    finiteguard::zeroNonFinite (buffer);
    subProcessors[0].processBypassed (buffer);
}

void PluginProcessor::makeMidBuffer (juce::AudioBuffer<double>& buffer) noexcept
{
    if (buffer.getNumChannels() < 2)
        return;

    double* left = buffer.getWritePointer (0);
    double* right = buffer.getWritePointer (1);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double mid = (double) (float) ((left[i] + right[i]) * 0.5);
        left[i] = mid;
        right[i] = mid;
    }
}

void PluginProcessor::makeSideBuffer (juce::AudioBuffer<double>& buffer) noexcept
{
    if (buffer.getNumChannels() < 2)
        return;

    double* left = buffer.getWritePointer (0);
    double* right = buffer.getWritePointer (1);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double side = (left[i] - right[i]) * 0.5;
        left[i] = side;
        right[i] = side;
    }
}

void PluginProcessor::combineMidSide (const juce::AudioBuffer<double>& mid, const juce::AudioBuffer<double>& side,
                                      juce::AudioBuffer<double>& destination, int mode, bool solo) noexcept
{
    const int numSamples = destination.getNumSamples();
    destination.clear();
    if (destination.getNumChannels() < 2)
        return;

    const double* m = mid.getReadPointer (0);
    const double* s = side.getReadPointer (0);
    double* left = destination.getWritePointer (0);
    double* right = destination.getWritePointer (1);

    if (solo && mode == matrixSide)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = s[i];
            right[i] = -s[i];
        }
    }
    else if (solo && mode == matrixMid)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = m[i];
            right[i] = m[i];
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = m[i] + s[i];
            right[i] = m[i] - s[i];
        }
    }
}

void PluginProcessor::pushAnalyserBlock (const juce::AudioBuffer<double>& buffer, AnalyserFifo& fifo) noexcept
{
    const int numSamples = juce::jmin (buffer.getNumSamples(), analyserMonoBuffer.getNumSamples());
    if (numSamples <= 0 || buffer.getNumChannels() == 0)
        return;

    float* mono = analyserMonoBuffer.getWritePointer (0);
    const double* left = buffer.getReadPointer (0);

    if (buffer.getNumChannels() < 2)
    {
        for (int i = 0; i < numSamples; ++i)
            mono[i] = (float) left[i];
    }
    else
    {
        const double* right = buffer.getReadPointer (1);
        for (int i = 0; i < numSamples; ++i)
            mono[i] = (float) ((left[i] + right[i]) * 0.5);
    }

    fifo.push (mono, numSamples);
}

void PluginProcessor::resetAnalysers()
{
    fftOrder.exchange (fftOrderForBlockSize (currentBlockSize));
    analyserFifo.reset();
    analyserFifo.pushSilence (currentBlockSize);
}

int PluginProcessor::fftOrderForBlockSize (int blockSize) noexcept
{
    if (blockSize <= 512)
        return 9;
    if (blockSize <= 1024)
        return 10;
    if (blockSize <= 2048)
        return 11;
    if (blockSize <= 4096)
        return 12;
    return 13;
}
