#pragma once

// Helpers of the band bar and response graph tests: signals rendered through a
// real prepared processor, a thread that plays the host's audio thread while the
// message loop runs, and a page backdrop for snapshots.

#include "GuiHarness.h"
#include "engine/EngineTestSupport.h"

#include "editor/controls/EmbeddedImages.h"

#include "TarvoloArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cmath>
#include <functional>

namespace tarvolo::test
{
// Prepares as a host does: the framework's rate and block size first, then
// prepareToPlay.
inline std::unique_ptr<PluginProcessor> makeHostPreparedProcessor (double rate, int blockSize)
{
    auto p = std::make_unique<PluginProcessor>();
    p->setRateAndBufferSizeDetails (rate, blockSize);
    p->prepareToPlay (rate, blockSize);
    return p;
}

// A sine of the given amplitude on every channel, run through the processor in
// host blocks; returns the processed output.
inline juce::AudioBuffer<float> renderSine (PluginProcessor& p, double frequency, float amplitude, int numSamples,
                                            int blockSize, int channels = 2, double startPhase = 0.0)
{
    juce::AudioBuffer<float> b (channels, numSamples);
    const double rate = p.currentSampleRate;
    for (int n = 0; n < numSamples; ++n)
    {
        const float v =
            amplitude * (float) std::sin (startPhase + juce::MathConstants<double>::twoPi * frequency * n / rate);
        for (int ch = 0; ch < channels; ++ch)
            b.setSample (ch, n, v);
    }
    renderInBlocks (p, b, blockSize);
    return b;
}

// Amplitude of the component at `frequency` in channel 0 of the last numSamples
// of a buffer (a single-bin DFT over a whole number of periods where possible).
inline double toneAmplitude (const juce::AudioBuffer<float>& b, double frequency, double rate, int numSamples)
{
    const int start = b.getNumSamples() - numSamples;
    double re = 0.0, im = 0.0;
    for (int n = 0; n < numSamples; ++n)
    {
        const double phase = juce::MathConstants<double>::twoPi * frequency * (start + n) / rate;
        const double mono = 0.5 *
            ((double) b.getSample (0, start + n) + (double) b.getSample (b.getNumChannels() > 1 ? 1 : 0, start + n));
        re += mono * std::cos (phase);
        im += mono * std::sin (phase);
    }
    return 2.0 * std::hypot (re, im) / numSamples;
}

// Plays the host's audio thread: blocks of the prepared size, paced at roughly
// real time, from a generator that fills each block (channel count of the bus).
class AudioFeeder : public juce::Thread
{
public:
    using Generator = std::function<void (juce::AudioBuffer<float>&, juce::int64 firstSample)>;

    AudioFeeder (PluginProcessor& p, int blockSize, Generator g)
        : juce::Thread ("test audio"),
          processor (p),
          block (2, blockSize),
          generator (std::move (g))
    {
    }
    ~AudioFeeder() override { stopThread (2000); }

    void run() override
    {
        juce::MidiBuffer midi;
        const double blockMs = 1000.0 * block.getNumSamples() / processor.currentSampleRate;
        double next = juce::Time::getMillisecondCounterHiRes();
        while (! threadShouldExit())
        {
            generator (block, position);
            position += block.getNumSamples();
            processor.processBlock (block, midi);
            blocksPlayed.fetch_add (1);
            next += blockMs;
            const double wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0.0)
                juce::Thread::sleep ((int) wait);
        }
    }

    std::atomic<int> blocksPlayed { 0 };

private:
    PluginProcessor& processor;
    juce::AudioBuffer<float> block;
    Generator generator;
    juce::int64 position = 0;
};

// The EQ page's frame and scale overlay at page size, so that a layer drawn over
// it looks as it does in the editor.
class PageBackdrop : public juce::Component
{
public:
    PageBackdrop()
    {
        frame = EmbeddedImages::load (TarvoloArt::page_frame_lit_png, TarvoloArt::page_frame_lit_pngSize);
        overlay = EmbeddedImages::load (TarvoloArt::eq_scale_overlay_png, TarvoloArt::eq_scale_overlay_pngSize);
        setOpaque (true);
    }
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff15171a));
        g.drawImage (frame, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    void paintOverChildren (juce::Graphics& g) override
    {
        if (drawOverlay)
            g.drawImage (overlay, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    bool drawOverlay = true;

private:
    juce::Image frame, overlay;
};

inline bool writePng (const juce::Image& image, const juce::String& name)
{
    auto file = artefactFolder().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace tarvolo::test
