// The response measurement: a unit impulse through the measured copy of the chain
// and the magnitudes of a 2048-point FFT, as the response graph reads them.
//
// Repeated measurements drive the measured chain with one impulse every 2048
// samples, so once the glides have settled its output is periodic and bin k of
// the FFT is exactly the chain's transfer function at k * rate / 2048. The ratio
// of a measurement with one band boosted to one with every band flat is then that
// band's own response: every other stage of the chain is the same in both and
// cancels. The bands are peaking filters at the host rate (bands 1 to 7) or at
// twice the host rate (bands 8 to 10, inside the oversampler).

#include "ChainTestSupport.h"
#include "shared/Identifiers.h"

#include <gtest/gtest.h>

using namespace chaintest;

namespace
{
constexpr int fftSize = 2048;
constexpr int bins = fftSize / 2;

// A prepared processor whose measured chain draws a pinned drift (it uses none:
// its bands follow the parameters at every measurement).
struct Measured
{
    explicit Measured (double rate, int block = 512)
    {
        processor.prepareToPlay (rate, block);
        processor.subProcessors[1].setDriftSource (&drift);
    }
    ~Measured() { processor.subProcessors[1].setDriftSource (nullptr); }

    std::vector<double> measure() { return processor.measureResponse(); }

    PluginProcessor processor;
    PinnedDrift drift;
};

// Enough measurements for every band-gain and Q glide to close to well below
// 0.001 dB: at least 1.7 s of measured audio at 48 kHz.
std::vector<double> settledMeasurement (Measured& m, int measurements = 40)
{
    std::vector<double> result;
    for (int i = 0; i < measurements; ++i)
        result = m.measure();
    return result;
}

std::vector<double> settledMeasurement (PluginProcessor& p, int measurements)
{
    std::vector<double> result;
    for (int i = 0; i < measurements; ++i)
        result = p.measureResponse();
    return result;
}

std::unique_ptr<Measured> preparedProcessor (double rate, int block = 512)
{
    return std::make_unique<Measured> (rate, block);
}

// ISO centres at the reference pitch of 440 Hz.
const double isoCentres[numBands] { 31.25, 62.5, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };

struct BandCase
{
    int band;
    float gainDb;
    double rate;
};

const BandCase bandCases[] {
    { 5, 12.0f, 48000.0 }, { 5, -9.0f, 44100.0 },  { 2, 6.0f, 192000.0 }, { 0, 10.0f, 48000.0 },
    { 8, 14.0f, 48000.0 }, { 9, -14.0f, 96000.0 }, { 7, 8.0f, 44100.0 },
};
} // namespace

// Before the first prepare there is nothing to measure; afterwards every
// measurement has 1024 magnitudes whatever the rate.
TEST (ResponseMeasurement, EmptyUntilPreparedThenAlwaysHalfTheFftSize)
{
    PluginProcessor unprepared;
    EXPECT_TRUE (unprepared.measureResponse().empty());

    for (double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        auto p = preparedProcessor (rate);
        const auto m = p->measure();
        ASSERT_EQ ((int) m.size(), bins) << rate;
        for (double v : m)
            ASSERT_TRUE (std::isfinite (v)) << rate;
        EXPECT_EQ (p->processor.irProcessor.magnitudes, m) << "the last magnitudes are kept";
    }
}

// The measured magnitudes follow a boosted or cut band exactly: the ratio to the
// flat measurement is the peaking filter's magnitude worked out independently,
// at the bin frequencies, up to 0.42 of the host rate (above that the
// oversampler's half-band filters take the flat measurement towards zero and
// the float FFT's noise floor dominates the ratio).
TEST (ResponseMeasurement, BandResponseMatchesThePeakingFilterAtEveryBin)
{
    for (const auto& c : bandCases)
    {
        SCOPED_TRACE ("band " + juce::String (c.band + 1) + ", " + juce::String (c.gainDb) + " dB at " +
                      juce::String (c.rate) + " Hz");
        auto flat = preparedProcessor (c.rate);
        auto boosted = preparedProcessor (c.rate);
        setParameter (boosted->processor, eqGainIds[c.band], c.gainDb);

        const auto reference = settledMeasurement (*flat);
        const auto measured = settledMeasurement (*boosted);
        ASSERT_EQ ((int) measured.size(), bins);

        const bool oversampled = c.band >= 7;
        const double bandRate = oversampled ? 2.0 * c.rate : c.rate;
        const double q = boosted->processor.subProcessors[1].currentQ[(size_t) c.band].load();

        double worst = 0.0, peakDb = -1000.0, peakFreq = 0.0;
        for (int k = 1; k < bins; ++k)
        {
            const double f = k * c.rate / fftSize;
            if (f > 0.42 * c.rate)
                break;
            const double got = toDb (measured[(size_t) k] / reference[(size_t) k]);
            const double expected = toDb (peakMagnitude (bandRate, isoCentres[c.band], q, c.gainDb, f));
            worst = juce::jmax (worst, std::abs (got - expected));
            if (std::abs (got) > std::abs (peakDb) || peakDb < -999.0)
            {
                peakDb = got;
                peakFreq = f;
            }
        }
        // Float FFT: relative errors near 1e-6, far below 0.005 dB.
        EXPECT_LT (worst, 0.005);

        // The largest deviation sits at the bin nearest the centre and has nearly
        // the full band gain (the bin may miss the centre by half a bin width).
        const double binWidth = c.rate / fftSize;
        EXPECT_NEAR (peakFreq, isoCentres[c.band], juce::jmax (binWidth, isoCentres[c.band] * 0.25));
        EXPECT_NEAR (std::abs (peakDb), std::abs (c.gainDb), c.band == 0 ? 3.0 : 0.5);
    }
}

