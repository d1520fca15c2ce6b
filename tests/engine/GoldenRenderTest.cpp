// Golden renders: the whole processor on noise and on a sweep at a table of
// settings, against renders stored in tests/engine/golden. They pin what the chain
// computes, so that faster arithmetic cannot change the sound: every render must
// match its file within -110 dB (the RMS of the difference relative to the RMS of
// the file), on every kernel set this processor runs (the SSE2 set forced, and
// the AVX2 set where the processor has it).
//
// To write the files again (only after a deliberate change of the sound), run
// this test with TARVOLO_WRITE_GOLDEN_RENDERS=1; it then writes instead of
// comparing.

#include "ChainTestSupport.h"
#include "GoldenFile.h"
#include "engine/dsp/simd/KernelSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr double toleranceDb = -110.0;
constexpr int blockSize = 512;
// A fixed draw of the drift's random source: every band drifts, left and right by
// different amounts, the same way every run.
constexpr int driftDraw = 5000;

struct Setting
{
    const char* name;
    double rate;
    std::vector<std::pair<juce::String, float>> parameters;
};

// Every stage doing work (the benchmark's settings).
std::vector<std::pair<juce::String, float>> busy()
{
    std::vector<std::pair<juce::String, float>> p;
    const float gains[numBands] = { 3.0f, -2.0f, 4.0f, -5.0f, 2.5f, 6.0f, -3.5f, 5.0f, -4.0f, 2.0f };
    for (int k = 0; k < numBands; ++k)
        p.push_back ({ eqGainIds[k], gains[k] });
    p.push_back ({ cv_t596_drive_sldr, 60.0f });
    for (int j = 0; j < numDriveBands; ++j)
        p.push_back ({ driveBandIds[j], 50.0f });
    p.push_back ({ cv_t596_voi_sldr, 2.0f });
    p.push_back ({ cv_t596_voisat_sldr, 50.0f });
    p.push_back ({ cv_t596_eqsat_sldr, 50.0f });
    return p;
}

std::vector<std::pair<juce::String, float>> allBands (float gain)
{
    std::vector<std::pair<juce::String, float>> p;
    for (int k = 0; k < numBands; ++k)
        p.push_back ({ eqGainIds[k], gain });
    return p;
}

std::vector<std::pair<juce::String, float>> fullDrive()
{
    std::vector<std::pair<juce::String, float>> p { { cv_t596_drive_sldr, 100.0f } };
    for (int j = 0; j < numDriveBands; ++j)
        p.push_back ({ driveBandIds[j], 100.0f });
    return p;
}

std::vector<std::pair<juce::String, float>> with (std::vector<std::pair<juce::String, float>> p,
                                                  std::initializer_list<std::pair<juce::String, float>> more)
{
    p.insert (p.end(), more.begin(), more.end());
    return p;
}

std::vector<Setting> settings()
{
    return {
        { "defaults", 48000.0, {} },
        { "bands-plus-14", 48000.0, allBands (14.0f) },
        { "bands-minus-14", 48000.0, allBands (-14.0f) },
        { "full-drive", 48000.0, fullDrive() },
        { "voicing-min", 48000.0, { { cv_t596_voi_sldr, -6.0f } } },
        { "voicing-max", 48000.0, { { cv_t596_voi_sldr, 6.0f }, { cv_t596_voisat_sldr, 100.0f } } },
        { "eq-sat-100", 48000.0, { { cv_t596_eqsat_sldr, 100.0f } } },
        { "busy", 48000.0, busy() },
        { "matrix-left", 48000.0, with (busy(), { { cv_t596_msdi_box, 1.0f } }) },
        { "matrix-right", 48000.0, with (busy(), { { cv_t596_msdi_box, 2.0f } }) },
        { "matrix-mid", 48000.0, with (busy(), { { cv_t596_msdi_box, 3.0f } }) },
        { "matrix-side", 48000.0, with (busy(), { { cv_t596_msdi_box, 4.0f } }) },
        { "matrix-side-solo", 48000.0, with (busy(), { { cv_t596_msdi_box, 4.0f }, { cv_t596_msdisolo_btn, 1.0f } }) },
        { "busy-44100", 44100.0, busy() },
        { "busy-96000", 96000.0, busy() },
    };
}

