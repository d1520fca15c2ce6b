#pragma once

#include <cstddef>

namespace tarvolo::test
{
// Counts the heap calls made on the current thread while a ScopedAllocationCounter
// is alive on it: on Linux every malloc, calloc, realloc, reallocarray,
// aligned_alloc, posix_memalign, memalign, valloc, pvalloc and free of a block
// (which covers operator new and delete, and JUCE's HeapBlock behind AudioBuffer,
// Array and MemoryBlock); on Windows operator new only. A realloc of a block counts
// as an allocation and a free. Calls of other threads (JUCE's message or timer
// threads) are never counted. The hooks are defined once for every test executable
// in AllocationCounter.cpp.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    std::size_t allocations() const noexcept;
    std::size_t frees() const noexcept;
    // Both together: what a real-time thread must keep at 0.
    std::size_t count() const noexcept { return allocations() + frees(); }

    // Whether the C allocation functions are counted in this build (not only
    // operator new).
    static bool countsCAllocations() noexcept;

private:
    bool previouslyArmed;
    std::size_t startAllocations, startFrees;
};
} // namespace tarvolo::test
