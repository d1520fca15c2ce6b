#pragma once

// The saturator curves and the kernels that run them (see KernelSet.h). Vector
// layout: floatLanes (4 or 8) consecutive samples of one channel in one `floats`.
// Part of the kernel bodies: included only by KernelTable.inc.

// The amounts d of the samples of one vector from i on.
inline floats amountsAt (const SaturatorAmounts& a, int i) noexcept
{
    if (i < a.rampLength)
        return load<floats> (a.ramp + i);
    return splat (a.amount);
}

// The triple cubic soft clip: v clamped to [-1, 1], then three times
// b := (1 - b^2 / 3) * 1.5 b, written b * (1.5 - 0.5 b^2); times trim.
inline floats cubicCurve (floats v, float trim) noexcept
{
    floats b = min (max (v, splat (-1.0f)), splat (1.0f));
    for (int pass = 0; pass < 3; ++pass)
        b = b * negMulAdd (b * 0.5f, b, splat (1.5f));
    return b * trim;
}

// One cubic saturator on one vector of samples: x := (1 - d) x + curve (d x).
inline floats cubicSaturate (floats x, floats d, float trim) noexcept
{
    return mulAdd (1.0f - d, x, cubicCurve (d * x, trim));
}

// The rare lanes that the vectorised sine does not cover (kept out of line, so
// the common path never takes the vector apart).
__attribute__ ((noinline, cold)) void sineOfLanesOutside (floats& s, const floats& v, const ints& outside) noexcept
{
    for (int lane = 0; lane < floatLanes; ++lane)
        if (outside[lane] != 0)
            s[lane] = __builtin_sinf (v[lane]);
}

//==============================================================================
// sin (v) for a vector of floats, within a few units in the last place of std::sin for
// |v| up to 8192: v = k pi + r with k the nearest integer and |r| <= pi / 2 (pi
// in three parts, each product with k exact), sin v = (-1)^k sin r, and sin r by
// its Taylor series to r^13 (the remainder is below 1e-9). Lanes beyond 8192 (or
// not finite) take std::sin.
inline floats sine (floats v) noexcept
{
    constexpr float largest = 8192.0f;
    constexpr float roundingShift = 12582912.0f; // 1.5 * 2^23: adding it rounds to an integer
    const floats shifted = v * 0.318309886183790671538f + roundingShift;
    const floats k = shifted - roundingShift;
    floats r = negMulAdd (k, splat (3.140625f), v);
    r = negMulAdd (k, splat (9.67502593994140625e-4f), r);
    r = negMulAdd (k, splat (1.509957990978376432e-7f), r);

    const floats r2 = r * r;
    floats p = splat (1.0f / 6227020800.0f);
    p = mulAdd (p, r2, splat (-1.0f / 39916800.0f));
    p = mulAdd (p, r2, splat (1.0f / 362880.0f));
    p = mulAdd (p, r2, splat (-1.0f / 5040.0f));
    p = mulAdd (p, r2, splat (1.0f / 120.0f));
    p = mulAdd (p, r2, splat (-1.0f / 6.0f));
    floats s = mulAdd (r * r2, p, r);

    // The lowest bit of the shifted value is the parity of k.
    s = (floats) ((ints) s ^ ((ints) shifted << 31));

    const ints outside = ! (abs (v) <= largest);
    if (__builtin_expect (anyLane (outside), 0))
        sineOfLanesOutside (s, v, outside);
    return s;
}

// sin (v) for |v| <= 2, without a range reduction: its Taylor series to v^15
// (the remainder is below 2e-10 there).
inline floats sineNearZero (floats v) noexcept
{
    const floats v2 = v * v;
    floats p = splat (-1.0f / 1307674368000.0f);
    p = mulAdd (p, v2, splat (1.0f / 6227020800.0f));
    p = mulAdd (p, v2, splat (-1.0f / 39916800.0f));
    p = mulAdd (p, v2, splat (1.0f / 362880.0f));
    p = mulAdd (p, v2, splat (-1.0f / 5040.0f));
    p = mulAdd (p, v2, splat (1.0f / 120.0f));
    p = mulAdd (p, v2, splat (-1.0f / 6.0f));
    return mulAdd (v * v2, p, v);
}

