// The preset tree, its looks and the inline panels on screen: mouse clicks on
// rows, the chevron geometry, the panels' layout and keys, and a snapshot.

#include "editor/browser/MPresetManager.h"
#include "editor/browser/PresetTreeSupport.h"
#include "editor/browser/TreeLooks.h"

#include <gtest/gtest.h>

namespace
{
using tarvolo::test::PresetTreeHarness;

// A stand-in for the preset manager panel: the tree's parent and drag container.
struct Panel : juce::Component, juce::DragAndDropContainer
{
    int layouts = 0;
    void resized() override { ++layouts; }
};

// Builds an event whose coordinates belong to c itself, since c is both the event component and
// the originator. The press position and press time repeat the event's own, and the default is one
// left click.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> p, int clicks = 1,
                          juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, p.toFloat(), mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p.toFloat(), now,
                             clicks, false);
}

// Members are destroyed in reverse order, so look and panel go before h, which owns the tree.
// TearDown therefore has to detach the tree from both while all three still exist.
struct TreeOnScreen : ::testing::Test
{
    PresetTreeHarness h { "gui" };
    Panel panel;
    LookAndFeel_MTree look;

    void SetUp() override
    {
        // One call creates the whole chain, so Bass and Sub Bass come into being along with Deep.
        // The tests rely on the resulting order under Presets: Bass 0, Drums 1, Guitars 2, Vocals
        // 3.
        h.makeFolder ("Bass/Sub Bass/Deep");
        h.makeFolder ("Bass/Synth Bass");
        h.makeFolder ("Drums/Kick");
        h.makeFolder ("Guitars");
        h.makeFolder ("Vocals/Lead");
        h.build();
        h.tree->setLookAndFeel (&look);
        h.tree->setIndentSize (18);
        panel.setSize (300, 400);
        panel.addAndMakeVisible (*h.tree);
        h.presetsRoot().setOpen (true);
        // The tests read row positions without running a message loop first, so the rows must be
        // brought up to date here.
        h.tree->updateVisibleItemsNow();
    }

    void TearDown() override
    {
        h.tree->setLookAndFeel (nullptr);
        panel.removeAllChildren();
    }

    juce::Component& content() { return *h.tree->getViewport()->getViewedComponent(); }

    // Calls the content component's handlers directly, at mid-height of the row, so the row must
    // already be laid out. xFromIndent counts from the item's indent: positive lands on the row's
    // body, negative in the open/close area to its left.
    void clickRow (MTreeViewItem& item, int xFromIndent)
    {
        const juce::Point<int> p (item.getIndentX() + xFromIndent, item.getY() + item.itemHeight / 2);
        content().mouseDown (mouseAt (content(), p));
        content().mouseUp (mouseAt (content(), p));
    }
};

TEST_F (TreeOnScreen, ClickOnUnselectedRowReportsThreeTimesSelectedRowTwice)
{
    auto* drums = MTreeViewItem::findItemWithPath (&h.presetsRoot(), h.root().getChildFile ("Drums").getFullPathName());
    ASSERT_NE (drums, nullptr);
    drums->setOpen (false);
    h.tree->updateVisibleItemsNow();
    // Drops whatever the setup reported, so the counts below come from the clicks alone.
    h.reported.clear();

    clickRow (*drums, 10);
    EXPECT_EQ (h.reported.size(), 3);
    EXPECT_TRUE (drums->isSelected());
    clickRow (*drums, 10);
    // The count is cumulative: 3 reports from the first click plus 2 from the click on the row
    // that is now selected.
    EXPECT_EQ (h.reported.size(), 5);
    for (const auto& r : h.reported)
        EXPECT_EQ (r, drums->folder.getFullPathName());
}

TEST_F (TreeOnScreen, ClickInOpenCloseAreaTogglesAndDoubleClickToggles)
{
    auto* bass = h.presetsRoot().getSubItem (0);
    EXPECT_FALSE (bass->isOpen());
    // Five pixels left of the indent is inside the open/close area, so the click opens the folder
    // without selecting it.
    clickRow (*bass, -5);
    EXPECT_TRUE (bass->isOpen());
    EXPECT_EQ (bass->getNumSubItems(), 2);
    EXPECT_FALSE (bass->isSelected());

    h.tree->updateVisibleItemsNow();
    const juce::Point<int> p (bass->getIndentX() + 20, bass->getY() + 5);
    content().mouseDoubleClick (mouseAt (content(), p, 2));
    EXPECT_FALSE (bass->isOpen());
    // A click count of 3 must not toggle again; otherwise the third press of a fast triple click
    // would reopen the folder that the double click closed.
    content().mouseDoubleClick (mouseAt (content(), p, 3));
    EXPECT_FALSE (bass->isOpen());
}

