#pragma once

// Keeps every input that found a fault: written to a file of the build folder
// named after the seed and the input's number, so it can be fed again alone
// (--replay FILE). An input that crashes the program or hangs it is written
// too: from the sanitizers' death callback and from a watchdog thread.

#include "FuzzCase.h"

namespace tarvolo::fuzz::finds
{
void install (const juce::File& folder, juce::int64 seed);

// The input about to be fed, until the next one: what a crash or a hang writes.
// deadlineMs bounds how long it may take before the watchdog calls it a hang.
void arm (const FuzzCase& c, int index, const char* reader, int deadlineMs);

// The input is done with: nothing armed is written from now on, and no deadline runs.
void disarm();

// Writes the input (once per input) and returns its file.
juce::File record (const FuzzCase& c, int index);

// The file an input of this seed is written to.
juce::File fileFor (const FuzzCase& c, int index);
// The target an input file's name says it is for.
Target targetOfFile (const juce::File& file);
} // namespace tarvolo::fuzz::finds