// The nested sine curve before its DC removal: p = sin v, q = sin (|p^8| + p - 0.1),
// r = sin (|q^4| + q - 0.1), result |r^2| + r - 0.1 (the even powers are never
// negative, so the magnitudes need no work; the inner arguments stay within
// [-1.1, 1.9]). An input of exactly 0 gives atZero, the value the scalar curve
// gives, which is where the DC removers rest: silence in then leaves them
// exactly at rest.
inline floats nestedSine (floats v, float atZero) noexcept
{
    const floats p = sine (v);
    const floats p2 = p * p, p4 = p2 * p2;
    const floats q = sineNearZero (mulAdd (p4, p4, p) - 0.1f);
    const floats q2 = q * q;
    const floats r = sineNearZero (mulAdd (q2, q2, q) - 0.1f);
    return select (v == 0.0f, splat (atZero), mulAdd (r, r, r) - 0.1f);
}

// Over arrays, a vector at a time (the last few in a padded copy).
template <typename Curve>
void overArray (const float* in, float* out, int n, Curve&& curve) noexcept
{
    int i = 0;
    for (; i + floatLanes <= n; i += floatLanes)
        store (out + i, curve (load<floats> (in + i)));
    if (i < n)
    {
        float tail[floatLanes] = {};
        __builtin_memcpy (tail, in + i, sizeof (float) * (__SIZE_TYPE__) (n - i));
        store (tail, curve (load<floats> (tail)));
        __builtin_memcpy (out + i, tail, sizeof (float) * (__SIZE_TYPE__) (n - i));
    }
}

void sineOverArray (const float* in, float* out, int n) noexcept
{
    overArray (in, out, n, [] (floats v) { return sine (v); });
}

void nestedSineOverArray (const float* in, float* out, int n, float atZero) noexcept
{
    overArray (in, out, n, [atZero] (floats v) { return nestedSine (v, atZero); });
}

//==============================================================================
// Applies every step to the vector of samples starting at sample i of the chunk.
inline floats applySeries (floats x, int i, const CubicStep* steps, int numSteps, float trim) noexcept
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
    floats v[4];
    for (int j = 0; j < 4; ++j)
        v[j] = load<floats> (x + i + floatLanes * j);
    for (int s = 0; s < numSteps; ++s)
    {
        const auto& step = steps[s];
        if (step.gain != 1.0f)
            for (auto& w : v)
                w *= step.gain;
        if (step.saturate)
            for (int j = 0; j < 4; ++j)
                v[j] = cubicSaturate (v[j], amountsAt (step.amounts, i + floatLanes * j), trim);
    }
    for (int j = 0; j < 4; ++j)
        store (x + i + floatLanes * j, v[j]);
}

void cubicSeries (float* x, int n, const CubicStep* steps, int numSteps, float trim) noexcept
{
    int i = 0;
    for (; i + 4 * floatLanes <= n; i += 4 * floatLanes)
        applySeries4 (x, i, steps, numSteps, trim);
    for (; i + floatLanes <= n; i += floatLanes)
        store (x + i, applySeries (load<floats> (x + i), i, steps, numSteps, trim));

    // The last few samples through the same vector arithmetic, in a padded copy.
    if (i < n)
    {
        float tail[floatLanes] = {};
        __builtin_memcpy (tail, x + i, sizeof (float) * (__SIZE_TYPE__) (n - i));
        store (tail, applySeries (load<floats> (tail), i, steps, numSteps, trim));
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
        for (int i = 0; i < padded; i += floatLanes)
        {
            const floats x = load<floats> (w + i);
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
            for (; i + 2 * floatLanes <= padded; i += 2 * floatLanes)
            {
                const int j = i + floatLanes;
                const floats e0 = nestedSine (amountsAt (amounts, i) * load<floats> (in + i), g.sineAtZero);
                const floats e1 = nestedSine (amountsAt (amounts, j) * load<floats> (in + j), g.sineAtZero);
                store (out + i, e0);
                store (out + j, e1);
            }
            if (i < padded)
                store (out + i, nestedSine (amountsAt (amounts, i) * load<floats> (in + i), g.sineAtZero));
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
        for (int i = 0; i < padded; i += floatLanes)
        {
            floats h = load<floats> (hot[c] + i);
            floats k = load<floats> (cool[c] + i);
            if (g.active[D])
                h = mulAdd (1.0f - amountsAt (g.amounts[D][c], i), h,
                            load<floats> (g.sineScratch[1][c] + i) * g.sineTrim);
            if (g.active[C])
                k = mulAdd (1.0f - amountsAt (g.amounts[C][c], i), k,
                            load<floats> (g.sineScratch[0][c] + i) * g.sineTrim);
            const floats out = load<floats> (w + i) + h - k;
            if (i + floatLanes <= n)
                store (w + i, out);
            else
                for (int lane = 0; lane < n - i; ++lane)
                    w[i + lane] = out[lane];
        }
    }
}
