#pragma once

#include "editor/drawing/BackdropSource.h"
#include "editor/graphs/Graph.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// The equaliser's measured response as a glowing curve over a warped logarithmic
// frequency axis. The level axis is symmetric around 0 dB and glides to the
// largest deviation of the response plus 2 dB. Rebuilt every 28 ms from the
// source (message thread).
//
// The panel that measures can also hand the graph its latest measurement and a
// count of measurements (setLiveResponse): the graph then rebuilds only when a
// new measurement arrived or the range is still gliding, and repaints only when
// the curve or the labels moved.
class IRGraph : public Graph, public juce::Timer, public juce::Button::Listener
{
public:
    static constexpr int intervalMs = 28;
    static constexpr int rangeSteps = 100;     // steps of a range glide
    static constexpr int stepsPerRebuild = 20; // so a glide takes five rebuilds
    static constexpr float rangeMarginDb = 2.0f;
    static constexpr float silentDb = -100.0f;

    explicit IRGraph (ResponseSource source);
    ~IRGraph() override;

    void timerCallback() override;
    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;
    void parentHierarchyChanged() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button*) override {}

    void rebuildCurve() override;

    // The owner's latest magnitudes and its count of measurements (both outlive
    // the graph's timer; message thread).
    void setLiveResponse (const std::vector<double>* latest, const juce::uint32* measurementCount);
    // After the owner measured nothing for a while: the next rebuild takes the
    // range that the response calls for at once, as if it had kept measuring.
    void resumeAfterIdle();
    void drawLevelLabels (juce::Graphics& g) override;
    juce::String readoutText (float a, float b) override;

    // Position 0 ... 1 of a frequency along the axis, and back. A frequency of 0,
    // or a sample rate with no room above minFrequency, maps to 0.
    float positionOfFrequency (double frequency) const noexcept;
    double frequencyAtPosition (float position) const noexcept;

    // The texts of the six level labels, lowest first as drawn: min, min/3, 2 min/3,
    // 2 max/3, max/3, max.
    juce::StringArray levelLabelTexts() const;
    static juce::String waitingText() { return "Waiting for input signal..."; }

    // While the button is held inside the plot: the curve point nearest the mouse
    // and its read-out text. Nothing (false, empty text) otherwise.
    bool findReadoutPoint (juce::Point<float>& point) const;
    juce::String currentReadoutText();

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rangeMax;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rangeMin;
    float minFrequency = 1.0f;
    float peakDb = 0.0f;

private:
    bool axisIsUsable() const noexcept;
    std::array<float, 6> labelValues() const noexcept;
    // A rebuild from a response given by the owner: the range steps first, as in
    // rebuildCurve; buildCurve then lays the curve out.
    void rebuildFrom (const std::vector<double>& m);
    void buildCurve (const std::vector<double>& m);
    // True when the curve or the labels differ from those drawn last; the areas
    // that changed are then marked for the picture and repainted.
    bool pictureChanged();
    const juce::String& labelText (int value);
    // Labels, curve, read-out and waiting text.
    void paintGraph (juce::Graphics& g);

    std::vector<float> binPositions;
    float binPositionsRate = 0.0f, binPositionsFrom = 0.0f;
    double binPositionsWarp = 0.0, binPositionsBase = 0.0;

    const std::vector<double>* liveResponse = nullptr;
    const juce::uint32* liveCount = nullptr;
    juce::uint32 countSeen = 0;
    bool snapRange = false;

    // What the picture was drawn from, and what paint draws it with: the strokes
    // of the curve, fonts and texts, made when they change.
    struct Drawn
    {
        bool valid = false;
        std::vector<double> response;
        float low = 0.0f, high = 0.0f, rate = 0.0f;
        juce::Rectangle<int> plot;
        int width = 0, height = 0;
        juce::Rectangle<int> curveArea;
    } drawn;
    std::array<juce::Path, 3> strokes;
    bool strokesValid = false;
    float strokesScale = 0.0f;
    int fontsHeight = -1;
    juce::Font labelFont, textFont;
    juce::String waiting;
    juce::Path readoutDot;

    // In the editor the graph paints the backdrop behind it itself and is opaque;
    // its whole picture is then cached and drawn anew only where the curve, the
    // labels or the read-out changed (or whole when the backdrop or its place
    // changed).
    BackdropSource* backdrop = nullptr;
    juce::Image picture;
    float pictureScale = 0.0f;
    juce::uint64 pictureBackdropKey = 0;
    juce::Rectangle<int> pictureArea;
    juce::RectangleList<int> pictureDirty;
    void markPictureDirty (juce::Rectangle<int> area);
    void markPictureDirty() { markPictureDirty (getLocalBounds()); }
    juce::Rectangle<int> curveArea() const;
};
