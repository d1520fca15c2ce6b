// The preset list's rows: what a folder listing and the favourites listing
// show and in which order, display names, row geometry and drag descriptions.

#include "editor/browser/PresetListSupport.h"
#include "presets/DragDescriptions.h"

#include <gtest/gtest.h>

#include <vector>

#if ! JUCE_WINDOWS
#    include <unistd.h>
#endif

namespace
{
using tarvolo::test::PresetListHarness;

// Decodes each text as UTF-8, since a juce::String made straight from a char pointer is meant for
// plain ASCII only and some expected names hold accents or symbols.
juce::StringArray strings (std::initializer_list<const char*> items)
{
    juce::StringArray result;
    for (auto* s : items)
        result.add (juce::String (juce::CharPointer_UTF8 (s)));
    return result;
}

// One row of the listing table. The two lists only refer to arrays that live as long as the table
// itself, so a case should not be copied out and kept.
struct ListingCase
{
    const char* what;
    std::initializer_list<const char*> files;  // file names made in the folder
    std::initializer_list<const char*> listed; // display names, in row order
};

TEST (PresetList, FolderListingTable)
{
    // Order: character by character, letter case ignored, by character value
    // in upper case (so digits < upper-case letters < "_", a blank before
    // everything printable); Default in any case first.
    const ListingCase cases[] = {
        { "Default first", { "b.T596Preset", "Default.T596Preset", "Z.T596Preset" }, { "Default", "b", "Z" } },
        { "default in small letters first", { "a.T596Preset", "default.T596Preset" }, { "default", "a" } },
        { "dot files, other extensions and folders are not listed",
          { ".hidden.T596Preset", "notes.txt", "plain", "UPPER.T596PRESET", "keep.T596Preset", "x.T596Preset.bak" },
          { "keep", "UPPER" } },
        { "digits compare as characters",
          { "b10.T596Preset", "b9.T596Preset", "B1.T596Preset" },
          { "B1", "b10", "b9" } },
        { "underscore after letters", { "_x.T596Preset", "a.T596Preset", "Z.T596Preset" }, { "a", "Z", "_x" } },
        { "a blank before letters, a prefix first",
          { "ab.T596Preset", "a b.T596Preset", "a.T596Preset" },
          { "a", "a b", "ab" } },
        { "only the last extension goes",
          { "Mix.2.T596Preset", "Mix.T596Preset", "Mix 2.T596Preset" },
          { "Mix", "Mix 2", "Mix.2" } },
        { "empty folder", {}, {} },
    };

    // The table rests on character values after changing to upper case. "_" is 95, "Z" is 90 and
    // "a" is 97, so "_x" comes after "a" only because "a" counts as "A", 65. In "B1", "b10", "b9"
    // the second character decides, "1" before "9", and then the shorter name goes first.
    for (const auto& c : cases)
    {
        // A new harness for each case gives it an empty home, so no files are left over from the
        // case before.
        PresetListHarness h ("listing");
        auto folder = h.root().getChildFile ("Bass");
        for (auto* name : c.files)
            h.makeNamed (folder, name);
        // A folder that carries the preset extension is added to every case and must never be
        // listed. It also creates "Bass" itself, which the case without files would otherwise
        // lack.
        folder.getChildFile ("Sub.T596Preset").createDirectory();

        h.model.rebuildFromFolder (folder);
        EXPECT_EQ (h.names(), strings (c.listed)) << c.what;
        EXPECT_EQ (h.model.mode, 0);
        EXPECT_EQ (h.model.currentFolder, folder);
        EXPECT_EQ (h.model.getNumRows(), (int) c.listed.size());
    }
}

TEST (PresetList, RowsAreFullPathsAndLookUpExactly)
{
    PresetListHarness h ("paths");
    const auto a = h.makePreset ("Keys/Alpha.T596Preset");
    const auto b = h.makePreset ("Keys/beta.T596Preset");
    h.model.rebuildFromFolder (a.getParentDirectory());

    // Rows hold full paths, not display names, so two presets of one name in different folders
    // stay distinct.
    EXPECT_EQ (h.model.rows, strings ({ a.getFullPathName().toRawUTF8(), b.getFullPathName().toRawUTF8() }));
    EXPECT_EQ (h.model.rowOfPath (b.getFullPathName()), 1);
    // The lookup respects letter case on every system, even where both spellings name the same
    // file.
    EXPECT_EQ (h.model.rowOfPath (b.getFullPathName().toUpperCase()), -1);
    EXPECT_EQ (h.model.rowOfPath ({}), -1);
    EXPECT_EQ (h.model.pathAtRow (0), a.getFullPathName());
    // Two rows exist, so 2 is the first index past the end. An index outside the list gives an
    // empty string, and callers need no range check of their own.
    EXPECT_EQ (h.model.pathAtRow (2), juce::String());
    EXPECT_EQ (h.model.pathAtRow (-1), juce::String());
}

TEST (PresetList, FoldersThatListNothing)
{
    PresetListHarness h ("nothing");
    const auto file = h.makePreset ("A.T596Preset");
    h.makePreset ("Sub/B.T596Preset");

    h.model.rebuildFromFolder (h.root().getChildFile ("Missing"));
    EXPECT_EQ (h.model.getNumRows(), 0);
    // The folder is remembered although nothing can be listed from it.
    EXPECT_EQ (h.model.currentFolder, h.root().getChildFile ("Missing"));

    // A preset file given in place of a folder also gives an empty list and not that one preset.
    h.model.rebuildFromFolder (file);
    EXPECT_EQ (h.model.getNumRows(), 0);

    // A folder outside the presets root, though full of presets, lists nothing.
    const auto outside = h.home.folder().getChildFile ("Elsewhere");
    // The file does exist and has the right extension, so only its place outside the root can keep
    // it off the list.
    h.makeNamed (outside, "Stray.T596Preset");
    h.model.rebuildFromFolder (outside);
    EXPECT_EQ (h.model.getNumRows(), 0);

    // The listing is not recursive: the root shows A only.
    h.model.rebuildFromFolder (h.root());
    EXPECT_EQ (h.names(), strings ({ "A" }));
}

#if ! JUCE_WINDOWS
TEST (PresetList, LinksOutOfTheRootAreNotListed)
{
    PresetListHarness h ("links");
    const auto outside = h.home.folder().getChildFile ("Elsewhere");
    const auto target = h.makeNamed (outside, "Secret.T596Preset");
    const auto folder = h.root().getChildFile ("Links");
    folder.createDirectory();
    h.makeNamed (folder, "Real.T596Preset");
    // symlink returns 0 on success. The test stops if the link can't be made, because a missing
    // link would look the same as one that was correctly left out.
    ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(),
                        folder.getChildFile ("Escape.T596Preset").getFullPathName().toRawUTF8()),
               0);
    // A link whose target stays below the root is allowed, so links are judged by where they lead
    // and not refused as such.
    ASSERT_EQ (symlink (folder.getChildFile ("Real.T596Preset").getFullPathName().toRawUTF8(),
                        folder.getChildFile ("Inside.T596Preset").getFullPathName().toRawUTF8()),
               0);

    h.model.rebuildFromFolder (folder);
    // The link is listed under its own name, "Inside", and not under that of its target.
    EXPECT_EQ (h.names(), strings ({ "Inside", "Real" }));

    // A folder link inside the root that leads out of it lists nothing.
    const auto folderLink = h.root().getChildFile ("Out Link");
    ASSERT_EQ (symlink (outside.getFullPathName().toRawUTF8(), folderLink.getFullPathName().toRawUTF8()), 0);
    // The path itself lies below the root; only following the link shows that the folder is
    // elsewhere.
    h.model.rebuildFromFolder (folderLink);
    EXPECT_EQ (h.model.getNumRows(), 0);
}