//==============================================================================
// The test signals: independent noise per channel, and an exponential sweep from
// 20 Hz to 20 kHz, the right channel with another phase and level; 0.25 s each.
// Then silence, 0.1 s of noise and 0.3 s of silence (the tail rings out to zero).
struct Signal
{
    const char* name;
    std::vector<double> left, right;
};

Signal noise (double rate)
{
    Signal s { "noise", {}, {} };
    juce::Random random (20261227);
    for (int n = 0; n < (int) (0.25 * rate); ++n)
    {
        s.left.push_back (0.5 * (random.nextDouble() * 2.0 - 1.0));
        s.right.push_back (0.5 * (random.nextDouble() * 2.0 - 1.0));
    }
    return s;
}

Signal sweep (double rate)
{
    Signal s { "sweep", {}, {} };
    const int length = (int) (0.25 * rate);
    const double f0 = 20.0, f1 = 20000.0, seconds = length / rate;
    const double k = std::log (f1 / f0);
    for (int n = 0; n < length; ++n)
    {
        const double t = n / rate;
        const double phase = juce::MathConstants<double>::twoPi * f0 * seconds / k * (std::exp (t / seconds * k) - 1.0);
        s.left.push_back (0.5 * std::sin (phase));
        s.right.push_back (0.4 * std::sin (phase + 1.0));
    }
    return s;
}

Signal silenceSoundSilence (double rate)
{
    Signal s { "silence-sound-silence", {}, {} };
    const auto sound = noise (rate);
    const int gap = (int) (0.1 * rate), tail = (int) (0.3 * rate);
    s.left.assign ((size_t) gap, 0.0);
    s.right.assign ((size_t) gap, 0.0);
    s.left.insert (s.left.end(), sound.left.begin(), sound.left.begin() + gap);
    s.right.insert (s.right.end(), sound.right.begin(), sound.right.begin() + gap);
    s.left.resize (s.left.size() + (size_t) tail, 0.0);
    s.right.resize (s.right.size() + (size_t) tail, 0.0);
    return s;
}

GoldenRender render (const Setting& setting, const Signal& signal, int block = blockSize)
{
    chaintest::Rig rig (setting.rate, block, driftDraw);
    EXPECT_STREQ (rig.chain().getKernels().name, kernels::kernelsFor (kernels::bestKernelPath()).name);
    for (const auto& [id, value] : setting.parameters)
        rig.set (id, value);
    GoldenRender out { signal.left, signal.right };
    rig.render (out.left, out.right);
    return out;
}

// The renders at the usual block of 512 lie in golden/; those at other block
// sizes in golden/blocks-N/ (the chain's per-block work, its ramps and the drive
// stage's block-level make-up, makes the sound depend on the block size).
juce::File goldenFile (const juce::String& setting, const juce::String& signal, int block = blockSize)
{
    auto folder = juce::File (TARVOLO_SOURCE_DIR).getChildFile ("tests/engine/golden");
    if (block != blockSize)
        folder = folder.getChildFile ("blocks-" + juce::String (block));
    return folder.getChildFile (setting + "." + signal + ".golden");
}

bool writing()
{
    const char* v = std::getenv ("TARVOLO_WRITE_GOLDEN_RENDERS");
    return v != nullptr && juce::String (v) == "1";
}

// Renders one setting and compares it (or writes it); returns the error in dB.
double check (const Setting& setting, const Signal& signal, int block = blockSize)
{
    const auto rendered = render (setting, signal, block);
    const auto file = goldenFile (setting.name, signal.name, block);
    if (writing())
    {
        EXPECT_TRUE (writeGoldenRender (file, rendered)) << file.getFullPathName();
        return -400.0;
    }
    GoldenRender golden;
    if (! readGoldenRender (file, golden))
    {
        ADD_FAILURE() << "missing or unreadable golden render " << file.getFullPathName();
        return 0.0;
    }
    return relativeErrorDb (rendered, golden);
}

