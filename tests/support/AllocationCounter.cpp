// A replacement of the global allocation functions that counts the calls made
// while the calling thread has armed the counter. Everything forwards to malloc
// and free, so AddressSanitizer still sees every block.

#include "support/AllocationCounter.h"

#include <cstdlib>
#ifdef _WIN32
#    include <malloc.h>
#endif
#include <new>

namespace
{
thread_local bool armed = false;
thread_local std::size_t allocationCount = 0;

void* allocate (std::size_t size)
{
    if (armed)
        ++allocationCount;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (armed)
        ++allocationCount;

    const auto align =
        static_cast<std::size_t> (alignment) < sizeof (void*) ? sizeof (void*) : static_cast<std::size_t> (alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
#ifdef _WIN32
    // Windows has no aligned_alloc; its aligned blocks need their own free.
    if (void* p = _aligned_malloc (rounded == 0 ? align : rounded, align))
#else
    if (void* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
#endif
        return p;
    throw std::bad_alloc();
}

void freeAligned (void* p) noexcept
{
#ifdef _WIN32
    _aligned_free (p);
#else
    std::free (p);
#endif
}
} // namespace

namespace tarvolo::test
{
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : previouslyArmed (armed),
      startCount (allocationCount)
{
    armed = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    armed = previouslyArmed;
}

std::size_t ScopedAllocationCounter::count() const noexcept
{
    return allocationCount - startCount;
}
} // namespace tarvolo::test

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    freeAligned (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    freeAligned (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
