#pragma once

#include "shared/Identifiers.h"

#include <array>
#include <atomic>

// One sub-processor's copy of every parameter value, in the parameter's own units.
// Written by whichever thread changes a parameter (host automation or the message
// thread), read by the audio thread. Every value is an atomic 32-bit float: writers
// exchange, readers load relaxed, so no reader ever sees a torn value.
class AtomicFloat
{
public:
    AtomicFloat (float initial = 0.0f) noexcept
        : value (initial)
    {
    }
    AtomicFloat (const AtomicFloat&) = delete;
    AtomicFloat& operator= (const AtomicFloat&) = delete;

    float load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (float v) noexcept { value.exchange (v); }
    operator float() const noexcept { return load(); }
    AtomicFloat& operator= (float v) noexcept
    {
        store (v);
        return *this;
    }

private:
    std::atomic<float> value;
};

static_assert (std::atomic<float>::is_always_lock_free, "the mirror must be lock-free");

template <size_t N>
using AtomicFloatArray = std::array<AtomicFloat, N>;

struct ParameterMirror
{
    ParameterMirror() noexcept
    {
        static constexpr float minQDefaults[numBands] { 0.24f, 0.388f, 0.24f, 0.388f, 0.24f,
                                                        0.21f, 0.19f,  0.19f, 0.19f,  0.19f };
        static constexpr float maxQDefaults[numBands] { 0.71f, 1.2373f, 0.71f, 1.2373f, 0.71f,
                                                        0.71f, 0.57f,   0.52f, 0.27f,   0.21f };
        for (int i = 0; i < numBands; ++i)
        {
            bandActive[(size_t) i] = 1.0f;
            minQ[(size_t) i] = minQDefaults[i];
            maxQ[(size_t) i] = maxQDefaults[i];
        }
        for (auto& a : driveBandActive)
            a = 1.0f;
    }

    AtomicFloat infoDump { 0.0f };
    AtomicFloat bypass { 0.0f };
    AtomicFloat polarityFlip { 0.0f };
    AtomicFloat flipEq { 0.0f };
    AtomicFloat mainOut { 0.0f };
    AtomicFloat drive { 0.0f };
    AtomicFloat scale { 0.0f };
    AtomicFloatArray<numBands> bandActive;
    AtomicFloat linkMin { 0.0f };
    AtomicFloat linkMax { 0.0f };
    AtomicFloatArray<numDriveBands> driveBand;
    AtomicFloatArray<numDriveBands> driveBandActive;
    AtomicFloatArray<numBands> linkEq;
    AtomicFloatArray<numBands> minQ;
    AtomicFloatArray<numBands> maxQ;
    AtomicFloatArray<numBands> eqGain;
    AtomicFloat voicing { 0.0f }; // the remapped value, see SubProcessor::remapVoicing
    AtomicFloat voicingSat { 0.0f };
    AtomicFloat eqSat { 0.0f };
    AtomicFloat eqMulti { 0.0f };
    AtomicFloat driveMulti { 0.0f };
    AtomicFloat matrix { 0.0f };
    AtomicFloat matrixSolo { 0.0f };
    AtomicFloat trimIn { 0.0f };
    AtomicFloat trimOut { 0.0f };
    AtomicFloat refNote { 440.0f };
};