class GoldenRenders : public ::testing::TestWithParam<kernels::KernelPath>
{
protected:
    void SetUp() override
    {
        if (GetParam() == kernels::KernelPath::avx2 && ! kernels::processorHasAvx2())
            GTEST_SKIP() << "this processor has no AVX2 and FMA";
        kernels::restrictKernelPath (GetParam());
    }
    void TearDown() override { kernels::restrictKernelPath (kernels::KernelPath::avx2); }
};
} // namespace

TEST_P (GoldenRenders, EverySettingMatchesItsFile)
{
    if (writing() && GetParam() != kernels::KernelPath::baseline)
        GTEST_SKIP() << "the files are written from the baseline kernels";

    double worst = -400.0;
    for (const auto& setting : settings())
        for (const auto& signal : { noise (setting.rate), sweep (setting.rate) })
        {
            const double error = check (setting, signal);
            worst = juce::jmax (worst, error);
            EXPECT_LE (error, toleranceDb) << setting.name << ", " << signal.name;
        }
    std::printf ("  %s kernels: worst golden-render error %.1f dB\n", kernels::kernelsFor (GetParam()).name, worst);
}

// Silence in, then sound, then silence while the chain rings out: the stages that
// skip their arithmetic on silent blocks must give the same output as computing it.
TEST_P (GoldenRenders, SilenceToSoundToSilenceMatchesItsFile)
{
    if (writing() && GetParam() != kernels::KernelPath::baseline)
        GTEST_SKIP() << "the files are written from the baseline kernels";

    for (const auto& setting : { Setting { "defaults", 48000.0, {} }, Setting { "busy", 48000.0, busy() } })
    {
        const auto signal = silenceSoundSilence (setting.rate);
        EXPECT_LE (check (setting, signal), toleranceDb) << setting.name;
    }
}

// The same chain at short and long blocks: whatever is done once per block
// (parameter and ramp handling, the drift's timing, meters, set-up of the
// resampler) must not change the sound at any block size.
TEST_P (GoldenRenders, EveryBlockSizeMatchesItsFile)
{
    if (writing() && GetParam() != kernels::KernelPath::baseline)
        GTEST_SKIP() << "the files are written from the baseline kernels";

    struct Case
    {
        int block;
        Setting setting;
    };
    const Case cases[] = {
        { 32, { "defaults", 48000.0, {} } },
        { 32, { "busy", 48000.0, busy() } },
        { 32, { "matrix-mid", 48000.0, with (busy(), { { cv_t596_msdi_box, 3.0f } }) } },
        { 64, { "defaults", 48000.0, {} } },
        { 64, { "busy", 48000.0, busy() } },
        { 64, { "busy-96000", 96000.0, busy() } },
        { 4096, { "defaults", 48000.0, {} } },
        { 4096, { "busy", 48000.0, busy() } },
    };

    double worst = -400.0;
    for (const auto& c : cases)
        for (const auto& signal : { noise (c.setting.rate), silenceSoundSilence (c.setting.rate) })
        {
            const double error = check (c.setting, signal, c.block);
            worst = juce::jmax (worst, error);
            EXPECT_LE (error, toleranceDb) << "block " << c.block << ", " << c.setting.name << ", " << signal.name;
        }
    std::printf ("  %s kernels, blocks 32 to 4096: worst golden-render error %.1f dB\n",
                 kernels::kernelsFor (GetParam()).name, worst);
}

INSTANTIATE_TEST_SUITE_P (KernelPaths, GoldenRenders,
                          ::testing::Values (kernels::KernelPath::baseline, kernels::KernelPath::avx2),
                          [] (const auto& info)
                          { return info.param == kernels::KernelPath::baseline ? "Baseline" : "Avx2"; });
