// The flag that tells editor logic a whole-state replacement is in progress.

#include "engine/PluginProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Records the flag each time a parameter changes while it is being watched.
struct FlagDuringChanges : juce::AudioProcessorValueTreeState::Listener
{
    // Does not register itself: the test adds and removes the listener, and the processor must
    // outlive this object.
    explicit FlagDuringChanges (PluginProcessor& p)
        : processor (p)
    {
    }
    // Samples the flag inside the callback, because it is already down again once a load on the
    // message thread returns.
    void parameterChanged (const juce::String&, float) override { seen.push_back (processor.isReplacingState()); }
    PluginProcessor& processor;
    std::vector<bool> seen;
};

// Uses a processor and home of its own, so making the block does not touch the one under test. The
// block holds its own copy of the bytes and outlives both.
juce::MemoryBlock stateWithDriveAt (float drive)
{
    tarvolo::test::ScopedFreshHome home ("guardsource");
    PluginProcessor source;
    auto* parameter = source.getValueTreeState().getParameter (cv_t596_drive_sldr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (drive));
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return block;
}
} // namespace

TEST (StateReplaceGuard, RaisedOnlyWhileTheStateIsReplacedOnTheMessageThread)
{
    tarvolo::test::ScopedFreshHome home ("guard");
    PluginProcessor processor;
    EXPECT_FALSE (processor.isReplacingState());

    FlagDuringChanges watcher (processor);
    processor.getValueTreeState().addParameterListener (cv_t596_drive_sldr, &watcher);
    // 40 differs from the default of 0; loading an unchanged value might notify nobody and leave
    // nothing recorded.
    const auto block = stateWithDriveAt (40.0f);
    processor.setStateInformation (block.getData(), (int) block.getSize());
    // Removed before the assertion, which can leave the test early and destroy the watcher while
    // it is still registered.
    processor.getValueTreeState().removeParameterListener (cv_t596_drive_sldr, &watcher);

    ASSERT_EQ (watcher.seen.size(), 1u);
    EXPECT_TRUE (watcher.seen.front());
    EXPECT_FALSE (processor.isReplacingState());

    // A plain parameter change is no state load.
    watcher.seen.clear();
    processor.getValueTreeState().addParameterListener (cv_t596_drive_sldr, &watcher);
    auto* parameter = processor.getValueTreeState().getParameter (cv_t596_drive_sldr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (10.0f));
    processor.getValueTreeState().removeParameterListener (cv_t596_drive_sldr, &watcher);
    // Guards front(), which is undefined on an empty vector.
    ASSERT_EQ (watcher.seen.size(), 1u);
    EXPECT_FALSE (watcher.seen.front());
}

TEST (StateReplaceGuard, ForeignBlockRaisesNothing)
{
    tarvolo::test::ScopedFreshHome home ("guardforeign");
    PluginProcessor processor;
    const char junk[] = "not a state block";
    processor.setStateInformation (junk, (int) sizeof (junk));
    EXPECT_FALSE (processor.isReplacingState());
}

TEST (StateReplaceGuard, LoadFromAnotherThreadStaysRaisedUntilTheMessageLoopCatchesUp)
{
    tarvolo::test::ScopedFreshHome home ("guardthread");
    PluginProcessor processor;
    const auto block = stateWithDriveAt (55.0f);
    std::thread host ([&] { processor.setStateInformation (block.getData(), (int) block.getSize()); });
    // After the join the load call has returned, but this thread has not run its message loop yet,
    // so the flag must still be up.
    host.join();
    EXPECT_TRUE (processor.isReplacingState());
    // Gives the loop 50 ms to handle what the load left pending, which lowers the flag.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (processor.isReplacingState());
    EXPECT_FLOAT_EQ (processor.getValueTreeState().getRawParameterValue (cv_t596_drive_sldr)->load(), 55.0f);
}
