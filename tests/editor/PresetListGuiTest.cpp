// The preset list on screen, driven by real mouse and key events through the
// window's peer: clicks on names and stars, double clicks, keys, drawing, a
// drag onto the tree, and a snapshot.

#include "editor/browser/MTreeViewItem.h"
#include "editor/browser/PresetAlerts.h"
#include "editor/browser/PresetListSupport.h"
#include "editor/browser/TreeLooks.h"
#include "GuiHarness.h"
#include "presets/DragDescriptions.h"
#include "presets/PresetMoves.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarvolo::test;

// A stand-in for the preset manager panel: the list's parent and drag container.
struct Panel : juce::Component, juce::DragAndDropContainer
{
    // Counts the keys that got past the list. JUCE offers an unhandled key to the parent next, so
    // zero means the list consumed them all.
    int keysSeen = 0;
    bool keyPressed (const juce::KeyPress&) override
    {
        ++keysSeen;
        return true;
    }
};

// Shows four presets in a real window and records what the model reports, by preset name and in
// order. Members are destroyed in reverse, so the list goes before its panel and window, and the
// harness with the model goes last; TearDown cuts the links between them before that.
struct ListOnScreen : ::testing::Test
{
    static constexpr int rowHeight = 30;

    PresetListHarness h { "listgui" };
    TestWindow window { 700, 500 };
    Panel panel;
    MListBox list;
    Mouse mouse;
    juce::StringArray clicked, doubleClicked, starred;
    juce::Array<juce::KeyPress> keys;
    juce::File folder;

    void SetUp() override
    {
        // The rows come out as Alpha 0, Bravo 1, Charlie 2 and Delta 3, and the tests address them
        // by these numbers.
        folder = h.root().getChildFile ("Keys");
        for (auto* name : { "Alpha", "Bravo", "Charlie", "Delta" })
            h.makePreset (juce::String ("Keys/") + name + ".T596Preset");
        h.attachSettings();

        h.model.listBox = &list;
        h.model.onRowClicked = [this] (juce::File& f) { clicked.add (f.getFileNameWithoutExtension()); };
        h.model.onRowDoubleClicked = [this] (juce::File& f) { doubleClicked.add (f.getFileNameWithoutExtension()); };
        h.model.onFavouritesChanged = [this] (juce::File& f) { starred.add (f.getFileNameWithoutExtension()); };
        list.onKeyPress = [this] (juce::KeyPress& k)
        {
            keys.add (k);
            // False means not handled, yet the key must still stop at the list; the keyboard test
            // relies on this answer to show it.
            return false;
        };
        h.model.rebuildFromFolder (folder);
        list.setModel (&h.model);
        list.setRowHeight (rowHeight);
        list.updateContent();

        window.show (panel, { 0, 0, 700, 500 });
        panel.addAndMakeVisible (list);
        // Four rows of 30 fill 120 of the 400 pixels, which leaves empty list below them for the
        // drawing test to sample. The space to the left is where the drag test puts its tree.
        list.setBounds (350, 20, 300, 400);
        pump (30);
    }

    void TearDown() override
    {
        // List and model point at each other, so both directions are cut, along with the model's
        // plain pointer to the settings.
        list.setModel (nullptr);
        h.model.listBox = nullptr;
        h.model.settingsFile = nullptr;
    }

    juce::Point<float> inRow (int row, int x, int yInRow = rowHeight / 2)
    {
        // With true the position is relative to the list's own corner and takes scrolling into
        // account, so the same helper still finds a row after the wheel has moved the view.
        const auto r = list.getRowPosition (row, true);
        return { (float) (r.getX() + x), (float) (r.getY() + yInRow) };
    }

    // Margin 3 plus half of the star's side of 24, which is the centre of the star box.
    juce::Point<float> onStar (int row) { return inRow (row, 3 + 12, 3 + 12); }
    juce::Point<float> onName (int row) { return inRow (row, 120); }

    void click (juce::Point<float> p)
    {
        // Sets this click apart from the one before it. Two quick clicks on the same spot would
        // count as a double click and reach another callback.
        mouse.pause();
        mouse.click (list, p);
        pump (10);
    }

    juce::String path (const char* name) const
    {
        return folder.getChildFile (juce::String (name) + ".T596Preset").getFullPathName();
    }
};

