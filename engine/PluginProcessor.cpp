#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
juce::String wrapperTypeName (juce::AudioProcessor::WrapperType type)
{
    switch (type)
    {
        case juce::AudioProcessor::wrapperType_Undefined: return "Undefined";
        case juce::AudioProcessor::wrapperType_VST: return "VST";
        case juce::AudioProcessor::wrapperType_VST3: return "VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit: return "AU";
        case juce::AudioProcessor::wrapperType_AudioUnitv3: return "AUv3";
        case juce::AudioProcessor::wrapperType_AAX: return "AAX";
        case juce::AudioProcessor::wrapperType_Standalone: return "Standalone";
        case juce::AudioProcessor::wrapperType_Unity: return "Unity";
        case juce::AudioProcessor::wrapperType_LV2: return "LV2";
    }
    return "Undefined";
}
} // namespace

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      subProcessors { SubProcessor (0, sampleRateContext), SubProcessor (1, sampleRateContext) },
      presetFolder { getPresetsFolder(), nullptr, nullptr },
      valueTreeState (*this, &undoManager, juce::Identifier (productCode), createParameterLayout())
{
    presetFolder.stateLock = &stateLock;
    bypassParameter = valueTreeState.getParameter (cv_t596_bypass_btn);
    refreshHostInfo();

    for (const auto& id : listenedParameterIds)
        valueTreeState.addParameterListener (id, this);

    // The mirrors start at the values the host sees: the value-tree state snaps a
    // default to its interval ("Q2 Max" 1.2373 reads 1.24) and lifts one below the
    // range to its start ("Link Min" 0 reads 0.1).
    forwardAllParameters();

    // An AAX instance leaves this to its editor, which loads the Default preset
    // when the state still has no settings entry.
    if (! hostFormatName.equalsIgnoreCase ("AAX"))
    {
        presetFolder.valueTreeState = &valueTreeState;
        presetFolder.undoManager = &undoManager;
        loadDefaultPreset (presetFolder, *this);
    }

    setProcessingPrecision (doublePrecision);
    resetAnalysers();

    // A host may ask before it prepares: the latency is the one prepare keeps.
    reportLatencyIfChanged();
}

PluginProcessor::~PluginProcessor()
{
    stopModifiedMarkTimer();
    for (const auto& id : listenedParameterIds)
        valueTreeState.removeParameterListener (id, this);
}

const juce::String PluginProcessor::getName() const
{
    return productName;
}

void PluginProcessor::refreshHostInfo()
{
    hostFormatName = wrapperTypeName (wrapperType);
    osName = juce::SystemStats::getOperatingSystemName();
}

void PluginProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Some hosts announce a zero rate or block size while they set up; keep the
    // settings of the last valid prepare rather than run with none.
    if (! (sampleRate > 0.0) || samplesPerBlock <= 0)
        return;

    currentSampleRate = sampleRate;
    currentBlockSize = samplesPerBlock;
    currentNumChannels = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;

    sampleRateContext.setSampleRate (sampleRate);

    const auto blockSize = (juce::uint32) samplesPerBlock;
    subProcessors[0].prepare ({ sampleRate, blockSize, (juce::uint32) juce::jmax (0, currentNumChannels) });
    reportLatencyIfChanged();

    {
        // The response graph measures on the message thread; it must never run
        // sub-processor 1 while it is being prepared.
        const std::lock_guard<std::mutex> lock (irProcessor.getPrepareLock());
        irProcessor.prepare ({ sampleRate, blockSize, 1 });
        subProcessors[1].prepare ({ sampleRate, blockSize, 1 });
        irProcessor.processingCallback = [this] (juce::AudioBuffer<double>& b) { subProcessors[1].process (b); };
    }

    // Everything the audio thread writes into is sized here.
    preparedBlockSize = samplesPerBlock;
    floatConversionBuffer.setSize (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels(), 2),
                                   samplesPerBlock, false, true, false);
    midBuffer.setSize (2, samplesPerBlock, false, true, false);
    sideBuffer.setSize (2, samplesPerBlock, false, true, false);
    heldChannelBuffer.setSize (1, samplesPerBlock, false, true, false);
    analyserMonoBuffer.setSize (1, samplesPerBlock, false, true, false);
    matrixAlignment.prepare (samplesPerBlock);
    alignmentSource = -1;

    resetAnalysers();
    forwardAllParameters();
}

void PluginProcessor::forwardAllParameters()
{
    for (const auto& id : listenedParameterIds)
        if (auto* value = valueTreeState.getRawParameterValue (id))
            parameterChanged (id, value->load());
}

void PluginProcessor::releaseResources() {}