#endif

TEST (PresetList, HostileFileNamesAreListedAsTheyAre)
{
    PresetListHarness h ("hostile");
    const auto folder = h.root().getChildFile ("Odd");
    // Names that Windows allows too, then names only other systems allow: a
    // backslash (not a separator there), quotes, markup and a line break.
    std::vector<std::pair<const char*, const char*>> names = {
        { "~home.T596Preset", "~home" },
        { "amp & apostrophe's.T596Preset", "amp & apostrophe's" },
        { "\xc3\x89t\xc3\xa9 \xe2\x98\x85.T596Preset", "\xc3\x89t\xc3\xa9 \xe2\x98\x85" },
        { " leading blank.T596Preset", " leading blank" },
        { "-dash.T596Preset", "-dash" },
        { "%20;$HOME.T596Preset", "%20;$HOME" },
        { "..T596Preset", nullptr }, // begins with a dot: hidden
    };
#if ! JUCE_WINDOWS
    names.push_back ({ "a\\b.T596Preset", "a\\b" });
    names.push_back ({ "quote\"s <tags>.T596Preset", "quote\"s <tags>" });
    names.push_back ({ "line\nbreak.T596Preset", "line\nbreak" });
#endif

    juce::StringArray expected;
    for (const auto& [file, shown] : names)
    {
        // makeNamed joins the name as plain text. getChildFile would read a leading "~" as a home
        // folder and the file would land somewhere else. A null second entry means the file is
        // made but must not be listed.
        h.makeNamed (folder, juce::String (juce::CharPointer_UTF8 (file)));
        if (shown != nullptr)
            expected.add (juce::String (juce::CharPointer_UTF8 (shown)));
    }

    h.model.rebuildFromFolder (folder);
    auto listed = h.names();
    // Both lists are sorted the same way, because this test is about which names appear; the order
    // is covered by the listing table.
    listed.sort (false);
    expected.sort (false);
    EXPECT_EQ (listed, expected);

    // Each row must still read as a file directly inside the folder. A "~" or backslash taken as
    // path syntax would give another parent.
    for (const auto& path : h.model.rows)
        EXPECT_EQ (juce::File (path).getParentDirectory(), folder) << path;
}