TEST_F (ListOnScreen, ClickOnNameSelectsTheRowAloneAndReportsIt)
{
    click (onName (1));
    EXPECT_EQ (list.getSelectedRow(), 1);
    EXPECT_EQ (clicked, juce::StringArray ("Bravo"));
    click (onName (3));
    EXPECT_EQ (list.getNumSelectedRows(), 1);
    EXPECT_EQ (list.getSelectedRow(), 3);
    EXPECT_EQ (clicked.joinIntoString (","), "Bravo,Delta");
    // The selected row clicked again reports again (the manager loads it again).
    click (onName (3));
    EXPECT_EQ (clicked.joinIntoString (","), "Bravo,Delta,Delta");
    EXPECT_TRUE (h.model.favourites.isEmpty());
}

TEST_F (ListOnScreen, StarClickTogglesTheFavouriteAndLeavesTheSelection)
{
    click (onName (0));
    ASSERT_EQ (list.getSelectedRow(), 0);
    // Forgets the click that made the selection, so that the empty checks below speak for the star
    // clicks alone.
    clicked.clear();

    click (onStar (2));
    EXPECT_EQ (list.getSelectedRow(), 0);
    EXPECT_EQ (list.getNumSelectedRows(), 1);
    EXPECT_TRUE (clicked.isEmpty());
    EXPECT_TRUE (h.model.isFavourite (path ("Charlie")));
    EXPECT_EQ (starred, juce::StringArray ("Charlie"));
    EXPECT_EQ (h.settings->getValue ("favoritePresets"), path ("Charlie"));

    // The star of the selected row: still selected, nothing loaded.
    click (onStar (0));
    EXPECT_EQ (list.getSelectedRow(), 0);
    EXPECT_TRUE (clicked.isEmpty());
    // Favourites are stored as full paths, one to a line, in the order they were starred and not
    // in row order: Charlie came first, then Alpha.
    EXPECT_EQ (h.settings->getValue ("favoritePresets"), path ("Charlie") + "\n" + path ("Alpha"));

    // Again: off.
    click (onStar (2));
    EXPECT_FALSE (h.model.isFavourite (path ("Charlie")));
    EXPECT_EQ (h.settings->getValue ("favoritePresets"), path ("Alpha"));
    // The callback runs when a star goes off as well as on, hence Charlie twice.
    EXPECT_EQ (starred.joinIntoString (","), "Charlie,Alpha,Charlie");
    EXPECT_EQ (list.getSelectedRow(), 0);

    // With nothing selected a star click selects nothing.
    list.deselectAllRows();
    click (onStar (3));
    EXPECT_EQ (list.getNumSelectedRows(), 0);
    EXPECT_TRUE (h.model.isFavourite (path ("Delta")));

    // The file follows 200 ms after the last change, inside the temporary home.
    pump (400);
    // The 400 ms pumped above are twice the delay, so the file should be there by now.
    const auto file = h.home.folder().getChildFile (".config/Corvane/T596 Tarvolo_Presets.settings");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("favoritePresets"));
}

