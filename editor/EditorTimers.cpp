/*
 * Walks a component tree depth first and starts each running short-period timer again at the
 * interval it already has, which resets its countdown.
 */
#include "editor/EditorTimers.h"

namespace EditorTimers
{
namespace
{
// The identifiers the editor's multi-timers use (0 ... 5).
constexpr int highestTimerId = 15;

void restart (juce::Timer& timer)
{
    // A stopped timer stays stopped, and one of 101 ms or more keeps its current countdown.
    if (timer.isTimerRunning() && timer.getTimerInterval() <= longestAlignedPeriodMs)
        timer.startTimer (timer.getTimerInterval());
}

void restartWithin (juce::Component& c)
{
    if (auto* timer = dynamic_cast<juce::Timer*> (&c))
        restart (*timer);
    // Tested separately from the plain timer above, since a component can derive from both
    // classes.
    if (auto* timers = dynamic_cast<juce::MultiTimer*> (&c))
        for (int id = 0; id <= highestTimerId; ++id)
            if (timers->isTimerRunning (id) && timers->getTimerInterval (id) <= longestAlignedPeriodMs)
                timers->startTimer (id, timers->getTimerInterval (id));
    for (auto* child : c.getChildren())
        restartWithin (*child);
}
} // namespace

void alignPeriodic (juce::Component& root, std::initializer_list<juce::Timer*> others)
{
    restartWithin (root);
    for (auto* timer : others)
        if (timer != nullptr)
            restart (*timer);
}
} // namespace EditorTimers