TEST_F (TreeOnScreen, ShortDragStartsNoDrag)
{
    auto* guitars = h.presetsRoot().getSubItem (2);
    const juce::Point<int> p (guitars->getIndentX() + 10, guitars->getY() + 5);
    content().mouseDown (mouseAt (content(), p));
    // Three pixels sideways is still a click with a slightly unsteady hand, so no drag may begin.
    content().mouseDrag (mouseAt (content(), p + juce::Point<int> (3, 0)));
    EXPECT_FALSE (panel.isDragAndDropActive());
    content().mouseUp (mouseAt (content(), p));
}

TEST (TreeLooks, ChevronGeometry)
{
    // The expected bounds fit a half-width s of 0.35 times the shorter side: 7 for a 20-pixel
    // square, around the centre (10, 10). Open spans 10 - 7 to 10 + 7 across; closed spans the
    // same range downwards.
    const auto open = LookAndFeel_MTree::makeChevron ({ 0.0f, 0.0f, 20.0f, 20.0f }, true);
    const auto closed = LookAndFeel_MTree::makeChevron ({ 0.0f, 0.0f, 20.0f, 20.0f }, false);
    EXPECT_NEAR (open.getBounds().getX(), 3.0f, 1e-4);
    EXPECT_NEAR (open.getBounds().getY(), 6.5f, 1e-4);
    EXPECT_NEAR (open.getBounds().getRight(), 17.0f, 1e-4);
    EXPECT_NEAR (open.getBounds().getBottom(), 14.2f, 1e-4);
    EXPECT_NEAR (closed.getBounds().getX(), 7.2f, 1e-4);
    EXPECT_NEAR (closed.getBounds().getY(), 3.0f, 1e-4);
    EXPECT_NEAR (closed.getBounds().getRight(), 14.2f, 1e-4);
    EXPECT_NEAR (closed.getBounds().getBottom(), 17.0f, 1e-4);

    // The shorter side sets the size: 0.35 * 10 gives s = 3.5. Scaling by the width of 60 would
    // give a chevron 42 wide, far taller than its row.
    const auto flat = LookAndFeel_MTree::makeChevron ({ 0.0f, 0.0f, 60.0f, 10.0f }, true);
    EXPECT_NEAR (flat.getBounds().getWidth(), 7.0f, 1e-4); // 2 s with s = 3.5
}

TEST (InlinePanels, WarningPanelModes)
{
    MPresetManager::WarningInlinePanel panel;
    EXPECT_FALSE (panel.isVisible());
    panel.setSize (400, 100);
    // Message-only mode leaves a single button centred in the panel: (400 - 80) / 2 = 160.
    panel.setMode (true);
    EXPECT_FALSE (panel.cancelButton.isVisible());
    EXPECT_EQ (panel.confirmButton.getBounds(), juce::Rectangle<int> (160, 70, 80, 25));

    // With both buttons shown, they meet at the panel's centre: cancel spans 120 to 200 and
    // confirm 200 to 280.
    panel.setMode (false);
    EXPECT_TRUE (panel.cancelButton.isVisible());
    EXPECT_EQ (panel.cancelButton.getBounds(), juce::Rectangle<int> (120, 70, 80, 25));
    EXPECT_EQ (panel.confirmButton.getBounds(), juce::Rectangle<int> (200, 70, 80, 25));
    EXPECT_EQ (panel.confirmButton.getTooltip(), "Save");
    EXPECT_EQ (panel.cancelButton.getTooltip(), "Cancel");
    EXPECT_EQ (panel.confirmButton.getButtonText(), juce::String::charToString (0x2714));

    panel.showMessage ("A preset with this name already exists.");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FALSE (panel.messageOnly);

    int confirmed = 0;
    // No action is set yet, so this click must do nothing harmful. triggerClick only posts the
    // click, so the message loop has to run before its effect can be checked.
    panel.confirmButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    panel.action = [&confirmed] { ++confirmed; };
    panel.confirmButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (confirmed, 1);

    panel.cancelButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (panel.isVisible());
}

