#pragma once

// The saturator curves and the kernels that run them (see KernelSet.h). Vector
// layout: eight consecutive samples of one channel in one f32x8. Part of the
// kernel bodies: included only by KernelTable.inc.

// The amounts d of eight samples from i on.
inline f32x8 amountsAt (const SaturatorAmounts& a, int i) noexcept
{
    return i < a.rampLength ? load<f32x8> (a.ramp + i) : splat8 (a.amount);
}

// The triple cubic soft clip: v clamped to [-1, 1], then three times
// b := (1 - b^2 / 3) * 1.5 b, written b * (1.5 - 0.5 b^2); times trim.
inline f32x8 cubicCurve (f32x8 v, float trim) noexcept
{
    f32x8 b = min (max (v, splat8 (-1.0f)), splat8 (1.0f));
    for (int pass = 0; pass < 3; ++pass)
        b = b * negMulAdd (b * 0.5f, b, splat8 (1.5f));
    return b * trim;
}

// One cubic saturator on eight samples: x := (1 - d) x + curve (d x).
inline f32x8 cubicSaturate (f32x8 x, f32x8 d, float trim) noexcept
{
    return mulAdd (1.0f - d, x, cubicCurve (d * x, trim));
}

//==============================================================================
// sin (v) for eight floats, within a few units in the last place of std::sin for
// |v| up to 8192: v = k pi + r with k the nearest integer and |r| <= pi / 2 (pi
// in three parts, each product with k exact), sin v = (-1)^k sin r, and sin r by
// its Taylor series to r^13 (the remainder is below 1e-9). Lanes beyond 8192 (or
// not finite) take std::sin.
inline f32x8 sine (f32x8 v) noexcept
{
    constexpr float largest = 8192.0f;
    constexpr float roundingShift = 12582912.0f; // 1.5 * 2^23: adding it rounds to an integer
    const f32x8 shifted = v * 0.318309886183790671538f + roundingShift;
    const f32x8 k = shifted - roundingShift;
    f32x8 r = negMulAdd (k, splat8 (3.140625f), v);
    r = negMulAdd (k, splat8 (9.67502593994140625e-4f), r);
    r = negMulAdd (k, splat8 (1.509957990978376432e-7f), r);

    const f32x8 r2 = r * r;
    f32x8 p = splat8 (1.0f / 6227020800.0f);
    p = mulAdd (p, r2, splat8 (-1.0f / 39916800.0f));
    p = mulAdd (p, r2, splat8 (1.0f / 362880.0f));
    p = mulAdd (p, r2, splat8 (-1.0f / 5040.0f));
    p = mulAdd (p, r2, splat8 (1.0f / 120.0f));
    p = mulAdd (p, r2, splat8 (-1.0f / 6.0f));
    f32x8 s = mulAdd (r * r2, p, r);

    // The lowest bit of the shifted value is the parity of k.
    s = (f32x8) ((i32x8) s ^ ((i32x8) shifted << 31));

    const i32x8 outside = ! (abs (v) <= largest);
    if (__builtin_expect (anyLane (outside), 0))
        for (int lane = 0; lane < 8; ++lane)
            if (outside[lane] != 0)
                s[lane] = __builtin_sinf (v[lane]);
    return s;
}

// sin (v) for |v| <= 2, without a range reduction: its Taylor series to v^15
// (the remainder is below 2e-10 there).
inline f32x8 sineNearZero (f32x8 v) noexcept
{
    const f32x8 v2 = v * v;
    f32x8 p = splat8 (-1.0f / 1307674368000.0f);
    p = mulAdd (p, v2, splat8 (1.0f / 6227020800.0f));
    p = mulAdd (p, v2, splat8 (-1.0f / 39916800.0f));
    p = mulAdd (p, v2, splat8 (1.0f / 362880.0f));
    p = mulAdd (p, v2, splat8 (-1.0f / 5040.0f));
    p = mulAdd (p, v2, splat8 (1.0f / 120.0f));
    p = mulAdd (p, v2, splat8 (-1.0f / 6.0f));
    return mulAdd (v * v2, p, v);
}

