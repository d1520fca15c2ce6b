#pragma once

// Helpers for the signal-chain tests: rendering through the real processor and
// measuring what comes out.

#include "engine/PluginProcessor.h"

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace chaintest
{
// Drift with a fixed "random" draw (0 .. 9999). Its clock is the audio itself.
class PinnedDrift final : public DriftSource
{
public:
    explicit PinnedDrift (int draw = 0)
        : value (draw)
    {
    }

    int nextInt (int range) noexcept override { return juce::jmin (value, range - 1); }

    int value;
};

inline void setParameter (PluginProcessor& p, const juce::String& id, float value)
{
    auto* param = p.getValueTreeState().getParameter (id);
    if (param != nullptr)
        param->setValueNotifyingHost (param->convertTo0to1 (value));
}

struct Rig
{
    explicit Rig (double rate = 48000.0, int block = 512, int draw = 0)
        : sampleRate (rate),
          blockSize (block),
          drift (draw)
    {
        processor = std::make_unique<PluginProcessor>();
        processor->prepareToPlay (rate, block);
        chain().setDriftSource (&drift);
    }

    ~Rig() { chain().setDriftSource (nullptr); }

    SubProcessor& chain() { return processor->subProcessors[0]; }
    void set (const juce::String& id, float v) { setParameter (*processor, id, v); }

    // Processes a stereo signal in blocks.
    void render (std::vector<double>& left, std::vector<double>& right)
    {
        juce::AudioBuffer<double> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const int total = (int) left.size();
        for (int start = 0; start < total; start += blockSize)
        {
            const int n = juce::jmin (blockSize, total - start);
            buffer.setSize (2, n, false, false, true);
            for (int i = 0; i < n; ++i)
            {
                buffer.setSample (0, i, left[(size_t) (start + i)]);
                buffer.setSample (1, i, right[(size_t) (start + i)]);
            }
            processor->processBlock (buffer, midi);
            for (int i = 0; i < n; ++i)
            {
                left[(size_t) (start + i)] = buffer.getSample (0, i);
                right[(size_t) (start + i)] = buffer.getSample (1, i);
            }
        }
    }

    // Renders silence to let every glide settle.
    void settle (double seconds)
    {
        std::vector<double> l ((size_t) (seconds * sampleRate)), r (l.size());
        render (l, r);
    }

    double sampleRate;
    int blockSize;
    PinnedDrift drift;
    std::unique_ptr<PluginProcessor> processor;
};

inline std::vector<double> sine (double freq, double rate, int numSamples, double amplitude)
{
    std::vector<double> s ((size_t) numSamples);
    for (int n = 0; n < numSamples; ++n)
        s[(size_t) n] = amplitude * std::sin (juce::MathConstants<double>::twoPi * freq * n / rate);
    return s;
}

// Hann-windowed projection of x[from .. from + length) onto frequency f: the
// complex amplitude of that component. The ratio of two projections of a
// steady-state input and output is the transfer function at f; the image at -f
// leaks less than -80 dB with at least ten periods in the window.
inline std::complex<double> project (const std::vector<double>& x, int from, int length, double f, double rate)
{
    std::complex<double> sum = 0.0;
    double weight = 0.0;
    for (int n = 0; n < length; ++n)
    {
        const double w = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * n / length);
        const double phase = juce::MathConstants<double>::twoPi * f * (from + n) / rate;
        sum += w * x[(size_t) (from + n)] * std::complex<double> (std::cos (phase), -std::sin (phase));
        weight += w;
    }
    return 2.0 * sum / weight;
}

// Complex response of the rig's chain at f, left and right: a sine through the
// chain, measured after a settling time.
struct Response
{
    std::complex<double> left, right;
};

inline Response measure (Rig& rig, double f, double amplitude = 0.01)
{
    const double periods = juce::jmax (12.0, f * 0.1);
    const int window = (int) std::ceil (periods / f * rig.sampleRate);
    const int lead = (int) (0.08 * rig.sampleRate) + (int) (4.0 / f * rig.sampleRate);
    const int total = lead + window;
    auto in = sine (f, rig.sampleRate, total, amplitude);
    auto l = in, r = in;
    rig.render (l, r);
    const auto ref = project (in, lead, window, f, rig.sampleRate);
    return { project (l, lead, window, f, rig.sampleRate) / ref, project (r, lead, window, f, rig.sampleRate) / ref };
}

inline double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

// The standard peaking filter's magnitude at f, worked out independently of the
// engine from its analog prototype through the bilinear transform.
inline double peakMagnitude (double rate, double f0, double q, double gainDb, double f)
{
    const double A = std::pow (10.0, gainDb / 40.0);
    const double w0 = juce::MathConstants<double>::twoPi * f0 / rate;
    const double alpha = std::sin (w0) / (2.0 * q);
    const double c = std::cos (w0);
    const std::complex<double> z = std::polar (1.0, -juce::MathConstants<double>::twoPi * f / rate);
    const auto num = (1.0 + alpha * A) - 2.0 * c * z + (1.0 - alpha * A) * z * z;
    const auto den = (1.0 + alpha / A) - 2.0 * c * z + (1.0 - alpha / A) * z * z;
    return std::abs (num / den);
}

// Puts every band flat and switched off except the ones listed.
inline void onlyBands (Rig& rig, std::initializer_list<int> active)
{
    for (int k = 0; k < numBands; ++k)
        rig.set (bandActiveIds[k], 0.0f);
    for (int k : active)
        rig.set (bandActiveIds[k], 1.0f);
}
} // namespace chaintest
