#pragma once

// Vector types for the kernel bodies: GCC vector extensions as wide as the
// instruction set's registers. The baseline build (SSE2) has 128-bit vectors,
// the AVX2 build 256-bit ones, so `floats` holds floatLanes = 4 or 8 floats
// and `doubles` half as many doubles; f64x2 (one stereo frame) is the same in
// both. Included only by KernelTable.inc, inside each kernel translation unit's
// own anonymous namespace: nothing here may be shared with code built for
// another instruction set. (<immintrin.h> and <type_traits> are included before,
// outside it: intrinsics and type traits only, nothing that becomes code of its own.)

#define VECTOR_INLINE inline __attribute__ ((always_inline))

typedef float f32x4 __attribute__ ((vector_size (16)));
typedef int i32x4 __attribute__ ((vector_size (16)));
typedef double f64x2 __attribute__ ((vector_size (16)));
typedef long long i64x2 __attribute__ ((vector_size (16)));

#if defined(__AVX2__)
typedef float floats __attribute__ ((vector_size (32)));
typedef int ints __attribute__ ((vector_size (32)));
typedef double doubles __attribute__ ((vector_size (32)));
typedef long long longs __attribute__ ((vector_size (32)));
inline constexpr int floatLanes = 8;
#else
typedef f32x4 floats;
typedef i32x4 ints;
typedef f64x2 doubles;
typedef i64x2 longs;
inline constexpr int floatLanes = 4;
#endif
inline constexpr int doubleLanes = floatLanes / 2;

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

VECTOR_INLINE floats splat (float x) noexcept
{
    return floats {} + x;
}
VECTOR_INLINE doubles splat (double x) noexcept
{
    return doubles {} + x;
}
VECTOR_INLINE f64x2 splat2 (double x) noexcept
{
    return f64x2 {} + x;
}

// Lanes of a where mask is set, of b elsewhere.
VECTOR_INLINE floats select (ints mask, floats a, floats b) noexcept
{
    return (floats) (((ints) a & mask) | ((ints) b & ~mask));
}
VECTOR_INLINE doubles select (longs mask, doubles a, doubles b) noexcept
{
    return (doubles) (((longs) a & mask) | ((longs) b & ~mask));
}

VECTOR_INLINE floats min (floats a, floats b) noexcept
{
    return select (a < b, a, b);
}
VECTOR_INLINE floats max (floats a, floats b) noexcept
{
    return select (a > b, a, b);
}
VECTOR_INLINE doubles max (doubles a, doubles b) noexcept
{
    return select (a > b, a, b);
}

// a * b + c and c - a * b: one fused operation (one rounding) where FMA exists,
// a multiply and an add otherwise.
template <typename V>
VECTOR_INLINE V mulAdd (V a, V b, V c) noexcept
{
#if defined(__FMA__)
    if constexpr (std::is_same_v<V, floats>)
        return _mm256_fmadd_ps (a, b, c);
    else if constexpr (std::is_same_v<V, doubles>)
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
    if constexpr (std::is_same_v<V, floats>)
        return _mm256_fnmadd_ps (a, b, c);
    else if constexpr (std::is_same_v<V, doubles>)
        return _mm256_fnmadd_pd (a, b, c);
    else if constexpr (std::is_same_v<V, f64x2>)
        return _mm_fnmadd_pd (a, b, c);
#endif
    return c - a * b;
}

VECTOR_INLINE floats abs (floats v) noexcept
{
    return (floats) ((ints) v & 0x7fffffff);
}
VECTOR_INLINE doubles abs (doubles v) noexcept
{
    return (doubles) ((longs) v & 0x7fffffffffffffffLL);
}
#if defined(__AVX2__)
VECTOR_INLINE f64x2 abs (f64x2 v) noexcept
{
    return (f64x2) ((i64x2) v & 0x7fffffffffffffffLL);
}
#endif

