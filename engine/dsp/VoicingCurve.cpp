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
    const float t = (x - minimum) / (0.0f - minimum);

    float sineAmount, cubicAmount, makeUp;
    if (mode == voicing)
    {
        if (x > 0.0f)
        {
            sineAmount = d1;
            cubicAmount = d2;
            makeUp = -1.7f;
        }
        else
        {
            sineAmount = t * d1;
            cubicAmount = 0.01f + t * (d2 - 0.01f);
            makeUp = -(0.1f + 1.6f * t);
        }
    }
    else
    {
        if (x > 0.0f)
        {
            sineAmount = d3;
            cubicAmount = d4;
            makeUp = -4.2f;
        }
        else
        {
            sineAmount = t * d3;
            cubicAmount = 0.2f + t * (d4 - 0.2f);
            makeUp = -(1.8f + 2.3999999f * t);
        }
    }

    sineSaturator->setAmount (sineAmount);
    cubicSaturator->setAmount (cubicAmount);
    makeUpDb.store (makeUp, std::memory_order_relaxed);
}

void VoicingCurve::process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept
{
    if (clear)
    {
        cubicSaturator->skip (numChannels, numSamples);
        return;
    }
    cubicSaturator->processBlock (channels, numChannels, numSamples);
    blockgain::multiply (channels, numChannels, numSamples, blockgain::decibelsToGain ((double) getMakeUpDb()));
}
