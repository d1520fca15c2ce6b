#include "editor/PluginEditor.h"

#include "editor/DefaultSizeWriter.h"
#include "editor/EditorTimers.h"
#include "editor/SettingValues.h"
#include "editor/UserGuides.h"
#include "editor/controls/EditorTypeface.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"

#include <cmath>

namespace
{
constexpr const char* programVersion = "1.1.1";

// Integer value of a settings entry stored as a choice + 1 (at most highest);
// a missing entry, or one that is no such number, reads 0.
int settingAsInt (const PluginProcessor& processor, const juce::String& key, int highest)
{
    return SettingValues::wholeNumber (processor, key, 0, highest, 0);
}

// The largest width or height a stored editor size may have: beyond any display.
constexpr float largestStoredSide = 16384.0f;
} // namespace

PluginEditor::PluginEditor (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      mainPanel (p),
      aboutBox (p),
      processor (&p)
{
    // An AAX instance leaves the Default preset to its editor; a restored project
    // already holds settings entries and is left alone.
    if (p.hostFormatName.equalsIgnoreCase ("AAX") && ! MPresetManager::stateHasSettings (p.valueTreeState))
    {
        p.presetFolder.valueTreeState = &p.valueTreeState;
        p.presetFolder.undoManager = &p.undoManager;
        loadDefaultPreset (p.presetFolder, p);
        mainPanel.presetManager.refreshPresetNameDisplay();
    }

    // Every text drawn without an explicit typeface uses the embedded one.
    EditorTypeface::installInto (juce::LookAndFeel::getDefaultLookAndFeel());
    EditorTypeface::installInto (getLookAndFeel());

    buildUserGuidePaths();
    restoreSize();

    menuButton.setClickingTogglesState (true);
    menuButton.setLookAndFeel (&menuButtonLook);
    menuButton.addListener (this);
    addAndMakeVisible (menuButton);

    addChildComponent (aboutBox);

    startTimer (overlayTimer, 100);

    p.setSettingValue (programVersion, cv_t596_version, settingsType);

    addMouseListener (this, true);

    // paint covers the whole window.
    setOpaque (true);

    // Last: the polling timers of every part tick together from here on.
    EditorTimers::alignPeriodic (*this, { &mainPanel.eqPage.spectrumPanel.getAnalyser() });
}

PluginEditor::~PluginEditor()
{
    // Stopped first, so no tick can reach the panel or the About box while the window is being
    // taken down.
    stopTimer (overlayTimer);
    menu.clear();
    juce::PopupMenu::dismissAllActiveMenus();
    processor->setSettingValue (getWidth(), cv_t596_width, settingsType);
    processor->setSettingValue (getHeight(), cv_t596_height, settingsType);
    removeMouseListener (this);
    menuButton.setLookAndFeel (nullptr);
}

juce::Point<int> PluginEditor::sizeFromSettings (float w, float h)
{
    // A stored size that is no number, or absurdly large, is not restored.
    if (w > 0.0f && h > 0.0f && w <= largestStoredSide && h <= largestStoredSide)
    {
        const float ratio = std::floor (w / h * 10.0f) / 10.0f;
        if (ratio == 1.9f)
            return { (int) w, (int) h };
    }
    return { designWidth, designHeight };
}

void PluginEditor::restoreSize()
{
    const auto stored =
        sizeFromSettings ((float) SettingValues::number (*processor, cv_t596_width, 0.0, largestStoredSide, 0.0),
                          (float) SettingValues::number (*processor, cv_t596_height, 0.0, largestStoredSide, 0.0));
    setSize (stored.x, stored.y);

    setResizable (true, true);

    // The shape is fixed before the limits are applied, so that constraining a
    // restored size to the limits keeps it at 931:489.
    getConstrainer()->setFixedAspectRatio ((double) ((float) designWidth / (float) designHeight));

    const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    const int maxW = juce::jmax (designWidth, (int) (0.9 * area.getWidth()));
    const int maxH = juce::jmax (designHeight, (int) (0.9 * area.getHeight()));
    setResizeLimits (designWidth, designHeight, maxW, maxH);

    addAndMakeVisible (mainPanel);
    mainPanel.toBack();
}

void PluginEditor::buildUserGuidePaths()
{
    // Slot i belongs to UserGuides::guides[i], which lets menuItemChosen index this array with the
    // result of indexOfMenuId.
    for (size_t i = 0; i < userGuidePaths.size(); ++i)
        userGuidePaths[i] = UserGuides::pathOf (UserGuides::guides[i]);
}

juce::Rectangle<int> PluginEditor::scaled (float x, float y, float w, float h) const
{
    const auto width = (float) getWidth(), height = (float) getHeight();
    // Both axes scale separately and the casts drop fractions. In a window of 1862 x 978 the menu
    // button's box 900, 4, 31, 19 becomes 1800, 8, 62, 38.
    return { (int) (x * width / (float) designWidth), (int) (y * height / (float) designHeight),
             (int) (w * width / (float) designWidth), (int) (h * height / (float) designHeight) };
}

void PluginEditor::resized()
{
    mainPanel.setBounds (getLocalBounds());
    aboutBox.setBounds (scaled (186.0f, 97.5f, 558.5f, 293.0f));
    menuButton.setBounds (scaled (900.0f, 4.0f, 31.0f, 19.0f));
    menuButtonLook.setButtonGeometry ((float) menuButton.getWidth(), (float) menuButton.getHeight(), 0.0f, 0.0f, 0.0f,
                                      0.0f);
}

void PluginEditor::paint (juce::Graphics& g)
{
    if (! EditorDrawing::usesCaches())
    {
        paintBackdrop (g, false);
        return;
    }
    drawBackdrop (g, getLocalBounds());
    // The panel and the visible page leave out what the picture already holds,
    // for the rest of this paint (paintOverChildren ends it).
    setStaticLayersComposed (true);
}

void PluginEditor::drawBackdrop (juce::Graphics& g, juce::Rectangle<int> area)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (-area.getPosition());
    if (! g.reduceClipRegion (area))
        return;
    if (EditorDrawing::usesCaches())
        backdrop.draw (g, getLocalBounds(), backdropKey(), [this] (juce::Graphics& pg) { paintBackdrop (pg, true); });
    else
        paintBackdrop (g, true);
}

