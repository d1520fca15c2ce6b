#pragma once

#include <cstddef>

namespace tarvolo::test
{
// Counts calls of the global operator new made on the current thread while a
// ScopedAllocationCounter is alive on it. Allocations of other threads (JUCE's
// message or timer threads) are never counted. The hook is defined once for
// every test executable in AllocationCounter.cpp.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    std::size_t count() const noexcept;

private:
    bool previouslyArmed;
    std::size_t startCount;
};
} // namespace tarvolo::test