// The nested sine curve before its DC removal: p = sin v, q = sin (|p^8| + p - 0.1),
// r = sin (|q^4| + q - 0.1), result |r^2| + r - 0.1 (the even powers are never
// negative, so the magnitudes need no work; the inner arguments stay within
// [-1.1, 1.9]). An input of exactly 0 gives atZero, the value the scalar curve
// gives, which is where the DC removers rest: silence in then leaves them
// exactly at rest.
inline f32x8 nestedSine (f32x8 v, float atZero) noexcept
{
    const f32x8 p = sine (v);
    const f32x8 p2 = p * p, p4 = p2 * p2;
    const f32x8 q = sineNearZero (mulAdd (p4, p4, p) - 0.1f);
    const f32x8 q2 = q * q;
    const f32x8 r = sineNearZero (mulAdd (q2, q2, q) - 0.1f);
    return v == 0.0f ? splat8 (atZero) : mulAdd (r, r, r) - 0.1f;
}

// Over arrays, eight at a time (the last few in a padded copy).
template <typename Curve>
void overArray (const float* in, float* out, int n, Curve&& curve) noexcept
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        store (out + i, curve (load<f32x8> (in + i)));
    if (i < n)
    {
        float tail[8] = {};
        __builtin_memcpy (tail, in + i, sizeof (float) * (__SIZE_TYPE__) (n - i));
        store (tail, curve (load<f32x8> (tail)));
        __builtin_memcpy (out + i, tail, sizeof (float) * (__SIZE_TYPE__) (n - i));
    }
}

void sineOverArray (const float* in, float* out, int n) noexcept
{
    overArray (in, out, n, [] (f32x8 v) { return sine (v); });
}

void nestedSineOverArray (const float* in, float* out, int n, float atZero) noexcept
{
    overArray (in, out, n, [atZero] (f32x8 v) { return nestedSine (v, atZero); });
}

//==============================================================================
// Applies every step to eight samples starting at sample i of the chunk.
inline f32x8 applySeries (f32x8 x, int i, const CubicStep* steps, int numSteps, float trim) noexcept
{
    for (int s = 0; s < numSteps; ++s)
    {
        const auto& step = steps[s];
        if (step.gain != 1.0f)
            x *= step.gain;
        if (step.saturate)
            x = cubicSaturate (x, amountsAt (step.amounts, i), trim);
    }
    return x;
}

// Four vectors at a time through every step: one vector's steps depend on each
// other, those of different vectors do not, so four chains keep the pipelines
// full.
inline void applySeries4 (float* x, int i, const CubicStep* steps, int numSteps, float trim) noexcept
{
    f32x8 v[4];
    for (int j = 0; j < 4; ++j)
        v[j] = load<f32x8> (x + i + 8 * j);
    for (int s = 0; s < numSteps; ++s)
    {
        const auto& step = steps[s];
        if (step.gain != 1.0f)
            for (auto& w : v)
                w *= step.gain;
        if (step.saturate)
            for (int j = 0; j < 4; ++j)
                v[j] = cubicSaturate (v[j], amountsAt (step.amounts, i + 8 * j), trim);
    }
    for (int j = 0; j < 4; ++j)
        store (x + i + 8 * j, v[j]);
}

void cubicSeries (float* x, int n, const CubicStep* steps, int numSteps, float trim) noexcept
{
    int i = 0;
    for (; i + 32 <= n; i += 32)
        applySeries4 (x, i, steps, numSteps, trim);
    for (; i + 8 <= n; i += 8)
        store (x + i, applySeries (load<f32x8> (x + i), i, steps, numSteps, trim));

    // The last few samples through the same vector arithmetic, in a padded copy.
    if (i < n)
    {
        float tail[8] = {};
        __builtin_memcpy (tail, x + i, sizeof (float) * (__SIZE_TYPE__) (n - i));
        store (tail, applySeries (load<f32x8> (tail), i, steps, numSteps, trim));
        __builtin_memcpy (x + i, tail, sizeof (float) * (__SIZE_TYPE__) (n - i));
    }
}

