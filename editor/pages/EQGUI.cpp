#include "editor/pages/EQGUI.h"

#include "editor/PanelGeometry.h"
#include "editor/SettingValues.h"
#include "editor/controls/EmbeddedImages.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"

#include "TarvoloArt.h"

namespace
{
// A design-frame rectangle scaled to the page, in single precision, truncated.
juce::Rectangle<int> scaledBox (PanelGeometry::Box b, float width, float height)
{
    // Position and size are truncated separately, so a right edge can fall short of its scaled
    // place: at a scale of 1.5, x 11 and width 11 give 16 and 16, ending at 32 instead of 33.
    const float sx = width / PanelGeometry::pageWidth, sy = height / PanelGeometry::pageHeight;
    return { (int) (b.x * sx), (int) (b.y * sy), (int) (b.w * sx), (int) (b.h * sy) };
}

constexpr int numGraphTypes = 3;
} // namespace

EQGUI::EQGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (&p),
      bandSliders (p),
      responsePanel (p),
      spectrumPanel (p),
      qMinReadOut (p, 0),
      qMaxReadOut (p, 0),
      currentQReadOut (p, 0)
{
    addAndMakeVisible (responsePanel);
    addAndMakeVisible (spectrumPanel);
    addAndMakeVisible (bandSliders);
    addMouseListener (this, true);

    frameImage = EmbeddedImages::load (TarvoloArt::page_frame_png, TarvoloArt::page_frame_pngSize);
    litFrameImage = EmbeddedImages::load (TarvoloArt::page_frame_lit_png, TarvoloArt::page_frame_lit_pngSize);

    // Stored as the graph type + 1; a missing entry, or one that is no such number, reads 0.
    const int stored = SettingValues::wholeNumber (*processor, cv_t596_graphType_sldr, 0, numGraphTypes, 0);
    const int graphType = juce::jmax (0, stored - 1);

    graphTypeSelector.setRange (0.0, (double) (numGraphTypes - 1), 1.0);
    graphTypeSelector.setValue (graphType, juce::sendNotificationAsync);
    graphTypeSelector.addListener (this);
    graphTypeSelector.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
    graphTypeSelector.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    graphTypeSelector.setLookAndFeel (&selectorLook);
    addAndMakeVisible (graphTypeSelector);

    updateView();

    for (auto* readOut : { &qMinReadOut, &qMaxReadOut, &currentQReadOut })
    {
        addAndMakeVisible (*readOut);
        // Display only: clicks go to whatever lies beneath.
        readOut->setInterceptsMouseClicks (false, false);
    }

    for (int i = 0; i < bandSliders.getQMinSliders().size(); ++i)
    {
        bandSliders.getQMinSliders()[i]->addListener (this);
        bandSliders.getQMaxSliders()[i]->addListener (this);
        bandSliders.getGainSliders()[i]->addListener (this);
    }
    bandSliders.getLinkMinSlider().addListener (this);
    bandSliders.getLinkMaxSlider().addListener (this);

    for (auto [hotspot, look] : { std::pair<juce::TextButton*, LAFs::ButtonLAF*> { &qMinHotspot, &qMinHotspotLook },
                                  std::pair<juce::TextButton*, LAFs::ButtonLAF*> { &qMaxHotspot, &qMaxHotspotLook } })
    {
        hotspot->setLookAndFeel (look);
        addAndMakeVisible (*hotspot);
        hotspot->addListener (this);
        hotspot->setAlpha (0.0f);
    }
}

EQGUI::~EQGUI()
{
    removeMouseListener (this);
    graphTypeSelector.removeListener (this);
    graphTypeSelector.setLookAndFeel (nullptr);
    qMinHotspot.setLookAndFeel (nullptr);
    qMaxHotspot.setLookAndFeel (nullptr);
}

void EQGUI::updateView()
{
    // The visibility calls must come before updateLayerActivity, which reads them back. Type 2
    // hides both graphs, so neither of them is active then.
    const int type = getGraphType();
    responsePanel.setVisible (type == 1);
    spectrumPanel.setVisible (type == 0);
    bandSliders.setVisible (true);
    qMinReadOut.setVisible (true);
    qMaxReadOut.setVisible (true);
    bandSliders.setGraphMode (type == 1 || type == 2);
    updateLayerActivity();
}

void EQGUI::visibilityChanged()
{
    pageShown = isVisible();
    updateLayerActivity();
}

void EQGUI::setPanelShown (bool shown)
{
    panelShown = shown;
    updateLayerActivity();
}

void EQGUI::updateLayerActivity()
{
    // Both flags start as true and are changed by visibilityChanged and setPanelShown. With type 0
    // on screen the spectrum is active and the response graph is not, because updateView has
    // hidden it.
    const bool onScreen = pageShown && panelShown;
    responsePanel.setActive (onScreen && responsePanel.isVisible());
    spectrumPanel.setActive (onScreen && spectrumPanel.isVisible());
}

//==============================================================================
void EQGUI::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &graphTypeSelector)
    {
        updateView();
        const int entry = getGraphType() + 1;
        const bool changed =
            SettingValues::wholeNumber (*processor, cv_t596_graphType_sldr, 0, numGraphTypes, 0) != entry;
        processor->setSettingValue (entry, cv_t596_graphType_sldr, settingsType);
        // A display choice is no parameter: tell the host the project changed
        // (the restored value that reaches here after construction is no change).
        if (changed)
            processor->guiRefreshPending = true;
    }
    showBandInfo (slider);
}

