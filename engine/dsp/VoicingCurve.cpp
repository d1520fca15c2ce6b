/*
 * Turns one value into a sine amount, a cubic amount and a make-up gain in decibels, then applies
 * the cubic saturator and the make-up to each block. The mode and minimum given to prepare shape
 * that mapping, and prepare zeroes both amounts, so setValue has to be called after it.
 */
#include "engine/dsp/VoicingCurve.h"

#include "engine/dsp/BlockGain.h"

VoicingCurve::VoicingCurve (stk::SampleRateContext& context)
    : sineSaturator (makeSaturator (context)),
      cubicSaturator (makeSaturator (context))
{
    juce::ignoreUnused (maximum);
}

void VoicingCurve::prepare (const juce::dsp::ProcessSpec& spec, float newMinimum, int newMode) noexcept
{
    sineSaturator->prepare (spec);
    cubicSaturator->prepare (spec);
    sineSaturator->startAtNextAmount();
    cubicSaturator->startAtNextAmount();
    sineSaturator->setMode (T_283::sine);
    cubicSaturator->setMode (T_283::cubic);
    setCutoff (defaultCutoff);
    sineSaturator->setAmount (0.0f);
    cubicSaturator->setAmount (0.0f);
    minimum = newMinimum;
    mode = newMode;
}

void VoicingCurve::setCutoff (float hz) noexcept
{
    sineSaturator->setCutoff (hz);
    cubicSaturator->setCutoff (hz);
}

void VoicingCurve::setValue (float x) noexcept
{
    value.store (x, std::memory_order_relaxed);
    // t runs from 0 at the minimum to 1 at x = 0, which needs a minimum below 0.
    const float t = (x - minimum) / (0.0f - minimum);

    // The two modes differ only in their constants: the amounts above the neutral
    // point, the cubic amount and make-up at the minimum, and the make-up slope.
    struct Shape
    {
        float sine, cubic, cubicAtMinimum, makeUpAbove, makeUpAtMinimum, makeUpSlope;
    };
    const Shape shape =
        mode == voicing ? Shape { d1, d2, 0.01f, -1.7f, 0.1f, 1.6f } : Shape { d3, d4, 0.2f, -4.2f, 1.8f, 2.3999999f };

    float sineAmount, cubicAmount, makeUp;
    if (x > 0.0f)
    {
        sineAmount = shape.sine;
        cubicAmount = shape.cubic;
        makeUp = shape.makeUpAbove;
    }
    else
    {
        // With voicing mode, a minimum of -6 and x = -3, t is 0.5: sine 0.0075, cubic 0.1, make-up
        // -0.9 dB. At t = 1 the results meet the constants used above 0, so nothing jumps there.
        sineAmount = t * shape.sine;
        cubicAmount = shape.cubicAtMinimum + t * (shape.cubic - shape.cubicAtMinimum);
        makeUp = -(shape.makeUpAtMinimum + shape.makeUpSlope * t);
    }

    sineSaturator->setAmount (sineAmount);
    cubicSaturator->setAmount (cubicAmount);
    makeUpDb.store (makeUp, std::memory_order_relaxed);
}

void VoicingCurve::process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept
{
    if (clear)
    {
        // Zeros need no make-up; only the ramp has to keep pace.
        cubicSaturator->skip (numChannels, numSamples);
        return;
    }
    cubicSaturator->processBlock (channels, numChannels, numSamples);
    blockgain::multiply (channels, numChannels, numSamples, makeUpGain ((double) getMakeUpDb()));
}
