// The Linux build's pictures of the editor in the comparison state, written for
// the Windows build's GUI tests, which run later (under Wine, as windows.tests)
// and compare their own pictures of the same state with these.

#include "CrossPlatformEditor.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS

using namespace tarvolo::test;

TEST (CrossPlatformReference, EditorPicturesForTheWindowsBuild)
{
    const auto folder = artefactFolder().getChildFile ("cross-platform");
    folder.createDirectory();
    for (const auto size : { juce::Point<int> (931, 489), juce::Point<int> (1862, 978) })
        for (const int page : { 0, 1 })
        {
            ScopedFreshHome home ("reference");
            PluginProcessor processor;
            setComparisonState (processor, size, page);
            OpenEditor editor (processor);
            ASSERT_EQ (editor->getWidth(), size.x);
            ASSERT_EQ (editor->mainPanel.drivePage.isVisible(), page == 1);

            const auto picture = pictureOf (*editor);
            // A reference that still moves could never be matched.
            EXPECT_TRUE (picture.settled) << size.x << " page " << page;
            EXPECT_FALSE (picture.text.isEmpty());
            EXPECT_GT (picture.controls.size(), 30u);
            writePicture (picture, folder.getChildFile (pictureName ("linux", page, size, ".png")),
                          folder.getChildFile (pictureName ("linux", page, size, ".txt")));

            // Read back, it compares equal to itself.
            const auto back = readPicture (folder.getChildFile (pictureName ("linux", page, size, ".png")),
                                           folder.getChildFile (pictureName ("linux", page, size, ".txt")));
            const auto same = compare (picture, back);
            EXPECT_EQ (same.largestMean(), 0.0) << same.describe();
            EXPECT_EQ (same.largestEdgeOffset, 0);
            EXPECT_EQ (same.controlsCompared, (int) picture.controls.size());
        }
}

#endif
