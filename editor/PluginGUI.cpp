/*
 * Builds the main panel, ties its controls to parameters and settings entries, and keeps the
 * display in step with the processor. The constructor binds, fills and registers the controls,
 * resized maps design boxes to component bounds, and the listener methods turn clicks and value
 * changes into state, visibility and help text. The settings entries used here hold a choice + 1,
 * so reading subtracts 1 and writing adds it. A repeating timer handles what no listener reports:
 * pending refresh requests, Ctrl+Alt held over a control, and the help flag that open panels
 * share. During an A/B switch, abSwitchGuard stops a changed "Flip Eq" from mirroring gains that
 * were just loaded.
 */
#include "editor/PluginGUI.h"

#include "editor/PanelGeometry.h"
#include "editor/SettingValues.h"
#include "editor/controls/EmbeddedImages.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"

#include "TarvoloArt.h"

#include <cmath>

// One flag for every panel in the process, 0 for off and anything else for on. A panel writes it
// when it is built or when its help switch is clicked, and the others pick the change up on their
// next timer tick.
std::atomic<float> PluginGUI::helpEnabled { 1.0f };

namespace
{
// Looks at the first input bus only. A processor without an input bus counts as not multi-channel,
// so its panel gets no matrix controls.
bool mainBusIsMultiChannel (juce::AudioProcessor& p)
{
    auto* bus = p.getBus (true, 0);
    return bus != nullptr && bus->getNumberOfChannels() > 1;
}

// A settings entry stored as a choice + 1 (1 or 2), read as an integer; a missing
// entry, or one that is no such number, reads 0.
int settingAsInt (PluginProcessor& p, const juce::String& key)
{
    // Callers subtract 1 from the result, so -1 is their sign for a missing entry and each of them
    // then picks its own default.
    return SettingValues::wholeNumber (p, key, 0, 2, 0);
}

// Half design units of the 1862 x 978 background for a design-unit box.
constexpr float half (float designUnits) noexcept
{
    // For example, the page's x of 146.5 design units becomes 293 background pixels, the unit that
    // scaled and the place methods expect.
    return designUnits * PanelGeometry::artScale;
}
} // namespace

