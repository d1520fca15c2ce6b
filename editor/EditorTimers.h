#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

// The editor's periodic timers, started in the same millisecond. Timers of one
// period then fire together, and a period that is a multiple of another (60 and
// 30 ms, 100 and 50 ms) shares its ticks, so the timer thread and the message
// loop wake once for the lot instead of once for every timer. No period changes.
// Message thread only.
namespace EditorTimers
{
// Periods up to this are the editor's polling and animation ticks; longer
// timers are one-shot waits (hold times, fades) and keep their deadlines.
inline constexpr int longestAlignedPeriodMs = 100;

// Restarts, one right after the other, every running timer of `root` and of
// every component inside it whose period is at most longestAlignedPeriodMs, and
// the further timers given (timers of objects outside the component tree).
void alignPeriodic (juce::Component& root, std::initializer_list<juce::Timer*> others = {});
} // namespace EditorTimers
