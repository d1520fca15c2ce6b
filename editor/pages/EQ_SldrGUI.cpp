/*
 * Builds the band controls, binds them to the processor's parameters, and enforces the Q and link
 * rules each time one of them changes. User moves and parameter changes arrive in
 * sliderValueChanged and buttonClicked, which write to other sliders; those writes come back later
 * as new callbacks, told apart from hand moves by the link window timer. The slider and toggle
 * lists share one index, the band number, so they must be filled in band order. Painting reads the
 * centre frequencies from sub-processor 0 and rebuilds its captions only when what they show has
 * changed.
 */
#include "editor/pages/EQ_SldrGUI.h"

#include "editor/PanelGeometry.h"
#include "editor/SettingValues.h"
#include "editor/controls/EditorTypeface.h"
#include "editor/controls/EmbeddedImages.h"
#include "editor/drawing/PrescaledImage.h"
#include "engine/PluginProcessor.h"
#include "shared/BandTables.h"

#include "TarvoloArt.h"

#include <utility>

namespace
{
// A design-frame rectangle scaled to the panel, truncated to whole pixels.
juce::Rectangle<int> scaledBox (PanelGeometry::Box b, float width, float height)
{
    // The cast cuts off fractions: on a panel at half the design size, an x of 101 becomes 50. The
    // caption boxes are rounded instead, so the two can differ by a pixel.
    const float sx = width / PanelGeometry::pageWidth, sy = height / PanelGeometry::pageHeight;
    return { (int) (b.x * sx), (int) (b.y * sy), (int) (b.w * sx), (int) (b.h * sy) };
}
} // namespace

// The first number given to a slider is its look's kind. setUpSlider and resized test it: 18 gets
// vertical dragging and a sensitivity based on height, 20 gets horizontal dragging and one based
// on width.
EQ_SldrGUI::Band::Band (int i)
    : gain (18, 0, eqGainIds[i]),
      link (33, linkEqIds[i]),
      active (32, bandActiveIds[i]),
      qMin (20, 3, minQIds[i]),
      qMax (20, 3, maxQIds[i])
{
}

// Attachments are made before this panel registers as a listener, so a callback sent while they
// are being built does not run the link rules on half-bound controls. The setup calls after that
// fill the lists, and their loops must run from band 0 upwards.
EQ_SldrGUI::EQ_SldrGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (&p),
      bands (makeBands (std::make_index_sequence<numBands>()))
{
    auto& state = processor->getValueTreeState();
    // Each control is named after its parameter, so the name doubles as the parameter identifier
    // here and is what setUpSlider and setUpToggle sort by.
    for (auto& b : bands)
        sliderAttachments.push_back (
            std::make_unique<MSliderAttachment> (state, b.gain.slider.getName(), b.gain.slider));
    for (auto& b : bands)
        sliderAttachments.push_back (
            std::make_unique<MSliderAttachment> (state, b.qMin.slider.getName(), b.qMin.slider));
    for (auto& b : bands)
        sliderAttachments.push_back (
            std::make_unique<MSliderAttachment> (state, b.qMax.slider.getName(), b.qMax.slider));
    sliderAttachments.push_back (std::make_unique<MSliderAttachment> (state, cv_t596_linkmin_sldr, linkMin.slider));
    sliderAttachments.push_back (std::make_unique<MSliderAttachment> (state, cv_t596_linkmax_sldr, linkMax.slider));
    for (auto& b : bands)
        buttonAttachments.push_back (
            std::make_unique<MToggleAttachment> (state, b.link.button.getName(), b.link.button));
    for (auto& b : bands)
        buttonAttachments.push_back (
            std::make_unique<MToggleAttachment> (state, b.active.button.getName(), b.active.button));

    scaleOverlay = EmbeddedImages::load (TarvoloArt::eq_scale_overlay_png, TarvoloArt::eq_scale_overlay_pngSize);
    qMinSliders.clear();
    qMaxSliders.clear();
    gainSliders.clear();
    linkToggles.clear();

    // One pass per kind of slider also sets the stacking: children added later lie in front, so
    // the gain faders are above the Q sliders where they overlap.
    for (auto& b : bands)
        setUpSlider (b.qMin);
    for (auto& b : bands)
        setUpSlider (b.qMax);
    for (auto& b : bands)
        setUpSlider (b.gain);

    for (auto& b : bands)
    {
        setUpToggle (b.active);
        // A round switch: only its face answers the mouse.
        b.active.button.hitShape = 2;
        b.active.button.hitCentreX = 1.0f;
        b.active.button.hitCentreY = 1.0f;
        b.active.button.hitRadius = 0.75f;
    }
    for (auto& b : bands)
        setUpToggle (b.link);

    setUpSlider (linkMin);
    setUpSlider (linkMax);

    // With true, the panel also hears mouse events of its nested children. mouseDown depends on
    // this to see clicks that land on the Q sliders.
    addMouseListener (this, true);

    addAndMakeVisible (linkHotspot);
    linkHotspot.addListener (this);
    // Fully transparent but still visible to JUCE, so the hotspot takes clicks without being
    // drawn.
    linkHotspot.setAlpha (0.0f);

    // The panel covers the whole page; only its controls take clicks.
    setInterceptsMouseClicks (false, true);
}