// The order of the steps matters. Selector items are added before their attachments, silent
// initial values are set before a listener is registered or with dontSendNotification, and page
// visibility is worked out once the meters and trims have been added. hasMatrix is fixed here for
// the panel's lifetime and decides whether the matrix controls become children at all.
PluginGUI::PluginGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (&p),
      presetManager (&p),
      eqPage (p),
      drivePage (p),
      inputMeter (MeterLevelSources::rmsIn (p), MeterLevelSources::peakIn (p)),
      outputMeter (MeterLevelSources::rmsOut (p), MeterLevelSources::peakOut (p)),
      infoDumpToggle (cv_t596_infodump_btn),
      bypassSwitch (cv_t596_bypass_btn),
      polaritySwitch (cv_t596_pol_btn),
      eqFlipKey (cv_t596_flipeq_btn),
      eqMultiKnob (cv_t596_eqmul_sldr),
      driveMultiKnob (cv_t596_drivemulti_sldr),
      driveKnob (cv_t596_drive_sldr),
      voicingKnob (cv_t596_voi_sldr),
      eqSatKnob (cv_t596_eqsat_sldr),
      voicingSatKnob (cv_t596_voisat_sldr),
      mainOutKnob (cv_t596_mainout_sldr),
      pageSelector (cv_t596_graphradio_sldr),
      soloSwitch (cv_t596_msdisolo_btn),
      trimIn (cv_t596_ingain_sldr),
      trimOut (cv_t596_outgain_sldr),
      refNote (cv_t596_refnote_sldr),
      trimLinker (this, trimIn, trimOut),
      readOut (p, 1),
      helpSwitch (cv_t596_tooltip_btn),
      hasMatrix (mainBusIsMultiChannel (p))
{
    auto& state = p.getValueTreeState();

    // Bindings.
    auto bindButton = [&] (const juce::String& id, juce::Button& b)
    {
        // An id the state does not know leaves the button unbound instead of failing; the two
        // binders below treat sliders the same way.
        if (state.getParameter (id) != nullptr)
            buttonAttachments.push_back (std::make_unique<MToggleAttachment> (state, id, b));
    };
    auto bindSlider = [&] (const juce::String& id, juce::Slider& s)
    {
        if (state.getParameter (id) != nullptr)
            sliderAttachments.push_back (std::make_unique<MSliderAttachment> (state, id, s));
    };
    auto bindParameter = [&] (const juce::String& id, juce::Slider& s)
    {
        // Unlike bindSlider, this variant attaches to the parameter object itself and passes the
        // undo manager along explicitly.
        if (auto* parameter = state.getParameter (id))
            parameterAttachments.push_back (std::make_unique<MSliderAttachment> (*parameter, s, state.undoManager));
    };
    bindButton (cv_t596_infodump_btn, infoDumpToggle);
    bindSlider (cv_t596_mainout_sldr, mainOutKnob);
    bindSlider (cv_t596_drive_sldr, driveKnob);
    bindButton (cv_t596_bypass_btn, bypassSwitch);
    bindButton (cv_t596_pol_btn, polaritySwitch);
    bindSlider (cv_t596_voi_sldr, voicingKnob);
    bindSlider (cv_t596_voisat_sldr, voicingSatKnob);
    bindParameter (cv_t596_eqsat_sldr, eqSatKnob);
    bindParameter (cv_t596_eqmul_sldr, eqMultiKnob);
    bindParameter (cv_t596_drivemulti_sldr, driveMultiKnob);
    bindButton (cv_t596_msdisolo_btn, soloSwitch); // bound even on a mono bus, where it is never shown
    bindParameter (cv_t596_ingain_sldr, trimIn);
    bindParameter (cv_t596_outgain_sldr, trimOut);
    bindButton (cv_t596_flipeq_btn, eqFlipKey);
    bindSlider (cv_t596_refnote_sldr, refNote);

    // Help texts and key presses need the mouse over every control.
    addMouseListener (this, true);

    // Artwork.
    backgroundImage = EmbeddedImages::load (TarvoloArt::panel_background_png, TarvoloArt::panel_background_pngSize);
    pageFrameImage = EmbeddedImages::load (TarvoloArt::page_frame_png, TarvoloArt::page_frame_pngSize);

    // Left column and the band-layout selector.
    setupSlider (eqMultiKnob, eqMultiLook);
    setupSlider (driveMultiKnob, driveMultiLook);
    setupSlider (refNote, refNoteLook);
    setupToggle (scaleKey, scaleKeyLook, false);
    // Has to agree with PanelGeometry::scaleSelectorHeight, which assumes two columns: 15 items
    // make 8 rows, and (8 * 33 + 33) / 2 gives a height of 148.5 design units.
    scaleSelector.columns = 2.0f;
    // Item ids start at 1, while the rest of this class works with item indexes, which start at 0.
    for (int i = 0; i < scaleNames.size(); ++i)
        scaleSelector.addItem (scaleNames[i], i + 1);
    scaleSelector.addListener (this);
    addAndMakeVisible (scaleSelector);
    // Made after the items exist, so that the parameter's current choice has an entry to select.
    scaleAttachment = makeComboBoxAttachment (state, cv_t596_scale_box, scaleSelector);

    // Knobs and pages.
    setupSlider (mainOutKnob, mainOutLook);
    setupSlider (driveKnob, driveLook);
    setupSlider (voicingKnob, voicingLook);
    setupSlider (voicingSatKnob, voicingSatLook);
    setupSlider (eqSatKnob, eqSatLook);
    addAndMakeVisible (eqPage);
    addAndMakeVisible (drivePage);

    // The stereo matrix exists only for a bus of more than one channel.
    if (hasMatrix)
    {
        setupToggle (matrixKey, matrixKeyLook, false);
        matrixSelector.columns = 1.0f;
        for (int i = 0; i < stereoMatrixNames.size(); ++i)
            matrixSelector.addItem (stereoMatrixNames[i], i + 1);
        matrixSelector.addListener (this);
        addAndMakeVisible (matrixSelector);
        matrixAttachment = makeComboBoxAttachment (state, cv_t596_msdi_box, matrixSelector);
        setupToggle (soloSwitch, soloLook, false);
        // Called by hand because setupToggle has just made the solo switch visible; this hides it
        // again when the first matrix mode is selected or bypass is on.
        comboBoxChanged (&matrixSelector);
    }

    // Switches; the bypass handler runs at once to couple POWER and hide what
    // bypass hides.
    setupToggle (powerKey, powerLook, false);
    // Comes after powerKey and the matrix controls are set up, because the handler run here
    // changes their state and visibility.
    setupToggle (bypassSwitch, bypassLook, true);
    setupToggle (polaritySwitch, polarityLook, false);
    setupToggle (eqFlipKey, eqFlipLook, false);

    // Page selector: 0 the EQ page, 1 the Drive page.
    pageSelector.setRange (0.0, 1.0, 1.0);
    setupSlider (pageSelector, pageSelectorLook);
    {
        // A stored 2 gives 1, the Drive page; a stored 1 gives 0, the EQ page. A missing entry
        // gives -1 and falls back to the EQ page.
        float v = (float) settingAsInt (p, cv_t596_graphradio_sldr) - 1.0f;
        if (v == -1.0f)
            v = 0.0f;
        // The value itself changes at once, so updatePageVisibility further down already sees it;
        // only the call to sliderValueChanged comes later.
        pageSelector.setValue ((double) v, juce::sendNotificationAsync);
    }

    startTimer (refreshTimer, refreshInterval);

    // Meters and their mode.
    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);
    {
        int m = settingAsInt (p, cv_t596_iometermode_btn) - 1;
        if (m == -1)
            m = 0;
        // Both mode buttons are set before setupToggle registers this panel as their listener.
        // Otherwise merely opening the editor would run buttonClicked and write the mode to the
        // settings and the default preset.
        inMeterMode.setToggleState (m != 0, juce::sendNotification);
        outMeterMode.setToggleState (m != 0, juce::sendNotification);
        // The meters' mode runs opposite to the buttons: a stored 2 gives m = 1, buttons on and
        // mode 0, while a stored 1 or a missing entry gives buttons off and mode 1. buttonClicked
        // uses the same mapping.
        inputMeter.mode = outputMeter.mode = (m == 0 ? 1 : 0);
        inputMeter.repaint();
        outputMeter.repaint();
    }
    setupToggle (inMeterMode, inMeterModeLook, false);
    setupToggle (outMeterMode, outMeterModeLook, false);

    setupSlider (trimIn, trimInLook);
    setupSlider (trimOut, trimOutLook);
    if (auto* selector = graphTypeSelector())
        selector->addListener (this);
    // Needed although the bypass handler has already run. At that point the page selector had
    // neither its range nor its stored value, and the meters and trims have since been made
    // visible, which would be wrong in bypass.
    updatePageVisibility();

    // A/B follows the processor, so it survives closing the editor.
    setupToggle (abToggle, abLook, false);
    setupToggle (copyButton, copyLook, false);
    // Must stay silent: a notification would reach buttonClicked and run switchAbSlot, storing and
    // loading whole states just because the editor was opened.
    abToggle.setToggleState (p.abActiveSlot != 0, juce::dontSendNotification);
    copyLook.refreshIcon (p.abActiveSlot != 0);

    // Help: a missing entry means help on.
    {
        // A stored 1 gives 0, help off, and a stored 2 gives 1, help on. The result goes into the
        // shared flag, so opening a panel also sets the help state of panels that are already
        // open.
        float t = (float) settingAsInt (p, cv_t596_tooltip_btn) - 1.0f;
        if (t == -1.0f)
            t = 1.0f;
        helpEnabled = t;
    }
    addAndMakeVisible (readOut);
    setupToggle (helpSwitch, helpLook, false);
    // Silent, because the click handler would write the help setting back to the settings and the
    // default preset.
    helpSwitch.setToggleState (helpEnabled.load() != 0.0f, juce::dontSendNotification);
    readOut.showHelp (0);

    // Band and drive faders report to the read-out.
    for (int i = 0; i < numBands; ++i)
        if (auto* s = bandGainSlider (i))
            s->addListener (this);
    for (int k = 0; k < numDriveBands; ++k)
        if (auto* s = driveBandSlider (k))
            s->addListener (this);

    // The preset browser lies above everything else.
    addAndMakeVisible (presetManager);
    presetManager.PresetChangedCallback = [this] (int) { readOut.clear(); };
    readOut.clear();
}

