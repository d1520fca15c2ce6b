#pragma once

// Conversions, gains and sums over one channel of doubles (see KernelSet.h).
// Vector layout: four consecutive samples per f64x4 (eight per f32x8 where floats
// are involved). Part of the kernel bodies: included only by KernelTable.inc.

double toFloat (const double* in, float* out, int n, double gain) noexcept
{
    f64x4 squares = {};
    const f64x4 g = splat4 (gain);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const f64x4 lo = load<f64x4> (in + i), hi = load<f64x4> (in + i + 4);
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
    f64x4 squares = {};
    const f64x4 g = splat4 (gain);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const f32x8 v = load<f32x8> (in + i);
        const f64x4 lo = lowToDoubles (v) * g, hi = highToDoubles (v) * g;
        squares = mulAdd (lo, lo, squares);
        squares = mulAdd (hi, hi, squares);
        store (out + i, lo);
        store (out + i + 4, hi);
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
    const f64x4 g = splat4 (gain);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const f32x8 v = load<f32x8> (in + i);
        store (out + i, mulAdd (lowToDoubles (v), g, load<f64x4> (out + i)));
        store (out + i + 4, mulAdd (highToDoubles (v), g, load<f64x4> (out + i + 4)));
    }
    for (; i < n; ++i)
        out[i] = mulAdd ((double) in[i], gain, out[i]);
}

void multiplyByRamp (double* x, int n, double start, double step) noexcept
{
    f64x4 index = { 0.0, 1.0, 2.0, 3.0 };
    const f64x4 s = splat4 (step), s0 = splat4 (start);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        store (x + i, load<f64x4> (x + i) * mulAdd (index, s, s0));
        index += 4.0;
    }
    for (; i < n; ++i)
        x[i] *= mulAdd ((double) i, step, start);
}

double sumOfSquares (const double* x, int n) noexcept
{
    f64x4 a = {}, b = {};
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const f64x4 lo = load<f64x4> (x + i), hi = load<f64x4> (x + i + 4);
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
    f64x4 m = {};
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const f64x4 v = load<f64x4> (x + i);
        const f64x4 a = v < 0.0 ? -v : v;
        m = a > m ? a : m;
    }
    double largest = m[0] > m[1] ? m[0] : m[1];
    largest = m[2] > largest ? m[2] : largest;
    largest = m[3] > largest ? m[3] : largest;
    for (; i < n; ++i)
    {
        const double a = x[i] < 0.0 ? -x[i] : x[i];
        largest = a > largest ? a : largest;
    }
    return largest;
}
