#pragma once

// The band filters and the 2x resampler (see KernelSet.h). Vector layout of the
// bands: one stereo frame, [left, right], per f64x2, so the recursions of both
// channels run side by side in the two lanes (the resampler's is given with it
// below). Part of the kernel bodies: included only by KernelTable.inc.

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
// The polyphase half-band IIR of juce::dsp::Oversampling: two chains of
// first-order allpasses (out = alpha in + s, s := in - alpha out), the direct
// chain for the even samples at twice the rate, the delayed one for the odd.
// Vector layout: a FramePair holds one stage of both chains for both channels,
// [direct left, direct right, delayed left, delayed right] (one register in the
// AVX2 build), which is also how an even and an odd frame lie in memory; the
// direct chain's extra stage (it has at most one more) runs on the first frame
// alone. State values of at most 1e-8 are set to 0 after each block, as JUCE's
// snap to zero does.
struct AllpassPair
{
    FramePair alpha[maxAllpassStages], state[maxAllpassStages];
    f64x2 extraAlpha[maxAllpassStages], extraState[maxAllpassStages];
    int paired, direct;

    AllpassPair (const double* coefficients, int stages, const double (*values)[2]) noexcept
        : paired (stages / 2),
          direct (stages - stages / 2)
    {
        for (int n = 0; n < paired; ++n)
        {
            alpha[n] = framePair (splat2 (coefficients[n]), splat2 (coefficients[direct + n]));
            state[n] = framePair (load<f64x2> (values[n]), load<f64x2> (values[direct + n]));
        }
        for (int n = paired; n < direct; ++n)
        {
            extraAlpha[n] = splat2 (coefficients[n]);
            extraState[n] = load<f64x2> (values[n]);
        }
    }

    // x: [direct input, delayed input]; returns [direct output, delayed output].
    VECTOR_INLINE FramePair run (FramePair x) noexcept
    {
        for (int n = 0; n < paired; ++n)
        {
            const FramePair out = mulAdd (alpha[n], x, state[n]);
            state[n] = negMulAdd (alpha[n], out, x);
            x = out;
        }
        if (paired == direct)
            return x;
        f64x2 first = firstFrame (x);
        for (int n = paired; n < direct; ++n)
        {
            const f64x2 out = mulAdd (extraAlpha[n], first, extraState[n]);
            extraState[n] = negMulAdd (extraAlpha[n], out, first);
            first = out;
        }
        return framePair (first, secondFrame (x));
    }

    static VECTOR_INLINE f64x2 snapTiny (f64x2 v) noexcept
    {
        const f64x2 magnitude = (f64x2) ((i64x2) v & 0x7fffffffffffffffLL);
        return (f64x2) ((i64x2) v & (i64x2) (magnitude > splat2 ((double) 1.0e-8f)));
    }

    void save (double (*values)[2]) const noexcept
    {
        for (int n = 0; n < paired; ++n)
        {
            store (values[n], snapTiny (firstFrame (state[n])));
            store (values[direct + n], snapTiny (secondFrame (state[n])));
        }
        for (int n = paired; n < direct; ++n)
            store (values[n], snapTiny (extraState[n]));
    }
};

void upsample2x (const double* in, double* out, int numFrames, const HalfBandDesign& design,
                 HalfBandState& state) noexcept
{
    AllpassPair chains (design.up, design.upStages, state.up);
    for (int i = 0; i < numFrames; ++i)
    {
        const f64x2 x = load<f64x2> (in + 2 * i);
        storeFramePair (out + 4 * i, chains.run (framePair (x, x)));
    }
    chains.save (state.up);
}

void downsample2x (const double* in, double* out, int numFrames, const HalfBandDesign& design,
                   HalfBandState& state) noexcept
{
    AllpassPair chains (design.down, design.downStages, state.down);
    f64x2 delayed = load<f64x2> (state.downDelay);
    for (int i = 0; i < numFrames; ++i)
    {
        const FramePair y = chains.run (loadFramePair (in + 4 * i));
        store (out + 2 * i, (delayed + firstFrame (y)) * 0.5);
        delayed = secondFrame (y);
    }
    chains.save (state.down);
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