PluginGUI::~PluginGUI()
{
    // Stopped before the restore below, so that no later tick can switch a control off again.
    stopTimer (refreshTimer);
    // Effects switched off by Ctrl+Alt must not stay off once the panel that could
    // switch them on again is gone.
    restoreAllSwitchedOff();

    // The attachments refer to the controls and the processor's state, so they are released while
    // both still exist.
    buttonAttachments.clear();
    sliderAttachments.clear();
    parameterAttachments.clear();
    scaleAttachment.reset();
    matrixAttachment.reset();
}

//==============================================================================
// Construction and layout helpers.

void PluginGUI::setupSlider (juce::Slider& slider, LAFs::SliderLAF& look)
{
    // A look of kind 0 is not installed and leaves the slider linear and vertical; other kinds
    // make it rotary and draw it. The slider keeps only a pointer to the look, so the look has to
    // outlive it or be detached first.
    slider.addListener (this);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
    slider.setSliderStyle (juce::Slider::LinearVertical);
    if (look.getKind() != 0)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setLookAndFeel (&look);
    }
    addAndMakeVisible (slider);
}

void PluginGUI::setupToggle (juce::Button& toggle, LAFs::ButtonLAF& look, bool clickNow)
{
    // The handlers read the toggle state to learn what a click meant, so the click has to change
    // it first. With clickNow the handler runs for the current state without changing it, which
    // brings dependent controls into line during construction.
    toggle.setClickingTogglesState (true);
    toggle.setLookAndFeel (&look);
    addAndMakeVisible (toggle);
    toggle.addListener (this);
    if (clickNow)
        buttonClicked (&toggle);
}

juce::Rectangle<int> PluginGUI::scaled (float x2, float y2, float w2, float h2) const
{
    // Takes background pixels, not design units, and truncates to whole pixels. On a 931 x 489
    // panel the page's x of 293 gives 293 * 931 / 1862 = 146.5, so 146, and its width of 1284
    // gives 642.
    const float w = (float) getWidth(), h = (float) getHeight();
    const float artW = PanelGeometry::panelWidth * PanelGeometry::artScale;
    const float artH = PanelGeometry::panelHeight * PanelGeometry::artScale;
    return { (int) (x2 * w / artW), (int) (y2 * h / artH), (int) (w2 * w / artW), (int) (h2 * h / artH) };
}

void PluginGUI::place (float x2, float y2, float w2, float h2, juce::Component& component)
{
    component.setBounds (scaled (x2, y2, w2, h2));
}

void PluginGUI::placeSlider (float x2, float y2, float w2, float h2, juce::Slider& slider, LAFs::SliderLAF& look)
{
    // Bounds first, then the look: the geometry handed to it is the slider's new, already
    // truncated size.
    slider.setBounds (scaled (x2, y2, w2, h2));
    look.setSliderGeometry ((float) slider.getWidth(), (float) slider.getHeight());
    // The drag distance for the full range grows with the control: at a width of 58 pixels it is
    // 1.2 * 58, truncated to 69 pixels.
    if (&slider == &refNote)
        slider.setMouseDragSensitivity ((int) (1.2f * (float) slider.getWidth()));
}

void PluginGUI::placeButton (float x2, float y2, float w2, float h2, juce::Button& button, LAFs::ButtonLAF& look)
{
    button.setBounds (scaled (x2, y2, w2, h2));
    look.setButtonGeometry ((float) button.getWidth(), (float) button.getHeight(), 0.0f, 0.0f, 0.0f, 0.0f);
}