TEST (InlinePanels, NamePanelKeys)
{
    MPresetManager::SaveAsInlinePanel panel;
    panel.setSize (400, 100);
    EXPECT_EQ (panel.editor.getBounds(), juce::Rectangle<int> (80, 20, 240, 20));
    EXPECT_EQ (panel.editor.getTextToShowWhenEmpty(), "Preset name");

    juce::StringArray saved;
    panel.action = [&saved] (juce::String name) { saved.add (name); };
    panel.setVisible (true);
    // The editor reports Return and Escape through posted messages.
    panel.editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    PresetTreeHarness::pump();
    // Return hands over even an empty name and leaves the panel open, so checking the name and
    // closing the panel are up to the action.
    EXPECT_EQ (saved, juce::StringArray ({ "" }));
    EXPECT_TRUE (panel.isVisible());

    int cancelled = 0;
    // A cancelAction replaces the panel's own closing: Escape calls it and the panel stays
    // visible. Without one, as below, Escape hides the panel itself.
    panel.cancelAction = [&cancelled] { ++cancelled; };
    panel.editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    PresetTreeHarness::pump();
    EXPECT_EQ (cancelled, 1);
    EXPECT_TRUE (panel.isVisible());

    panel.cancelAction = nullptr;
    panel.editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    PresetTreeHarness::pump();
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (TreeOnScreen, Snapshot)
{
    h.tree->setBounds (0, 0, 260, 240);
    for (auto* path : { "Bass", "Bass/Sub Bass", "Drums" })
    {
        auto* item = MTreeViewItem::findItemWithPath (&h.presetsRoot(), h.root().getChildFile (path).getFullPathName());
        ASSERT_NE (item, nullptr);
        item->setOpen (true);
    }
    // Fixed row sizes keep the picture predictable: ten rows of 22 pixels take 220, which fits the
    // tree's height of 240.
    for (int i = 0; i < h.tree->getNumRowsInTree(); ++i)
    {
        h.tree->getItemOnRow (i)->itemHeight = 22;
        h.tree->getItemOnRow (i)->itemWidth = 220;
    }
    auto* closedVocals = h.presetsRoot().getSubItem (3);
    closedVocals->setOpen (false);
    auto* synth =
        MTreeViewItem::findItemWithPath (&h.presetsRoot(), h.root().getChildFile ("Bass/Synth Bass").getFullPathName());
    synth->setSelected (true, true);
    h.tree->updateVisibleItemsNow();

    // Each entry is depth:name. Lead is absent because Vocals is closed, while Kick shows because
    // Drums was opened.
    EXPECT_EQ (h.rows(),
               juce::StringArray ({ "0:Favorites", "0:Presets", "1:Bass", "2:Sub Bass", "3:Deep", "2:Synth Bass",
                                    "1:Drums", "2:Kick", "1:Guitars", "1:Vocals" }));

    const auto image = h.tree->createComponentSnapshot (h.tree->getLocalBounds(), true, 2.0f);
    const juce::File dir (TARVOLO_TEST_ARTEFACT_DIR);
    dir.createDirectory();
    const auto file = dir.getChildFile ("preset-tree.png");
    // FileOutputStream appends to an existing file, so a picture left by an earlier run has to go
    // first. The inner scope then closes the stream before the size is read.
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (image, out));
    }
    EXPECT_GT (file.getSize(), 1000);

    // The selected row is lighter than an unselected one at the same depth.
    const auto pixelAt = [&image] (MTreeViewItem* item)
    { return image.getPixelAt (2 * (item->getIndentX() + 100), 2 * (item->getY() + 11)).getBrightness(); };
    // Compares Synth Bass with Sub Bass, both at depth 2. The sample lies 100 pixels right of the
    // indent and 11 down, half of a 22-pixel row, with both coordinates doubled because the
    // snapshot is taken at scale 2.
    EXPECT_GT (pixelAt (synth), pixelAt (h.presetsRoot().getSubItem (0)->getSubItem (0)));
}
} // namespace