juce::uint64 PluginEditor::getBackdropKey() const
{
    // The picture's key (bits 0 to 39) and the size it is drawn at.
    return backdropKey() | ((juce::uint64) (getWidth() & 0xfff) << 40) | ((juce::uint64) (getHeight() & 0xfff) << 52);
}

void PluginEditor::paintOverChildren (juce::Graphics&)
{
    setStaticLayersComposed (false);
}

void PluginEditor::setStaticLayersComposed (bool composed) noexcept
{
    const bool panel = composed && mainPanel.isVisible();
    mainPanel.composedByAncestor = panel;
    mainPanel.eqPage.composedByAncestor = panel && mainPanel.eqPage.isVisible();
    mainPanel.drivePage.composedByAncestor = panel && mainPanel.drivePage.isVisible();
}

juce::uint64 PluginEditor::backdropKey() const noexcept
{
    const auto bit = [] (bool b, int position) { return (juce::uint64) (b ? 1 : 0) << position; };
    const bool panel = mainPanel.isVisible();
    return bit (aboutBox.showRequested != 0, 0) | bit (panel, 1) | bit (panel && mainPanel.eqPage.isVisible(), 2) |
        bit (panel && mainPanel.drivePage.isVisible(), 3) | bit (mainPanel.eqPage.showsLitFrame(), 4) |
        ((juce::uint64) snapshotGeneration << 8);
}

void PluginEditor::paintBackdrop (juce::Graphics& g, bool withStaticLayers)
{
    {
        juce::Graphics::ScopedSaveState state (g);
        const auto& background = mainPanel.backgroundImage;
        const int areaHeight =
            background.isValid() ? getWidth() * background.getHeight() / background.getWidth() : getHeight();
        const juce::Rectangle<float> area (0.0f, 0.0f, (float) getWidth(), (float) areaHeight);

        g.fillAll (juce::Colour (0xff1d1f22));

        if (aboutBox.showRequested != 0)
        {
            if (blurredSnapshot.isValid())
                g.drawImage (blurredSnapshot, area, juce::RectanglePlacement::stretchToFit);
            g.setColour (overlayColour);
            g.setOpacity (0.2f);
            g.fillAll();
        }
        else if (background.isValid())
        {
            g.drawImage (background, area, juce::RectanglePlacement::stretchToFit);
        }
    }

    if (! withStaticLayers || ! mainPanel.isVisible())
        return;

    // What the panel and the page would paint next, in the order and with the
    // origin and clip that painting them as children gives.
    const auto compose = [this, &g] (juce::Component& layer, StaticLayer& drawing)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (getLocalPoint (&layer, juce::Point<int>()));
        if (g.reduceClipRegion (layer.getLocalBounds()))
            drawing.paintStaticLayer (g);
    };
    compose (mainPanel, mainPanel);
    if (mainPanel.eqPage.isVisible())
        compose (mainPanel.eqPage, mainPanel.eqPage);
    if (mainPanel.drivePage.isVisible())
        compose (mainPanel.drivePage, mainPanel.drivePage);
}

void PluginEditor::applyPresetDisplayChoices()
{
    // Stored as the choice + 1; a missing entry gives -1, which the controls'
    // ranges clamp to their first choice.
    if (auto* graphType = mainPanel.graphTypeSelector())
        graphType->setValue (settingAsInt (*processor, cv_t596_graphType_sldr, 3 /* graph types */) - 1,
                             juce::sendNotificationAsync);
    mainPanel.pageSelector.setValue (settingAsInt (*processor, cv_t596_graphradio_sldr, 2) - 1,
                                     juce::sendNotificationAsync);

    int meterMode = settingAsInt (*processor, cv_t596_iometermode_btn, 2) - 1;
    if (meterMode == -1)
        meterMode = 0;
    mainPanel.inMeterMode.setToggleState (meterMode != 0, juce::sendNotification);
    mainPanel.outMeterMode.setToggleState (meterMode != 0, juce::sendNotification);
    for (auto* meter : { &mainPanel.inputMeter, &mainPanel.outputMeter })
    {
        meter->mode = meterMode == 0 ? 1 : 0;
        meter->repaint();
    }

    mainPanel.presetManager.clearModifiedMark();
    repaint();
}