void PluginGUI::resized()
{
    namespace G = PanelGeometry;
    // PanelGeometry boxes are in design units while the place methods take background pixels, so
    // every box passes through here once.
    auto at = [] (const G::Box& b) { return std::array<float, 4> { half (b.x), half (b.y), half (b.w), half (b.h) }; };
    auto put = [&] (const G::Box& b, juce::Component& c)
    {
        const auto r = at (b);
        place (r[0], r[1], r[2], r[3], c);
    };
    auto putSlider = [&] (const G::Box& b, juce::Slider& s, LAFs::SliderLAF& l)
    {
        const auto r = at (b);
        placeSlider (r[0], r[1], r[2], r[3], s, l);
    };
    auto putButton = [&] (const G::Box& b, juce::Button& btn, LAFs::ButtonLAF& l)
    {
        const auto r = at (b);
        placeButton (r[0], r[1], r[2], r[3], btn, l);
    };

    put (G::presetManager, presetManager);
    put (G::page, eqPage);
    put (G::page, drivePage);
    putButton (G::bypassSwitch, bypassSwitch, bypassLook);
    putButton (G::powerKey, powerKey, powerLook);
    putButton (G::polaritySwitch, polaritySwitch, polarityLook);
    putButton (G::eqFlipKey, eqFlipKey, eqFlipLook);
    putSlider (G::refNote, refNote, refNoteLook);
    putButton (G::scaleKey, scaleKey, scaleKeyLook);
    // The height depends on the number of items, so the selector has to be filled before layout
    // runs. Changing the items later calls for another resized.
    put (G::scaleSelector (scaleSelector.getNumItems()), scaleSelector);
    putSlider (G::mainKnob (0), eqMultiKnob, eqMultiLook);
    putSlider (G::mainKnob (1), driveMultiKnob, driveMultiLook);
    putSlider (G::mainKnob (2), driveKnob, driveLook);
    putSlider (G::mainKnob (3), voicingKnob, voicingLook);
    putSlider (G::mainKnob (4), eqSatKnob, eqSatLook);
    putSlider (G::mainKnob (5), voicingSatKnob, voicingSatLook);
    putSlider (G::mainKnob (6), mainOutKnob, mainOutLook);
    putSlider (G::pageSelector, pageSelector, pageSelectorLook);
    // Without a matrix these controls have no parent and no look, so they are left without bounds.
    if (hasMatrix)
    {
        putButton (G::matrixKey, matrixKey, matrixKeyLook);
        put (G::matrixSelector (matrixSelector.getNumItems()), matrixSelector);
        putButton (G::soloSwitch, soloSwitch, soloLook);
    }
    put (G::inputMeter, inputMeter);
    put (G::outputMeter, outputMeter);
    putButton (G::inputMeterMode, inMeterMode, inMeterModeLook);
    putButton (G::outputMeterMode, outMeterMode, outMeterModeLook);
    putSlider (G::trimIn, trimIn, trimInLook);
    putSlider (G::trimOut, trimOut, trimOutLook);
    putButton (G::abToggle, abToggle, abLook);
    putButton (G::copyButton, copyButton, copyLook);
    put (G::readOut, readOut);
    putButton (G::helpSwitch, helpSwitch, helpLook);
}

void PluginGUI::paint (juce::Graphics& g)
{
    // The editor window paints the background; the panel adds the page frame
    // (which the window's backdrop holds while the panel is in it).
    if (! composedByAncestor)
        paintStaticLayer (g);
}

void PluginGUI::visibilityChanged()
{
    // The About box hides the whole panel: the EQ page's graphs rest meanwhile.
    eqPage.setPanelShown (isVisible());
}

void PluginGUI::paintStaticLayer (juce::Graphics& g)
{
    // The frame goes through the same scaled call as the bounds of the two pages, so both are
    // truncated alike and line up at every window size. If the image failed to load, nothing is
    // drawn.
    if (pageFrameImage.isValid())
    {
        namespace G = PanelGeometry;
        g.drawImage (pageFrameImage,
                     scaled (half (G::page.x), half (G::page.y), half (G::page.w), half (G::page.h)).toFloat(),
                     juce::RectanglePlacement::stretchToFit);
    }
}

void PluginGUI::storeEditorSize()
{
    processor->setSettingValue (getWidth(), cv_t596_width, settingsType);
    processor->setSettingValue (getHeight(), cv_t596_height, settingsType);
    // The next refreshTimer tick takes this flag, clears it and clicks infoDumpToggle. Several
    // requests between two ticks therefore lead to one click.
    processor->guiRefreshPending = true;
}

//==============================================================================
// Parts of the pages.

juce::Slider* PluginGUI::bandGainSlider (int band) const
{
    return eqPage.bandSliders.getGainSliders()[band];
}

juce::Slider* PluginGUI::bandQMinSlider (int band) const
{
    return eqPage.bandSliders.getQMinSliders()[band];
}

juce::Slider* PluginGUI::bandQMaxSlider (int band) const
{
    return eqPage.bandSliders.getQMaxSliders()[band];
}

juce::Slider* PluginGUI::driveBandSlider (int stage) const
{
    // An index outside the drive bands gives null, which callers must test for. The cast is there
    // because getDriveSlider is not const.
    return juce::isPositiveAndBelow (stage, numDriveBands) ? &const_cast<DriveGUI&> (drivePage).getDriveSlider (stage)
                                                           : nullptr;
}

juce::Slider* PluginGUI::graphTypeSelector() const
{
    return const_cast<MSlider*> (&eqPage.graphTypeSelector);
}

