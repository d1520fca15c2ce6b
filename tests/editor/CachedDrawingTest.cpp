// The editor's cached drawing against its direct drawing: the backdrop composed
// once, the prescaled copies of every image, the laid-out texts and the response
// graph's cached picture give the same picture as drawing every image straight
// from the artwork on every paint, at the design size, twice it and an odd size
// between, for the Drive page, both EQ views and the About box, with audio
// running. The reference is the same editor drawn directly (the direct path stays
// callable), in the same message-loop turn, so both see the same state.

#include "EditorTestSupport.h"

#include "editor/drawing/PrescaledImage.h"
#include "engine/EngineTestSupport.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
struct Difference
{
    int largest = 0;
    juce::Point<int> where;
};

// The largest difference of any channel of any pixel.
Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    if (a.getBounds() != b.getBounds())
    {
        d.largest = 256;
        return d;
    }
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pa.height; ++y)
        for (int x = 0; x < pa.width; ++x)
        {
            const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
            const int diff =
                juce::jmax (std::abs (ca.getRed() - cb.getRed()), std::abs (ca.getGreen() - cb.getGreen()),
                            std::abs (ca.getBlue() - cb.getBlue()), std::abs (ca.getAlpha() - cb.getAlpha()));
            if (diff > d.largest)
                d = { diff, { x, y } };
        }
    return d;
}

juce::Image directPicture (juce::Component& c, juce::Rectangle<int> area)
{
    EditorDrawing::setUsesCaches (false);
    auto image = c.createComponentSnapshot (area, true, 1.0f);
    EditorDrawing::setUsesCaches (true);
    return image;
}

struct View
{
    const char* name;
    int page;      // 0 EQ, 1 Drive
    int graphType; // 0 spectrum, 1 response
    bool about;
};

const View views[] {
    { "drive", 1, 0, false },
    { "spectrum", 0, 0, false },
    { "response", 0, 1, false },
    { "about", 0, 0, true },
};

// Areas worth a partial repaint of their own: what moves, and a corner of the
// backdrop.
juce::Array<juce::Rectangle<int>> movingAreas (PluginEditor& editor)
{
    auto& panel = editor.mainPanel;
    auto inEditor = [&editor] (juce::Component& c) { return editor.getLocalArea (&c, c.getLocalBounds()); };
    juce::Array<juce::Rectangle<int>> areas { inEditor (panel.inputMeter),
                                              inEditor (panel.outputMeter),
                                              inEditor (panel.eqPage.spectrumPanel.getBar (5)),
                                              inEditor (panel.eqPage.responsePanel.getGraph()),
                                              inEditor (*panel.bandGainSlider (3)),
                                              inEditor (panel.drivePage.getLed (2)),
                                              { 0, 0, 40, 30 } };
    // A partial area across the graph's plot, as a fader's repaint is.
    areas.add (inEditor (*panel.bandGainSlider (6)).getIntersection (inEditor (panel.eqPage.responsePanel.getGraph())));
    return areas;
}
} // namespace

TEST (CachedDrawing, SamePictureAsDirectDrawingAtThreeSizesForEveryView)
{
    for (const auto size : { juce::Point<int> (931, 489), juce::Point<int> (1862, 978), juce::Point<int> (1200, 630) })
    {
        ScopedFreshHome home;
        PluginProcessor processor;
        processor.setSettingValue (size.x, cv_t596_width, settingsType);
        processor.setSettingValue (size.y, cv_t596_height, settingsType);
        AudioThread audio (processor);
        // Something to draw: a boosted and a cut band, drive up.
        setParameter (processor, eqGainIds[5], 8.0f);
        setParameter (processor, eqGainIds[2], -5.0f);
        setParameter (processor, cv_t596_drive_sldr, 60.0f);
        OpenEditor editor (processor);
        ASSERT_NE (editor.get(), nullptr);
        ASSERT_EQ (editor->getWidth(), size.x);
        ASSERT_EQ (editor->getHeight(), size.y);
        auto& panel = editor->mainPanel;

        for (const auto& view : views)
        {
            const juce::String label =
                juce::String (view.name) + " at " + juce::String (size.x) + " x " + juce::String (size.y);
            panel.pageSelector.setValue (view.page, juce::sendNotificationSync);
            panel.eqPage.graphTypeSelector.setValue (view.graphType, juce::sendNotificationSync);
            if (view.about)
                editor->menuItemChosen (PluginEditor::aboutItem);
            pump (700); // meters, bars and the response graph move with the audio

            // One turn of the message loop: nothing changes between the pictures.
            const auto bounds = editor->getLocalBounds();
            const auto cached = editor->createComponentSnapshot (bounds, true, 1.0f);
            const auto cachedAgain = editor->createComponentSnapshot (bounds, true, 1.0f);
            const auto direct = directPicture (*editor, bounds);

            const auto first = compare (cached, direct);
            EXPECT_LE (first.largest, 1) << label << ", at " << first.where.toString();
            const auto again = compare (cachedAgain, direct);
            EXPECT_LE (again.largest, 1) << label << " (from the caches), at " << again.where.toString();

            // A repaint of a part paints that part as a whole paint does.
            if (! view.about)
                for (const auto& area : movingAreas (*editor))
                {
                    if (area.isEmpty() || ! bounds.contains (area))
                        continue;
                    const auto part =
                        compare (editor->createComponentSnapshot (area, true, 1.0f), direct.getClippedImage (area));
                    EXPECT_LE (part.largest, 1)
                        << label << ", part " << area.toString() << " at " << part.where.toString();
                }

            juce::FileOutputStream out (artefactFolder().getChildFile ("cached_" + juce::String (view.name) + "_" +
                                                                       juce::String (size.x) + "x" +
                                                                       juce::String (size.y) + ".png"));
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (cached, out);

            if (view.about)
            {
                editor->aboutBox.showRequested = 0;
                pump (150);
            }
        }
        audio.stop();
    }
}