void PluginProcessor::reportLatencyIfChanged()
{
    const int latency = subProcessors[0].latencySamples.load();
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void PluginProcessor::startModifiedMarkTimer()
{
    modifiedMarkTimerRunning = true;
    startTimer (0, 1000);
}

void PluginProcessor::stopModifiedMarkTimer()
{
    modifiedMarkTimerRunning = false;
    stopTimer (0);
}

void PluginProcessor::timerCallback (int timerID)
{
    if (timerID != 0)
        return;

    if (modifiedPending.exchange (false))
    {
        setSettingValue (1, cv_t596_reddotstate, settingsType);
        presetModifiedMark = true;
    }

    reportLatencyIfChanged();
}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    // "Bypass" is read once per block, so a block is never half processed.
    if (buffer.getNumSamples() > 0 && subProcessors[0].params.bypass.load() == 0.0f)
        processDoubleBlock (buffer);
    else
        processThroughBypass (buffer);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processThroughBypass (buffer);
}

// Converts a float block to double in slices of the prepared block size, so a
// host that sends a longer block than announced still causes no allocation.
template <typename Body>
void PluginProcessor::processFloatThroughDouble (juce::AudioBuffer<float>& buffer, Body&& body) noexcept
{
    const int numChannels = juce::jmin (buffer.getNumChannels(), floatConversionBuffer.getNumChannels());
    const int capacity = floatConversionBuffer.getNumSamples();
    const int total = buffer.getNumSamples();

    if (total == 0 || capacity == 0)
    {
        juce::AudioBuffer<double> empty (floatConversionBuffer.getArrayOfWritePointers(), numChannels, 0);
        body (empty);
        return;
    }

    for (int start = 0; start < total; start += capacity)
    {
        const int length = juce::jmin (capacity, total - start);
        juce::AudioBuffer<double> slice (floatConversionBuffer.getArrayOfWritePointers(), numChannels, length);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const float* src = buffer.getReadPointer (ch, start);
            double* dst = slice.getWritePointer (ch);
            for (int n = 0; n < length; ++n)
                dst[n] = (double) src[n];
        }

        body (slice);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const double* src = slice.getReadPointer (ch);
            float* dst = buffer.getWritePointer (ch, start);
            for (int n = 0; n < length; ++n)
                dst[n] = (float) src[n];
        }
    }

    for (int ch = numChannels; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, total);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const bool useChain = buffer.getNumSamples() > 0 && subProcessors[0].params.bypass.load() == 0.0f;
    processFloatThroughDouble (buffer,
                               [this, useChain] (juce::AudioBuffer<double>& block)
                               {
                                   if (useChain)
                                       processDoubleBlock (block);
                                   else
                                       processThroughBypass (block);
                               });
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processFloatThroughDouble (buffer, [this] (juce::AudioBuffer<double>& block) { processThroughBypass (block); });
}

bool PluginProcessor::supportsDoublePrecisionProcessing() const
{
    return true;
}
double PluginProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool PluginProcessor::acceptsMidi() const
{
    return false;
}
bool PluginProcessor::producesMidi() const
{
    return false;
}
bool PluginProcessor::isMidiEffect() const
{
    return false;
}

// Audio thread too (the VST3 wrapper asks on every block): no lookup by name.
juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const
{
    return bypassParameter;
}

bool PluginProcessor::hasEditor() const
{
    return true;
}

int PluginProcessor::getNumPrograms()
{
    return 1;
}
int PluginProcessor::getCurrentProgram()
{
    return 0;
}
void PluginProcessor::setCurrentProgram (int) {}

// VST3 hosts and the SDK's validator refuse a program without a name.
const juce::String PluginProcessor::getProgramName (int)
{
    return "Default";
}
void PluginProcessor::changeProgramName (int, const juce::String&) {}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

void PluginProcessor::parameterChanged (const juce::String& parameterID, float)
{
    if (modifiedMarkTimerRunning.load() && parameterID != cv_t596_bypass_btn && parameterID != cv_t596_infodump_btn)
        modifiedPending = true;

    auto* value = valueTreeState.getRawParameterValue (parameterID);
    if (value == nullptr)
        return;

    // Two threads can pass the same parameter at once: prepareToPlay re-sending
    // every value while the message thread or the host moves one. The one that
    // read the older value may store it last; reading the value again after
    // storing, and storing once more when it moved, leaves the mirror with the
    // value the host sees. (Each further round needs yet another change in
    // between, so a few rounds are plenty.)
    float v = value->load();
    for (int round = 0; round < 8; ++round)
    {
        for (auto& sub : subProcessors)
            sub.updateFromParameters (parameterID, v);

        const float now = value->load();
        if (now == v || (std::isnan (now) && std::isnan (v)))
            break;
        v = now;
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