std::array<juce::Component*, 1 + numDriveBands + 6> PluginGUI::singleSwitchControls() noexcept
{
    // Controls that Ctrl+Alt switches off one at a time. The Q and gain faders are missing because
    // timerCallback goes through them band by band.
    return { &driveKnob,          driveBandSlider (0), driveBandSlider (1), driveBandSlider (2), driveBandSlider (3),
             driveBandSlider (4), driveBandSlider (5), &eqMultiKnob,        &driveMultiKnob,     &voicingKnob,
             &eqSatKnob,          &voicingSatKnob,     &mainOutKnob };
}

std::array<MSlider*, 7> PluginGUI::mainKnobs() noexcept
{
    // The order carries meaning: showControlHelp adds the position to 7 to get the help text, so
    // driveKnob at position 2 shows text 9. Inserting or moving a knob shifts the texts of those
    // after it.
    return { &eqMultiKnob, &driveMultiKnob, &driveKnob, &voicingKnob, &eqSatKnob, &voicingSatKnob, &mainOutKnob };
}

//==============================================================================
// Listeners.

void PluginGUI::updatePageVisibility()
{
    // The one place that decides what bypass and the page selector show. Comparing the value
    // exactly with 0 and 1 works because the selector's range has a step of 1. In bypass both
    // pages, the meters, their mode buttons and the trims are hidden.
    const bool b = bypassSwitch.getToggleState();
    const double p = pageSelector.getValue();
    eqPage.setVisible (p == 0.0 && ! b);
    drivePage.setVisible (p == 1.0 && ! b);
    for (auto* c : std::initializer_list<juce::Component*> { &inputMeter, &outputMeter, &inMeterMode, &outMeterMode,
                                                             &trimIn, &trimOut })
        c->setVisible (! b);
}

void PluginGUI::mouseMove (const juce::MouseEvent& e)
{
    // The panel listens to its children's mouse events too, so the position is kept in screen
    // coordinates, which do not depend on the component that sent it. showControlHelp converts it
    // for the page selector.
    lastMouseScreenPosition = e.getScreenPosition();
    showControlHelp (e.eventComponent);
}

void PluginGUI::mouseExit (const juce::MouseEvent&)
{
    readOut.showHelp (0);
}

void PluginGUI::stepSelector (MComboBox& box, bool forward)
{
    // Wraps at both ends: with 15 items, index 14 steps forward to 0 and index 0 steps back to 14.
    // With nothing selected (-1), forward gives the first item and back the last. An empty
    // selector is left alone.
    const int n = box.getNumItems();
    if (n <= 0)
        return;
    const int i = box.getSelectedItemIndex();
    int next = forward ? i + 1 : i - 1;
    if (forward && next >= n)
        next = 0;
    if (! forward && next < 0)
        next = n - 1;
    box.setSelectedItemIndex (next);
}

void PluginGUI::mouseDown (const juce::MouseEvent& e)
{
    lastMouseScreenPosition = e.getScreenPosition();
    auto* c = e.eventComponent;
    const bool left = e.mods.isLeftButtonDown(), right = e.mods.isRightButtonDown();
    // The left button steps forward and the right one back; with both down, left wins. The last
    // branch clears abSwitchGuard on the press, before the key's click arrives, so that a flip
    // made by hand always counts as one.
    if (c == &scaleKey && (left || right))
        stepSelector (scaleSelector, left);
    else if (hasMatrix && c == &matrixKey && (left || right))
        stepSelector (matrixSelector, left);
    else if (c == &eqFlipKey)
        abSwitchGuard = 0;
}

void PluginGUI::comboBoxChanged (MComboBox* box)
{
    // Also called directly by the constructor and by the bypass handler, so it must work when the
    // selection has not changed.
    if (box == &scaleSelector)
    {
        // The band frequency captions follow the layout.
        eqPage.bandSliders.repaint();
        showControlHelp (box);
        repaint (box->getBounds());
    }
    else if (box == &matrixSelector)
    {
        // The first matrix mode has no solo switch. On a mono bus the switch was never added to
        // the panel, so making it visible here shows nothing.
        soloSwitch.setVisible (matrixSelector.getSelectedItemIndex() != 0 && ! bypassSwitch.getToggleState());
        showControlHelp (box);
        repaint (box->getBounds());
    }
}

void PluginGUI::flipBandGains()
{
    // A gain of +3 becomes -3, and a second flip brings it back.
    for (int i = 0; i < numBands; ++i)
        if (auto* s = bandGainSlider (i))
            s->setValue (-s->getValue(), juce::sendNotificationAsync);
}

void PluginGUI::switchAbSlot (bool toB)
{
    // Raised before the state is replaced, because the new state may change "Flip Eq" and
    // buttonClicked would then negate the gains just loaded.
    abSwitchGuard = 1;
    copyLook.refreshIcon (toB);
    // The current settings go to the slot being left and the other slot is loaded: switching to B
    // writes abStateA and reads abStateB. Storing has to come first, since loading replaces the
    // live state.
    auto& store = toB ? processor->abStateA : processor->abStateB;
    const auto& load = toB ? processor->abStateB : processor->abStateA;
    processor->abActiveSlot = toB ? 1 : 0;
    processor->getStateInformation (store);
    // An empty slot is ignored, so the first switch to B keeps the current settings.
    const juce::MemoryBlock incoming (load);
    // Works on a copy, so the bytes stay valid even if a slot is written while the state is being
    // replaced.
    processor->setStateInformation (incoming.getData(), (int) incoming.getSize());
    // On the message thread the replacement has reached every control by now,
    // including a changed "Flip Eq"; the guard is not left standing.
    abSwitchGuard = 0;
    repaint (copyButton.getBounds());
    presetManager.syncToCurrentPreset();
}

