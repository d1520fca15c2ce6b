#pragma once

// The band filters and the 2x resampler (see KernelSet.h). Vector layout: one
// stereo frame, [left, right], per f64x2; the recursions of both channels run
// side by side in the two lanes. Part of the kernel bodies: included only by
// KernelTable.inc.

inline constexpr int maxCascade = 8;

// Every band of the cascade on one frame at a time, so the bands' recursions
// (each a chain of dependent multiply-adds) overlap instead of waiting on each
// other. With a1 = b1: y = b0 x + s1, s1 := a1 (x - y) + s2, s2 := b2 x - a2 y.
template <bool gliding>
double runCascade (double* frames, int numFrames, BandSection* const* bands, int numBands, double glideFirst,
                   double glideRatio) noexcept
{
    struct Band
    {
        f64x2 target[4], offset[4], s1, s2;
    };
    Band b[maxCascade];
    for (int k = 0; k < numBands; ++k)
    {
        for (int c = 0; c < 4; ++c)
        {
            b[k].target[c] = load<f64x2> (bands[k]->target[c]);
            b[k].offset[c] = load<f64x2> (bands[k]->offset[c]);
        }
        b[k].s1 = load<f64x2> (bands[k]->state[0]);
        b[k].s2 = load<f64x2> (bands[k]->state[1]);
    }

    double glide = glideFirst;
    for (int i = 0; i < numFrames; ++i)
    {
        f64x2 x = load<f64x2> (frames + 2 * i);
        const f64x2 g = splat2 (glide);
        glide *= glideRatio;
        for (int k = 0; k < numBands; ++k)
        {
            auto& s = b[k];
            f64x2 c[4];
            for (int j = 0; j < 4; ++j)
                c[j] = gliding ? negMulAdd (s.offset[j], g, s.target[j]) : s.target[j];
            const f64x2 y = mulAdd (c[0], x, s.s1);
            s.s1 = mulAdd (c[1], x - y, s.s2);
            s.s2 = negMulAdd (c[3], y, c[2] * x);
            x = y;
        }
        store (frames + 2 * i, x);
    }

    for (int k = 0; k < numBands; ++k)
    {
        store (bands[k]->state[0], b[k].s1);
        store (bands[k]->state[1], b[k].s2);
    }
    return glide;
}

double bandCascade (double* frames, int numFrames, BandSection* const* bands, int numBands, double glideFirst,
                    double glideRatio, bool gliding) noexcept
{
    // Longer cascades run in parts (more bands than registers gain nothing).
    double glideAfter = glideFirst;
    for (int first = 0; first < numBands; first += maxCascade)
    {
        const int count = numBands - first < maxCascade ? numBands - first : maxCascade;
        glideAfter = gliding ? runCascade<true> (frames, numFrames, bands + first, count, glideFirst, glideRatio)
                             : runCascade<false> (frames, numFrames, bands + first, count, glideFirst, glideRatio);
    }
    return glideAfter;
}

//==============================================================================
// The polyphase half-band IIR of juce::dsp::Oversampling (two chains of
// first-order allpasses, out = alpha in + s, s := in - alpha out), on both
// channels at once. State values of at most 1e-8 are set to 0 after each block,
// as JUCE's snap to zero does.
inline f64x2 allpassChain (f64x2 x, const double* alpha, f64x2* state, int first, int last) noexcept
{
    for (int n = first; n < last; ++n)
    {
        const f64x2 a = splat2 (alpha[n]);
        const f64x2 out = mulAdd (a, x, state[n]);
        state[n] = negMulAdd (a, out, x);
        x = out;
    }
    return x;
}

inline void snapTinyToZero (f64x2* state, int count) noexcept
{
    const f64x2 tiny = splat2 ((double) 1.0e-8f);
    for (int n = 0; n < count; ++n)
        state[n] = (f64x2) ((i64x2) state[n] & (i64x2) (abs (state[n]) > tiny));
}

void upsample2x (const double* in, double* out, int numFrames, const HalfBandDesign& design,
                 HalfBandState& state) noexcept
{
    const int stages = design.upStages;
    const int direct = stages - stages / 2;
    f64x2 s[maxAllpassStages];
    for (int n = 0; n < stages; ++n)
        s[n] = load<f64x2> (state.up[n]);

    for (int i = 0; i < numFrames; ++i)
    {
        const f64x2 x = load<f64x2> (in + 2 * i);
        store (out + 4 * i, allpassChain (x, design.up, s, 0, direct));
        store (out + 4 * i + 2, allpassChain (x, design.up, s, direct, stages));
    }

    snapTinyToZero (s, stages);
    for (int n = 0; n < stages; ++n)
        store (state.up[n], s[n]);
}

void downsample2x (const double* in, double* out, int numFrames, const HalfBandDesign& design,
                   HalfBandState& state) noexcept
{
    const int stages = design.downStages;
    const int direct = stages - stages / 2;
    f64x2 s[maxAllpassStages];
    for (int n = 0; n < stages; ++n)
        s[n] = load<f64x2> (state.down[n]);
    f64x2 delayed = load<f64x2> (state.downDelay);

    for (int i = 0; i < numFrames; ++i)
    {
        const f64x2 directOut = allpassChain (load<f64x2> (in + 4 * i), design.down, s, 0, direct);
        const f64x2 delayedOut = allpassChain (load<f64x2> (in + 4 * i + 2), design.down, s, direct, stages);
        store (out + 2 * i, (delayed + directOut) * 0.5);
        delayed = delayedOut;
    }

    snapTinyToZero (s, stages);
    for (int n = 0; n < stages; ++n)
        store (state.down[n], s[n]);
    store (state.downDelay, delayed);
}

//==============================================================================
void interleave (const double* left, const double* right, double* frames, int numFrames) noexcept
{
    if (right == nullptr)
    {
        for (int i = 0; i < numFrames; ++i)
            store (frames + 2 * i, f64x2 { left[i], 0.0 });
        return;
    }
    int i = 0;
    for (; i + 2 <= numFrames; i += 2)
    {
        const f64x2 l = load<f64x2> (left + i), r = load<f64x2> (right + i);
        store (frames + 2 * i, __builtin_shufflevector (l, r, 0, 2));
        store (frames + 2 * i + 2, __builtin_shufflevector (l, r, 1, 3));
    }
    for (; i < numFrames; ++i)
        store (frames + 2 * i, f64x2 { left[i], right[i] });
}

void deinterleave (const double* frames, double* left, double* right, int numFrames) noexcept
{
    int i = 0;
    if (left != nullptr && right != nullptr)
        for (; i + 2 <= numFrames; i += 2)
        {
            const f64x2 a = load<f64x2> (frames + 2 * i), b = load<f64x2> (frames + 2 * i + 2);
            store (left + i, __builtin_shufflevector (a, b, 0, 2));
            store (right + i, __builtin_shufflevector (a, b, 1, 3));
        }
    for (; i < numFrames; ++i)
    {
        if (left != nullptr)
            left[i] = frames[2 * i];
        if (right != nullptr)
            right[i] = frames[2 * i + 1];
    }
}
