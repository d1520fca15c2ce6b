#pragma once

#include "engine/AnalyserFifo.h"
#include "engine/IRProcessor.h"
#include "engine/Oversampling.h"
#include "engine/SampleRateContext.h"
#include "engine/SubProcessor.h"
#include "engine/SwitchParameter.h"
#include "presets/PresetFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

// The host-facing processor: owns the whole engine. Construction, state and
// timer callbacks run on the message thread; processBlock on the audio thread.
class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Runs on the thread that changes the parameter (automation, message thread,
    // or the host's thread during prepareToPlay). Takes no lock of its own.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Message thread. Timer 0 (started by the preset manager) turns a pending
    // parameter change into the modified mark.
    void timerCallback (int timerID) override;

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }

    // True while setStateInformation replaces the whole state (preset load, A/B
    // switch, host restore). Editor logic that couples controls (band links, EQ
    // FLIP) reads it on the message thread and leaves the values a load brings
    // alone. When the host restores from another thread, the controls hear of the
    // new values later, through their attachments' queued updates; the flag then
    // stays raised until the message loop has delivered those.
    bool isReplacingState() const noexcept { return stateReplaceDepth->load() > 0; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    void refreshHostInfo();

    // Settings entries: children of the state tree that are not parameters.
    // Message thread; each read or write holds the state lock, so a host saving
    // or restoring on its own thread sees an entry before or after, never halfway.
    juce::var getSettingValue (const juce::String& key, const juce::String& type) const;
    void setSettingValue (const juce::var& value, const juce::String& key, const juce::String& type);
    // Sets the entry in the Default preset file on disk, not in the current state.
    void writeDefaultPresetSetting (const juce::var& value, const juce::String& key, const juce::String& type);

    // Timer 0 of the modified mark, run by the preset manager (message thread).
    // Whether it runs is mirrored in an atomic because parameterChanged may run on
    // the audio thread, where asking the timer would take a lock.
    void startModifiedMarkTimer();
    void stopModifiedMarkTimer();
    bool isModifiedMarkTimerRunning() const noexcept { return modifiedMarkTimerRunning.load(); }

    // Per-parameter switches, by parameter identifier, in both sub-processors.
    // Message thread only.
    void setParameterFlag (const juce::String& id, int value);
    bool getParameterFlag (const juce::String& id) const;

    // Runs one block through the stereo matrix and the chain, then feeds the
    // analyser (host audio thread). Blocks longer than the prepared block size are
    // processed in slices of it. The caller has already decided against bypass.
    void processDoubleBlock (juce::AudioBuffer<double>& buffer) noexcept;

    // "Matrix" choices.
    enum MatrixMode
    {
        matrixStereo = 0,
        matrixLeft,
        matrixRight,
        matrixMid,
        matrixSide
    };

    // Matrix steps, on two-channel buffers (audio thread). The mid is rounded to
    // single precision.
    static void makeMidBuffer (juce::AudioBuffer<double>& buffer) noexcept;
    static void makeSideBuffer (juce::AudioBuffer<double>& buffer) noexcept;
    static void combineMidSide (const juce::AudioBuffer<double>& mid, const juce::AudioBuffer<double>& side,
                                juce::AudioBuffer<double>& destination, int mode, bool solo) noexcept;

    // Mixes the block to mono and queues it for the spectrum display (audio thread).
    void pushAnalyserBlock (const juce::AudioBuffer<double>& buffer, AnalyserFifo& fifo) noexcept;

    // Message thread, while no block is processed (constructor, prepareToPlay).
    void resetAnalysers();

    static int fftOrderForBlockSize (int blockSize) noexcept;

    // Message thread: the response graph's measurement of sub-processor 1; empty
    // until the processor has been prepared.
    std::vector<double> measureResponse() { return irProcessor.measure(); }
    bool measureResponseInto (std::vector<double>& out) { return irProcessor.measureInto (out); }

    // Members in construction order: the sub-processors keep the context's address,
    // the value-tree state keeps the undo manager's.
    stk::SampleRateContext sampleRateContext;
    std::array<SubProcessor, 2> subProcessors;
    juce::String hostFormatName;
    juce::String osName;
    PresetFolderHelper presetFolder;
    std::atomic<bool> modifiedPending { false };
    std::atomic<bool> guiRefreshPending { false };
    double currentSampleRate = 44100.0;
    int currentBlockSize = 512;
    int currentNumChannels = 2;
    juce::MemoryBlock abStateA, abStateB;
    int abActiveSlot = 0;
    juce::StringArray listenedParameterIds;
    const float voicingRangeMin = -6.0f;
    const float voicingRangeMax = 6.0f;
    juce::UndoManager undoManager;

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

public:
    juce::AudioProcessorValueTreeState valueTreeState;
    IRProcessor irProcessor { IRProcessor::defaultFftOrder, { 44100.0, 256, 1 } };
    AnalyserFifo analyserFifo;
    std::atomic<int> fftOrder { 11 };
    juce::AudioBuffer<double> midBuffer, sideBuffer;
    std::atomic<bool> presetModifiedMark { false };

private:
    void reportLatencyIfChanged();
    // Every parameter's current value through parameterChanged, in host order.
    void forwardAllParameters();
    void processThroughBypass (juce::AudioBuffer<double>& buffer) noexcept;
    void processMatrixSlice (juce::AudioBuffer<double>& buffer) noexcept;
    void alignUnprocessed (double* samples, int numSamples, int source) noexcept;
    template <typename Body>
    void processFloatThroughDouble (juce::AudioBuffer<float>& buffer, Body&& body) noexcept;

    std::atomic<bool> modifiedMarkTimerRunning { false };

    // Held while the state tree is written (settings entries, a restore) or
    // copied for the host (getStateInformation), from whichever thread. Never
    // taken on the audio thread.
    mutable juce::CriticalSection stateLock;

    // Count of state replacements in progress (see isReplacingState). Shared so a
    // queued release can outlive the processor.
    std::shared_ptr<std::atomic<int>> stateReplaceDepth = std::make_shared<std::atomic<int>> (0);

    // Double copy of float blocks, sized in prepareToPlay so the audio thread never allocates.
    juce::AudioBuffer<double> floatConversionBuffer;

    // Audio-thread scratch of the prepared block size (sized in prepareToPlay):
    // the unprocessed channel of "L" and "R", and the analyser's mono mix.
    juce::AudioBuffer<double> heldChannelBuffer;
    juce::AudioBuffer<float> analyserMonoBuffer;

    // The unprocessed component of the matrix modes passes through the same 2x
    // up/down as the processed one, so the two recombine in phase.
    OversamplingAlignment matrixAlignment;
    int alignmentSource = -1; // matrix mode whose component the alignment last carried (audio thread)

    // Largest slice the audio thread hands to the chain; 0 until prepared.
    int preparedBlockSize = 0;

    // "Bypass", looked up once: a VST3 host's wrapper asks for it on every block.
    juce::AudioProcessorParameter* bypassParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