EQ_SldrGUI::~EQ_SldrGUI()
{
    for (int t = 0; t <= linkWindowTimer; ++t)
        stopTimer (t);
    removeMouseListener (this);
    sliderAttachments.clear();
    buttonAttachments.clear();
}

// Registers, styles and shows one slider, then files it by a fragment of its identifier. It must
// run once per slider, since a second call would add a second list entry and shift the band index
// of those after it.
void EQ_SldrGUI::setUpSlider (LookedSlider& s)
{
    auto& slider = s.slider;
    slider.addListener (this);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // A slider of kind 0 keeps the look it inherits from its parent.
    if (s.look.getKind() != 0)
        slider.setLookAndFeel (&s.look);
    addAndMakeVisible (slider);

    const auto id = slider.getName();
    if (id.contains ("minq"))
        qMinSliders.add (&slider);
    else if (id.contains ("maxq"))
        qMaxSliders.add (&slider);
    else if (id.contains ("eqgain"))
        gainSliders.add (&slider);

    // These styles replace the general rotary style set above, so this step has to come after it.
    if (s.look.getKind() == 18)
    {
        s.look.pinned = true;
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    }
    else if (s.look.getKind() == 20)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalDrag);
    }
}

void EQ_SldrGUI::setUpToggle (LookedToggle& t)
{
    t.button.setLookAndFeel (&t.look);
    addAndMakeVisible (t.button);
    t.button.addListener (this);
    if (t.button.getName().contains ("linkeq"))
        linkToggles.add (&t.button);
}

int EQ_SldrGUI::bandOfLinkId (const juce::String& id)
{
    // Position 14 exists only from 15 characters on. A single digit is read, which covers bands 0
    // to 9, and a character that is no digit also gives 0.
    if (id.length() < 15)
        return 0;
    return (int) id.substring (14, 15).getIntValue();
}

bool EQ_SldrGUI::stateIsBeingReplaced() const
{
    return processor->isReplacingState();
}

void EQ_SldrGUI::setGraphMode (bool drawBackImage)
{
    for (auto& b : bands)
    {
        b.gain.look.drawBackImage = drawBackImage;
        if (b.gain.look.isBound())
            b.gain.slider.repaint();
    }
}

//==============================================================================
void EQ_SldrGUI::sliderValueChanged (juce::Slider* moved)
{
    // A state load sets every control in turn; the rules below would read its
    // half-applied values (and unlink the very bands it links).
    if (stateIsBeingReplaced())
        return;

    // Keep each band's Q-min at or below its Q-max: the slider not moved follows.
    for (int i = 0; i < qMaxSliders.size() && i < qMinSliders.size(); ++i)
    {
        // setValue changes the value at once and only the callback is deferred. With Q-min at 0.5
        // and Q-max dragged to 0.3, Q-min becomes 0.3 here and the second test no longer applies.
        auto* lo = qMinSliders[i];
        auto* hi = qMaxSliders[i];
        if (lo->getValue() > hi->getValue() && moved == hi)
            lo->setValue (hi->getValue(), juce::sendNotificationAsync);
        if (lo->getValue() > hi->getValue() && moved == lo)
            hi->setValue (lo->getValue(), juce::sendNotificationAsync);
    }

    auto* masterMin = &linkMin.slider;
    auto* masterMax = &linkMax.slider;
    const bool masterMoved = moved == masterMin || moved == masterMax;

    // The masters' values reach the bands later; the window keeps those
    // deliveries from counting as hand moves.
    if (masterMoved)
        startLinkWindow();

    // The masters are put in order before their values are copied below, so linked bands receive
    // an ordered pair. With Link Min at 0.5 and Link Max moved to 0.3, both masters, and then each
    // linked band, end at 0.3.
    if (masterMin->getValue() > masterMax->getValue() && moved == masterMax)
        masterMin->setValue (masterMax->getValue(), juce::sendNotification);
    if (masterMin->getValue() > masterMax->getValue() && moved == masterMin)
        masterMax->setValue (masterMin->getValue(), juce::sendNotification);

    if (masterMoved)
    {
        for (int i = 0; i < linkToggles.size(); ++i)
        {
            if (! linkToggles[i]->getToggleState())
                continue;
            qMinSliders[i]->setValue (masterMin->getValue(), juce::sendNotification);
            qMaxSliders[i]->setValue (masterMax->getValue(), juce::sendNotification);
        }
    }

    for (int i = 0; i < linkToggles.size(); ++i)
    {
        // A master's write to a linked band also ends up here as a move of that band's slider.
        // Only the open window tells it from a hand move, which is why it is opened before the
        // writes.
        if ((moved == qMinSliders[i] || moved == qMaxSliders[i]) && linkToggles[i]->getToggleState() &&
            ! isInsideLinkWindow())
            unlinkBand (i);
    }
}