void PluginGUI::copyAbSlot()
{
    // Writes to the slot that is not active: with B active, the current settings go to abStateA.
    // The sound does not change until the next switch loads that copy.
    processor->getStateInformation (abToggle.getToggleState() ? processor->abStateA : processor->abStateB);
}

void PluginGUI::buttonClicked (juce::Button* button)
{
    if (button == &powerKey)
    {
        // POWER and bypass are opposites, and each handler sets the other button. This does not
        // loop, because setToggleState sends nothing when the state stays the same: power on turns
        // bypass off, whose handler finds power already on.
        bypassSwitch.setToggleState (! powerKey.getToggleState(), juce::sendNotification);
    }
    else if (button == &bypassSwitch)
    {
        const bool b = bypassSwitch.getToggleState();
        powerKey.setToggleState (! b, juce::sendNotification);
        eqFlipLook.setStateImages (b ? 1 : 0);
        pageSelector.repaint();
        // Visibility of the solo switch depends on bypass as well as on the matrix mode, so it is
        // worked out again here.
        comboBoxChanged (&matrixSelector);
        updatePageVisibility();
        repaint();
    }
    else if (button == &eqFlipKey)
    {
        // A user's flip (or a host's automation of "Flip Eq") mirrors the curve; a
        // whole-state replacement brings its gains as stored.
        if (abSwitchGuard == 0 && ! presetManager.presetJustLoaded && ! processor->isReplacingState())
            flipBandGains();
        // Both marks cover a single change of the switch, so the next press mirrors the curve
        // again.
        presetManager.presetJustLoaded = false;
        abSwitchGuard = 0;
    }
    else if (button == &inMeterMode || button == &outMeterMode)
    {
        const bool s = button->getToggleState();
        auto& other = button == &inMeterMode ? outMeterMode : inMeterMode;
        // The two mode buttons always agree. The second one is changed silently, because its
        // notification would run this branch again and repeat the writes below.
        if (other.getToggleState() != s)
            other.setToggleState (s, juce::dontSendNotification);
        inputMeter.mode = outputMeter.mode = s ? 0 : 1;
        inputMeter.repaint();
        outputMeter.repaint();
        // On is stored as 2 and off as 1, as the constructor expects. The value goes to this
        // instance's settings and, in the next call, to the default preset.
        processor->setSettingValue ((double) s + 1.0, cv_t596_iometermode_btn, settingsType);
        processor->writeDefaultPresetSetting ((double) s + 1.0, cv_t596_iometermode_btn, settingsType);
        processor->guiRefreshPending = true;
    }
    else if (button == &abToggle)
    {
        // The click has already changed the toggle, so its state names the slot to go to: on means
        // B.
        switchAbSlot (abToggle.getToggleState());
    }
    else if (button == &copyButton)
    {
        copyAbSlot();
    }
    else if (button == &helpSwitch)
    {
        const bool s = helpSwitch.getToggleState();
        processor->writeDefaultPresetSetting ((int) s + 1, cv_t596_tooltip_btn, settingsType);
        processor->setSettingValue ((int) s + 1, cv_t596_tooltip_btn, settingsType);
        // Writing the shared flag matters as much as the switch itself: timerCallback sets the
        // switch from this flag, so without it the next tick would undo the click.
        helpEnabled = s ? 1.0f : 0.0f;
        readOut.setVisible (s);
        processor->guiRefreshPending = true;
        readOut.showHelp (0);
        repaint();
    }
}

void PluginGUI::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &pageSelector)
    {
        updatePageVisibility();
        repaint();
        // Stores page 0 as 1 and page 1 as 2, the form the constructor reads back.
        processor->setSettingValue (pageSelector.getValue() + 1.0, cv_t596_graphradio_sldr, settingsType);
    }
    else if (slider == graphTypeSelector())
    {
        updatePageVisibility();
    }
    else if (slider == &refNote)
    {
        // The band frequency labels under the faders follow the reference pitch.
        auto& bands = eqPage.bandSliders;
        // The label boxes are in page units, so they are scaled by the faders' actual size. At
        // twice the design width, the first label's x of 94.5 becomes 189.
        const float sx = (float) bands.getWidth() / PanelGeometry::pageWidth;
        const float sy = (float) bands.getHeight() / PanelGeometry::pageHeight;
        // A layout number without a frequency table gives a count of 0, and no label is repainted.
        const int layout = (int) processor->subProcessors[0].params.scale.load();
        const int count =
            juce::isPositiveAndBelow (layout, (int) processor->subProcessors[0].bandFrequencyTables.size()) ? numBands
                                                                                                            : 0;
        for (int i = 0; i < count; ++i)
        {
            const auto b = PanelGeometry::bandFrequencyLabel (i);
            bands.repaint (juce::Rectangle<float> (b.x * sx, b.y * sy, b.w * sx, b.h * sy).toNearestInt());
        }
    }
    // Runs for every slider this panel listens to, so the read-out follows a control while its
    // value moves, whatever moved it.
    showControlHelp (slider);
}

//==============================================================================
// Help.