TEST_F (ListOnScreen, StarsSetByClicksShowInTheNextEditor)
{
    click (onStar (1));
    click (onStar (3));
    // The editor closes: its list and settings file go (the file is written then).
    list.setModel (nullptr);
    h.model.listBox = nullptr;
    h.model.settingsFile = nullptr;
    h.settings.reset();
    ASSERT_TRUE (h.settingsFileInHome().existsAsFile());

    // A new editor: its own settings file object, model and list.
    auto settings = favouritessettings::create();
    MListBoxModel model;
    MListBox second;
    model.settingsFile = settings.get();
    // Reads from the settings file assigned on the line above, so the two cannot change places.
    model.loadFavourites();
    model.listBox = &second;
    model.rebuildFromFolder (folder);
    second.setModel (&model);
    second.setRowHeight (rowHeight);
    panel.addAndMakeVisible (second);
    second.setBounds (list.getBounds());
    second.updateContent();
    pump (30);

    EXPECT_EQ (model.favourites.joinIntoString ("|"), path ("Bravo") + "|" + path ("Delta"));
    const auto image = snapshot (second);
    for (int row = 0; row < 4; ++row)
    {
        const auto star =
            MListBoxModel::starBoxForRowHeight (rowHeight) + second.getRowPosition (row, true).getPosition();
        int yellow = 0;
        for (int y = star.getY(); y < star.getBottom(); ++y)
            for (int x = star.getX(); x < star.getRight(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() < 80)
                    ++yellow;
        // Compares two yes-or-no answers, so a missing star on rows 1 and 3 fails just as an extra
        // one on rows 0 and 2 does. The box has 24 x 24 = 576 pixels, and asking for 60 leaves
        // room for soft edges.
        EXPECT_EQ (yellow > 60, row == 1 || row == 3) << "row " << row;
    }

    // And a star click there turns one off again for good.
    mouse.pause();
    mouse.click (second, second.getRowPosition (1, true).getPosition().toFloat() + juce::Point<float> (15.0f, 15.0f));
    pump (10);
    EXPECT_EQ (model.favourites.joinIntoString ("|"), path ("Delta"));
    second.setModel (nullptr);
    model.listBox = nullptr;
    model.settingsFile = nullptr;
    settings.reset();
    panel.removeChildComponent (&second);
    // A third settings object has only the file to read from, so this shows that the removed star
    // was written to disk when the second one was destroyed.
    auto third = favouritessettings::create();
    EXPECT_EQ (third->getValue ("favoritePresets"), path ("Delta"));
}

TEST_F (ListOnScreen, StarBoxEdgesDecideBetweenStarAndSelection)
{
    // Row height 30: margin 3, star side 24, star box (3, 3, 24, 24).
    struct Case
    {
        int x, y;
        bool star;
    };
    // One point on either side of each edge. The box starts at 3 and is 24 long, so it covers 3 to
    // 26, and 27 is already outside.
    const Case cases[] = { { 2, 15, false }, { 3, 15, true }, { 26, 15, true }, { 27, 15, false },
                           { 15, 2, false }, { 15, 3, true }, { 15, 26, true }, { 15, 27, false } };

    for (const auto& c : cases)
    {
        list.deselectAllRows();
        clicked.clear();
        // Each star hit toggles Bravo and the loop never resets it, so a case is judged by whether
        // the state changed, not by what it is.
        const bool wasFavourite = h.model.isFavourite (path ("Bravo"));
        click (inRow (1, c.x, c.y));
        EXPECT_EQ (h.model.isFavourite (path ("Bravo")) != wasFavourite, c.star) << c.x << "," << c.y;
        EXPECT_EQ (list.getSelectedRow() == 1, ! c.star) << c.x << "," << c.y;
        EXPECT_EQ (clicked.size(), c.star ? 0 : 1) << c.x << "," << c.y;
    }
}

TEST_F (ListOnScreen, DoubleClickOnNameReportsForLoadAndClose)
{
    mouse.pause();
    mouse.doubleClick (list, onName (2));
    pump (10);
    EXPECT_EQ (doubleClicked, juce::StringArray ("Charlie"));
    EXPECT_EQ (list.getSelectedRow(), 2);

    // A quick double click on a star is two star clicks, not a load.
    mouse.pause();
    mouse.doubleClick (list, onStar (1));
    pump (10);
    EXPECT_EQ (doubleClicked, juce::StringArray ("Charlie"));
    // The first click turned the star on and the second turned it off, so Bravo ends as it began
    // while the callback ran twice.
    EXPECT_FALSE (h.model.isFavourite (path ("Bravo")));
    EXPECT_EQ (starred.size(), 2);
}

TEST_F (ListOnScreen, ClickGivesTheKeyboardFocusAndKeysStopAtTheList)
{
    panel.setWantsKeyboardFocus (true);
    // The panel takes the focus first, so that finding it in the list afterwards can only be the
    // work of the click.
    panel.grabKeyboardFocus();
    click (onName (0));
    EXPECT_TRUE (list.hasKeyboardFocus (true));

    auto* peer = list.getPeer();
    ASSERT_NE (peer, nullptr);
    // Keys go in at the window's peer, which passes them to the focused component and then up its
    // parents, as real typing does.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    peer->handleKeyPress (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 's'));
    ASSERT_EQ (keys.size(), 3);
    EXPECT_EQ (keys[0], juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (keys[2].getModifiers(), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (panel.keysSeen, 0);
    // No navigation of its own: Down did not move the selection.
    EXPECT_EQ (list.getSelectedRow(), 0);

    // Without a key callback keys are still consumed.
    list.onKeyPress = nullptr;
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (panel.keysSeen, 0);
}

TEST_F (ListOnScreen, RowsDrawStarsNamesAndSelection)
{
    h.model.addFavourite (path ("Bravo"));
    list.selectRow (2);
    list.repaint();
    pump (30);
    const auto image = snapshot (list);

    const auto countIn = [&image] (juce::Rectangle<int> area, auto&& test)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += test (image.getPixelAt (x, y)) ? 1 : 0;
        return n;
    };
    // Blue tells the two colours apart: below 80 for yellow and above 200 for white, so no pixel
    // can count as both.
    const auto yellow = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() < 80; };
    const auto white = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; };
    const auto starArea = [this] (int row)
    { return MListBoxModel::starBoxForRowHeight (rowHeight) + list.getRowPosition (row, true).getPosition(); };
    const auto nameArea = [this] (int row)
    {
        const int x = MListBoxModel::nameXForRowHeight (rowHeight);
        return juce::Rectangle<int> (x, 0, 120, rowHeight) + list.getRowPosition (row, true).getPosition();
    };

    // A filled yellow star on the favourite, an outlined white one elsewhere.
    EXPECT_GT (countIn (starArea (1), yellow), 60);
    EXPECT_EQ (countIn (starArea (1), white), 0);
    EXPECT_GT (countIn (starArea (0), white), 20);
    EXPECT_EQ (countIn (starArea (0), yellow), 0);
    EXPECT_LT (countIn (starArea (0), white), countIn (starArea (1), yellow));
    // Names in white right of the star.
    EXPECT_GT (countIn (nameArea (0), white), 40);
    // A strip four pixels wide that ends one pixel before the name's x. No white in it means that
    // row 0's star and its text do not run into each other.
    EXPECT_EQ (countIn (juce::Rectangle<int> (MListBoxModel::nameXForRowHeight (rowHeight) - 5, 0, 4, rowHeight),
                        white),
               0);

    // The selected row's background is dark grey; an unselected row shows the
    // list's own black with dark grey at 0.3 over it.
    const auto selectedBackground = image.getPixelAt (280, list.getRowPosition (2, true).getCentreY());
    EXPECT_EQ (selectedBackground.getARGB(), 0xff555555u);
    const auto plain = image.getPixelAt (280, list.getRowPosition (3, true).getCentreY());
    // Dark grey is 0x55, or 85, and 0.3 of that over black is 25.5, about 0x19. The tolerance of 2
    // absorbs rounding.
    EXPECT_NEAR (plain.getRed(), 0x19, 2);
    EXPECT_EQ (plain.getRed(), plain.getBlue());
    // Below the last row: the list's background.
    EXPECT_EQ (image.getPixelAt (150, 300).getARGB(), plain.getARGB());
    // The outline: left, top and bottom edges only.
    EXPECT_GT (image.getPixelAt (0, 300).getRed(), 0x50);
    EXPECT_GT (image.getPixelAt (150, 0).getRed(), 0x50);
    EXPECT_GT (image.getPixelAt (150, 399).getRed(), 0x50);
    // The list is 300 wide, so 299 is its last column. It has the plain background there, where
    // the other three edges are clearly brighter.
    EXPECT_EQ (image.getPixelAt (299, 300).getARGB(), plain.getARGB());
}