// Expects a valid index into linkToggles. Neither Q slider is touched, so the pair stays as the
// move left it.
void EQ_SldrGUI::unlinkBand (int band)
{
    auto* toggle = linkToggles[band];
    // Silently: the saved pair is not restored, the band keeps the moved value.
    toggle->setToggleState (false, juce::dontSendNotification);
    toggle->repaint();
    toggle->setButtonText ("UnLinked");

    // The engine sees the change at once; the parameter tells the host (and
    // reaches both sub-processors through the processor's listener).
    processor->subProcessors[0].params.linkEq[(size_t) band] = 0.0f;
    // A silent toggle change calls no button listener, so the parameter has to be written here.
    // The value is normalised, 0 being unlinked, and an unknown identifier gives a null pointer.
    if (auto* parameter = processor->getValueTreeState().getParameter (linkEqIds[band]))
        parameter->setValueNotifyingHost (0.0f);
}

// Runs after the toggle has flipped, so getToggleState gives the new state. It first saves or
// restores the band's own pair, then counts the linked bands to decide whether the masters or the
// band must follow.
void EQ_SldrGUI::buttonClicked (juce::Button* button)
{
    // The hotspot and the activity switches report here too. The hotspot fails the cast and the
    // switches are not in the list, so both give -1 and leave.
    const int index = linkToggles.indexOf (dynamic_cast<MToggleButton*> (button));
    if (index < 0)
        return;
    // The toggle's attachment applies a loaded link value; the load also brings
    // the band's Q pair and its saved pair, which must stay as stored.
    if (stateIsBeingReplaced())
        return;

    // Opened before any setValue below, because the resulting slider callbacks arrive after this
    // method has returned.
    startLinkWindow();
    const int band = bandOfLinkId (button->getName());
    if (! juce::isPositiveAndBelow (band, qMinSliders.size()) || ! juce::isPositiveAndBelow (band, qMaxSliders.size()))
        return;
    auto* qMin = qMinSliders[band];
    auto* qMax = qMaxSliders[band];

    if (button->getToggleState())
    {
        // The band's own pair must be stored before the last branch overwrites the sliders with
        // the masters' values, or unlinking would have nothing of its own to restore.
        processor->setSettingValue (qMin->getValue(), backupMinQIds[band], settingsType);
        processor->setSettingValue (qMax->getValue(), backupMaxQIds[band], settingsType);
    }
    else
    {
        // A missing entry, or one that is no Q value, reads 0, which the slider
        // raises to its bottom.
        const auto savedMax = (float) SettingValues::number (*processor, backupMaxQIds[band], 0.0, 2.0, 0.0);
        const auto savedMin = (float) SettingValues::number (*processor, backupMinQIds[band], 0.0, 2.0, 0.0);
        // Both values are in place before either deferred callback runs, so the rule that orders
        // Q-min and Q-max sees the complete restored pair.
        qMax->setValue (savedMax, juce::sendNotification);
        qMin->setValue (savedMin, juce::sendNotification);
    }

    // The count includes the clicked toggle in its new state. Linking band 5 while band 2 is
    // linked gives 2, so band 5 takes the masters' values; unlinking it again gives 1 with the
    // toggle off, and the masters stay as they are.
    int linked = 0;
    for (auto* t : linkToggles)
        if (t->getToggleState())
            ++linked;

    auto& masterMin = linkMin.slider;
    auto& masterMax = linkMax.slider;
    if (linked == 0)
    {
        // The masters' callbacks find no linked toggle, so this return to 0 reaches no band.
        masterMin.setValue (0.0, juce::sendNotificationAsync);
        masterMax.setValue (0.0, juce::sendNotificationAsync);
    }
    else if (linked == 1 && button->getToggleState())
    {
        masterMin.setValue (qMin->getValue(), juce::sendNotification);
        masterMax.setValue (qMax->getValue(), juce::sendNotification);
        // No other band is linked at this point, so the sliders still hold the bands' own pairs
        // and all of them can be saved.
        for (int i = 0; i < qMinSliders.size() && i < qMaxSliders.size(); ++i)
        {
            processor->setSettingValue (qMinSliders[i]->getValue(), backupMinQIds[i], settingsType);
            processor->setSettingValue (qMaxSliders[i]->getValue(), backupMaxQIds[i], settingsType);
        }
    }
    else if (linked > 1 && button->getToggleState())
    {
        qMin->setValue (masterMin.getValue(), juce::sendNotification);
        qMax->setValue (masterMax.getValue(), juce::sendNotification);
    }
}