bool EQGUI::isBandControl (juce::Component* c)
{
    if (c == nullptr)
        return false;
    if (c == &bandSliders.getLinkMinSlider() || c == &bandSliders.getLinkMaxSlider())
        return true;
    for (int i = 0; i < bandSliders.getQMinSliders().size(); ++i)
        if (c == bandSliders.getQMinSliders()[i] || c == bandSliders.getQMaxSliders()[i] ||
            c == bandSliders.getGainSliders()[i])
            return true;
    return false;
}

juce::Component* EQGUI::bandControlOf (juce::Component* c)
{
    // A fader's value box is a child of the fader: it stands for the fader.
    for (auto* walk = c; walk != nullptr && walk != this; walk = walk->getParentComponent())
        if (isBandControl (walk))
            return walk;
    // No band control was found on the way up to the page. The component comes back unchanged and
    // showBandInfo then matches nothing; a null argument stays null.
    return c;
}

void EQGUI::showBandInfo (juce::Component* component)
{
    component = bandControlOf (component);
    if (component == nullptr)
        return;

    const auto& qMins = bandSliders.getQMinSliders();
    const auto& qMaxs = bandSliders.getQMaxSliders();
    const auto& gains = bandSliders.getGainSliders();
    // The loop stops at the shortest list, so each index used below is valid in all three.
    for (int i = 0; i < numBands && i < qMins.size() && i < qMaxs.size() && i < gains.size(); ++i)
    {
        if (component != qMins[i] && component != qMaxs[i] && component != gains[i])
            continue;
        // This is the engine's stored value, read atomically; a band beyond the array shows 0.
        const auto& currentQ = processor->subProcessors[0].currentQ;
        const float q = juce::isPositiveAndBelow (i, (int) currentQ.size()) ? currentQ[(size_t) i].load() : 0.0f;
        // The read-outs repaint themselves; the page's own drawing stays.
        currentQReadOut.showValue (q);
        qMinReadOut.showSliderValue (*qMins[i]);
        qMaxReadOut.showSliderValue (*qMaxs[i]);
    }

    if (component == &bandSliders.getLinkMinSlider() || component == &bandSliders.getLinkMaxSlider())
    {
        // Either master fills both read-outs with the shared pair. The current Q keeps its last
        // value, since the masters belong to no single band.
        qMinReadOut.showSliderValue (bandSliders.getLinkMinSlider());
        qMaxReadOut.showSliderValue (bandSliders.getLinkMaxSlider());
    }
}

void EQGUI::mouseEnter (const juce::MouseEvent& e)
{
    showBandInfo (e.eventComponent);
}

void EQGUI::mouseDown (const juce::MouseEvent& e)
{
    showBandInfo (e.eventComponent);
}

void EQGUI::mouseExit (const juce::MouseEvent& e)
{
    // Leaving a link toggle switches the current Q read-out to its help entry 0. Leaving any other
    // control changes nothing here, so the last band's values stay visible.
    for (auto* toggle : bandSliders.getLinkToggles())
    {
        if (e.eventComponent == toggle)
        {
            currentQReadOut.showHelp (0);
            return;
        }
    }
}

//==============================================================================
void EQGUI::paint (juce::Graphics& g)
{
    if (! composedByAncestor)
        paintStaticLayer (g);
}

bool EQGUI::showsLitFrame() const noexcept
{
    // The side glow is the page's "on" light: bypass puts it out.
    return processor->subProcessors[0].params.bypass.load() == 0.0f;
}

void EQGUI::paintStaticLayer (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    if (frameImage.isValid())
        g.drawImage (frameImage, area, juce::RectanglePlacement::stretchToFit);
    // The lit frame is drawn over the plain one, so when bypass or a missing image leaves it out,
    // the page still has its frame.
    if (showsLitFrame() && litFrameImage.isValid())
        g.drawImage (litFrameImage, area, juce::RectanglePlacement::stretchToFit);
}

void EQGUI::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const double wd = getWidth(), hd = getHeight();

    bandSliders.setBounds (0, 0, getWidth(), getHeight());
    // Fractions of the page, truncated: a page of 642 x 306 gives x 5, y 55, width 620 and height
    // 220.
    responsePanel.setBounds ((int) (0.009 * wd), (int) (0.18 * hd), (int) (0.966 * wd), (int) (0.72 * hd));
    spectrumPanel.setBounds (0, 0, getWidth(), getHeight());

    const auto selector = scaledBox (PanelGeometry::graphTypeSelector, w, h);
    graphTypeSelector.setBounds (selector);
    // Each look gets the truncated size rather than the exact scaled one, so that it matches the
    // bounds its control really has.
    selectorLook.setSliderGeometry ((float) selector.getWidth(), (float) selector.getHeight());

    const auto qMax = scaledBox (PanelGeometry::qMaxHotspot, w, h);
    qMaxHotspot.setBounds (qMax);
    qMaxHotspotLook.setButtonGeometry ((float) qMax.getWidth(), (float) qMax.getHeight(), 0.0f, 0.0f, 0.0f, 0.0f);
    const auto qMin = scaledBox (PanelGeometry::qMinHotspot, w, h);
    qMinHotspot.setBounds (qMin);
    qMinHotspotLook.setButtonGeometry ((float) qMin.getWidth(), (float) qMin.getHeight(), 0.0f, 0.0f, 0.0f, 0.0f);

    qMaxReadOut.setBounds (scaledBox (PanelGeometry::qMaxReadOut, w, h));
    qMinReadOut.setBounds (scaledBox (PanelGeometry::qMinReadOut, w, h));
    currentQReadOut.setBounds (scaledBox (PanelGeometry::currentQReadOut, w, h));
}
