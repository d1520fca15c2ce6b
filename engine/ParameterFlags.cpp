// Per-parameter switches: while Ctrl+Alt is held over a control, the main panel
// makes that parameter act as its neutral value. Message thread only.

#include "engine/PluginProcessor.h"

namespace
{
// The single switches in the order in which identifiers are compared, with the
// parameter whose value is re-sent so the change takes effect.
struct SingleSwitch
{
    // The strings are held by reference and the table is local to the lookup, so an entry must not
    // be kept after the visit.
    const juce::String& id;
    // A pointer to member lets one row serve every sub-processor; it is null for the rows that use
    // driveBand.
    std::atomic<int> SubProcessor::*single;
    int driveBand; // >= 0: element of SubProcessor::driveBandSwitch instead
    const juce::String& resent;
};

// Compares without regard to case, calls visit at most once, for the first match, and returns
// whether there was one.
template <typename Visit>
bool visitSingleSwitch (const juce::String& id, Visit&& visit)
{
    // The six drive band rows re-send the main drive parameter, not their own; the other rows
    // re-send themselves.
    const SingleSwitch table[] = {
        { cv_t596_drive_sldr, &SubProcessor::driveSwitch, -1, cv_t596_drive_sldr },
        { driveBandIds[0], nullptr, 0, cv_t596_drive_sldr },
        { driveBandIds[1], nullptr, 1, cv_t596_drive_sldr },
        { driveBandIds[2], nullptr, 2, cv_t596_drive_sldr },
        { driveBandIds[3], nullptr, 3, cv_t596_drive_sldr },
        { driveBandIds[4], nullptr, 4, cv_t596_drive_sldr },
        { driveBandIds[5], nullptr, 5, cv_t596_drive_sldr },
        { cv_t596_eqmul_sldr, &SubProcessor::eqMultiSwitch, -1, cv_t596_eqmul_sldr },
        { cv_t596_drivemulti_sldr, &SubProcessor::driveMultiSwitch, -1, cv_t596_drivemulti_sldr },
        { cv_t596_voi_sldr, &SubProcessor::voicingSwitch, -1, cv_t596_voi_sldr },
        { cv_t596_eqsat_sldr, &SubProcessor::eqSatSwitch, -1, cv_t596_eqsat_sldr },
        { cv_t596_voisat_sldr, &SubProcessor::voicingSatSwitch, -1, cv_t596_voisat_sldr },
        { cv_t596_mainout_sldr, &SubProcessor::mainOutSwitch, -1, cv_t596_mainout_sldr },
    };

    for (const auto& entry : table)
    {
        if (entry.id.equalsIgnoreCase (id))
        {
            visit (entry);
            return true;
        }
    }
    return false;
}

std::atomic<int>& switchOf (SubProcessor& sub, const SingleSwitch& entry)
{
    // The -1 in driveBand is never used as an index, because each row that has it also has a
    // non-null member pointer.
    return entry.single != nullptr ? sub.*(entry.single) : sub.driveBandSwitch[(size_t) entry.driveBand];
}
} // namespace

void PluginProcessor::setParameterFlag (const juce::String& id, int value)
{
    const bool single = visitSingleSwitch (id,
                                           [&] (const SingleSwitch& entry)
                                           {
                                               // Every sub-processor gets the new switch before the
                                               // value is re-sent, so the handler below already
                                               // sees it.
                                               for (auto& sub : subProcessors)
                                                   switchOf (sub, entry) = value;

                                               // The parameter keeps its value; only the change
                                               // handler runs, with the current value. An id
                                               // unknown to the tree yields null and is skipped.
                                               auto* raw = valueTreeState.getRawParameterValue (entry.resent);
                                               if (raw != nullptr)
                                               {
                                                   parameterChanged (entry.resent, raw->load());
                                                   parameterChanged (entry.resent, raw->load());
                                               }
                                           });

    if (single)
        return;

    // Band Q and gain switches are only stored, with no value re-sent. For Q, minQIds alone is
    // searched. An id that matches nothing leaves all switches as they are.
    for (int i = 0; i < numBands; ++i)
        if (minQIds[i].equalsIgnoreCase (id))
            for (auto& sub : subProcessors)
                sub.bandQSwitch[(size_t) i] = value;

    for (int i = 0; i < numBands; ++i)
        if (eqGainIds[i].equalsIgnoreCase (id))
            for (auto& sub : subProcessors)
                sub.bandGainSwitch[(size_t) i] = value;
}

bool PluginProcessor::getParameterFlag (const juce::String& id) const
{
    // The cast is needed because switchOf returns a non-const reference; the switches are only
    // loaded here. The first sub-processor can answer for all, since setParameterFlag writes the
    // same value to each.
    auto& sub = const_cast<SubProcessor&> (subProcessors[0]);
    bool result = true;

    // The lambda overwrites result only on a match, so the lookup's return value decides whether
    // result counts.
    if (visitSingleSwitch (id, [&] (const SingleSwitch& entry) { result = switchOf (sub, entry).load() != 0; }))
        return result;

    for (int i = 0; i < numBands; ++i)
        if (minQIds[i].equalsIgnoreCase (id))
            return sub.bandQSwitch[(size_t) i].load() != 0;

    for (int i = 0; i < numBands; ++i)
        if (eqGainIds[i].equalsIgnoreCase (id))
            return sub.bandGainSwitch[(size_t) i].load() != 0;

    // An id without a switch reports true, the same answer as a non-zero switch.
    return true;
}
