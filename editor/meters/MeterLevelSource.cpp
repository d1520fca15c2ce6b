#include "editor/meters/MeterLevelSource.h"

#include "engine/PluginProcessor.h"

namespace MeterLevelSources
{
namespace
{
MeterLevelSource make (PluginProcessor& processor, IOMeterProcessor::Slot left, IOMeterProcessor::Slot right, bool peak)
{
    return [&processor, left, right, peak]
    {
        // The record is written by the audio thread; take* reads and resets it
        // through atomics, so no lock is needed here.
        auto& record = processor.subProcessors[0].ioMeter;
        const float l = peak ? record.takePeak (left) : record.takeRms (left);
        const float r = peak ? record.takePeak (right) : record.takeRms (right);
        return juce::jmax (l, r);
    };
}
} // namespace

MeterLevelSource rmsIn (PluginProcessor& p)
{
    return make (p, IOMeterProcessor::inputLeft, IOMeterProcessor::inputRight, false);
}
MeterLevelSource peakIn (PluginProcessor& p)
{
    return make (p, IOMeterProcessor::inputLeft, IOMeterProcessor::inputRight, true);
}
MeterLevelSource rmsOut (PluginProcessor& p)
{
    return make (p, IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight, false);
}
MeterLevelSource peakOut (PluginProcessor& p)
{
    return make (p, IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight, true);
}
} // namespace MeterLevelSources
