#pragma once

// Vector types for the kernel bodies: GCC vector extensions of a fixed logical
// width (8 floats, 4 or 2 doubles). The baseline build lowers each operation to
// SSE2 instructions (two per 256-bit value), the AVX2 build to one AVX2 or FMA
// instruction. Included only by KernelTable.inc, inside each kernel translation
// unit's own anonymous namespace: nothing here may be shared with code built for
// another instruction set. (<immintrin.h> and <type_traits> are included before,
// outside it: type traits only, nothing that becomes code.)

// Small enough to inline everywhere; the baseline build would otherwise pass the
// 256-bit values through memory.
#define VECTOR_INLINE inline __attribute__ ((always_inline))

typedef float f32x8 __attribute__ ((vector_size (32)));
typedef float f32x4 __attribute__ ((vector_size (16)));
typedef int i32x8 __attribute__ ((vector_size (32)));
typedef double f64x4 __attribute__ ((vector_size (32)));
typedef double f64x2 __attribute__ ((vector_size (16)));
typedef long long i64x2 __attribute__ ((vector_size (16)));

template <typename V>
VECTOR_INLINE V load (const void* p) noexcept
{
    V v;
    __builtin_memcpy (&v, p, sizeof v);
    return v;
}

template <typename V>
VECTOR_INLINE void store (void* p, V v) noexcept
{
    __builtin_memcpy (p, &v, sizeof v);
}

VECTOR_INLINE f32x8 splat8 (float x) noexcept
{
    return f32x8 {} + x;
}
VECTOR_INLINE f64x4 splat4 (double x) noexcept
{
    return f64x4 {} + x;
}
VECTOR_INLINE f64x2 splat2 (double x) noexcept
{
    return f64x2 {} + x;
}

VECTOR_INLINE f32x8 min (f32x8 a, f32x8 b) noexcept
{
    return a < b ? a : b;
}
VECTOR_INLINE f32x8 max (f32x8 a, f32x8 b) noexcept
{
    return a > b ? a : b;
}

// a * b + c and c - a * b: one fused operation (one rounding) where FMA exists,
// a multiply and an add otherwise.
template <typename V>
VECTOR_INLINE V mulAdd (V a, V b, V c) noexcept
{
#if defined(__FMA__)
    if constexpr (std::is_same_v<V, f32x8>)
        return _mm256_fmadd_ps (a, b, c);
    else if constexpr (std::is_same_v<V, f64x4>)
        return _mm256_fmadd_pd (a, b, c);
    else if constexpr (std::is_same_v<V, f64x2>)
        return _mm_fmadd_pd (a, b, c);
    else if constexpr (std::is_same_v<V, double>)
        return __builtin_fma (a, b, c);
#endif
    return a * b + c;
}

template <typename V>
VECTOR_INLINE V negMulAdd (V a, V b, V c) noexcept
{
#if defined(__FMA__)
    if constexpr (std::is_same_v<V, f32x8>)
        return _mm256_fnmadd_ps (a, b, c);
    else if constexpr (std::is_same_v<V, f64x4>)
        return _mm256_fnmadd_pd (a, b, c);
    else if constexpr (std::is_same_v<V, f64x2>)
        return _mm_fnmadd_pd (a, b, c);
#endif
    return c - a * b;
}

VECTOR_INLINE f32x8 abs (f32x8 v) noexcept
{
    return (f32x8) ((i32x8) v & 0x7fffffff);
}
VECTOR_INLINE f64x2 abs (f64x2 v) noexcept
{
    return (f64x2) ((i64x2) v & 0x7fffffffffffffffLL);
}

// Eight doubles (two f64x4, samples 0-3 and 4-7) to eight floats and back.
VECTOR_INLINE f32x8 toFloats (f64x4 lo, f64x4 hi) noexcept
{
    const f32x4 a = __builtin_convertvector(lo, f32x4);
    const f32x4 b = __builtin_convertvector(hi, f32x4);
    return __builtin_shufflevector (a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
VECTOR_INLINE f64x4 lowToDoubles (f32x8 v) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector (v, v, 0, 1, 2, 3), f64x4);
}
VECTOR_INLINE f64x4 highToDoubles (f32x8 v) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector (v, v, 4, 5, 6, 7), f64x4);
}

VECTOR_INLINE bool anyLane (i32x8 mask) noexcept
{
    unsigned long long words[4];
    __builtin_memcpy (words, &mask, sizeof words);
    return (words[0] | words[1] | words[2] | words[3]) != 0;
}

VECTOR_INLINE double horizontalSum (f64x4 v) noexcept
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}