// The measured copy draws no random drift: two instances whose playing chains
// drift differently measure exactly the same magnitudes.
TEST (ResponseMeasurement, MeasuredCopyHasNoDrift)
{
    Rig a (48000.0, 512, 0), b (48000.0, 512, 9999);
    for (auto* rig : { &a, &b })
    {
        rig->set (eqGainIds[3], 9.0f);
        rig->set (eqGainIds[6], -6.0f);
        rig->settle (2.0); // the playing chains draw their (different) drift
    }
    EXPECT_EQ (settledMeasurement (*a.processor, 10), settledMeasurement (*b.processor, 10));
}

// A setting change reaches the measurement through the chain's smoothing: it
// glides there over a few measurements (tens of milliseconds), without a reset.
TEST (ResponseMeasurement, SettingChangeGlidesIntoTheMeasurement)
{
    auto p = preparedProcessor (48000.0);
    const auto flat = settledMeasurement (*p);
    const int centreBin = (int) std::lround (1000.0 * fftSize / 48000.0);

    setParameter (p->processor, eqGainIds[5], 12.0f);
    std::vector<double> steps;
    for (int i = 0; i < 12; ++i)
        steps.push_back (toDb (p->measure()[(size_t) centreBin] / flat[(size_t) centreBin]));

    const double final = toDb (settledMeasurement (*p)[(size_t) centreBin] / flat[(size_t) centreBin]);
    EXPECT_NEAR (final, 12.0, 0.1);
    // The band takes the new gain at the start of the first measured block and its
    // coefficients start gliding there; the impulse at the block's start still
    // meets nearly the old filter, so the first measurement moves only a little.
    EXPECT_GT (steps[0], 0.001) << "the change is seen in the first measurement";
    EXPECT_LT (steps[0], final - 1.0) << "it glides rather than jumps";
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_GE (steps[i], steps[i - 1] - 1e-6) << "the glide is monotonic";
    // 0 to within 1 dB of +12 dB takes about 64 ms of audio at 48 kHz: the
    // measurement that starts after it (the third, 4096 samples = 85 ms in) is there.
    EXPECT_GT (steps[2], final - 1.0);
    EXPECT_NEAR (steps.back(), final, 0.01);
}

// The measured level is the level the user hears: at every bin the flat
// measurement equals the gain a steady sine at that frequency gets through the
// playing chain (the default stages colour the level by about +0.1 dB). The
// drive stage's make-up gain works on whole blocks, so this holds only when the
// measured copy takes the impulse's 2048 samples as one block.
TEST (ResponseMeasurement, FlatMeasurementIsTheLevelAPlayingSineGets)
{
    auto measured = preparedProcessor (48000.0);
    const auto m = settledMeasurement (*measured);
    for (int bin : { 5, 43, 213, 427 })
    {
        const double f = bin * 48000.0 / fftSize;
        Rig playing (48000.0, 512, 0); // a drift draw of 0: no drift
        playing.settle (0.2);
        const double heard = toDb (std::abs (measure (playing, f).left));
        EXPECT_NEAR (toDb (m[(size_t) bin]), heard, 0.01) << f << " Hz";
        EXPECT_NEAR (heard, 0.107, 0.05) << f << " Hz";
    }
}

// A band switched off measures flat even with its gain at the maximum.
TEST (ResponseMeasurement, SwitchedOffBandMeasuresFlat)
{
    auto flat = preparedProcessor (48000.0);
    auto off = preparedProcessor (48000.0);
    setParameter (off->processor, eqGainIds[5], 14.0f);
    setParameter (off->processor, bandActiveIds[5], 0.0f);

    const auto reference = settledMeasurement (*flat);
    const auto measured = settledMeasurement (*off);
    for (int k = 1; k < bins && k * 48000.0 / fftSize <= 0.42 * 48000.0; ++k)
        ASSERT_NEAR (toDb (measured[(size_t) k] / reference[(size_t) k]), 0.0, 0.005) << "bin " << k;
}
