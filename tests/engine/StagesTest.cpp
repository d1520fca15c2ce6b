// The colouring stages: their amount tables, the chain's default gain, the drive
// make-up and the EQ-saturation passthrough.

#include "ChainTestSupport.h"

#include <gtest/gtest.h>

using namespace chaintest;

namespace
{
constexpr float curveFactor[6] { 0.4f, 0.5f, 0.7f, 0.75f, 0.91f, 0.81f };
// Small-signal gain of a cubic saturator at amount d: (1 - d) + d x 1.5^3 x -4 dB.
double cubicSmallSignal (double d)
{
    return (1.0 - d) + d * 3.375 * 0.63095737;
}

double thd (const std::vector<double>& y, int from, int length, double rate, double* evenDb = nullptr)
{
    const double fundamental = std::abs (project (y, from, length, 1000.0, rate));
    double power = 0.0, evenPower = 0.0;
    for (int h = 2; h <= 10; ++h)
    {
        const double a = std::abs (project (y, from, length, 1000.0 * h, rate)) / fundamental;
        power += a * a;
        if (h % 2 == 0)
            evenPower += a * a;
    }
    if (evenDb != nullptr)
        *evenDb = 10.0 * std::log10 (evenPower + 1e-300);
    return std::sqrt (power);
}
} // namespace

TEST (Stages, DriveAmountsFollowTheTable)
{
    struct Case
    {
        float drive, band, multi;
        bool active;
        std::function<float (float c)> expected;
    };
    const Case cases[] {
        { 0.0f, 0.0f, 0.0f, true, [] (float) { return 0.1f; } },
        { 0.0f, 100.0f, 50.0f, true, [] (float) { return 0.1f; } },
        { 100.0f, 0.0f, 0.0f, true, [] (float c) { return c / 1000.0f; } },
        { 100.0f, 100.0f, 0.0f, true, [] (float c) { return c; } },
        { 50.0f, 80.0f, 0.0f, false, [] (float c) { return 0.1f + (c / 1000.0f - 0.1f) * 0.5f; } },
        { 100.0f, 100.0f, 50.0f, true, [] (float c) { return juce::jmin (1.0f, 1.5f * c); } },
        { 100.0f, 100.0f, -50.0f, true, [] (float c) { return 0.5f * c; } },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set (cv_t596_drivemulti_sldr, c.multi);
        for (int j = 0; j < 6; ++j)
        {
            rig.set (driveBandIds[j], c.band);
            rig.set (driveBandActiveIds[j], c.active ? 1.0f : 0.0f);
        }
        rig.set (cv_t596_drive_sldr, c.drive);
        for (int j = 0; j < 6; ++j)
            EXPECT_NEAR (rig.chain().getDriveStage().getSaturator (j).getAmount(), c.expected (curveFactor[j]), 1e-6)
                << "drive " << c.drive << " band " << c.band << " multi " << c.multi << " stage " << j + 1;
    }
}

TEST (Stages, VoicingCurveFollowsTheTable)
{
    struct Case
    {
        float voicing, remapped, sineAmount, cubicAmount, makeUpDb;
    };
    const Case cases[] {
        { 0.0f, -1.0f, 0.0125f, 0.16f, -1.43333f },    { 6.0f, 6.0f, 0.015f, 0.19f, -1.7f },
        { 1.0f, 1.0f / 6.0f, 0.015f, 0.19f, -1.7f },   { -6.0f, -6.0f, 0.0f, 0.0f, -0.1f },
        { -3.0f, -3.5f, 0.00625f, 0.085f, -0.76667f },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set (cv_t596_voi_sldr, c.voicing);
        const auto& curve = rig.chain().getVoicingStage().curve;
        EXPECT_NEAR (rig.chain().params.voicing.load(), c.remapped, 1e-5);
        EXPECT_NEAR (curve.getSineAmount(), c.sineAmount, 1e-6) << c.voicing;
        // An amount of 0.01 or less than 1e-4 is bypassed, hence the -6 case's 0.
        EXPECT_NEAR (curve.getCubicAmount(), c.voicing == -6.0f ? 0.01f : c.cubicAmount, 1e-6) << c.voicing;
        EXPECT_NEAR (curve.getMakeUpDb(), c.makeUpDb, 1e-4) << c.voicing;

        // The EQ-saturation curve always sits at value 0; its group's spread
        // follows "Voicing": 0.1342 x (x + 6) / 12.
        const auto& eq = rig.chain().getEqSatStage();
        EXPECT_NEAR (eq.curve.getCubicAmount(), 0.57f, 1e-6);
        EXPECT_NEAR (eq.curve.getSineAmount(), 0.045f, 1e-6);
        EXPECT_NEAR (eq.curve.getMakeUpDb(), -4.1999999f, 1e-5);
        const float spread = 0.1342f * (c.remapped + 6.0f) / 12.0f;
        EXPECT_NEAR (eq.group.getSaturator (1).getAmount(), 0.57f + spread, 1e-5);
        EXPECT_NEAR (eq.group.getSaturator (3).getAmount(), 0.045f + spread, 1e-5);
    }
}

