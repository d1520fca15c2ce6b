/*
 * Slides queued audio blocks into a window of the newest samples and turns that window into one
 * level per bin. Pulling and analysing are separate steps, so an idle caller can keep the queue
 * drained without paying for an FFT. The count of zeros at the window's end ties them together:
 * pull maintains it, and the analysis is skipped when the window and the levels are both already
 * silent.
 */
#include "editor/graphs/FrequencyAnalysis.h"

#include <cmath>

SpectrumAnalyser::SpectrumAnalyser (AnalyserFifo* fifo)
    : source (fifo),
      incoming (1, AnalyserFifo::blockSize)
{
    setOrder (minOrder);
}

void SpectrumAnalyser::setOrder (int newOrder)
{
    // Order 9 gives 512 samples and 256 levels. The buffers below are all sized from n, so they
    // must change together.
    order = juce::jlimit (minOrder, maxOrder, newOrder);
    const int n = 1 << order;

    fft = std::make_unique<juce::dsp::FFT> (order);
    window.assign ((size_t) n, 0.0f);
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), (size_t) n,
                                                              juce::dsp::WindowingFunction<float>::flatTop, false);

    // The lower half holds the levels; the upper half is FFT work space.
    magnitudes.assign ((size_t) (2 * n), 0.0f);
    std::fill (magnitudes.begin(), magnitudes.begin() + n / 2, displayFloorDb);

    sampleWindow.setSize (1, n);
    sampleWindow.clear();
    // These two match the cleared window and the floor levels set above, so silence after a size
    // change needs no FFT.
    zerosAtEnd = n;
    levelsAreSilence = true;
}

bool SpectrumAnalyser::pullAndAnalyse (double rate)
{
    if (! pull())
        return false;
    // A window of zeros analysed again gives the floor in every bin again: the
    // host feeding silence costs no FFT.
    if (zerosAtEnd >= getSize() && levelsAreSilence)
    {
        // Levels at the floor get no tilt, so a new rate cannot alter them and only has to be
        // stored.
        sampleRate = (float) rate;
        return true;
    }
    computeMagnitudes (displayFloorDb, (float) rate);
    return true;
}

bool SpectrumAnalyser::pull()
{
    if (source == nullptr)
        return false;

    const int n = getSize();
    bool tookBlock = false;
    float* win = sampleWindow.getWritePointer (0);

    while (source->getNumReady() > 0 && source->pull (incoming))
    {
        tookBlock = true;
        const int count = incoming.getNumSamples();
        const float* block = incoming.getReadPointer (0);
        if (count >= n)
        {
            // A block at least as long as the window replaces it whole, with its last n samples.
            std::copy (block + (count - n), block + count, win);
        }
        else
        {
            // The older samples move left to make room. With n = 512 and a block of 128, samples
            // 128 to 511 move to 0 to 383 and the block fills 384 to 511. Copying forwards is
            // sound here because the destination lies before the source.
            std::copy (win + count, win + n, win);
            std::copy (block, block + count, win + (n - count));
        }

        int trailingZeros = 0;
        while (trailingZeros < count && block[count - 1 - trailingZeros] == 0.0f)
            ++trailingZeros;
        // An all-zero block extends the earlier run, up to n; any other sample in the block ends
        // that run, so only the block's own trailing zeros count.
        zerosAtEnd = trailingZeros == count ? juce::jmin (n, zerosAtEnd + count) : trailingZeros;
    }

    return tookBlock;
}

void SpectrumAnalyser::computeMagnitudes (float floorDb, float rate)
{
    sampleRate = rate;
    // Another floor would give other levels for silence, so only the display floor allows the
    // skip.
    levelsAreSilence = zerosAtEnd >= getSize() && floorDb == displayFloorDb;
    const int n = getSize();
    const int half = n / 2;

    std::fill (magnitudes.begin(), magnitudes.end(), 0.0f);
    std::copy (sampleWindow.getReadPointer (0), sampleWindow.getReadPointer (0) + n, magnitudes.begin());
    juce::FloatVectorOperations::multiply (magnitudes.data(), window.data(), n);

    fft->performFrequencyOnlyForwardTransform (magnitudes.data(), true);

    const float scale = 1.0f / (float) half;
    for (int i = 0; i < half; ++i)
    {
        auto& m = magnitudes[(size_t) i];
        // A value that is not finite becomes 0 and then the floor, so neither it nor the logarithm
        // of 0 reaches the levels.
        m = std::isfinite (m) ? m * scale : 0.0f;
        m = m > 0.0f ? juce::jmax (20.0f * std::log10 (m), floorDb) : floorDb;
    }

    // Music carries less energy the higher it goes; a tilt of 0.7 dB per octave
    // around 5 kHz evens the bars out. Bins at the floor stay there.
    for (int i = 1; i < half; ++i)
    {
        const float f = ((float) i / (float) n) * rate;
        auto& m = magnitudes[(size_t) i];
        if (f > 0.0f && m > floorDb)
            m -= 0.7f * std::log2 (f / 5000.0f);
    }
}

int SpectrumAnalyser::binOf (float frequency, float rate) const noexcept
{
    if (! (rate > 0.0f) || ! std::isfinite (frequency))
        return 0;
    const int n = getSize();
    const float position = (frequency / rate) * (float) n;
    // The limit is applied before the conversion, since a position too large for an int must not
    // be cast. 1000 Hz at 44100 Hz with n = 512 lies at 11.6, so bin 11.
    const int bin = position >= (float) n ? n : (int) position;
    return juce::jlimit (0, n / 2 - 1, bin);
}

float SpectrumAnalyser::magnitudeAt (float frequency, float rate)
{
    if (! (rate > 0.0f))
        return displayFloorDb;
    sampleRate = rate;
    return levelOfBin (binOf (frequency, rate));
}

float SpectrumAnalyser::levelOfBin (int bin) const noexcept
{
    if (! juce::isPositiveAndBelow (bin, getSize() / 2))
        return displayFloorDb;
    return magnitudes[(size_t) bin];
}
