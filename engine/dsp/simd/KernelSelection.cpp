/*
 * Picks the kernel table to run from the processor's features and an optional upper limit, which
 * bestKernelPath obeys but kernelsFor does not.
 */
#include "engine/dsp/simd/KernelSet.h"

#include <atomic>

namespace kernels
{
namespace baseline
{
const KernelSet& table() noexcept;
}
namespace avx2
{
const KernelSet& table() noexcept;
}

namespace
{
std::atomic<int> highestAllowed { (int) KernelPath::avx2 };
}

const KernelSet& kernelsFor (KernelPath path) noexcept
{
    // The processor check comes before avx2::table() is called, so an unsupported request falls
    // back to baseline.
    return path == KernelPath::avx2 && processorHasAvx2() ? avx2::table() : baseline::table();
}

bool processorHasAvx2() noexcept
{
    // The compiler's run-time check also asks the operating system (XGETBV)
    // whether it saves the AVX registers.
    static const bool has = []
    {
        __builtin_cpu_init();
        // Both are required, since the AVX2 kernels also use fused multiply-adds.
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    }();
    return has;
}

KernelPath bestKernelPath() noexcept
{
    if (highestAllowed.load() >= (int) KernelPath::avx2 && processorHasAvx2())
        return KernelPath::avx2;
    return KernelPath::baseline;
}

void restrictKernelPath (KernelPath highest) noexcept
{
    highestAllowed.store ((int) highest);
}
} // namespace kernels