// Default settings: -7 and +7 dB cancel, the drive make-up restores the level, so
// a small sine only sees the voicing stage's curve (amount 0.16, make-up
// -1.4333 dB) and pair (amount 0.01): +0.107 dB. Small signal (-40 dBFS, the
// saturators see -65 dBFS), so the curves are linear to 1e-7; tolerance 0.002 dB.
TEST (Stages, DefaultChainGain)
{
    const double expected =
        cubicSmallSignal (0.16) * std::pow (10.0, -(0.1 + 1.6 * 5.0 / 6.0) / 20.0) * cubicSmallSignal (0.01);
    for (double f : { 100.0, 1000.0, 10000.0 })
    {
        Rig rig;
        rig.settle (0.3);
        const double g = std::abs (measure (rig, f, 0.01).left);
        EXPECT_NEAR (toDb (g), toDb (expected), 0.002) << f << " Hz";
        if (f == 1000.0)
            std::printf ("chain gain at default settings, 1 kHz: %+.4f dB (expected %+.4f dB)\n", toDb (g),
                         toDb (expected));
    }
}

// "Voicing Sat" at 100 %: the pair's first saturator at 0.1 and the stage 0.8 dB
// lower: measured as the change of the chain's small-signal gain.
TEST (Stages, VoicingSatChangesTheStageAsTabled)
{
    Rig off, full;
    full.set (cv_t596_voisat_sldr, 100.0f);
    EXPECT_NEAR (full.chain().getVoicingStage().pair.getSaturator (0).getAmount(), 0.1f, 1e-6);
    EXPECT_NEAR (full.chain().getVoicingStage().getTrimDb(), -0.8, 1e-6);
    off.settle (0.3);
    full.settle (0.3);
    const double ratio = std::abs (measure (full, 1000.0).left / measure (off, 1000.0).left);
    const double expected = std::pow (10.0, -0.8 / 20.0) * cubicSmallSignal (0.1) / cubicSmallSignal (0.01);
    EXPECT_NEAR (toDb (ratio), toDb (expected), 0.002);
}

// The make-up gain gives every block back its summed RMS level, however hard the
// six saturators drive.
TEST (Stages, DriveMakeUpMatchesTheInputLevel)
{
    stk::SampleRateContext context;
    context.setSampleRate (48000.0);
    DriveStage drive (context);
    drive.prepare ({ 48000.0, 512, 2 });
    for (int j = 0; j < 6; ++j)
        drive.setAmount (j, 1.0f);

    // 750 Hz: eight whole periods per block, so every block has the same level and
    // the make-up, which ramps from the last block's value, settles exactly.
    const auto in = sine (750.0, 48000.0, 512 * 40, 0.7);
    for (int block = 0; block < 40; ++block)
    {
        std::vector<double> l (in.begin() + block * 512, in.begin() + (block + 1) * 512), r = l;
        double* ch[2] = { l.data(), r.data() };
        const double sumIn = blockgain::sumOfRms (ch, 2, 512);
        drive.process (ch, 2, 512, false);
        if (block == 0)
        {
            EXPECT_EQ (l[0], 0.0);
        }
        // The amounts of the prepare are taken at once, so the make-up is steady
        // from the second block (the first, after a prepare, fades in over 5 ms).
        if (block >= 1)
        {
            EXPECT_NEAR (blockgain::sumOfRms (ch, 2, 512) / sumIn, 1.0, 1e-7) << block; // the gain is a float
        }
    }
}

