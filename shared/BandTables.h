#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// Constant tables that tune the equaliser and the saturators. Every value is the
// single-precision float listed; the tables are stored, not derived by a rule
// (the note sets are not exact doublings). Built at module load, never written,
// read from any thread without a lock.

inline constexpr int numBandSets = 15;
inline constexpr int bandsPerSet = 10;

// The fifteen band sets, band 1 (lowest) first, in the order of the "Scale" choices.
extern const juce::Array<float> isoBandFrequencies;
extern const juce::Array<float> bandFrequenciesE;
extern const juce::Array<float> bandFrequenciesF;
extern const juce::Array<float> bandFrequenciesFSharp;
extern const juce::Array<float> bandFrequenciesG;
extern const juce::Array<float> bandFrequenciesGSharp;
extern const juce::Array<float> bandFrequenciesA;
extern const juce::Array<float> bandFrequenciesASharp;
extern const juce::Array<float> bandFrequenciesB;
extern const juce::Array<float> bandFrequenciesC;
extern const juce::Array<float> bandFrequenciesCSharp;
extern const juce::Array<float> bandFrequenciesD;
extern const juce::Array<float> bandFrequenciesDSharp;
extern const juce::Array<float> mixBandFrequencies;
extern const juce::Array<float> masterBandFrequencies;

// The names under which the store is built, index = "Scale" choice.
extern const char* const bandSetLookupNames[numBandSets];

// The band set of a name ("ISO", "E", "F", "F#/Gb" or "Gb", ...; exact,
// case-sensitive), or nullptr for an unknown name.
const juce::Array<float>* lookupBandFrequencies (const juce::String& name) noexcept;

// A set scaled to a reference pitch: every value times (refHz / 440), the quotient
// taken first in single precision. Empty for an unknown name. Allocates: not for
// the audio thread (the store below does the same without allocating).
juce::Array<float> scaleBandFrequencies (const juce::String& name, float refHz);

inline float scaleBandFrequency (float tableValue, float refHz) noexcept
{
    const float quotient = refHz / 440.0f;
    return quotient * tableValue;
}

// Drift periods: band k's ranges table holds half-open intervals [R[2i], R[2i+1]),
// its values table one period in milliseconds per interval.
extern const std::array<const juce::Array<float>*, bandsPerSet> driftPeriodRanges;
extern const std::array<const juce::Array<float>*, bandsPerSet> driftPeriodValues;

// The update period of band k (0..9) for its current gain in dB: the first
// interval that holds the gain, 30 ms when none does (NaN, out of table, bad band).
float lookupDriftPeriodMs (int band, float gainDb) noexcept;

// Values the band sliders' Q controls return to on reset, band 1 first.
extern const juce::Array<float> maxQResetValues;
extern const juce::Array<float> minQResetValues;

// Output trims of the two saturation curves: -4 dB (cubic) and +4 dB (sine),
// computed once in single precision.
extern const float gainMinus4dB;
extern const float gainPlus4dB;

// One processor's scaled band-frequency store: fifteen entries of ten centre
// frequencies, entry i for "Scale" choice i, every value (pitch / 440) x its
// table value. Fixed size, never allocates, never blocks.
//
// Rebuilt by whichever thread prepares the processor or changes "Ref Note ",
// possibly two at once; read by the processing thread and the editor. The whole
// store follows from the one reference pitch, so a rebuild hands over exactly
// that: one atomic value. A reader takes the pitch once and scales the constant
// tables with it, so every entry it reads belongs to one pitch, and the store
// always holds the pitch of the last rebuild.
class BandFrequencyStore
{
public:
    BandFrequencyStore() noexcept = default;

    void rebuild (float refHz) noexcept;

    float getReferencePitch() const noexcept { return referencePitch.load(); }

    // Entry `set` (0..14), element `band` (0..9); 0 when out of range.
    float get (int set, int band) const noexcept;

    // The ten values of entry `set`, all of one pitch (zeros when out of range).
    void readEntry (int set, std::array<float, bandsPerSet>& out) const noexcept;

    int size() const noexcept { return numBandSets; }

private:
    static float scaled (int set, int band, float refHz) noexcept;

    std::atomic<float> referencePitch { 440.0f };
};
