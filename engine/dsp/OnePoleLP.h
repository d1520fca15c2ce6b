#pragma once

#include "engine/SampleRateContext.h"

#include <cmath>

// One-pole low-pass: y := (1 - a) x + a y. A sine-mode saturator keeps one per
// channel as the running DC estimate it subtracts. Processing thread only.
class OnePoleLP : public stk::DSPClient
{
public:
    explicit OnePoleLP (stk::SampleRateContext& context) noexcept
        : sampleRateContext (&context)
    {
    }

    // a = exp (-2 pi fc / rate), with the context's current rate.
    void setCutoff (double hz) noexcept
    {
        a = std::exp (-juce::MathConstants<double>::twoPi * hz / sampleRateContext->getSampleRate());
    }

    inline double process (double x) noexcept
    {
        y = (1.0 - a) * x + a * y;
        return y;
    }

    double a = 1.0;
    double y = 0.0;

private:
    stk::SampleRateContext* sampleRateContext;
};
