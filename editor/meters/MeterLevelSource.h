#pragma once

#include <functional>

class PluginProcessor;

// A level source of a meter: called on the message thread, returns a level in dB.
using MeterLevelSource = std::function<float()>;

namespace MeterLevelSources
{
// The four sources of the level meters. Each call reads and resets sub-processor
// 0's level record, left first, then right, and returns the louder of the two:
// the loudest value since the previous call, or the previous reading again when
// no audio block arrived in between. The processor must outlive the source.
MeterLevelSource rmsIn (PluginProcessor&);
MeterLevelSource peakIn (PluginProcessor&);
MeterLevelSource rmsOut (PluginProcessor&);
MeterLevelSource peakOut (PluginProcessor&);
} // namespace MeterLevelSources