TEST_F (ListOnScreen, StarClicksHitTheRightRowAfterScrolling)
{
    // Thirty more presets make 34 rows, or 1020 pixels of content in a list 400 high, so there is
    // something to scroll.
    for (int i = 0; i < 30; ++i)
        h.makePreset ("Keys/More " + juce::String (i).paddedLeft ('0', 2) + ".T596Preset");
    h.model.rebuildFromFolder (folder);
    list.updateContent();
    click (onName (1));
    ASSERT_EQ (list.getSelectedRow(), 1);

    // Real wheel events scroll the list; the last row comes into view.
    for (int i = 0; i < 20; ++i)
        mouse.wheel (list, { 150.0f, 200.0f }, -0.5f);
    pump (30);
    const int last = h.model.getNumRows() - 1;
    ASSERT_GT (list.getViewport()->getViewPositionY(), 0);
    // The star's position is converted to the scrolled content's coordinates and must lie in the
    // visible part. Otherwise the click below would miss the row and the test would fail for the
    // wrong reason.
    ASSERT_TRUE (list.getViewport()->getViewArea().contains (
        list.getViewport()->getViewedComponent()->getLocalPoint (&list, onStar (last).toInt())));

    click (onStar (last));
    EXPECT_TRUE (h.model.isFavourite (h.model.rows[last]));
    EXPECT_EQ (h.model.favourites.size(), 1);
    EXPECT_EQ (list.getSelectedRow(), 1);

    click (onName (last - 1));
    EXPECT_EQ (list.getSelectedRow(), last - 1);
    EXPECT_EQ (clicked.getReference (clicked.size() - 1), h.model.presetDisplayName (h.model.rows[last - 1]));
}

