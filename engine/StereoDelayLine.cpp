/*
 * Keeps one circular buffer per channel, written and read from high index to low, so a sample
 * pushed d steps ago lies d slots above the read index. Each pop must follow one push on the same
 * channel: both indices then step down together and stay equal between pairs. processBuffer does
 * this sample by sample, while feed moves both indices a run or block at a time.
 */
#include "engine/StereoDelayLine.h"

StereoDelayLine::StereoDelayLine (int maximumDelay)
    : bufferSize (juce::jmax (4, maximumDelay + 1))
{
    storage.setSize (numChannels, bufferSize);
    storage.clear();
}

void StereoDelayLine::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate > 0.0)
    {
        sampleRate = spec.sampleRate;
        bufferSize = juce::jmax (4, (int) sampleRate);
        storage.setSize (numChannels, bufferSize, false, false, true);
    }

    // Clamps the stored delays again, since the size may have shrunk: pop wraps only once and
    // needs a delay below bufferSize.
    for (int ch = 0; ch < numChannels; ++ch)
        setDelay (delay[(size_t) ch], ch);

    reset();
}

void StereoDelayLine::setDelay (double delayInSamples, int channel) noexcept
{
    const double clamped = juce::jlimit (0.0, (double) (bufferSize - 1), std::floor (delayInSamples));

    if (channel < 0)
        delay.fill (clamped);
    else if (channel < numChannels)
        delay[(size_t) channel] = clamped;
}

double StereoDelayLine::getDelay (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, numChannels) ? delay[(size_t) channel] : 0.0;
}

void StereoDelayLine::push (int channel, double sample) noexcept
{
    auto& w = writeIndex[(size_t) channel];
    storage.setSample (channel, w, sample);
    w = (w == 0 ? bufferSize : w) - 1;
}

double StereoDelayLine::pop (int channel) noexcept
{
    auto& r = readIndex[(size_t) channel];
    // With size 4, delay 1 and both indices at 0, the first push fills slot 0 and the indices go
    // to 3; the next pop reads 1 + 3 = 4, wrapped to slot 0.
    int position = (int) delay[(size_t) channel] + r;
    if (position >= bufferSize)
        position -= bufferSize;

    const double y = storage.getSample (channel, position);
    r = (r == 0 ? bufferSize : r) - 1;
    return y;
}

void StereoDelayLine::reset() noexcept
{
    storage.clear();
    writeIndex.fill (0);
    readIndex.fill (0);
}

void StereoDelayLine::processBuffer (juce::AudioBuffer<double>& buffer) noexcept
{
    const int channels = juce::jmin (numChannels, buffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < channels; ++ch)
    {
        // getWritePointer also marks the block as holding signal.
        double* data = buffer.getWritePointer (ch);
        for (int n = 0; n < numSamples; ++n)
        {
            push (ch, data[n]);
            data[n] = pop (ch);
        }
    }
}

void StereoDelayLine::feed (const juce::AudioBuffer<double>& buffer) noexcept
{
    const int channels = juce::jmin (numChannels, buffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < channels; ++ch)
    {
        const double* data = buffer.getReadPointer (ch);
        auto& w = writeIndex[(size_t) ch];
        auto& r = readIndex[(size_t) ch];
        double* line = storage.getWritePointer (ch);

        // The line is written backwards: from w down to 0, then on from the end.
        for (int done = 0; done < numSamples;)
        {
            // Only w + 1 slots remain before the wrap: with w = 1, three samples fill slots 1 and
            // 0, then the last slot.
            const int run = juce::jmin (numSamples - done, w + 1);
            double* end = line + w;
            for (int i = 0; i < run; ++i)
                end[-i] = data[done + i];
            done += run;
            w -= run;
            if (w < 0)
                w += bufferSize;
        }
        // The inner remainder can be negative: r = 2, 7 samples and size 4 give -1, then 3.
        r = ((r - numSamples) % bufferSize + bufferSize) % bufferSize;
    }
}
