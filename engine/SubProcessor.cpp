#include "engine/SubProcessor.h"

#include <cmath>

namespace
{
constexpr double preGain = 0.44668359215096315;  // -7 dB
constexpr double postGain = 2.2387211385683394; // +7 dB
constexpr double rampSeconds = 0.05;
} // namespace

SubProcessor::SubProcessor (int subProcessorIndex, stk::SampleRateContext& context)
    : index (subProcessorIndex), sampleRateContext (context)
{
    for (auto& s : driveBandSwitch)
        s = 1;
    for (auto& s : bandQSwitch)
        s = 1;
    for (auto& s : bandGainSwitch)
        s = 1;
}

SubProcessor::~SubProcessor() = default;

void SubProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    preparedSpec = spec;
    const auto rate = spec.sampleRate > 0.0 ? spec.sampleRate : sampleRateContext.getSampleRate();

    for (auto* ramp : { &trimInGain, &trimOutGain, &mainOutGain })
        ramp->reset (rate, rampSeconds);

    trimInGain.setCurrentAndTargetValue (trimInTarget.load());
    trimOutGain.setCurrentAndTargetValue (trimOutTarget.load());
    mainOutGain.setCurrentAndTargetValue (mainOutTarget.load());

    // The measured copy processes the response impulse as one block of 2048.
    auto oversamplingSpec = spec;
    if (index != 0)
        oversamplingSpec.maximumBlockSize = 2048;
    oversampling.prepare (oversamplingSpec);
    latencySamples = oversampling.getLatency();

    if (index == 0)
        ioMeter.prepare ((int) spec.maximumBlockSize);
}

void SubProcessor::process (juce::AudioBuffer<double>& buffer) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    trimInGain.setTargetValue (trimInTarget.load());
    trimOutGain.setTargetValue (trimOutTarget.load());
    mainOutGain.setTargetValue (mainOutTarget.load());

    const double polarity = params.polarityFlip.load() > 0.5f ? -1.0 : 1.0;

    for (int n = 0; n < numSamples; ++n)
    {
        const double in = trimInGain.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.getWritePointer (ch)[n] *= in;
    }

    if (index == 0)
        ioMeter.measureInput (buffer);

    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch), preGain, numSamples);

    // Bands 8 to 10 at twice the rate (seam for the upper bands).
    oversampling.process (buffer, [] (juce::dsp::AudioBlock<double>&) {});

    for (int n = 0; n < numSamples; ++n)
    {
        const double out = mainOutGain.getNextValue() * postGain * trimOutGain.getNextValue() * polarity;
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.getWritePointer (ch)[n] *= out;
    }

    if (index == 0)
        ioMeter.measureOutput (buffer);
}

void SubProcessor::processBypassed (juce::AudioBuffer<double>& buffer) noexcept
{
    oversampling.getDelayLine().processBuffer (buffer);
}

float SubProcessor::remapVoicing (float v) noexcept
{
    if (v > 0.0f)
        return (voicingMax + 1.0f) * v / voicingMax - 1.0f;
    if (v < 0.0f)
        return (v - voicingMin) * (-1.0f - voicingMin) / (0.0f - voicingMin) + voicingMin;
    return -1.0f;
}

float SubProcessor::decibelsToGainOrZero (float dB) noexcept
{
    return dB > -100.0f ? std::pow (10.0f, dB / 20.0f) : 0.0f;
}

void SubProcessor::updateFromParameters (const juce::String& id, float value)
{
    auto& p = params;

    if (id == cv_t596_scale_box)
        p.scale = value;
    else if (id == cv_t596_mainout_sldr)
    {
        p.mainOut = value;
        const float v = mainOutSwitch.load() != 0 ? value : 0.0f;
        mainOutTarget.exchange (decibelsToGainOrZero (v));
    }
    else if (id == cv_t596_drive_sldr)
        p.drive = value;
    else if (id == cv_t596_bypass_btn)
        p.bypass = value;
    else if (id == cv_t596_pol_btn)
        p.polarityFlip = value;
    else if (id == cv_t596_flipeq_btn)
        p.flipEq = value;
    else if (id == cv_t596_voi_sldr)
        p.voicing = remapVoicing (value);
    else if (id == cv_t596_voisat_sldr)
        p.voicingSat = value;
    else if (id == cv_t596_eqsat_sldr)
        p.eqSat = value;
    else if (id == cv_t596_linkmin_sldr)
        p.linkMin = value;
    else if (id == cv_t596_linkmax_sldr)
        p.linkMax = value;
    else if (const int j = driveBandIds.indexOf (id); j >= 0)
        p.driveBand[(size_t) j] = value;
    else if (const int k = driveBandActiveIds.indexOf (id); k >= 0)
        p.driveBandActive[(size_t) k] = value;
    else if (const int b = bandActiveIds.indexOf (id); b >= 0)
        p.bandActive[(size_t) b] = value;
    else if (id == cv_t596_eqmul_sldr)
        p.eqMulti = value;
    else if (id == cv_t596_drivemulti_sldr)
        p.driveMulti = value;
    else if (id == cv_t596_msdi_box)
        p.matrix = value;
    else if (id == cv_t596_msdisolo_btn)
        p.matrixSolo = value;
    else if (id == cv_t596_ingain_sldr)
    {
        p.trimIn = value;
        trimInTarget.exchange (decibelsToGainOrZero (value));
    }
    else if (id == cv_t596_outgain_sldr)
    {
        p.trimOut = value;
        trimOutTarget.exchange (decibelsToGainOrZero (value));
    }
    else if (id == cv_t596_refnote_sldr)
        p.refNote = value;

    for (int i = 0; i < numBands; ++i)
    {
        if (id == minQIds[i])
            p.minQ[(size_t) i] = value;
        if (id == maxQIds[i])
            p.maxQ[(size_t) i] = value;
        if (id == eqGainIds[i])
            p.eqGain[(size_t) i] = value;
        if (id == linkEqIds[i])
            p.linkEq[(size_t) i] = value;
    }
}