// A block with energy whose saturated sum is zero, or whose ratio is not finite,
// gets gain 1, never NaN or infinity.
TEST (Stages, MakeUpFallsBackToUnity)
{
    stk::SampleRateContext context;
    DriveStage drive (context);
    drive.prepare ({ 44100.0, 64, 2 });
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ (drive.computeMakeUpGain (0.5, 0.0), 1.0f);
    EXPECT_EQ (drive.computeMakeUpGain (0.5, nan), 1.0f);
    EXPECT_EQ (drive.computeMakeUpGain (inf, 1.0), 1.0f);
    EXPECT_EQ (drive.computeMakeUpGain (1e300, 1e-300), 1.0f);
    // A block with no energy is not a ratio at all: it keeps the gain last applied
    // (unity right after a prepare); the next block with energy starts at its own.
    EXPECT_EQ (drive.computeMakeUpGain (0.0, 0.0), 1.0f);

    // Through the chain: a level whose squares are normal going in but flush to
    // zero after the saturators (denormals are flushed on the audio thread).
    Rig rig;
    std::vector<double> l (4800, 2e-154), r (4800, -2e-154);
    rig.render (l, r);
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i]));
}

// "Eq Sat" at 0 leaves the block exactly as it entered the stage; at 100 % the
// parallel path adds a saturated copy about 42 dB down.
TEST (Stages, EqSatAtZeroIsAnExactPassthrough)
{
    stk::SampleRateContext context;
    context.setSampleRate (48000.0);
    EqSatStage stage (context);
    stage.prepare ({ 48000.0, 512, 2 }, -6.0f);
    stage.setVoicing (-1.0f);
    stage.setSaturation (0.0f);

    juce::Random random (3);
    std::vector<double> l (512 * 20), r (l.size());
    for (size_t i = 0; i < l.size(); ++i)
    {
        l[i] = random.nextDouble() * 2.0 - 1.0;
        r[i] = random.nextDouble() * 2.0 - 1.0;
    }
    auto runStage = [&] (std::vector<double> a, std::vector<double> b)
    {
        for (size_t s = 0; s < a.size(); s += 512)
        {
            double* ch[2] = { a.data() + s, b.data() + s };
            stage.process (ch, 2, 512, false);
        }
        return std::make_pair (a, b);
    };
    const auto zero = runStage (l, r);
    EXPECT_TRUE (zero.first == l && zero.second == r);

    stage.setSaturation (1.0f);
    const auto full = runStage (l, r);
    double diff = 0.0, level = 0.0;
    for (size_t i = 512 * 10; i < l.size(); ++i)
    {
        diff += (full.first[i] - l[i]) * (full.first[i] - l[i]);
        level += l[i] * l[i];
    }
    const double addedDb = 10.0 * std::log10 (diff / level);
    EXPECT_GT (addedDb, -60.0);
    EXPECT_LT (addedDb, -30.0);
}

// Harmonic distortion of a 1 kHz sine at -6 dBFS at three drive settings. With
// "Eq Sat" at 0 every saturator in the path is cubic (odd), so even harmonics stay
// at the noise floor. Ordering: "Drive" 100 % with the stages at 0 drives least
// (amounts c / 1000), "Drive" 0 % sits at 0.1 each, 100 % with the stages at 100 %
// at the full curve factors.
TEST (Stages, DriveDistortionAtThreeSettings)
{
    struct Setting
    {
        const char* name;
        float drive, bands;
    };
    const Setting settings[] { { "Drive 100 %, stages 0 %", 100.0f, 0.0f },
                               { "Drive 0 % (default)", 0.0f, 0.0f },
                               { "Drive 100 %, stages 100 %", 100.0f, 100.0f } };
    double previous = 0.0;
    for (const auto& s : settings)
    {
        Rig rig;
        rig.set (cv_t596_drive_sldr, s.drive);
        for (int j = 0; j < 6; ++j)
            rig.set (driveBandIds[j], s.bands);
        rig.settle (0.2);
        const int lead = 9600, window = 48000;
        auto in = sine (1000.0, 48000.0, lead + window, 0.5);
        auto l = in, r = in;
        rig.render (l, r);
        double evenDb = 0.0;
        const double t = thd (l, lead, window, 48000.0, &evenDb);
        std::printf ("THD at 1 kHz, -6 dBFS, %s: %.4f %% (%.1f dB), even harmonics %.1f dB\n", s.name, t * 100.0,
                     toDb (t), evenDb);
        EXPECT_GT (t, previous) << s.name;
        EXPECT_LT (evenDb, -110.0) << s.name;
        previous = t;
    }
}