void EQ_SldrGUI::timerCallback (int timerID)
{
    // A JUCE timer repeats until stopped, so stopping it on its first tick makes the window a
    // single interval. Another start while it runs begins the interval again: events at 0 and 30
    // ms keep it open until about 80 ms.
    if (timerID == linkWindowTimer)
        stopTimer (linkWindowTimer);
}

// Alt with the left button resets a Q slider to its band's preset value. The reset notifies like
// any other move, so on a linked band it also unlinks, unless the link window is open.
void EQ_SldrGUI::mouseDown (const juce::MouseEvent& e)
{
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    if (! (mods.isLeftButtonDown() && mods.isAltDown()))
        return;
    for (int i = 0; i < qMinSliders.size(); ++i)
        if (e.eventComponent == qMinSliders[i])
            qMinSliders[i]->setValue (minQResetValues[i], juce::sendNotification);
    for (int i = 0; i < qMaxSliders.size(); ++i)
        if (e.eventComponent == qMaxSliders[i])
            qMaxSliders[i]->setValue (maxQResetValues[i], juce::sendNotification);
}

//==============================================================================
void EQ_SldrGUI::paint (juce::Graphics& g)
{
    if (! EditorDrawing::usesCaches())
        return paintDirectly (g);

    // The same drawing as paintDirectly: the overlay from its copy, the captions
    // from texts, font and boxes made when the size or the centres change.
    overlayCopy.draw (g, scaleOverlay, getLocalBounds().toFloat());

    std::array<int, bandsPerSet> centres {};
    // On false the array keeps its zeros, so the flag is compared as well to keep "no set" apart
    // from real centres.
    const bool valid = currentCentres (centres);
    const juce::Point<int> size (getWidth(), getHeight());
    if (captions.size != size || captions.valid != valid || captions.centres != centres)
    {
        captions.size = size;
        captions.valid = valid;
        captions.centres = centres;
        captions.texts = getFrequencyCaptions();
        const float w = (float) getWidth(), h = (float) getHeight();
        const float sx = w / PanelGeometry::pageWidth, sy = h / PanelGeometry::pageHeight;
        captions.font = EditorTypeface::font (10.0f);
        captions.font.setHorizontalScale (0.75f);
        // The height scales with the panel, so a panel twice the design height gives 27. The lower
        // limit keeps the font height above zero when the panel has no height yet.
        captions.font.setHeight (juce::jlimit (0.1f, 10000.0f, 13.5f * h / PanelGeometry::pageHeight));
        for (int i = 0; i < bandsPerSet; ++i)
        {
            const auto box = PanelGeometry::bandFrequencyLabel (i);
            captions.boxes[(size_t) i] = { juce::roundToInt (box.x * sx), juce::roundToInt (box.y * sy),
                                           juce::roundToInt (box.w * sx), juce::roundToInt (box.h * sy) };
        }
    }

    g.setColour (juce::Colours::white);
    g.setOpacity (0.9f);
    g.setFont (captions.font);
    // The texts number either none or bandsPerSet, so the index stays inside the boxes, and
    // without a band set only the overlay is drawn.
    for (int i = 0; i < captions.texts.size(); ++i)
        g.drawText (captions.texts[i], captions.boxes[(size_t) i], juce::Justification::centred, true);
}

