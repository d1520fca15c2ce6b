#pragma once

#include "editor/controls/ButtonLAF.h"
#include "editor/controls/MSlider.h"
#include "editor/controls/MSliderAttachment.h"
#include "editor/controls/MToggleAttachment.h"
#include "editor/controls/MToggleButton.h"
#include "editor/controls/SliderLAF.h"
#include "editor/drawing/PrescaledImage.h"
#include "shared/BandTables.h"
#include "shared/Identifiers.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class PluginProcessor;

// The top layer of the EQ page: a transparent full-page panel that paints the
// page's scale overlay and holds every band control: per band a gain fader, a
// Q-min and a Q-max slider, a link toggle and an activity switch, plus the two
// link masters "Link Min" and "Link Max".
//
// Band linking: a linked band's Q pair follows the masters. Linking a band saves
// its Q pair (the first linked band also sets the masters, later ones take the
// masters' values); unlinking it by its toggle restores the saved pair; moving a
// linked band's own Q by hand (or by automation) unlinks it and keeps the new
// value. Masters send their values to the bands asynchronously, so a 50 ms window
// (timer 3) that opens with every master move or link click keeps those
// deliveries from unlinking the bands they move.
//
// While the processor replaces its whole state (preset load, A/B switch, host
// restore) the link rules stay out of the way: the load brings its own Q pairs,
// links and saved pairs, and they arrive one parameter at a time.
//
// Empty areas take no clicks, so the graph underneath still gets them.
// Message thread only, apart from one atomic store into sub-processor 0's
// link mirror.
class EQ_SldrGUI : public juce::AudioProcessorEditor,
                   public juce::Button::Listener,
                   public juce::Slider::Listener,
                   public juce::MultiTimer
{
public:
    explicit EQ_SldrGUI (PluginProcessor& processor);
    ~EQ_SldrGUI() override;

    // Gain faders draw their back image while set (the graph views that show no
    // band bars behind them).
    void setGraphMode (bool drawBackImage);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerID) override;

    // Band of a link toggle identifier: the digit at position 14
    // ("cv_t596_linkeq3_btn" is band 3); 0 for a shorter identifier.
    static int bandOfLinkId (const juce::String& componentId);

    // The band control lists, band 0 (31 Hz) first. The EQ page listens to the
    // same sliders.
    const juce::Array<MSlider*>& getQMinSliders() const noexcept { return qMinSliders; }
    const juce::Array<MSlider*>& getQMaxSliders() const noexcept { return qMaxSliders; }
    const juce::Array<MSlider*>& getGainSliders() const noexcept { return gainSliders; }
    const juce::Array<MToggleButton*>& getLinkToggles() const noexcept { return linkToggles; }

    MSlider& getLinkMinSlider() noexcept { return linkMin.slider; }
    MSlider& getLinkMaxSlider() noexcept { return linkMax.slider; }
    juce::TextButton& getLinkHotspot() noexcept { return linkHotspot; }
    MToggleButton& getActiveToggle (int band) noexcept { return bands[(size_t) band].active.button; }
    LAFs::SliderLAF& getGainLook (int band) noexcept { return bands[(size_t) band].gain.look; }

    // The ten centre-frequency captions as painted: the scaled centres of the
    // current "Scale" set, truncated to whole hertz ("31", "1000", "16000").
    juce::StringArray getFrequencyCaptions() const;

    bool isInsideLinkWindow() const { return isTimerRunning (linkWindowTimer); }

    static constexpr int linkWindowTimer = 3;
    static constexpr int linkWindowMs = 50;

private:
    struct LookedSlider
    {
        LookedSlider (int kind, int style, const juce::String& id)
            : look (kind, style),
              slider (id)
        {
        }
        ~LookedSlider() { slider.setLookAndFeel (nullptr); }
        LAFs::SliderLAF look;
        MSlider slider;
    };

    struct LookedToggle
    {
        LookedToggle (int kind, const juce::String& id)
            : look (kind, false),
              button (id)
        {
        }
        ~LookedToggle() { button.setLookAndFeel (nullptr); }
        LAFs::ButtonLAF look;
        MToggleButton button;
    };

    struct Band
    {
        explicit Band (int index);
        LookedSlider gain;
        LookedToggle link;
        LookedToggle active;
        LookedSlider qMin;
        LookedSlider qMax;
    };

    template <size_t... I>
    static std::array<Band, sizeof...(I)> makeBands (std::index_sequence<I...>)
    {
        return { { Band ((int) I)... } };
    }

    void setUpSlider (LookedSlider&);
    void setUpToggle (LookedToggle&);
    bool stateIsBeingReplaced() const;
    void unlinkBand (int band);
    void startLinkWindow() { startTimer (linkWindowTimer, linkWindowMs); }
    void paintDirectly (juce::Graphics&);
    // The centres the captions show now (whole hertz), or false without a band set.
    bool currentCentres (std::array<int, bandsPerSet>& out) const noexcept;

    juce::Image scaleOverlay;
    PluginProcessor* processor;

    // What paint draws, made per size and per change of the captions.
    PrescaledImage overlayCopy;
    struct Captions
    {
        juce::Point<int> size;
        bool valid = false;
        std::array<int, bandsPerSet> centres {};
        juce::StringArray texts;
        juce::Font font;
        std::array<juce::Rectangle<int>, bandsPerSet> boxes;
    } captions;

    std::array<Band, numBands> bands;
    juce::Array<MSlider*> qMinSliders, qMaxSliders, gainSliders;
    juce::Array<MToggleButton*> linkToggles;

    LookedSlider linkMin { 20, 3, {} };
    LAFs::ButtonLAF linkHotspotLook { 0, false };
    juce::TextButton linkHotspot;
    LookedSlider linkMax { 20, 3, {} };

    // Declared last: destroyed before the controls they are attached to.
    std::vector<std::unique_ptr<MSliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<MToggleAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQ_SldrGUI)
};
