// processBlock allocates nothing: every matrix mode, with and without solo,
// bypass on and off, double and float, blocks of the prepared size and longer.

#include "EngineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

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

// Cleaning a non-finite input and resetting a unit that overflowed allocate
// nothing either.
TEST (AllocationFree, NonFiniteInputAndRecoveryNeverAllocate)
{
    auto p = makePreparedProcessor (48000.0, 256);
    setParameter (*p, cv_t596_ingain_sldr, 12.0f);
    auto signal = makeTestSignal (256, 48000.0);
    juce::AudioBuffer<double> block (2, 256);
    juce::MidiBuffer midi;
    for (int round = 0; round < 4; ++round)
    {
        block.makeCopyOf (signal);
        block.setSample (0, 10, std::numeric_limits<double>::quiet_NaN());
        block.setSample (1, 20, 1.0e308); // overflows past the trim
        ScopedAllocationCounter counter;
        p->processBlock (block, midi);
        EXPECT_EQ (counter.count(), 0u) << round;
    }
}

// The counter must see every way a real-time fault could allocate: operator new,
// the C functions, and above all JUCE's containers, which allocate with malloc
// (an AudioBuffer that grows is the classic one).
TEST (AllocationFree, TheCounterSeesEveryKindOfAllocation)
{
    static void* volatile sink = nullptr;
    struct Case
    {
        const char* what;
        std::function<void()> run;
        std::size_t allocations, frees; // exactly, where the C functions are counted
    };
    std::vector<Case> cases {
        { "new and delete",
          []
          {
              sink = new int (3);
              delete static_cast<int*> (sink);
          },
          1, 1 },
        { "malloc and free",
          []
          {
              sink = std::malloc (64);
              std::free (sink);
          },
          1, 1 },
        { "calloc",
          []
          {
              sink = std::calloc (16, 8);
              std::free (sink);
          },
          1, 1 },
        { "realloc of a block",
          []
          {
              sink = std::malloc (16);
              sink = std::realloc (sink, 1 << 20);
              std::free (sink);
          },
          2, 2 },
    };
    // Neither exists in the Windows C library; ThreadSanitizer's own aligned
    // allocators run no allocation hook, so its build cannot count them.
#if ! defined(_WIN32) && ! defined(__SANITIZE_THREAD__)
    cases.insert (cases.end(),
                  {
                      { "aligned_alloc",
                        []
                        {
                            sink = std::aligned_alloc (64, 256);
                            std::free (sink);
                        },
                        1, 1 },
                      { "posix_memalign",
                        []
                        {
                            void* p = nullptr;
                            if (posix_memalign (&p, 64, 256) == 0)
                                sink = p;
                            std::free (sink);
                        },
                        1, 1 },
                  });
#endif

#ifdef __linux__
    ASSERT_TRUE (ScopedAllocationCounter::countsCAllocations());
#endif
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        std::size_t allocations = 0, frees = 0;
        {
            ScopedAllocationCounter counter;
            c.run();
            allocations = counter.allocations();
            frees = counter.frees();
        }
        // Where only operator new is counted, the first case is the one that counts.
        if (ScopedAllocationCounter::countsCAllocations() || i == 0)
        {
            EXPECT_EQ (allocations, c.allocations) << c.what;
            EXPECT_EQ (frees, c.frees) << c.what;
        }
    }

    if (! ScopedAllocationCounter::countsCAllocations())
        return; // Windows: only operator new can be counted

    // A buffer that grows on the audio thread reallocates through HeapBlock.
    juce::AudioBuffer<float> buffer (2, 16);
    ScopedAllocationCounter counter;
    buffer.setSize (2, 4096);
    EXPECT_GE (counter.allocations(), 1u);
    EXPECT_GE (counter.count(), 2u); // the old block is freed too
}