TEST (PresetList, DisplayNameTable)
{
    // The separator of the running system is used, since the name starts after the last separator
    // and a fixed "/" would not serve on Windows.
    const auto sep = juce::File::getSeparatorString();
    const struct
    {
        juce::String path, shown;
    } cases[] = {
        { sep + "p" + sep + "Lead.T596Preset", "Lead" },
        { sep + "p" + sep + "Default.T596Preset", "Default" },
        { sep + "p" + sep + "a.b.T596Preset", "a.b" },
        { sep + "p" + sep + "noext", "noext" },
        { sep + "p" + sep + ".T596Preset", ".T596Preset" },
        { sep + "p.d" + sep + "plain", "plain" },
        { sep + "p" + sep + "trailing.", "trailing" },
        { "Bare.T596Preset", "Bare" },
        { "", "" },
    };

    // The name is cut at its last dot, so "a.b.T596Preset" gives "a.b". A dot in a folder name, as
    // in "p.d", does not count, and a dot that begins the name is kept, so ".T596Preset" stays
    // whole and does not become an empty row.
    for (const auto& c : cases)
        EXPECT_EQ (MListBoxModel::presetDisplayName (c.path), c.shown) << c.path;
}

TEST (PresetList, SortIsStableAndTotalForNamesEqualIgnoringCase)
{
    // Presets of one name in different folders (favourites) order by path.
    const auto p = [] (const char* relative) { return PresetListHarness::pathIn (relative); };
    // No files are made: sorting looks at the paths only.
    juce::StringArray in, out;
    for (auto* r :
         { "Z/Pad.T596Preset", "A/pad.T596Preset", "B/Pad.T596Preset", "A/Pad.T596Preset", "x/alpha.T596Preset" })
        in.add (p (r));
    for (auto* r :
         { "x/alpha.T596Preset", "A/Pad.T596Preset", "B/Pad.T596Preset", "Z/Pad.T596Preset", "A/pad.T596Preset" })
        out.add (p (r));
    // "A/pad" comes last, even after "Z/Pad". Names equal apart from letter case are separated by
    // exact spelling first, "P" (80) before "p" (112), and by full path only when the spelling is
    // the same too. The result therefore does not depend on the order of the input.
    EXPECT_EQ (MListBoxModel::sortByPresetName (in), out);
    EXPECT_EQ (MListBoxModel::sortByPresetName ({}), juce::StringArray());
}

TEST (PresetList, FavouritesListingShowsExistingPresetsInsideTheRootByName)
{
    PresetListHarness h ("favlist");
    const auto zed = h.makePreset ("B/zed.T596Preset");
    const auto def = h.makePreset ("Default.T596Preset");
    const auto alpha = h.makePreset ("A/Deep/alpha.T596Preset");
    // A folder named like a preset: it exists and has the extension, but is no file.
    const auto folderLike = h.root().getChildFile ("C/Folder.T596Preset");
    folderLike.createDirectory();
    const auto text = h.makePreset ("A/notes.txt");
    const auto outside = h.makeNamed (h.home.folder().getChildFile ("Out"), "Out.T596Preset");

    // Entries are put into the list directly, so it can hold ones that should not be shown. No
    // settings file is attached; loadFavourites would then empty the list, whereas switching the
    // mode below leaves it as it is.
    for (const auto& f : { zed, def, alpha, folderLike, text, outside, h.root().getChildFile ("Gone.T596Preset") })
        h.model.favourites.add (f.getFullPathName());
    h.model.favourites.add ("relative/path.T596Preset");
    h.model.favourites.add ("~/x.T596Preset");

    // Sets the folder that mode 0 must come back to at the end.
    h.model.rebuildFromFolder (h.root().getChildFile ("B"));
    h.model.setFavouritesMode (1);
    EXPECT_EQ (h.model.mode, 1);
    // No Default row moves to the top here.
    EXPECT_EQ (h.names(), strings ({ "alpha", "Default", "zed" }));
    // Favourites that are not shown stay favourites.
    EXPECT_EQ (h.model.favourites.size(), 9);

    // Mode 0 lists the last folder again.
    h.model.setFavouritesMode (0);
    EXPECT_EQ (h.model.mode, 0);
    // Folder "B" holds only zed, so the listing came from the remembered folder without another
    // call to rebuildFromFolder.
    EXPECT_EQ (h.names(), strings ({ "zed" }));
}

