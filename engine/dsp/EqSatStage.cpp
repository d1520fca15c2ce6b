#include "engine/dsp/EqSatStage.h"

#include "engine/dsp/BlockGain.h"
#include "shared/BandTables.h"

namespace
{
// The wet copy runs 23 dB down and comes back up by as much.
const double wetPathDown = std::pow (10.0, -1.15);
const double wetPathUp = std::pow (10.0, 1.15);
} // namespace

void EqSatStage::prepare (const juce::dsp::ProcessSpec& spec, float voicingMinimum) noexcept
{
    curve.prepare (spec, voicingMinimum, VoicingCurve::eqSaturation);
    pair.prepare (spec);
    group.prepare (spec);
    curve.setCutoff (25.0f);
    group.setCutoff (25.0f);
    pair.setCutoff (25.0f);
    kernelSet = &kernels::kernelsFor (kernels::bestKernelPath());
}

void EqSatStage::setVoicing (float x) noexcept
{
    curve.setValue (value);
    const float percentage = (x + 6.0f) * 100.0f / 12.0f;
    group.setAmounts (percentage, curve.getCubicAmount(), curve.getSineAmount());
}

void EqSatStage::setSaturation (float y) noexcept
{
    saturation.store (y, std::memory_order_relaxed);
    pair.setValue (y);
}

double EqSatStage::getWetGain() const noexcept
{
    const double y = (double) saturation.load (std::memory_order_relaxed);
    return y * std::pow (10.0, (-30.0 - 12.0 * y) / 20.0);
}

double EqSatStage::wetGainFor (float y) noexcept
{
    if (! (y == wetGainSaturation))
    {
        wetGainSaturation = y;
        const double yd = (double) y;
        wetGain = yd * std::pow (10.0, (-30.0 - 12.0 * yd) / 20.0);
    }
    return wetGain;
}

bool EqSatStage::process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept
{
    const int nc = juce::jmin (2, numChannels);
    const double wetGain = wetGainFor (saturation.load (std::memory_order_relaxed));

    // With no wet level the parallel path adds nothing, and a silent block adds
    // nothing while the group's sine curves rest: skip the work and only move the
    // amount ramps on. (A silent block while they still ring is processed.)
    group.beginBlock();
    if (wetGain == 0.0 || numSamples <= 0 || nc <= 0 || (clear && group.isAtRest()))
    {
        curve.process (channels, nc, numSamples, true);
        group.skip (nc, numSamples);
        pair.process (channels, nc, numSamples, true);
        return clear;
    }

    const double back = wetPathUp * wetGain;
    const float makeUp = (float) makeUpGain ((double) curve.getMakeUpDb());

    T_283* curveSaturator = &curve.getCubicSaturator();
    T_283* pairSaturator[2] = { &pair.getSaturator (0), &pair.getSaturator (1) };
    const bool curveActive = curveSaturator->beginBlock();
    const bool pairActive[2] = { pairSaturator[0]->beginBlock(), pairSaturator[1]->beginBlock() };

    // The wet copy in float, a chunk of both channels at a time: the curve (and
    // its make-up), the group, the pair, then added back.
    const auto& k = *kernelSet;
    float* w[2] = { wet[0], wet[1] };
    for (int start = 0; start < numSamples; start += kernels::chunkSize)
    {
        const int n = juce::jmin (kernels::chunkSize, numSamples - start);
        for (int c = 0; c < nc; ++c)
        {
            kernels::CubicStep steps[2] = { { 1.0f, curveActive, {} }, { makeUp, false, {} } };
            if (curveActive)
                steps[0].amounts = curveSaturator->takeAmounts (c, n);
            k.toFloat (channels[c] + start, w[c], n, wetPathDown);
            k.cubicSeries (w[c], n, steps, 2, gainMinus4dB);
        }

        group.processChunk (k, w, nc, n);

        for (int c = 0; c < nc; ++c)
        {
            kernels::CubicStep steps[2] = { { 1.0f, pairActive[0], {} }, { 1.0f, pairActive[1], {} } };
            for (int j = 0; j < 2; ++j)
                if (pairActive[j])
                    steps[j].amounts = pairSaturator[j]->takeAmounts (c, n);
            k.cubicSeries (w[c], n, steps, 2, gainMinus4dB);
            k.addFromFloat (w[c], channels[c] + start, n, back);
        }
    }
    return false;
}
