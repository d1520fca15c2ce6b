#pragma once

#include <juce_core/juce_core.h>

// Where the slow analog drift of the band filters gets its randomness (its clock
// is the audio itself: periods are counted in processed samples). The product
// uses juce::Random; tests substitute their own draw to pin it. Called once per
// block on the processing thread (never per sample).
class DriftSource
{
public:
    virtual ~DriftSource() = default;

    // A uniform integer in [0, range).
    virtual int nextInt (int range) noexcept = 0;
};

class SystemDriftSource final : public DriftSource
{
public:
    SystemDriftSource() { random.setSeedRandomly(); }

    int nextInt (int range) noexcept override { return random.nextInt (range); }

private:
    juce::Random random;
};