TEST_F (ListOnScreen, FavouritesModeStarClickKeepsTheSelectionAndStaysInTheMode)
{
    for (auto* name : { "Alpha", "Charlie", "Delta" })
        h.model.addFavourite (path (name));
    h.model.setFavouritesMode (1);
    ASSERT_EQ (h.names(), juce::StringArray ({ "Alpha", "Charlie", "Delta" }));
    click (onName (2));
    ASSERT_EQ (list.getSelectedRow(), 2);

    // Un-starring another favourite: the row shows a hollow star until the
    // manager decides what to list; the selection stays.
    click (onStar (0));
    EXPECT_FALSE (h.model.isFavourite (path ("Alpha")));
    EXPECT_EQ (list.getSelectedRow(), 2);
    EXPECT_EQ (h.model.mode, 1);

    // Listing again keeps the selected preset selected at its new row.
    h.model.relist();
    EXPECT_EQ (h.names(), juce::StringArray ({ "Charlie", "Delta" }));
    // Delta was at row 2 and moves up when Alpha's row goes, so the selection follows the preset
    // and not the row number.
    EXPECT_EQ (list.getSelectedRow(), 1);

    // The selected favourite's file deleted (as the manager's Delete does):
    // the list stays on the favourites, with no row selected.
    ASSERT_TRUE (juce::File (path ("Delta")).deleteFile());
    h.model.relist();
    EXPECT_EQ (h.model.mode, 1);
    EXPECT_EQ (h.names(), juce::StringArray ("Charlie"));
    EXPECT_EQ (list.getNumSelectedRows(), 0);
    // It stays a favourite (the file may come back from the bin).
    EXPECT_TRUE (h.model.isFavourite (path ("Delta")));
}