// The floats of two `doubles` (first the low one) and back.
VECTOR_INLINE floats toFloats (doubles lo, doubles hi) noexcept
{
#if defined(__AVX2__)
    return _mm256_set_m128 (_mm256_cvtpd_ps (hi), _mm256_cvtpd_ps (lo));
#else
    return _mm_movelh_ps (_mm_cvtpd_ps (lo), _mm_cvtpd_ps (hi));
#endif
}
VECTOR_INLINE doubles lowToDoubles (floats v) noexcept
{
#if defined(__AVX2__)
    return _mm256_cvtps_pd (_mm256_castps256_ps128 (v));
#else
    return _mm_cvtps_pd (v);
#endif
}
VECTOR_INLINE doubles highToDoubles (floats v) noexcept
{
#if defined(__AVX2__)
    return _mm256_cvtps_pd (_mm256_extractf128_ps (v, 1));
#else
    return _mm_cvtps_pd (_mm_movehl_ps (v, v));
#endif
}

// 0, 1, ... in the lanes of a `doubles`.
VECTOR_INLINE doubles laneIndices() noexcept
{
#if defined(__AVX2__)
    return doubles { 0.0, 1.0, 2.0, 3.0 };
#else
    return doubles { 0.0, 1.0 };
#endif
}

VECTOR_INLINE bool anyLane (ints mask) noexcept
{
    unsigned long long words[sizeof (ints) / 8];
    __builtin_memcpy (words, &mask, sizeof words);
    unsigned long long any = 0;
    for (auto w : words)
        any |= w;
    return any != 0;
}

VECTOR_INLINE double horizontalSum (doubles v) noexcept
{
    double sum = 0.0;
    for (int i = 0; i < doubleLanes; ++i)
        sum += v[i];
    return sum;
}

VECTOR_INLINE double horizontalMax (doubles v) noexcept
{
    double m = v[0];
    for (int i = 1; i < doubleLanes; ++i)
        m = v[i] > m ? v[i] : m;
    return m;
}

//==============================================================================
// Two stereo frames side by side, [first left, first right, second left, second
// right]: one register in the AVX2 build, two in the baseline one.
#if defined(__AVX2__)
typedef doubles FramePair;
VECTOR_INLINE FramePair framePair (f64x2 first, f64x2 second) noexcept
{
    return __builtin_shufflevector (first, second, 0, 1, 2, 3);
}
VECTOR_INLINE f64x2 firstFrame (FramePair p) noexcept
{
    return __builtin_shufflevector (p, p, 0, 1);
}
VECTOR_INLINE f64x2 secondFrame (FramePair p) noexcept
{
    return __builtin_shufflevector (p, p, 2, 3);
}
#else
struct FramePair
{
    f64x2 first, second;
};
VECTOR_INLINE FramePair framePair (f64x2 first, f64x2 second) noexcept
{
    return { first, second };
}
VECTOR_INLINE f64x2 firstFrame (FramePair p) noexcept
{
    return p.first;
}
VECTOR_INLINE f64x2 secondFrame (FramePair p) noexcept
{
    return p.second;
}
VECTOR_INLINE FramePair mulAdd (FramePair a, FramePair b, FramePair c) noexcept
{
    return { mulAdd (a.first, b.first, c.first), mulAdd (a.second, b.second, c.second) };
}
VECTOR_INLINE FramePair negMulAdd (FramePair a, FramePair b, FramePair c) noexcept
{
    return { negMulAdd (a.first, b.first, c.first), negMulAdd (a.second, b.second, c.second) };
}
#endif
VECTOR_INLINE FramePair loadFramePair (const double* p) noexcept
{
#if defined(__AVX2__)
    return load<FramePair> (p);
#else
    return framePair (load<f64x2> (p), load<f64x2> (p + 2));
#endif
}
VECTOR_INLINE void storeFramePair (double* p, FramePair v) noexcept
{
#if defined(__AVX2__)
    store (p, v);
#else
    store (p, firstFrame (v));
    store (p + 2, secondFrame (v));
#endif
}