TEST (PresetList, RowGeometry)
{
    // A height of 20 less an inset of 2 above and below leaves a square of 16.
    EXPECT_EQ (MListBoxModel::starBoxForRowHeight (20), juce::Rectangle<int> (2, 2, 16, 16));
    // The inset of 2, the star of 16 and a gap of 6 give 24.
    EXPECT_EQ (MListBoxModel::nameXForRowHeight (20), 24);
    // The star keeps a size of 14 although 12 less the two insets would leave 8, so it stays large
    // enough to see and hit in a very low row.
    EXPECT_EQ (MListBoxModel::starBoxForRowHeight (12), juce::Rectangle<int> (2, 2, 14, 14));
    EXPECT_EQ (MListBoxModel::nameXForRowHeight (12), 22);
    // The manager's row height at 489 pixels: int (0.08 * 489) = 39.
    EXPECT_EQ (MListBoxModel::starBoxForRowHeight (39), juce::Rectangle<int> (4, 4, 31, 31));
    EXPECT_EQ (MListBoxModel::nameXForRowHeight (39), 4 + 31 + 6);
    EXPECT_EQ (MListBoxModel::starBoxForRowHeight (48), juce::Rectangle<int> (6, 6, 36, 36));
    // The gap grows with the row as well: 8 here, against 6 at the smaller heights.
    EXPECT_EQ (MListBoxModel::nameXForRowHeight (48), 6 + 36 + 8);
}

TEST (PresetList, DragDescriptionOfSelectedRows)
{
    PresetListHarness h ("drag");
    const auto a = h.makePreset ("Keys/a.T596Preset");
    const auto b = h.makePreset ("Keys/b.T596Preset");
    const auto c = h.makePreset ("Keys/c.T596Preset");
    h.model.rebuildFromFolder (a.getParentDirectory());

    juce::SparseSet<int> one;
    // A juce::Range leaves out its end, so { 1, 2 } selects row 1 alone.
    one.addRange ({ 1, 2 });
    auto d = h.model.getDragSourceDescription (one);
    // Asserted, because the checks below read properties that only an object has.
    ASSERT_NE (d.getDynamicObject(), nullptr);
    EXPECT_EQ (d["kind"].toString(), "files");
    ASSERT_NE (d["paths"].getArray(), nullptr);
    EXPECT_EQ (d["paths"].getArray()->size(), 1);
    EXPECT_EQ (d["paths"][0].toString(), b.getFullPathName());

    // Ascending row order whatever order the rows were added; rows outside skipped.
    juce::SparseSet<int> several;
    several.addRange ({ 2, 3 });
    // Stands for rows 7 and 8, which a list of three rows does not have; they are skipped and do
    // not spoil the valid ones.
    several.addRange ({ 7, 9 });
    several.addRange ({ 0, 1 });
    d = h.model.getDragSourceDescription (several);
    juce::Array<juce::File> files;
    // Read back with the function for this kind of description, so both sides are held to the same
    // format.
    ASSERT_TRUE (readFilesDragDescription (d, files));
    EXPECT_EQ (files, (juce::Array<juce::File> { a, c }));

    // With nothing selected the description is void, which tells the list box not to start a drag.
    EXPECT_TRUE (h.model.getDragSourceDescription ({}).isVoid());
    juce::SparseSet<int> outside;
    // A selection made up only of missing rows counts as empty and does not give a drag with no
    // files.
    outside.addRange ({ 5, 6 });
    EXPECT_TRUE (h.model.getDragSourceDescription (outside).isVoid());

    // A row without the preset extension makes the whole drag void.
    h.model.rows.add (h.root().getChildFile ("Keys/readme.txt").getFullPathName());
    juce::SparseSet<int> withText;
    // The text file was added as row 3, so 0 up to but not including 4 selects it together with
    // the three presets.
    withText.addRange ({ 0, 4 });
    EXPECT_TRUE (h.model.getDragSourceDescription (withText).isVoid());
}
} // namespace