TEST_F (ListOnScreen, DraggedRowMovesOntoATreeFolderAndItsFavouriteFollows)
{
    // Takes any alert raised during the move and does nothing with it. The empty sink set at the
    // end of the test undoes this, so later tests are not affected.
    setPresetAlertSink ([] (const juce::String&, const juce::String&) {});
    auto target = h.root().getChildFile ("Pads");
    target.createDirectory();
    h.model.addFavourite (path ("Bravo"));

    // The preset manager hears the tree's moves and lets the list follow them.
    struct Follower : PresetMoveListener
    {
        explicit Follower (MListBoxModel& m)
            : model (m)
        {
            addPresetMoveListener (this);
        }
        ~Follower() override { removePresetMoveListener (this); }
        void presetMoved (const juce::File& from, const juce::File& to) override
        {
            model.favouritesFollowMove (from, to);
        }
        // A reference to the fixture's model, which outlives this local listener. The destructor
        // unregisters it, so no move can reach it after the test.
        MListBoxModel& model;
    } follower (h.model);

    SuperRootItem superRoot;
    auto report = [] (juce::File&) {};
    // addSubItem takes ownership, so the items made with new here are deleted along with the root.
    superRoot.addSubItem (new FavoritesTreeItem (report));
    superRoot.addSubItem (new MTreeViewItem (h.root(), report));
    MTreeView tree ("tree");
    LookAndFeel_MTree look;
    tree.setLookAndFeel (&look);
    tree.setRootItemVisible (false);
    tree.setRootItem (&superRoot);
    panel.addAndMakeVisible (tree);
    tree.setBounds (20, 20, 300, 400);
    superRoot.getSubItem (1)->setOpen (true);
    tree.updateVisibleItemsNow();
    pump (30);

    auto* pads = MTreeViewItem::findItemWithPath (superRoot.getSubItem (1), target.getFullPathName());
    ASSERT_NE (pads, nullptr);
    auto* content = tree.getViewport()->getViewedComponent();
    // The item's position is in the scrolled content's coordinates, so it is converted to the
    // panel's, which list and tree share. The point is 30 pixels past the indent and halfway down
    // the row.
    const auto padsInPanel =
        panel.getLocalPoint (content, juce::Point<int> (pads->getIndentX() + 30, pads->getY() + pads->itemHeight / 2));

    mouse.pause();
    mouse.press (list, onName (1));
    pump (10);
    // The mouse button is still down here: a row is selected and reported on the press, before
    // anything shows whether a drag will follow.
    EXPECT_EQ (clicked, juce::StringArray ("Bravo"));
    for (int step = 1; step <= 8; ++step)
    {
        // Moves in eighths of the way from the row to the folder, in the list's coordinates, since
        // the list gets the events throughout. The end lies outside the list, to its left.
        const auto p =
            onName (1) + (list.getLocalPoint (&panel, padsInPanel.toFloat()) - onName (1)) * ((float) step / 8.0f);
        mouse.drag (list, p);
        pump (10);
        if (step == 1)
        {
            // Checked during the drag because the description is gone after the drop. It must
            // carry the file that was pressed and no others.
            ASSERT_TRUE (panel.isDragAndDropActive());
            juce::Array<juce::File> files;
            ASSERT_TRUE (readFilesDragDescription (panel.getCurrentDragDescription(), files));
            EXPECT_EQ (files, juce::Array<juce::File> (juce::File (path ("Bravo"))));
        }
    }
    mouse.release (list, list.getLocalPoint (&panel, padsInPanel.toFloat()));
    pump (100);

    const auto moved = target.getChildFile ("Bravo.T596Preset");
    EXPECT_TRUE (moved.existsAsFile());
    EXPECT_FALSE (juce::File (path ("Bravo")).exists());
    EXPECT_TRUE (h.model.isFavourite (moved.getFullPathName()));
    EXPECT_FALSE (h.model.isFavourite (path ("Bravo")));
    // The list followed: Bravo is gone from Keys.
    EXPECT_EQ (h.names(), juce::StringArray ({ "Alpha", "Charlie", "Delta" }));

    // The root item is a local object and the tree only points at it, so it is detached first. The
    // look needs the same on the next line: it is declared after the tree and so is destroyed
    // before it.
    tree.setRootItem (nullptr);
    tree.setLookAndFeel (nullptr);
    panel.removeChildComponent (&tree);
    setPresetAlertSink ({});
}

TEST (PresetListSnapshot, FolderWithPresetsAndFavourites)
{
    PresetListHarness h ("snapshot");
    const auto folder = h.root().getChildFile ("Mix Bus");
    for (auto* name :
         { "Default", "Airy Master", "Bright Vocal Bus", "Drum Glue", "Gentle Warmth", "Late Night Tape",
           "Low End Focus", "Mid Scoop", "Presence Lift", "A rather long preset name that does not fit the row" })
        h.makePreset (juce::String ("Mix Bus/") + name + ".T596Preset");
    h.attachSettings();
    for (auto* name : { "Drum Glue", "Late Night Tape", "Presence Lift" })
        h.model.addFavourite (folder.getChildFile (juce::String (name) + ".T596Preset").getFullPathName());

    // The size the preset manager gives the list at twice the design size.
    TestWindow window (465, 394);
    MListBox list;
    h.model.listBox = &list;
    h.model.rebuildFromFolder (folder);
    list.setModel (&h.model);
    // Ten rows of 39 make 390 pixels, so every preset fits into the height of 394 without
    // scrolling.
    list.setRowHeight (39);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::black.withAlpha (0.9f));
    window.show (list, { 0, 0, 465, 394 });
    list.updateContent();
    // Looked up by path, so the picture does not depend on how the names are sorted.
    list.selectRow (h.model.rowOfPath (folder.getChildFile ("Gentle Warmth.T596Preset").getFullPathName()));
    pump (50);

    // Default comes first although two of the other names precede it in the alphabet.
    ASSERT_EQ (h.names()[0], "Default");
    const auto image = list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
    const auto file = artefactFolder().getChildFile ("preset-list.png");
    file.deleteFile();
    {
        // The inner scope closes the stream, and with it writes out whatever is still buffered,
        // before the size of the file is read.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (image, out));
    }
    EXPECT_GT (file.getSize(), 2000);

    list.setModel (nullptr);
    h.model.listBox = nullptr;
    h.model.settingsFile = nullptr;
}
} // namespace
