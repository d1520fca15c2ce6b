// processBlock allocates nothing: every matrix mode, with and without solo,
// bypass on and off, double and float, blocks of the prepared size and longer.

#include "EngineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

TEST (AllocationFree, ProcessBlockNeverAllocates)
{
    auto p = makePreparedProcessor (48000.0, 256);
    setParameter (*p, eqGainIds[2], 5.0f);
    setParameter (*p, eqGainIds[8], -3.0f);

    auto signalD = makeTestSignal (1024, 48000.0);
    juce::AudioBuffer<float> signalF (2, 1024);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 1024; ++n)
            signalF.setSample (ch, n, (float) signalD.getSample (ch, n));

    juce::MidiBuffer midi;
    for (int matrix = 0; matrix <= 4; ++matrix)
        for (bool solo : { false, true })
            for (bool bypass : { false, true })
            {
                setParameter (*p, cv_t596_msdi_box, (float) matrix);
                setParameter (*p, cv_t596_msdisolo_btn, solo ? 1.0f : 0.0f);
                setParameter (*p, cv_t596_bypass_btn, bypass ? 1.0f : 0.0f);

                for (int length : { 256, 100, 1024 })
                {
                    juce::AudioBuffer<double> blockD (signalD.getArrayOfWritePointers(), 2, length);
                    juce::AudioBuffer<float> blockF (signalF.getArrayOfWritePointers(), 2, length);

                    ScopedAllocationCounter counter;
                    p->processBlock (blockD, midi);
                    p->processBlock (blockF, midi);
                    EXPECT_EQ (counter.count(), 0u)
                        << "matrix " << matrix << " solo " << solo << " bypass " << bypass << " length " << length;
                }
            }
}

TEST (AllocationFree, TheCounterSeesAllocations)
{
    static int* volatile sink = nullptr;
    ScopedAllocationCounter counter;
    sink = new int (3);
    delete sink;
    EXPECT_EQ (counter.count(), 1u);
}
