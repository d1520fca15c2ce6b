#pragma once

#include <functional>

// The display level of one band bar, 0 (silent) ... 1 (full). Called on the
// message thread by the bar's timer.
using BandLevelSource = std::function<float()>;

class PluginProcessor;
class SpectrumAnalyser;

// The level at band `band`'s centre frequency (0 = the 31 Hz band) in the current
// band set: the analyser's level in dB there, limited to -80 ... -6 dB and mapped
// onto 0 ... 1. Reads the processor's sample rate and "Scale" mirror without a lock.
BandLevelSource makeBandLevelSource (PluginProcessor& processor, SpectrumAnalyser& analyser, int band);

// The mapping itself: dB level to bar level.
float bandBarLevelFromDb (float levelDb) noexcept;