void PluginEditor::timerCallback (int timerID)
{
    if (timerID != overlayTimer)
        return;

    // A preset was recorded as current: show the display choices it carries.
    if (mainPanel.presetManager.displayRefreshPending != 0)
    {
        // Cleared before the choices are applied, so a request raised during that work is kept for
        // the next tick.
        mainPanel.presetManager.displayRefreshPending = 0;
        applyPresetDisplayChoices();
    }

    const int requested = aboutBox.showRequested;
    if (requested == aboutBox.shownState)
        return;

    aboutBox.setVisible (requested != 0);
    menuButton.setVisible (requested == 0);
    // With the panel and the menu button hidden, the blurred picture drawn by paint() is what lies
    // behind the box.
    mainPanel.setVisible (requested == 0);
    aboutBox.shownState = requested;
    repaint();
}

void PluginEditor::showAbout()
{
    const auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    aboutBox.showRequested = 1;

    ++snapshotGeneration;
    blurredSnapshot = snapshot.createCopy();
    juce::ImageConvolutionKernel kernel (7);
    kernel.createGaussianBlur (3.0f);
    kernel.applyToImage (blurredSnapshot, snapshot, getLocalBounds());
}

void PluginEditor::mouseDown (const juce::MouseEvent& e)
{
    // A click on the link keeps the box open. Elsewhere the wish is withdrawn here and the timer
    // hides the box on its next tick.
    if (aboutBox.showRequested != 0 && ! aboutBox.hyperlink.isMouseOver (false))
        aboutBox.showRequested = 0;

    // A click outside the open preset browser closes it.
    auto& browser = mainPanel.presetManager;
    if (browser.isBrowserVisible())
    {
        // The event may come from a nested child and the browser's bounds are relative to
        // mainPanel, so both are converted to window coordinates before comparing.
        const auto pos = e.getEventRelativeTo (this).position;
        const auto area = getLocalArea (&mainPanel, browser.getBounds()).toFloat();
        const bool inside =
            pos.x > area.getX() && pos.x < area.getRight() && pos.y > area.getY() && pos.y < area.getBottom();
        if (! inside)
            browser.setBrowserVisible (false);
    }
}

int PluginEditor::getControlParameterIndex (juce::Component& component)
{
    // Controls carry their parameter id as component name; a name without a parameter gives -1.
    if (auto* parameter = processor->valueTreeState.getParameter (component.getName()))
        return parameter->getParameterIndex();
    return -1;
}

juce::PopupMenu PluginEditor::buildMenu()
{
    // Guide ids must differ from 0, aboutItem and setDefaultSizeItem, because menuItemChosen tests
    // those before it looks for a guide.
    juce::PopupMenu printMode, darkMode, guides, result;
    for (const auto& guide : UserGuides::guides)
        (guide.dark ? darkMode : printMode).addItem (guide.menuId, guide.language);
    guides.addSubMenu ("Print Mode", printMode);
    guides.addSubMenu ("Dark Mode", darkMode);

    result.addItem (aboutItem, "About");
    result.addSubMenu ("User Guide", guides);
    result.addItem (setDefaultSizeItem, "Set Default Size");
    return result;
}

void PluginEditor::buttonClicked (juce::Button* button)
{
    if (button != &menuButton)
        return;

    menu.clear();
    menu = buildMenu();
    // The result may arrive after this window has closed: it then does nothing.
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                        [safeThis = juce::Component::SafePointer<PluginEditor> (this)] (int itemID)
                        {
                            if (safeThis != nullptr)
                                safeThis->menuItemChosen (itemID);
                        });
}

void PluginEditor::menuItemChosen (int itemID)
{
    if (itemID == 0) // dismissed
        return;

    if (itemID == aboutItem)
    {
        processor->refreshHostInfo();
        showAbout();
        return;
    }

    if (itemID == setDefaultSizeItem)
    {
        saveDefaultSize ((float) getWidth(), (float) getHeight());
        // The default size was written through the preset folder; this also records the size in
        // the settings of the running instance.
        mainPanel.storeEditorSize();
        processor->guiRefreshPending = true;
        return;
    }

    const int guide = UserGuides::indexOfMenuId (itemID);
    if (guide >= 0)
        openUserGuide (userGuidePaths[(size_t) guide]);
}

void PluginEditor::openUserGuide (const juce::String& path)
{
    UserGuides::open (path);
}

void PluginEditor::saveDefaultSize (float width, float height)
{
    auto& folder = processor->presetFolder;
    folder.valueTreeState = &processor->valueTreeState;
    folder.undoManager = &processor->undoManager;
    DefaultSizeWriter::write (folder, juce::roundToInt (width), juce::roundToInt (height));
}

// The processor's editor is made here, so the engine never includes a GUI header.
juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    // The caller takes ownership of the new editor.
    return new PluginEditor (*this);
}
