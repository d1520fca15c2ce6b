#pragma once

// The engine's hot loops, built twice: once for any x86-64 processor (SSE2) and
// once for processors with AVX2 and FMA. A sub-processor picks one set at prepare
// (bestKernelPath) and calls through it; nothing else in the engine depends on
// which one runs. The two sets compute the same things with the same arithmetic
// except that the AVX2 set fuses multiply-adds (one rounding instead of two).
//
// This header is plain C++ (no JUCE): the AVX2 translation unit includes it, and
// nothing compiled with AVX2 may be shared with the rest of the program.

namespace kernels
{
// Samples per float work chunk of the saturator kernels (a multiple of 8).
inline constexpr int chunkSize = 256;

//==============================================================================
// Saturators (float, one channel at a time, n <= chunkSize samples).

// The wet amounts of one saturator over a chunk: ramp[i] for i < rampLength (while
// its 50 ms glide runs), then amount. The caller fills ramp up to the next multiple
// of 8 at or above rampLength with amount.
struct SaturatorAmounts
{
    const float* ramp = nullptr;
    int rampLength = 0;
    float amount = 0.0f;
};

// One step of a series: the signal times gain, then, when saturate is set, one
// cubic saturator: x := (1 - d) x + cubic (d x).
struct CubicStep
{
    float gain = 1.0f;
    bool saturate = false;
    SaturatorAmounts amounts;
};

// The four saturators of the difference group on channels 0 and 1 of a chunk:
// w := w + D (B (w)) - C (A (w)), A and B cubic, C and D sine curves whose DC
// removers (one-pole low-passes in double, one per channel) live in dcState.
struct DifferenceGroupChunk
{
    float* channels[2] = { nullptr, nullptr };
    int numChannels = 0;
    int numSamples = 0;
    float cubicTrim = 1.0f; // the curves' output trims (-4 dB and +4 dB)
    float sineTrim = 1.0f;
    float sineAtZero = 0.0f;                         // the sine curve's value for an input of 0 (its DC removers' rest)
    bool active[4] = { false, false, false, false }; // A, B, C, D
    SaturatorAmounts amounts[4][2];                  // [saturator][channel]
    double dcCoefficient[2] = { 1.0, 1.0 };          // C, D
    double* dcState[2][2] = { { nullptr, nullptr }, { nullptr, nullptr } }; // [C or D][channel]
    float sineScratch[2][2][chunkSize];                                     // [C or D][channel]
};

//==============================================================================
// Band filters and the 2x resampler: stereo blocks stored as frames, each frame
// the pair [left, right] of doubles, so both channels share one register.

// One peak filter per channel in transposed direct form II. A peak filter's b1
// equals its a1 (both -2 cos (w) / a0), so a section keeps four coefficients:
// index 0 b0, 1 a1, 2 b2, 3 a2, each a [left, right] pair. The coefficient in use
// at sample i of a block is target - offset * glide[i]: the exponential glide
// of the coefficient smoothers, offset being target minus the value in use when
// the block started and glide[i] = (1 - alpha)^(i + 1).
struct BandSection
{
    double target[4][2];
    double offset[4][2];
    double state[2][2]; // s1, s2 as [left, right]
};

// The polyphase half-band allpass design of the 2x resampler (juce::dsp::
// Oversampling's): coefficients of the direct path first, then the delayed path.
inline constexpr int maxAllpassStages = 16;
struct HalfBandDesign
{
    double up[maxAllpassStages] = {};
    int upStages = 0;
    double down[maxAllpassStages] = {};
    int downStages = 0;
};
struct HalfBandState
{
    double up[maxAllpassStages][2] = {};
    double down[maxAllpassStages][2] = {};
    double downDelay[2] = {};
};

//==============================================================================
struct KernelSet
{
    const char* name;

    // x[0 .. n) through every step in order; cubicTrim scales the curve's output.
    void (*cubicSeries) (float* x, int n, const CubicStep* steps, int numSteps, float cubicTrim) noexcept;

    // Channels 0 and 1 of one chunk through the difference group.
    void (*differenceGroup) (DifferenceGroupChunk& chunk) noexcept;

    // The group's sine and its nested sine curve (before the DC removal) over an
    // array, as the group computes them: out[i] = sin (in[i]), and the curve's
    // value with atZero for an input of 0.
    void (*sine) (const float* in, float* out, int n) noexcept;
    void (*nestedSine) (const float* in, float* out, int n, float atZero) noexcept;

    // frames[0 .. numFrames) through the bands in order. The glide factor of frame
    // 0 is glideFirst, each next one glideRatio times the one before; returns the
    // factor the frame after the last would have. gliding false: every offset is
    // 0 (the coefficients in use are their targets).
    double (*bandCascade) (double* frames, int numFrames, BandSection* const* bands, int numBands, double glideFirst,
                           double glideRatio, bool gliding) noexcept;

    // numFrames frames at the base rate to 2 numFrames at twice the rate, and back.
    void (*upsample2x) (const double* in, double* out, int numFrames, const HalfBandDesign& design,
                        HalfBandState& state) noexcept;
    void (*downsample2x) (const double* in, double* out, int numFrames, const HalfBandDesign& design,
                          HalfBandState& state) noexcept;

    // Planar channels to frames and back (right = 0 when right is nullptr; a null
    // destination channel is not written).
    void (*interleave) (const double* left, const double* right, double* frames, int numFrames) noexcept;
    void (*deinterleave) (const double* frames, double* left, double* right, int numFrames) noexcept;

    // out[i] = (float) (in[i] * gain); returns the sum of in[i]^2.
    double (*toFloat) (const double* in, float* out, int n, double gain) noexcept;
    // out[i] = (double) in[i] * gain; returns the sum of out[i]^2.
    double (*fromFloat) (const float* in, double* out, int n, double gain) noexcept;
    // out[i] += (double) in[i] * gain.
    void (*addFromFloat) (const float* in, double* out, int n, double gain) noexcept;

    // x[i] *= start + i * step.
    void (*multiplyByRamp) (double* x, int n, double start, double step) noexcept;
    // Sum of x[i]^2 and the largest |x[i]|.
    double (*sumOfSquares) (const double* x, int n) noexcept;
    double (*largestMagnitude) (const double* x, int n) noexcept;
};

enum class KernelPath
{
    baseline, // SSE2, any x86-64 processor
    avx2      // AVX2 and FMA
};

const KernelSet& kernelsFor (KernelPath path) noexcept;

// The fastest path this processor runs, unless a test has restricted it.
KernelPath bestKernelPath() noexcept;
bool processorHasAvx2() noexcept;

// For tests: every later bestKernelPath() returns at most this path (baseline
// forces the SSE2 kernels). Call while nothing is prepared or processing.
void restrictKernelPath (KernelPath highest) noexcept;
} // namespace kernels
