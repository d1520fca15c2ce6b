#pragma once

// Damage to the state block's frame: the "VC2!" magic, the length field (zero,
// negative, one short, one long, huge), blocks cut short, blocks with more
// behind them than the length says.

#include "FuzzCase.h"

#include <string>

namespace tarvolo::fuzz
{
// One change to a state block; returns its name.
std::string damageFrame (juce::MemoryBlock& block, juce::Random& r);
} // namespace tarvolo::fuzz