void PluginGUI::showControlHelp (juce::Component* component)
{
    // Finds the help text by walking from the given component up to the panel; the first known
    // control wins, and a component without a match leaves the read-out as it is. The numbers
    // passed to showHelp form fixed blocks, so adding a text in the middle means renumbering.
    if (! helpSwitch.getToggleState() || component == nullptr)
        return;

    // Parts of a control (a slider's value box, a selector's buttons) speak for it.
    for (auto* c = component; c != nullptr && c != this; c = c->getParentComponent())
    {
        for (int i = 0; i < numBands; ++i)
        {
            if (c == bandQMinSlider (i))
                return readOut.showHelp (25);
            if (c == bandQMaxSlider (i))
                return readOut.showHelp (26);
            if (auto* g = bandGainSlider (i); c == g)
            {
                // Layouts that share a hint are folded together: indexes 2 to 12 become 1, while
                // 0, 13 and 14 stay. The matrix index is folded in the same way, with everything
                // up to 2 becoming 0.
                int layout = scaleSelector.getSelectedItemIndex();
                if (layout >= 2 && layout <= 12)
                    layout = 1;
                int matrix = hasMatrix ? matrixSelector.getSelectedItemIndex() : 0;
                if (matrix <= 2)
                    matrix = 0;
                return readOut.showBandHint (i, (float) g->getValue(), layout, matrix);
            }
        }
        if (c == &eqPage.qMinReadOut)
            return readOut.showHelp (38);
        if (c == &eqPage.qMaxReadOut)
            return readOut.showHelp (39);
        if (c == &eqPage.currentQReadOut)
            return readOut.showHelp (40);
        auto& bands = eqPage.bandSliders;
        if (c == &bands.getLinkHotspot())
            return readOut.showHelp (37);
        if (c == &eqPage.qMinHotspot)
            return readOut.showHelp (41);
        if (c == &eqPage.qMaxHotspot)
            return readOut.showHelp (42);
        for (int k = 0; k < numDriveBands; ++k)
            if (c == driveBandSlider (k))
                return readOut.showHelp (1 + k);

        const auto knobs = mainKnobs();
        // Drive bands use texts 1 to 6 and the seven knobs 7 to 13, directly before the trims at
        // 14 and 15.
        for (int k = 0; k < (int) knobs.size(); ++k)
            if (c == knobs[(size_t) k])
                return readOut.showHelp (7 + k);

        if (c == &trimIn)
            return readOut.showHelp (14);
        if (c == &trimOut)
            return readOut.showHelp (15);
        if (c == &powerKey)
            return readOut.showHelp (16);
        if (c == &eqFlipKey)
            return readOut.showHelp (17);
        if (c == &pageSelector)
        {
            // Where the last mouse event was, rather than asking the window system.
            const auto pos = pageSelector.getLocalPoint (nullptr, lastMouseScreenPosition);
            const int h = pageSelector.getHeight();
            // The upper key ends near half height, with whole-number division: for h = 198, h / 4
            // is 49 and the limit is 198 - 98 = 100. A position outside the selector, possible
            // when the value changed without the mouse, counts as the lower key.
            const bool upper = pos.y < h - 2 * (h / 4) && pos.x >= 0 && pos.x < pageSelector.getWidth() && pos.y >= 0;
            return readOut.showHelp (upper ? 18 : 19);
        }
        // Five matrix modes use texts 20 to 24, and no selection shows 20. A sixth mode would run
        // into 25, the text of the Q min faders.
        if (hasMatrix && (c == &matrixSelector || c == &matrixKey))
            return readOut.showHelp (20 + juce::jmax (0, matrixSelector.getSelectedItemIndex()));
        for (int i = 0; i < numBands; ++i)
        {
            if (c == bands.getLinkToggles()[i])
                return readOut.showHelp (27);
            if (c == &bands.getActiveToggle (i))
                return readOut.showHelp (29);
        }
        if (c == &bands.getLinkMinSlider() || c == &bands.getLinkMaxSlider())
            return readOut.showHelp (28);
        if (c == &scaleSelector || c == &scaleKey)
        {
            const int i = scaleSelector.getSelectedItemIndex();
            // Index 0 or no selection gives 30, indexes 1 to 12 share 31, 13 gives 32 and anything
            // higher 33.
            return readOut.showHelp (i <= 0 ? 30 : i <= 12 ? 31 : i == 13 ? 32 : 33);
        }
        if (c == graphTypeSelector())
        {
            const int v = (int) graphTypeSelector()->getValue();
            if (v == 2)
                return readOut.showHelp (34);
            if (v == 0)
                return readOut.showHelp (35);
            if (v == 1)
                return readOut.showHelp (36);
            return;
        }
        if (c == &refNote)
            return readOut.showHelp (43);
    }
}

//==============================================================================
// Ctrl+Alt: hear the sound without a control's effect.

bool PluginGUI::isSwitchable (juce::Component* c) const
{
    // A control's name serves as its parameter id, so the lookup depends on the names given at
    // construction. Renaming a control takes it out of Ctrl+Alt switching.
    if (c == nullptr)
        return false;
    const auto id = c->getName();
    if (id == cv_t596_drive_sldr || id == cv_t596_eqmul_sldr || id == cv_t596_drivemulti_sldr ||
        id == cv_t596_voi_sldr || id == cv_t596_eqsat_sldr || id == cv_t596_voisat_sldr || id == cv_t596_mainout_sldr)
        return true;
    return driveBandIds.contains (id) || minQIds.contains (id) || eqGainIds.contains (id);
}

