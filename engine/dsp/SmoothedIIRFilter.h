#pragma once

#include "engine/dsp/FiniteGuard.h"
#include "engine/dsp/MSmoother.h"
#include "engine/dsp/PeakCoefficients.h"

// A second-order transposed direct-form-II section whose five coefficients glide
// towards their targets sample by sample, so coefficient changes never click.
// Processing thread only (targets are set by the same thread).
class SmoothedIIRFilter
{
public:
    enum Index
    {
        b0,
        b1,
        b2,
        a1,
        a2
    };

    void prepare (double sampleRate) noexcept
    {
        for (size_t i = 0; i < coefficients.size(); ++i)
        {
            coefficients[i].prepare (sampleRate);
            coefficients[i].current = identityBiquad[i];
        }
        reset();
    }

    void reset() noexcept { s1 = s2 = 0.0; }

    void setTargets (const BiquadCoefficients& newTargets) noexcept { targets = newTargets; }
    const BiquadCoefficients& getTargets() const noexcept { return targets; }
    double getCurrent (int i) const noexcept { return coefficients[(size_t) i].current; }

    // True when the section passes its input through unchanged, exactly: unity b0,
    // numerator equal to denominator (now and at the target, so it stays that way
    // while gliding) and an empty state.
    bool isExactIdentity() const noexcept
    {
        return s1 == 0.0 && s2 == 0.0 && isUnity (targets) && coefficients[b0].current == 1.0 &&
            coefficients[b1].current == coefficients[a1].current &&
            coefficients[b2].current == coefficients[a2].current;
    }

    // Advances the glide as processing n samples would, without touching audio.
    // Only valid while isExactIdentity (b1, b2 then follow a1, a2 exactly).
    void advanceIdentity (int n) noexcept
    {
        auto& ca1 = coefficients[a1];
        auto& ca2 = coefficients[a2];
        if (ca1.current == targets[a1] && ca2.current == targets[a2])
            return;
        for (int i = 0; i < n; ++i)
        {
            ca1.step (targets[a1]);
            ca2.step (targets[a2]);
        }
        coefficients[b1].current = ca1.current;
        coefficients[b2].current = ca2.current;
    }

    // Advances every coefficient's glide by n samples without touching audio (for
    // a silent block through an empty state, whose output is silence anyway).
    void advance (int n) noexcept
    {
        if (isSettled())
            return;
        for (int i = 0; i < n; ++i)
            for (size_t c = 0; c < coefficients.size(); ++c)
                coefficients[c].step (targets[c]);
    }

    bool isSettled() const noexcept
    {
        for (size_t c = 0; c < coefficients.size(); ++c)
            if (coefficients[c].current != targets[c])
                return false;
        return true;
    }

    bool hasEmptyState() const noexcept { return s1 == 0.0 && s2 == 0.0; }

    // Once per block: a state or coefficient that is no longer a finite number is
    // cleared (the coefficients jump to their targets, or to flat when the targets
    // are not finite either). Returns whether anything was cleared.
    bool recoverIfNotFinite() noexcept
    {
        const auto& c = coefficients;
        if (finiteguard::allFinite (s1, s2, c[b0].current, c[b1].current, c[b2].current, c[a1].current, c[a2].current))
            return false;

        reset();
        const bool targetsFinite =
            finiteguard::allFinite (targets[b0], targets[b1], targets[b2], targets[a1], targets[a2]);
        if (! targetsFinite)
            targets = identityBiquad;
        for (size_t i = 0; i < coefficients.size(); ++i)
            coefficients[i].current = targets[i];
        return true;
    }

    inline double processSample (double x) noexcept
    {
        const double cb0 = coefficients[b0].step (targets[b0]);
        const double cb1 = coefficients[b1].step (targets[b1]);
        const double cb2 = coefficients[b2].step (targets[b2]);
        const double ca1 = coefficients[a1].step (targets[a1]);
        const double ca2 = coefficients[a2].step (targets[a2]);

        const double y = cb0 * x + s1;
        s1 = cb1 * x - ca1 * y + s2;
        s2 = cb2 * x - ca2 * y;
        return y;
    }

    void process (double* data, int n) noexcept
    {
        if (isExactIdentity())
        {
            advanceIdentity (n);
            return;
        }
        for (int i = 0; i < n; ++i)
            data[i] = processSample (data[i]);
        flushTinyState();
    }

    // A decaying state below this is dropped so a silent tail ends in true zeros.
    void flushTinyState() noexcept
    {
        constexpr double tiny = (double) 1e-8f;
        if (std::abs (s1) <= tiny)
            s1 = 0.0;
        if (std::abs (s2) <= tiny)
            s2 = 0.0;
    }

    double s1 = 0.0, s2 = 0.0;

private:
    static bool isUnity (const BiquadCoefficients& c) noexcept
    {
        return c[b0] == 1.0 && c[b1] == c[a1] && c[b2] == c[a2];
    }

    BiquadCoefficients targets = identityBiquad;
    std::array<MSmoother, 5> coefficients {};
};
