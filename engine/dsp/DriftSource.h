#pragma once

#include <juce_core/juce_core.h>

// Where the slow analog drift of the band filters gets its time and its
// randomness. The product uses the system millisecond counter and juce::Random;
// tests substitute their own to pin both. Called once per block on the
// processing thread (never per sample).
class DriftSource
{
public:
    virtual ~DriftSource() = default;

    // Milliseconds from a free-running 32-bit counter (it may wrap).
    virtual juce::uint32 getMillisecondCounter() noexcept = 0;

    // A uniform integer in [0, range).
    virtual int nextInt (int range) noexcept = 0;
};

class SystemDriftSource final : public DriftSource
{
public:
    SystemDriftSource() { random.setSeedRandomly(); }

    juce::uint32 getMillisecondCounter() noexcept override { return juce::Time::getMillisecondCounter(); }
    int nextInt (int range) noexcept override { return random.nextInt (range); }

private:
    juce::Random random;
};
