#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace tarvolo::test
{
enum class Kind
{
    toggle,
    continuous,
    choice
};

// One host parameter as the product defines it: what a host must see.
struct ExpectedParameter
{
    juce::String id;
    juce::String name;
    Kind kind;
    float start = 0.0f, end = 1.0f, interval = 0.0f; // continuous only
    float defaultValue = 0.0f;                       // in the parameter's own units
    juce::String defaultText;
    int numChoices = 0; // choice only
    float skew = 1.0f;  // continuous only
    bool symmetricSkew = false;

    // The normalised default a host sees (the framework snaps it to the interval).
    float normalisedDefault() const;
};

// All 81 parameters in host order.
const std::vector<ExpectedParameter>& expectedParameters();
} // namespace tarvolo::test
