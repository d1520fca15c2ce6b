/*
 * Shows product, version, build and host details beside a logo, with a web link near the bottom
 * edge. The constructor fixes the build date and loads the logo; resized() places the link in
 * proportion to the window. paint() either reuses a cached panel shape, font and text or hands
 * over to paintDirectly(), which computes them on each call. Both paths repeat the same
 * proportions, so a layout change belongs in both.
 */
#include "editor/VersionWindowGui.h"

#include "editor/controls/EditorTypeface.h"
#include "editor/controls/EmbeddedImages.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"

#include <TarvoloArt.h>

namespace
{
// The maker's web site is a setting of the build (the plug-in's company website).
#ifdef JucePlugin_ManufacturerWebsite
const char* const makerWebsite = JucePlugin_ManufacturerWebsite;
#else
const char* const makerWebsite = "https://corvane.example";
#endif
const char* const makerName = "Corvane";
} // namespace

// The compiler pads a one-digit day with a second space. Splitting on spaces and dropping empty
// parts turns "Jan  5 2025" into "Jan 5 2025", whose last four characters the constructor takes as
// the year. That initialiser reads buildDate, so buildDate must stay declared before buildYear.
juce::String VersionWindowGui::buildDateFrom (const char* compilerDate)
{
    auto parts = juce::StringArray::fromTokens (juce::String (compilerDate), " ", {});
    parts.removeEmptyStrings();
    return parts.joinIntoString (" ");
}

VersionWindowGui::VersionWindowGui (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      buildDate (buildDateFrom (__DATE__)),
      buildYear (buildDate.getLastCharacters (4)),
      processor (&p)
{
    setSize (designWidth, designHeight);
    logo = EmbeddedImages::load (TarvoloArt::logo_png, TarvoloArt::logo_pngSize);

    const juce::URL site (makerWebsite);
    hyperlink.setURL (site);
    hyperlink.setButtonText (site.getDomain());
    hyperlink.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xff8fc7ff));
    addAndMakeVisible (hyperlink);
}

VersionWindowGui::~VersionWindowGui() = default;

juce::String VersionWindowGui::getInfoText() const
{
    // The operating system is named by its first word's worth of characters
    // ("Windows 10" reads "Windows"), shorter names whole.
    const auto os = processor->osName.substring (0, 7).trimEnd();
    return productName + " " + version + "\n\n" + "Built " + buildDate + "\n\n" +
        juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + buildYear + " " + makerName +
        ". All rights reserved.\n\n" + processor->hostFormatName + " / " + os;
}

void VersionWindowGui::resized()
{
    const int width = getWidth(), height = getHeight();
    const int w = (int) (0.6 * width);
    const int h = (int) (0.07 * height);
    // Centres the link at 95% of the height. At height 250, h is 17 and the top is 237 - 8 = 229,
    // so the link ends at 246, inside the window.
    hyperlink.setBounds ((int) (0.5 * width) - w / 2, (int) (0.95 * height) - h / 2, w, h);
    hyperlink.setFont (EditorTypeface::font ((float) h * 0.8f), false, juce::Justification::centred);
}

void VersionWindowGui::paint (juce::Graphics& g)
{
    if (! EditorDrawing::usesCaches())
        return paintDirectly (g);

    // The same drawing as paintDirectly, from shapes made once per size and a
    // text made when the host's names change.
    const auto width = (float) getWidth(), height = (float) getHeight();
    // The path and font depend on the size alone, so they are rebuilt only when it changes.
    if (shapesSize != juce::Point<int> (getWidth(), getHeight()))
    {
        shapesSize = { getWidth(), getHeight() };
        panel.clear();
        panel.addRoundedRectangle (0.0f, 0.0f, width, height, 0.02f * width);
        textFont = EditorTypeface::font (height * 15.0f / 250.0f);
    }
    // Of the parts of the text, only these two names can change while the window is open, so their
    // copies serve as the cache key. The empty test forces the first build.
    if (infoText.isEmpty() || infoHost != processor->hostFormatName || infoOs != processor->osName)
    {
        infoHost = processor->hostFormatName;
        infoOs = processor->osName;
        infoText = getInfoText();
    }

    g.setColour (juce::Colour (0xff000000).withAlpha (0.8f));
    g.fillPath (panel);
    g.setOpacity (1.0f);
    g.setFont (textFont);
    g.setColour (juce::Colour (0xffffffff));

    const float side = 0.3f * width;
    // The logo spans 15% to 45% of the width, clear of the text, which starts at half. At width
    // 400 that is 60 to 180, with text from 200.
    logoCopy.draw (g, logo, { 0.3f * width - 0.5f * side, 0.5f * height - 0.5f * side, side, side });

    const int m = juce::jmin (getWidth(), (int) (0.5 * getWidth()));
    g.drawFittedText (infoText, { getWidth() - m, 0, m, getHeight() }, juce::Justification::centredLeft, 10, 1.0f);
}

void VersionWindowGui::paintDirectly (juce::Graphics& g)
{
    const auto width = (float) getWidth(), height = (float) getHeight();

    g.setColour (juce::Colour (0xff000000).withAlpha (0.8f));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 0.02f * width);
    g.setOpacity (1.0f);

    g.setFont (EditorTypeface::font (height * 15.0f / 250.0f));
    g.setColour (juce::Colour (0xffffffff));

    const float side = 0.3f * width;
    if (logo.isValid())
        g.drawImage (logo, { 0.3f * width - 0.5f * side, 0.5f * height - 0.5f * side, side, side },
                     juce::RectanglePlacement::stretchToFit);

    const int m = juce::jmin (getWidth(), (int) (0.5 * getWidth()));
    // The text has seven lines counting blanks, within the limit of ten. A minimum scale of 1.0
    // keeps the glyphs from being squeezed horizontally.
    g.drawFittedText (getInfoText(), { getWidth() - m, 0, m, getHeight() }, juce::Justification::centredLeft, 10, 1.0f);
}
