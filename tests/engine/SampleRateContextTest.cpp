// The sample rate shared by the DSP units, and its change notifications.

#include "engine/SampleRateContext.h"
#include "engine/PluginProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Writes each notification as "label new old" into a log shared by reference, so one vector shows
// the order across several clients. The log must outlive the client.
struct RecordingClient : stk::DSPClient
{
    RecordingClient (std::vector<std::string>& log, std::string name)
        : calls (log),
          label (std::move (name))
    {
    }

    void sampleRateChanged (double newRate, double oldRate) override
    {
        calls.push_back (label + " " + std::to_string ((int) newRate) + " " + std::to_string ((int) oldRate));
    }

    std::vector<std::string>& calls;
    std::string label;
};

// Overrides nothing, so it relies on the base class's own sampleRateChanged; registered between
// two recording clients, it must not interrupt the round.
struct SilentClient : stk::DSPClient
{
};
} // namespace

TEST (SampleRateContext, StartsAt44100)
{
    stk::SampleRateContext context;
    EXPECT_EQ (context.getSampleRate(), 44100.0);
    EXPECT_EQ (context.getNumClients(), 0);
}

TEST (SampleRateContext, NotifiesEachClientOnceInOrderForANewRate)
{
    std::vector<std::string> calls;
    RecordingClient first (calls, "first"), second (calls, "second");
    SilentClient silent;
    // Declared after the clients, so it is destroyed first and its registered pointers stay valid
    // for its whole life.
    stk::SampleRateContext context;
    context.addClient (&first);
    context.addClient (&silent);
    context.addClient (&second);

    context.setSampleRate (48000.0);
    EXPECT_EQ (context.getSampleRate(), 48000.0);
    EXPECT_EQ (calls, (std::vector<std::string> { "first 48000 44100", "second 48000 44100" }));
}

TEST (SampleRateContext, IgnoresTheSameZeroNegativeAndNonNumberRates)
{
    std::vector<std::string> calls;
    RecordingClient client (calls, "c");
    stk::SampleRateContext context;
    context.addClient (&client);

    // 44100 is already the starting rate. NaN compares unequal to everything, itself included, so
    // a plain "has it changed" test would let it through.
    for (double rate : { 44100.0, 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
        context.setSampleRate (rate);

    EXPECT_EQ (context.getSampleRate(), 44100.0);
    EXPECT_TRUE (calls.empty());
}

TEST (SampleRateContext, TheProcessorStoresTheHostRateAndKeepsItForAZeroRate)
{
    tarvolo::test::ScopedFreshHome home { "rate" };
    PluginProcessor processor;
    // Before the first prepareToPlay the processor reports the context's starting rate.
    EXPECT_EQ (processor.sampleRateContext.getSampleRate(), 44100.0);

    processor.prepareToPlay (96000.0, 256);
    EXPECT_EQ (processor.sampleRateContext.getSampleRate(), 96000.0);
    EXPECT_EQ (processor.currentSampleRate, 96000.0);
    EXPECT_EQ (processor.currentBlockSize, 256);
    EXPECT_EQ (processor.currentNumChannels, 2);

    // The earlier 96000 must survive, so units reading the shared rate never see zero.
    processor.prepareToPlay (0.0, 256);
    EXPECT_EQ (processor.sampleRateContext.getSampleRate(), 96000.0);
}
