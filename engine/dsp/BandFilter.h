#pragma once

#include "engine/dsp/PeakCoefficients.h"
#include "engine/dsp/simd/KernelSet.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

// One band of the graphic equaliser: a peak filter per stereo channel (channel 0
// left, channel 1 right; further channels pass unchanged) with its own centre
// frequency, Q and gain per channel, in transposed direct form II.
//
// Coefficient changes glide: each sample every coefficient in use moves by the
// fraction alpha of its distance to its target and snaps onto the target once
// closer than 1e-6. alpha is k = 0.001 at 44.1 kHz and grows in proportion to
// the rate (k held in single precision), so the glide's time constant is 1000
// samples (22.7 ms) at 44.1 kHz. The glide is kept in closed form: the value in
// use at sample i of a block is target - offset (1 - alpha)^(i + 1).
//
// Every method runs on the processing thread of the owning sub-processor.
class BandFilter
{
public:
    explicit BandFilter (int bandNumber) noexcept;

    void prepare (double newSampleRate, int maximumBlockSize, int numChannels);

    void setFrequency (float hz) noexcept { frequency = { hz, hz }; }
    void setQ (float left, float right) noexcept { q = { left, right }; }
    void setGain (float left, float right) noexcept { gain = { left, right }; }

    // New target coefficients for both channels from the current frequency, Q and gain.
    void updateCoefficients() noexcept;

    // Channels 0 and 1 of a block (at most the prepared size), in place.
    void process (double* const* channels, int numChannels, int numSamples) noexcept;

    // Runs the bands, in order, on a stereo block of frames ([left, right] pairs).
    // Bands that would pass the block unchanged only move their glides on: an
    // exact identity (unity coefficients now and at the target, empty state) and,
    // while the block is still silent (silent), a band with an empty state. All
    // bands must share one rate. silent is cleared once a band puts out signal.
    static void processFrames (const kernels::KernelSet& kernels, double* frames, int numFrames,
                               BandFilter* const* bands, int numBands, bool& silent) noexcept;

    // Once per block, per channel: a state or coefficient that is no longer a
    // finite number is cleared (the state is emptied and the coefficients in use
    // jump to their targets, or to flat when the targets are not finite either).
    // Returns whether anything was cleared.
    bool recoverIfNotFinite() noexcept;

    // True when a silent input would give a silent output (both states empty).
    bool hasSilentOutput() const noexcept;

    // True when the band passes its input through unchanged, exactly: unity
    // coefficients in use and at the target for both channels, and empty states.
    bool isExactIdentity() const noexcept;

    // True once every coefficient in use has reached its target.
    bool isSettled() const noexcept;

    int getBand() const noexcept { return band; }
    double getSampleRate() const noexcept { return sampleRate; }
    float getFrequency (int channel) const noexcept { return frequency[(size_t) (channel & 1)]; }
    float getQ (int channel) const noexcept { return q[(size_t) (channel & 1)]; }
    float getGain (int channel) const noexcept { return gain[(size_t) (channel & 1)]; }

    // Coefficient in use (b0, b1, b2, a1, a2 as in BiquadCoefficients) and target.
    double getCoefficient (int channel, int index) const noexcept;
    double getTarget (int channel, int index) const noexcept;

    // Highest centre frequency, as a fraction of the band's rate.
    static constexpr double maximumRelativeFrequency = 0.476;

private:
    // Moves every glide on by n samples, as processing n samples would.
    void advanceGlides (int n) noexcept;
    void flushTinyState() noexcept;
    // Works out glideMoving and smallestOffset again after the offsets changed.
    void offsetsChanged() noexcept;
    // (1 - alpha)^n: how far a glide closes over n samples.
    double glideOver (int n) noexcept;
    // (1 - alpha)^(i + 1) for i = 0 .. n - 1.
    const double* glideFactors (int n) noexcept;

    double sampleRate = 44100.0;
    int channelCount = 2;
    double glideRatio = 1.0 - 0.001; // 1 - alpha
    double glidePower = 1.0;
    int glidePowerLength = 0;
    std::array<float, 2> frequency { 100.0f, 100.0f };
    std::array<float, 2> q { 0.707f, 0.707f };
    std::array<float, 2> gain { 1.0f, 1.0f };
    kernels::BandSection section {};
    // Whether any offset is not 0, and the smallest magnitude of those that are
    // numbers (infinity when none): kept with the offsets, so a block need not scan them.
    bool glideMoving = false;
    double smallestOffset = std::numeric_limits<double>::infinity();
    const kernels::KernelSet* kernelSet;
    std::vector<double> scratchFrames; // for process (): the block as frames
    std::vector<double> glideTable;    // glideFactors (), up to glideTableLength
    int glideTableLength = 0;
    int band;
};