void PluginGUI::switchOffPair (juce::Component* a, juce::Component* b)
{
    // Acts when both keys are held, the mouse is over either control and at least one of them is
    // still on. That last test makes the call harmless on every later tick. A single control is
    // passed as both a and b.
    if (a == nullptr || b == nullptr)
        return;
    const auto mods = juce::ModifierKeys::currentModifiers;
    if (! (mods.isCtrlDown() && mods.isAltDown()))
        return;
    // The argument includes child components, so hovering over a slider's value box counts as
    // well.
    if (! (a->isMouseOverOrDragging (true) || b->isMouseOverOrDragging (true)))
        return;
    const bool on = (isSwitchable (a) && processor->getParameterFlag (a->getName())) ||
        (isSwitchable (b) && processor->getParameterFlag (b->getName()));
    if (! on)
        return;

    // Allows the restore calls in timerCallback to run; without it the controls would stay off
    // after the keys are released.
    switchesMayBeOff = true;
    processor->setParameterFlag (a->getName(), 0);
    processor->setParameterFlag (b->getName(), 0);
    for (auto* c : { a, b })
    {
        c->setAlpha (0.5f);
        c->setEnabled (false);
        c->repaint();
    }
    eqPage.showBandInfo (a);
    eqPage.currentQReadOut.showValue (0.707f);
    eqPage.resized();
    eqPage.repaint();
}

void PluginGUI::restorePair (juce::Component* a, juce::Component* b)
{
    // The counterpart of switchOffPair. The mouse position plays no part, so several controls can
    // be switched off in turn while the keys are held, and all come back together on release.
    if (a == nullptr || b == nullptr)
        return;
    // Letting go of either key ends the switch-off.
    const auto mods = juce::ModifierKeys::currentModifiers;
    if (mods.isCtrlDown() && mods.isAltDown())
        return;
    const bool off = (isSwitchable (a) && ! processor->getParameterFlag (a->getName())) ||
        (isSwitchable (b) && ! processor->getParameterFlag (b->getName()));
    if (! off)
        return;

    processor->setParameterFlag (a->getName(), 1);
    processor->setParameterFlag (b->getName(), 1);
    for (auto* c : { a, b })
    {
        c->setAlpha (1.0f);
        c->setEnabled (true);
        c->repaint();
    }
    eqPage.showBandInfo (a);
}

void PluginGUI::restoreAllSwitchedOff()
{
    // Goes by the parameter flags, so it needs no record of what was switched off. Transparency
    // and enabled state are not put back, because the destructor calls this and the controls are
    // about to go.
    juce::Array<juce::Component*> controls;
    for (auto* k : mainKnobs())
        controls.add (k);
    for (int i = 0; i < numDriveBands; ++i)
        controls.add (driveBandSlider (i));
    for (int i = 0; i < numBands; ++i)
    {
        controls.add (bandQMinSlider (i));
        controls.add (bandGainSlider (i));
    }
    for (auto* c : controls)
        if (isSwitchable (c) && ! processor->getParameterFlag (c->getName()))
            processor->setParameterFlag (c->getName(), 1);
}

//==============================================================================
// Timer 0 (30 ms).

void PluginGUI::timerCallback (int timerID)
{
    if (timerID != refreshTimer)
        return;

    // The band bars' analyser, while its bars are hidden, drains on this tick
    // instead of waking the message thread with a timer of its own.
    if (++ticksSinceIdleDrain >= SpectAnalyserComponent::idleDrainTicks)
    {
        ticksSinceIdleDrain = 0;
        eqPage.spectrumPanel.getAnalyser().drainWhileIdle();
    }

    // Display changes reach the host as a change of "InfoDump".
    if (processor->guiRefreshPending.exchange (false))
        infoDumpToggle.triggerClick();

    // Ctrl+Alt switch-off and restore. Restoring looks at every control's switch,
    // so it runs only while one may be off: after a pass without both keys held
    // every switch is on again.
    const auto singles = singleSwitchControls();
    for (auto* c : singles)
        switchOffPair (c, c);
    for (int i = 0; i < numBands; ++i)
    {
        // The Q min and Q max faders of a band act as one: hovering over either switches both off.
        switchOffPair (bandQMinSlider (i), bandQMaxSlider (i));
        // Tested inside the loop because the call just before may have set it. While both keys are
        // held, restorePair returns at once, so a pair is not switched off and on again in the
        // same tick.
        if (switchesMayBeOff)
            restorePair (bandQMinSlider (i), bandQMaxSlider (i));
    }
    for (int i = 0; i < numBands; ++i)
    {
        switchOffPair (bandGainSlider (i), bandGainSlider (i));
        if (switchesMayBeOff)
            restorePair (bandGainSlider (i), bandGainSlider (i));
    }
    if (switchesMayBeOff)
    {
        for (auto* c : singles)
            restorePair (c, c);
        const auto mods = juce::ModifierKeys::currentModifiers;
        switchesMayBeOff = mods.isCtrlDown() && mods.isAltDown();
    }

    // Help follows the flag that every open panel shares; a preset load's mark
    // lasts one tick at most.
    const bool help = helpEnabled.load() != 0.0f;
    // Silent, because the flag may have been changed by another panel, and the click handler would
    // then write this instance's settings and the default preset.
    helpSwitch.setToggleState (help, juce::dontSendNotification);
    readOut.setVisible (! bypassSwitch.getToggleState() && help);
    // hasMatrix reflects the bus at construction, so the current channel count is checked again
    // before the selector is shown.
    if (hasMatrix && mainBusIsMultiChannel (*processor))
        matrixSelector.setVisible (true);
    presetManager.presetJustLoaded = false;
}
