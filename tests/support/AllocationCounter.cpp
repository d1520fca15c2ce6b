// Counts the heap calls made while the calling thread has armed the counter.
//
// Linux: the C allocation functions are replaced and forward to glibc's own
// (__libc_malloc and friends), so every allocation of the process, C or C++, JUCE
// or ours, passes through here. Under AddressSanitizer or ThreadSanitizer, which
// own malloc themselves, the sanitizer's allocation hooks count instead.
// Windows: only operator new can be replaced; it counts there.
//
// operator new and delete are replaced everywhere and forward to malloc and free,
// so AddressSanitizer still sees every block.

#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#ifdef _WIN32
#    include <malloc.h>
#endif
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers through these macros; Clang is asked through __has_feature in the
// branch below.
#    define TARVOLO_SANITIZER_HOOKS 1
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The query sits in an #if of its own because a compiler without __has_feature could not parse it
// in the same condition as the defined() test.
#        define TARVOLO_SANITIZER_HOOKS 1
#    endif
#endif

#if defined(__linux__) && ! defined(TARVOLO_SANITIZER_HOOKS)
#    define TARVOLO_REPLACE_C_ALLOCATION 1
#endif

namespace
{
// Plain thread-locals of the executable: reached without any allocation.
thread_local bool armed = false;
// Neither counter is ever reset. A scope remembers the values at its start and reports the
// difference, which is what lets scopes nest.
thread_local std::size_t allocationCount = 0;
thread_local std::size_t freeCount = 0;

// Runs inside malloc itself and so must not allocate. The flag and the counters belong to the
// calling thread, so work on other threads is not counted even while this one is armed.
inline void noteAllocation() noexcept
{
    if (armed)
        ++allocationCount;
}

inline void noteFree (const volatile void* p) noexcept
{
    // Freeing null releases nothing and is not counted.
    if (armed && p != nullptr)
        ++freeCount;
}

#if defined(TARVOLO_SANITIZER_HOOKS) || defined(TARVOLO_REPLACE_C_ALLOCATION)
// True where malloc level calls are counted. operator new ends in malloc, so counting it as well
// would record each such allocation twice.
constexpr bool cAllocationsCounted = true;
#else
constexpr bool cAllocationsCounted = false;
#endif

// operator new counts itself only where malloc does not.
inline void noteNew() noexcept
{
    if (! cAllocationsCounted)
        noteAllocation();
}

inline void noteDelete (void* p) noexcept
{
    if (! cAllocationsCounted)
        noteFree (p);
}

void* allocate (std::size_t size)
{
    noteNew();
    // operator new must return a non-null pointer even for size 0, while malloc (0) may return
    // null, which would look like a failure here. One byte is requested instead.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteNew();
    const auto align =
        static_cast<std::size_t> (alignment) < sizeof (void*) ? sizeof (void*) : static_cast<std::size_t> (alignment);
    // aligned_alloc expects a size that is a multiple of the alignment, so the size is rounded up:
    // 20 bytes at alignment 16 give 35 / 16 = 2, times 16 = 32. Size 0 stays 0 and is replaced by
    // one full alignment unit below.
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

void release (void* p) noexcept
{
    noteDelete (p);
    std::free (p);
}

// Takes only blocks from allocateAligned. On Windows these come from _aligned_malloc, and passing
// them to plain free would corrupt the heap.
void releaseAligned (void* p) noexcept
{
    noteDelete (p);
#ifdef _WIN32
    _aligned_free (p);
#else
    std::free (p);
#endif
}

#ifdef TARVOLO_SANITIZER_HOOKS
void onSanitizerMalloc (const volatile void*, std::size_t) noexcept
{
    noteAllocation();
}

void onSanitizerFree (const volatile void* p) noexcept
{
    noteFree (p);
}
#endif
} // namespace

#ifdef TARVOLO_SANITIZER_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{
// The constant exists for its initialiser, which installs the hooks during static initialisation.
// Nothing reads the value.
[[maybe_unused]] const int sanitizerHooksInstalled =
    __sanitizer_install_malloc_and_free_hooks (onSanitizerMalloc, onSanitizerFree);
}
#endif

#ifdef TARVOLO_REPLACE_C_ALLOCATION
extern "C"
{
    // glibc exports these functions but its headers do not declare them. The replacements must
    // forward to them, because calling malloc from malloc would recurse without end.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void* __libc_valloc (std::size_t);
    void* __libc_pvalloc (std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size) noexcept
    {
        // A realloc counts as one allocation plus one free, even if glibc grows the block in
        // place. With a null pointer it counts as an allocation only.
        noteAllocation();
        noteFree (p);
        return __libc_realloc (p, size);
    }

    void* reallocarray (void* p, std::size_t count, std::size_t size) noexcept
    {
        // Refuses a product that does not fit. With 64-bit sizes, 2^61 elements of 16 bytes would
        // wrap to 0, but SIZE_MAX / 16 is 2^60 - 1, so the call fails first and the old block
        // stays valid. The test for 0 avoids a division by zero.
        if (size != 0 && count > SIZE_MAX / size)
        {
            errno = ENOMEM;
            return nullptr;
        }
        return realloc (p, count * size);
    }

    void free (void* p) noexcept
    {
        noteFree (p);
        __libc_free (p);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        // Counted inside memalign; counting here as well would record the call twice.
        return memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        // A power of two shares no bit with the number below it: 16 & 15 is 0, but 24 & 23 is 16,
        // so 24 is refused. Errors are returned, and *result is left untouched.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }

    void* valloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_valloc (size);
    }

    void* pvalloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_pvalloc (size);
    }
}
#endif

namespace tarvolo::test
{
// Remembers the state before arming. An inner scope reports only its own calls, while the outer
// one's difference includes them. Scopes must end in reverse order on the thread that made them.
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : previouslyArmed (armed),
      startAllocations (allocationCount),
      startFrees (freeCount)
{
    armed = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    // Restores the earlier state instead of switching off, so an outer scope goes on counting.
    armed = previouslyArmed;
}

std::size_t ScopedAllocationCounter::allocations() const noexcept
{
    // Must be read on the thread that created the scope, since another thread would subtract the
    // start value from its own counter.
    return allocationCount - startAllocations;
}

std::size_t ScopedAllocationCounter::frees() const noexcept
{
    return freeCount - startFrees;
}

bool ScopedAllocationCounter::countsCAllocations() noexcept
{
    // Lets a test find out whether plain malloc calls are seen, or only operator new as on
    // Windows.
    return cAllocationsCounted;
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
    // The nothrow forms must report failure as null, so the bad_alloc thrown by allocate is caught
    // here.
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
    release (p);
}
void operator delete[] (void* p) noexcept
{
    release (p);
}
// The size is not needed, because free finds it from the block itself.
void operator delete (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    release (p);
}
// The aligned forms have to stay paired with the aligned operator new above, since Windows frees
// those blocks differently.
void operator delete (void* p, std::align_val_t) noexcept
{
    releaseAligned (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    releaseAligned (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    releaseAligned (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    releaseAligned (p);
}
// The language calls this form when a constructor throws during new (std::nothrow).
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