// Leaves the output untouched when the scale parameter names no stored set, so callers must
// initialise the array themselves.
bool EQ_SldrGUI::currentCentres (std::array<int, bandsPerSet>& out) const noexcept
{
    const auto& store = processor->subProcessors[0].bandFrequencyTables;
    const int set = (int) processor->subProcessors[0].params.scale.load();
    if (! juce::isPositiveAndBelow (set, store.size()))
        return false;
    std::array<float, bandsPerSet> hz {};
    store.readEntry (set, hz);
    // Cutting to whole hertz matches what is shown: a centre going from 31.2 to 31.9 stays 31 and
    // does not make paint rebuild its captions.
    for (size_t i = 0; i < hz.size(); ++i)
        out[i] = (int) hz[i];
    return true;
}

// Works everything out afresh on each call. Any change to the font, opacity or boxes has to be
// made in paint as well, or the two ways of drawing will differ.
void EQ_SldrGUI::paintDirectly (juce::Graphics& g)
{
    if (scaleOverlay.isValid())
        g.drawImage (scaleOverlay, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    auto font = EditorTypeface::font (10.0f);
    font.setHorizontalScale (0.75f);
    g.setColour (juce::Colours::white);
    g.setOpacity (0.9f);

    const auto captionTexts = getFrequencyCaptions();
    const float w = (float) getWidth(), h = (float) getHeight();
    const float sx = w / PanelGeometry::pageWidth, sy = h / PanelGeometry::pageHeight;
    for (int i = 0; i < captionTexts.size(); ++i)
    {
        font.setHeight (juce::jlimit (0.1f, 10000.0f, 13.5f * h / PanelGeometry::pageHeight));
        g.setFont (font);
        const auto box = PanelGeometry::bandFrequencyLabel (i);
        const juce::Rectangle<int> r (juce::roundToInt (box.x * sx), juce::roundToInt (box.y * sy),
                                      juce::roundToInt (box.w * sx), juce::roundToInt (box.h * sy));
        g.drawText (captionTexts[i], r, juce::Justification::centred, true);
    }
}

// Returns an empty list when there is no current band set, otherwise one text per centre in band
// order.
juce::StringArray EQ_SldrGUI::getFrequencyCaptions() const
{
    juce::StringArray texts;
    std::array<int, bandsPerSet> centres {};
    if (currentCentres (centres))
        for (int hz : centres)
            texts.add (juce::String (hz));
    return texts;
}

void EQ_SldrGUI::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto placeSlider = [w, h] (LookedSlider& s, PanelGeometry::Box box)
    {
        const auto r = scaledBox (box, w, h);
        s.slider.setBounds (r);
        s.look.setSliderGeometry ((float) r.getWidth(), (float) r.getHeight());
        // The sensitivity is the drag distance in pixels that covers the full range. A gain fader
        // 200 pixels high needs 180, other sliders their own width; the minimum of 1 keeps the
        // value positive while the panel has no size.
        s.slider.setMouseDragSensitivity (
            juce::jmax (1, s.look.getKind() == 18 ? (int) (0.9f * (float) r.getHeight()) : r.getWidth()));
    };
    auto placeToggle = [w, h] (LookedToggle& t, PanelGeometry::Box box)
    {
        const auto r = scaledBox (box, w, h);
        t.button.setBounds (r);
        t.look.setButtonGeometry ((float) r.getWidth(), (float) r.getHeight(), 0.0f, 0.0f, 0.0f, 0.0f);
    };

    for (int i = 0; i < numBands; ++i)
    {
        auto& b = bands[(size_t) i];
        placeToggle (b.link, PanelGeometry::bandLinkToggle (i));
        placeSlider (b.qMax, PanelGeometry::bandQMax (i));
        placeSlider (b.qMin, PanelGeometry::bandQMin (i));
        placeSlider (b.gain, PanelGeometry::bandGain (i));
        placeToggle (b.active, PanelGeometry::bandActive (i));
    }
    // The look receives the truncated size the button really has, not the design size, so both
    // stay in step at every scale.
    const auto hotspot = scaledBox (PanelGeometry::linkHotspot, w, h);
    linkHotspot.setBounds (hotspot);
    linkHotspotLook.setButtonGeometry ((float) hotspot.getWidth(), (float) hotspot.getHeight(), 0.0f, 0.0f, 0.0f, 0.0f);
    placeSlider (linkMax, PanelGeometry::linkMax);
    placeSlider (linkMin, PanelGeometry::linkMin);
}