//==============================================================================
// The difference group on both channels of a chunk in three passes: the cubic
// pair A, B and the DC-free part of the sine curves of C, D, vectorised over
// samples; the DC removers of C and D, a recursion per sample in double (the
// four of them, C and D times left and right, interleaved); then the sine
// saturators' crossfades and w := w + hot - cool.
void differenceGroup (DifferenceGroupChunk& g) noexcept
{
    enum
    {
        A,
        B,
        C,
        D
    };
    const int n = g.numSamples;
    const int vectors = (n + 7) / 8;
    const int padded = vectors * 8;
    float hot[2][chunkSize + 8], cool[2][chunkSize + 8];

    for (int c = 0; c < g.numChannels; ++c)
    {
        float* w = g.channels[c];
        __builtin_memset (w + n, 0, sizeof (float) * (__SIZE_TYPE__) (padded - n));
        for (int i = 0; i < padded; i += 8)
        {
            const f32x8 x = load<f32x8> (w + i);
            store (hot[c] + i, g.active[B] ? cubicSaturate (x, amountsAt (g.amounts[B][c], i), g.cubicTrim) : x);
            store (cool[c] + i, g.active[A] ? cubicSaturate (x, amountsAt (g.amounts[A][c], i), g.cubicTrim) : x);
        }

        // The sine curves of D (on the hot path) and C (on the cool one), two
        // vectors of each at a time: four independent chains of dependent sines.
        for (int s = 0; s < 2; ++s)
        {
            const int saturator = s == 0 ? C : D;
            if (! g.active[saturator])
                continue;
            const float* in = s == 0 ? cool[c] : hot[c];
            float* out = g.sineScratch[s][c];
            const auto& amounts = g.amounts[saturator][c];
            int i = 0;
            for (; i + 16 <= padded; i += 16)
            {
                const f32x8 e0 = nestedSine (amountsAt (amounts, i) * load<f32x8> (in + i), g.sineAtZero);
                const f32x8 e1 = nestedSine (amountsAt (amounts, i + 8) * load<f32x8> (in + i + 8), g.sineAtZero);
                store (out + i, e0);
                store (out + i + 8, e1);
            }
            if (i < padded)
                store (out + i, nestedSine (amountsAt (amounts, i) * load<f32x8> (in + i), g.sineAtZero));
        }
    }

    // y := (1 - a) e + a y; e := e - y, rounded to float (as the scalar curve
    // does): every active remover in one loop, so their recursions overlap.
    double* state[4];
    float* values[4];
    double a[4], b[4], y[4];
    int lanes = 0;
    for (int s = 0; s < 2; ++s)
        if (g.active[C + s])
            for (int c = 0; c < g.numChannels; ++c)
            {
                state[lanes] = g.dcState[s][c];
                values[lanes] = g.sineScratch[s][c];
                a[lanes] = g.dcCoefficient[s];
                b[lanes] = 1.0 - g.dcCoefficient[s];
                y[lanes] = *state[lanes];
                ++lanes;
            }
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < lanes; ++l)
        {
            const double e = (double) values[l][i];
            y[l] = mulAdd (a[l], y[l], b[l] * e);
            values[l][i] = (float) (e - y[l]);
        }
    for (int l = 0; l < lanes; ++l)
        *state[l] = y[l];

    for (int c = 0; c < g.numChannels; ++c)
    {
        float* w = g.channels[c];
        for (int i = 0; i < padded; i += 8)
        {
            f32x8 h = load<f32x8> (hot[c] + i);
            f32x8 k = load<f32x8> (cool[c] + i);
            if (g.active[D])
                h = mulAdd (1.0f - amountsAt (g.amounts[D][c], i), h,
                            load<f32x8> (g.sineScratch[1][c] + i) * g.sineTrim);
            if (g.active[C])
                k = mulAdd (1.0f - amountsAt (g.amounts[C][c], i), k,
                            load<f32x8> (g.sineScratch[0][c] + i) * g.sineTrim);
            const f32x8 out = load<f32x8> (w + i) + h - k;
            if (i + 8 <= n)
                store (w + i, out);
            else
                for (int lane = 0; lane < n - i; ++lane)
                    w[i + lane] = out[lane];
        }
    }
}
