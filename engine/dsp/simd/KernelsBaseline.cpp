// The kernels for any x86-64 processor (SSE2).

#define KERNEL_SET_NAMESPACE baseline
#define KERNEL_SET_NAME "baseline (SSE2)"
#include "engine/dsp/simd/KernelTable.inc"
