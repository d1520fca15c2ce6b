// The kernels for processors with AVX2 and FMA. The build compiles this file, and
// only this file, with -mavx2 -mfma; it runs only after bestKernelPath() has found
// both on the processor.

#if ! defined(__AVX2__) || ! defined(__FMA__)
#    error "KernelsAvx2.cpp must be compiled with AVX2 and FMA enabled"
#endif

#define KERNEL_SET_NAMESPACE avx2
#define KERNEL_SET_NAME "AVX2 and FMA"
#include "engine/dsp/simd/KernelTable.inc"
