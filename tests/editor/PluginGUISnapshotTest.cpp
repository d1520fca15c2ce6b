// Pictures of the whole main panel over its background, at both sizes, with audio
// running, for a person to look at.

#include "PanelRig.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
// Renders the main panel to PNG files while audio runs through the processor. Each size gets its
// own rig with a few parameters moved off their defaults; rendering alternates with time for the
// message loop, then the panel is drawn over its background and written, first as it opens and
// then on the Drive page. The pictures are not compared with anything.
juce::Image panelPicture (PluginGUI& panel)
{
    juce::Image picture (juce::Image::RGB, panel.getWidth(), panel.getHeight(), true);
    {
        juce::Graphics g (picture);
        g.drawImage (panel.backgroundImage, picture.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        g.drawImageAt (snapshot (panel), 0, 0);
    }
    return picture;
}

void writePng (const juce::Image& image, const juce::String& name)
{
    auto file = artefactFolder().getChildFile (name);
    // FileOutputStream appends to an existing file, so a picture left by an earlier run has to go
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (png.writeImageToStream (image, out));
}

void renderSome (PluginProcessor& p, int blocks)
{
    auto signal = makeTestSignal (512 * blocks, 44100.0);
    renderInBlocks (p, signal, 512);
}
} // namespace

TEST (MainPanelSnapshot, WholePanelAtBothSizesWithAudioRunning)
{
    for (const auto size : { juce::Point<int> (931, 489), juce::Point<int> (1862, 978) })
    {
        PanelRig rig (size.x, size.y);
        rig.setHost (eqGainIds[3], 6.0f);
        rig.setHost (eqGainIds[7], -4.0f);
        rig.setHost (cv_t596_drive_sldr, 40.0f);
        for (int i = 0; i < 6; ++i)
        {
            // Eight blocks of 512 are 4096 samples, about 93 ms of audio per round.
            renderSome (*rig.processor, 8);
            pump (60);
        }
        const auto picture = panelPicture (*rig.panel);
        writePng (picture, "main_panel_" + juce::String (size.x) + "x" + juce::String (size.y) + ".png");

        // Drive page.
        rig.panel->pageSelector.setValue (1.0, juce::sendNotificationSync);
        renderSome (*rig.processor, 8);
        pump (120);
        writePng (panelPicture (*rig.panel),
                  "main_panel_drive_" + juce::String (size.x) + "x" + juce::String (size.y) + ".png");
        EXPECT_TRUE (rig.panel->drivePage.isVisible());
    }
}
