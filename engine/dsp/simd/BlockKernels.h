/*
 * Moves audio between double and float, applies gains and ramps, and measures energy and peak. The
 * loops share one pattern: whole vectors first, then a scalar tail for the samples left over, so n
 * needs no particular multiple and 0 is allowed. Those that measure fold the vector lanes into one
 * number before the tail and carry on from there.
 */
#pragma once

// Conversions, gains and sums over one channel of doubles (see KernelSet.h).
// Vector layout: consecutive samples, doubleLanes per `doubles`, floatLanes per
// `floats` (a `floats` and two `doubles` per step where both are involved). Part
// of the kernel bodies: included only by KernelTable.inc.

double toFloat (const double* in, float* out, int n, double gain) noexcept
{
    doubles squares = {};
    const doubles g = splat (gain);
    int i = 0;
    // With eight float lanes, n = 20 takes two vector steps and leaves 4 samples to the tail.
    for (; i + floatLanes <= n; i += floatLanes)
    {
        const doubles lo = load<doubles> (in + i), hi = load<doubles> (in + i + doubleLanes);
        // Sums the input before the gain, whereas fromFloat sums its output after the gain.
        squares = mulAdd (lo, lo, squares);
        squares = mulAdd (hi, hi, squares);
        store (out + i, toFloats (lo * g, hi * g));
    }
    double sum = horizontalSum (squares);
    for (; i < n; ++i)
    {
        sum = mulAdd (in[i], in[i], sum);
        out[i] = (float) (in[i] * gain);
    }
    return sum;
}

double fromFloat (const float* in, double* out, int n, double gain) noexcept
{
    doubles squares = {};
    const doubles g = splat (gain);
    int i = 0;
    for (; i + floatLanes <= n; i += floatLanes)
    {
        const floats v = load<floats> (in + i);
        // Widening comes before the gain, so the product is formed in double precision.
        const doubles lo = lowToDoubles (v) * g, hi = highToDoubles (v) * g;
        squares = mulAdd (lo, lo, squares);
        squares = mulAdd (hi, hi, squares);
        store (out + i, lo);
        store (out + i + doubleLanes, hi);
    }
    double sum = horizontalSum (squares);
    for (; i < n; ++i)
    {
        out[i] = (double) in[i] * gain;
        sum = mulAdd (out[i], out[i], sum);
    }
    return sum;
}

void addFromFloat (const float* in, double* out, int n, double gain) noexcept
{
    const doubles g = splat (gain);
    int i = 0;
    for (; i + floatLanes <= n; i += floatLanes)
    {
        const floats v = load<floats> (in + i);
        // Adds to what out already holds, so the caller must have filled it beforehand.
        store (out + i, mulAdd (lowToDoubles (v), g, load<doubles> (out + i)));
        store (out + i + doubleLanes, mulAdd (highToDoubles (v), g, load<doubles> (out + i + doubleLanes)));
    }
    for (; i < n; ++i)
        out[i] = mulAdd ((double) in[i], gain, out[i]);
}

void multiplyByRamp (double* x, int n, double start, double step) noexcept
{
    doubles index = laneIndices();
    const doubles s = splat (step), s0 = splat (start);
    int i = 0;
    for (; i + doubleLanes <= n; i += doubleLanes)
    {
        // Each factor is computed from the sample's index rather than by repeated adding, so
        // rounding errors don't build up along the ramp. Start 1 and step -0.25 give 1, 0.75, 0.5,
        // 0.25.
        store (x + i, load<doubles> (x + i) * mulAdd (index, s, s0));
        index += (double) doubleLanes;
    }
    // i carries on from the vector loop, so the tail continues the same ramp.
    for (; i < n; ++i)
        x[i] *= mulAdd ((double) i, step, start);
}

double sumOfSquares (const double* x, int n) noexcept
{
    // Two separate sums let the multiply-adds of lo and hi overlap instead of waiting on each
    // other.
    doubles a = {}, b = {};
    int i = 0;
    for (; i + 2 * doubleLanes <= n; i += 2 * doubleLanes)
    {
        const doubles lo = load<doubles> (x + i), hi = load<doubles> (x + i + doubleLanes);
        a = mulAdd (lo, lo, a);
        b = mulAdd (hi, hi, b);
    }
    double sum = horizontalSum (a + b);
    for (; i < n; ++i)
        sum = mulAdd (x[i], x[i], sum);
    return sum;
}

double largestMagnitude (const double* x, int n) noexcept
{
    // Starting from 0 makes the result 0 for an empty array.
    doubles m = {};
    int i = 0;
    for (; i + doubleLanes <= n; i += doubleLanes)
        m = max (abs (load<doubles> (x + i)), m);
    double largest = horizontalMax (m);
    for (; i < n; ++i)
    {
        const double a = x[i] < 0.0 ? -x[i] : x[i];
        largest = a > largest ? a : largest;
    }
    return largest;
}
