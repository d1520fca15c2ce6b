// The favourite list: reading and writing the settings file (where it lands,
// its XML, its timing, across instances), adding and removing with letter
// case, and favourites that follow their presets when they move.

#include "editor/browser/PresetListSupport.h"

#include <gtest/gtest.h>

namespace
{
using tarvolo::test::PresetListHarness;

// The fold expression adds the arguments from left to right, so the result keeps the order in
// which they are written. That matters because juce::StringArray compares element by element and
// respects letter case: a list with the right paths in another order, or in another spelling,
// fails the comparison.
template <typename... Texts>
juce::StringArray paths (const Texts&... texts)
{
    juce::StringArray result;
    (result.add (juce::String (texts)), ...);
    return result;
}

// Gives the tests a place worked out by the harness rather than by favouritessettings, so that
// location() is checked against an independent answer.
juce::File expectedSettingsFile (const PresetListHarness& h)
{
    return h.settingsFileInHome();
}

// Reads the value from the file on disk and not from a model, so a test sees what was really
// saved. The two bracketed texts can't be mistaken for a path, and a failed comparison then shows
// whether the file could not be parsed or only lacked the key.
juce::String storedValue (const juce::File& file)
{
    // The parser returns null for a file that does not exist as well as for malformed XML, so both
    // end in "<no properties>".
    auto xml = juce::XmlDocument::parse (file);
    if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
        return "<no properties>";
    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
        if (e->getStringAttribute ("name") == "favoritePresets")
            return e->getStringAttribute ("val");
    return "<no key>";
}

// Pins the options that decide where existing users' favourites are found. Changing the
// application name, suffix or folder would make the program look for another file and show an
// empty list.
TEST (Favourites, SettingsFileOptions)
{
    const auto o = favouritessettings::options();
    EXPECT_EQ (o.applicationName, "T596 Tarvolo_Presets");
    EXPECT_EQ (o.filenameSuffix, "settings");
    EXPECT_EQ (o.folderName, "Corvane");
    EXPECT_EQ (o.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (o.commonToAllUsers);
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
    EXPECT_FALSE (o.doNotSave);
    // The waits in the tests below are chosen around this delay: 20 ms stays well under it, 300
    // and 400 ms go past it.
    EXPECT_EQ (o.millisecondsBeforeSaving, 200);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (o.processLock, nullptr);
}

TEST (Favourites, SettingsFileLandsInTheTemporaryHomesApplicationDataFolder)
{
    PresetListHarness h ("where");
#if JUCE_WINDOWS || JUCE_MAC
    // The framework's place for these options, which the tests do not touch.
    EXPECT_TRUE (favouritessettings::options().getDefaultFile().getFullPathName().endsWith (
        juce::String ("Corvane") + juce::File::getSeparatorString() + "T596 Tarvolo_Presets.settings"));
    // On these systems the harness has set a location override, so location() returns the file in
    // the temporary home, while the check above looks only at the end of the framework's own path.
    EXPECT_EQ (favouritessettings::location(), expectedSettingsFile (h));
#else
    EXPECT_EQ (favouritessettings::location(), expectedSettingsFile (h));
    EXPECT_TRUE (favouritessettings::location().isAChildOf (h.home.folder()));

    // Without XDG_CONFIG_HOME: ~/.config of the (temporary) home.
    const juce::String config (std::getenv ("XDG_CONFIG_HOME"));
    // The old value has been copied into a juce::String first, because the pointer from getenv may
    // not be used once the variable is changed. The expected file stays the same, since the
    // harness already works with .config below the temporary home.
    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (favouritessettings::location(), expectedSettingsFile (h));
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
    setenv ("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ (favouritessettings::location(), expectedSettingsFile (h));
    // Puts the variable back for whatever runs later in this process.
    setenv ("XDG_CONFIG_HOME", config.toRawUTF8(), 1);
#endif
}

TEST (Favourites, WrittenAsXmlTwoHundredMillisecondsAfterTheLastChange)
{
    PresetListHarness h ("timing");
    const auto a = h.makePreset ("A.T596Preset");
    const auto b = h.makePreset ("Sub/B.T596Preset");
    // Attaching only creates the properties object and loads from it; the next check shows that
    // this alone writes no file.
    h.attachSettings();
    const auto file = expectedSettingsFile (h);
    EXPECT_FALSE (file.exists());

    // Taken before the first change, so the measured time can only overstate how long the save
    // timer has been running.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    h.model.addFavourite (a.getFullPathName());
    // The save timer fires only while messages are dispatched, so the test has to run the message
    // loop; sleeping would never let it write.
    PresetListHarness::pump (20);
    // Checked only when the machine did not stall past the delay meanwhile.
    if (juce::Time::getMillisecondCounterHiRes() - start < 150.0)
    {
        EXPECT_FALSE (file.exists()) << "written before the save delay";
    }
    // A further change starts the 200 ms again, so both paths are expected in a single write.
    h.model.addFavourite (b.getFullPathName());
    // Due 200 ms after the last change; a loaded machine (or the sanitizer build)
    // may deliver the framework's timer later, so wait for it up to a few seconds.
    for (int waited = 0; waited < 3000 && ! file.existsAsFile(); waited += 50)
        PresetListHarness::pump (50);
    // Stops the test here if no file came, as the checks below need its contents.
    ASSERT_TRUE (file.existsAsFile());
    // The list is stored as one text with a line feed between the paths, in the order they were
    // added.
    EXPECT_EQ (storedValue (file), a.getFullPathName() + "\n" + b.getFullPathName());

    // One key only.
    auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 1);
}

TEST (Favourites, PersistAcrossInstancesAndAreSavedOnDestruction)
{
    PresetListHarness h ("persist");
    const auto a = h.makePreset ("A.T596Preset");
    const auto b = h.makePreset ("Deep/er/B.T596Preset");

    {
        // Declared before the model, so it is destroyed after it: the model's plain pointer stays
        // valid for the model's whole life, and the write happens when the properties object goes
        // last.
        auto settings = favouritessettings::create();
        MListBoxModel first;
        first.settingsFile = settings.get();
        first.loadFavourites();
        EXPECT_TRUE (first.favourites.isEmpty());
        // B goes in before A, so the later comparisons prove that the order of adding is kept and
        // not an alphabetical one.
        first.addFavourite (b.getFullPathName());
        first.addFavourite (a.getFullPathName());
        // Destroyed at once: the properties object writes what is pending.
    }
    // No messages were dispatched since the two changes, so the timer can't have written this;
    // only the destructor can.
    EXPECT_EQ (storedValue (expectedSettingsFile (h)), b.getFullPathName() + "\n" + a.getFullPathName());

    // A new properties object reads the file written above, which stands for the next start of the
    // editor.
    h.attachSettings();
    EXPECT_EQ (h.model.favourites, paths (b.getFullPathName(), a.getFullPathName()));
    EXPECT_TRUE (h.model.isFavourite (a.getFullPathName()));

    h.model.removeFavourite (b.getFullPathName());
    h.settings.reset(); // closes the way the manager's destructor does
    // The model holds a plain pointer to the object that was just deleted, so it is cleared before
    // the model is used again.
    h.model.settingsFile = nullptr;
    EXPECT_EQ (storedValue (expectedSettingsFile (h)), a.getFullPathName());
}

TEST (Favourites, ReadingDropsBlankLinesAndLaterDuplicates)
{
    PresetListHarness h ("lines");
    // Neither file is created. Loading works on the stored text alone, so a favourite whose preset
    // is missing is still read.
    const juce::String p = h.root().getChildFile ("Lead.T596Preset").getFullPathName();
    const juce::String q = h.root().getChildFile ("Pad.T596Preset").getFullPathName();

    auto settings = favouritessettings::create();
    // Written straight to the properties object, since addFavourite would not produce such text.
    // Split at the line ends it gives p, an empty line, a line of two blanks, p in capitals and q,
    // with both kinds of line break mixed.
    settings->setValue ("favoritePresets", p + "\r\n" + "\r\n" + "  \r\n" + p.toUpperCase() + "\n" + q);
    h.model.settingsFile = settings.get();
    h.model.loadFavourites();

    // Where the file system tells letter cases apart, the capitalised path is
    // another file and stays a favourite of its own.
    if (juce::File::areFileNamesCaseSensitive())
        EXPECT_EQ (h.model.favourites, paths (p, p.toUpperCase(), q));
    else
        EXPECT_EQ (h.model.favourites, paths (p, q));

    // An exact repeat is dropped on every system, whatever the file system thinks of letter case:
    // two equal lines and an empty one leave one entry.
    settings->setValue ("favoritePresets", p + "\n" + p + "\n\n");
    h.model.loadFavourites();
    EXPECT_EQ (h.model.favourites, paths (p));

    // With the key gone, loading must empty the list and not keep the entry from the previous
    // load.
    settings->removeValue ("favoritePresets");
    h.model.loadFavourites();
    EXPECT_TRUE (h.model.favourites.isEmpty());
    // The local settings object is declared after the harness and so destroyed before it; clearing
    // the pointer keeps the model from referring to it in between.
    h.model.settingsFile = nullptr;
}

TEST (Favourites, NoSettingsFileKeepsThemInMemory)
{
    PresetListHarness h ("memory");
    // Put into the list directly, to show that loading without a settings file replaces what is
    // there by an empty list.
    h.model.favourites.add ("/x/y.T596Preset");
    h.model.loadFavourites();
    EXPECT_TRUE (h.model.favourites.isEmpty());
    h.model.addFavourite ("/x/y.T596Preset");
    EXPECT_TRUE (h.model.isFavourite ("/x/y.T596Preset"));
    // Longer than the 200 ms save delay, so a write that was wrongly scheduled would have happened
    // by the next check.
    PresetListHarness::pump (300);
    EXPECT_FALSE (expectedSettingsFile (h).exists());
}

TEST (Favourites, DamagedSettingsFileStartsEmpty)
{
    PresetListHarness h ("damaged");
    // Creates the missing parent folders too, which replaceWithText needs.
    expectedSettingsFile (h).create();
    // The text stops inside the attribute value, so the XML is not well formed. The half path "/a"
    // must not turn up as a favourite.
    expectedSettingsFile (h).replaceWithText ("<PROPERTIES><VALUE name=\"favoritePresets\" val=\"/a");
    h.attachSettings();
    EXPECT_TRUE (h.model.favourites.isEmpty());
}

// Nested far deeper than any settings file: the framework's parser would run out
// of stack on it. It is kept aside and the list starts empty.
TEST (Favourites, ASettingsFileNestedTooDeepIsKeptAsideAndTheListStartsEmpty)
{
    PresetListHarness h ("deep");
    const auto file = expectedSettingsFile (h);
    file.getParentDirectory().createDirectory();
    const auto deep = "<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 200000) +
        juce::String::repeatedString ("</VALUE>", 200000) + "</PROPERTIES>";
    // Asserted, because without this file on disk the list would be empty anyway and the test
    // would prove nothing.
    ASSERT_TRUE (file.replaceWithText (deep));
    h.attachSettings();
    EXPECT_TRUE (h.model.favourites.isEmpty());
    // The kept copy has ".damaged" added after the full file name, and its text must be unchanged,
    // so nothing of the user's file is lost.
    EXPECT_EQ (file.getSiblingFile (file.getFileName() + ".damaged").loadFileAsString(), deep);
}

TEST (Favourites, AddAndRemoveWithLetterCase)
{
    PresetListHarness h ("case");
    const juce::String p = h.root().getChildFile ("Lead.T596Preset").getFullPathName();
    h.model.addFavourite (p);
    // Adding the same spelling twice leaves one entry.
    h.model.addFavourite (p);
    EXPECT_EQ (h.model.favourites.size(), 1);
    // isFavourite compares the exact spelling on every system, even where both spellings would
    // open the same file.
    EXPECT_FALSE (h.model.isFavourite (p.toUpperCase()));

    // Another letter case is another entry; removing either form removes every
    // entry that names the same file.
    h.model.addFavourite (p.toUpperCase());
    EXPECT_EQ (h.model.favourites.size(), 2);
    // Removal compares as file names do, unlike isFavourite. Of the two entries, both go where
    // letter case is ignored; elsewhere the one in capitals stays.
    h.model.removeFavourite (p);
    if (juce::File::areFileNamesCaseSensitive())
        EXPECT_EQ (h.model.favourites, paths (p.toUpperCase()));
    else
        EXPECT_TRUE (h.model.favourites.isEmpty());

    // Toggling p adds it even where the entry in capitals is still in the list, because only the
    // exact spelling counts as present.
    h.model.toggleFavourite (p);
    EXPECT_TRUE (h.model.isFavourite (p));
    h.model.toggleFavourite (p);
    EXPECT_FALSE (h.model.isFavourite (p));
}

TEST (Favourites, PathsThatCannotBeStoredOneALineAreRefused)
{
    PresetListHarness h ("refused");
    h.attachSettings();
    // The line break need not exist as a file: it is refused by its path alone.
    const auto odd = h.root().getFullPathName() + juce::File::getSeparatorString() + "line\nbreak.T596Preset";
#if JUCE_WINDOWS
    // This name leaves out quotes and angle brackets, which Windows does not allow in file names;
    // the other branch uses them to test the XML escaping harder.
    const auto ok =
        h.makeNamed (h.root(), juce::String (juce::CharPointer_UTF8 ("amp & apostrophe's \xe2\x98\x85.T596Preset")));
#else
    const auto ok =
        h.makeNamed (h.root(), juce::String (juce::CharPointer_UTF8 ("quote\"s & <tags> \xe2\x98\x85.T596Preset")));
#endif

    h.model.addFavourite (odd);
    // A lone carriage return is refused as well, because loading would split the stored text
    // there.
    h.model.addFavourite (h.root().getFullPathName() + juce::File::getSeparatorString() + "cr\rname.T596Preset");
    h.model.addFavourite ("   ");
    h.model.addFavourite ({});
    h.model.addFavourite (ok.getFullPathName());
    // Of the five calls only the last is accepted.
    EXPECT_EQ (h.model.favourites, paths (ok.getFullPathName()));

    // Markup characters survive the XML file.
    h.settings.reset();
    // The new properties object has nothing but the file to read from, so the path has made the
    // full trip through XML.
    h.attachSettings();
    EXPECT_EQ (h.model.favourites, paths (ok.getFullPathName()));
}

TEST (Favourites, TwoEditorsDoNotUndoEachOthersStars)
{
    PresetListHarness h ("two");
    const auto a = h.makePreset ("A.T596Preset");
    const auto b = h.makePreset ("B.T596Preset");

    // Both editors open before either changes anything.
    h.attachSettings();
    // A second properties object over the same file, with its own copy of the values in memory, as
    // a second open editor would have.
    auto otherSettings = favouritessettings::create();
    MListBoxModel other;
    other.settingsFile = otherSettings.get();
    other.loadFavourites();

    h.model.addFavourite (a.getFullPathName());
    // Twice the save delay, so the first editor's star is on disk before the second editor changes
    // anything.
    PresetListHarness::pump (400);
    other.addFavourite (b.getFullPathName());
    PresetListHarness::pump (400);
    // The second editor loaded an empty list before A was stored. Both paths can only be here if
    // adding takes up the stored list first and does not write its own old one back.
    EXPECT_EQ (storedValue (expectedSettingsFile (h)), a.getFullPathName() + "\n" + b.getFullPathName());

    // The first editor sees the second's star when it lists again.
    h.model.rebuildFromFolder (h.root());
    EXPECT_TRUE (h.model.isFavourite (b.getFullPathName()));

    h.model.removeFavourite (a.getFullPathName());
    PresetListHarness::pump (400);
    // Switching to the favourites listing also takes up the stored list, so the star removed by
    // the first editor disappears here.
    other.setFavouritesMode (1);
    EXPECT_EQ (other.favourites, paths (b.getFullPathName()));
    other.settingsFile = nullptr;
}

//==============================================================================
TEST (FavouritesFollow, PathAfterMoveTable)
{
    // The paths lie below a folder that never exists, so the result must come from the path alone
    // and not from the disk.
    const auto f = [] (const char* relative) { return juce::File (PresetListHarness::pathIn (relative)); };
    const auto from = f ("Bass"), to = f ("Keys/Bass 2");
    const struct
    {
        juce::File path, expected;
    } cases[] = {
        { f ("Bass"), to },
        { f ("Bass/x.T596Preset"), f ("Keys/Bass 2/x.T596Preset") },
        // A folder named with "~" first stays a folder below the new place.
        { f ("Bass/~Deep/~y.T596Preset"), f ("Keys/Bass 2/~Deep/~y.T596Preset") },
        { f ("Bassline/x.T596Preset"), f ("Bassline/x.T596Preset") },
        { f ("x.T596Preset"), f ("x.T596Preset") },
        { juce::File(), juce::File() },
    };
    // "Bassline" begins with the letters of "Bass" but is not inside it. A plain text prefix test
    // would turn it into "Keys/Bass 2line", so the match has to end at a folder boundary.
    for (const auto& c : cases)
        EXPECT_EQ (MListBoxModel::pathAfterMove (c.path, from, to), c.expected) << c.path.getFullPathName();
}

TEST (FavouritesFollow, RenamedPresetKeepsItsStarAndPlace)
{
    PresetListHarness h ("rename");
    h.attachSettings();
    const auto a = h.makePreset ("Keys/A.T596Preset");
    const auto b = h.makePreset ("Keys/B.T596Preset");
    const auto c = h.makePreset ("Other/C.T596Preset");
    for (const auto& f : { a, b, c })
        h.model.addFavourite (f.getFullPathName());
    h.model.rebuildFromFolder (a.getParentDirectory());

    const auto renamed = a.getSiblingFile ("Z.T596Preset");
    // The file moves first and the model is told afterwards, because the model lists the folder
    // again and must find the new name there.
    ASSERT_TRUE (a.moveFileTo (renamed));
    h.model.favouritesFollowMove (a, renamed);

    // The renamed entry keeps its first place; removing and adding it would have put it last.
    EXPECT_EQ (h.model.favourites, paths (renamed.getFullPathName(), b.getFullPathName(), c.getFullPathName()));
    EXPECT_TRUE (h.model.isFavourite (renamed.getFullPathName()));
    EXPECT_FALSE (h.model.isFavourite (a.getFullPathName()));
    // The folder listing follows too (B, Z).
    EXPECT_EQ (h.names(), paths ("B", "Z"));

    h.settings.reset();
    // Loading again shows that the new path was saved and not only changed in memory.
    h.attachSettings();
    EXPECT_TRUE (h.model.isFavourite (renamed.getFullPathName()));
}

TEST (FavouritesFollow, CaseOnlyRenameFollows)
{
    PresetListHarness h ("caseonly");
    const auto a = h.makePreset ("lead.T596Preset");
    h.model.addFavourite (a.getFullPathName());
    const auto renamed = a.getSiblingFile ("Lead.T596Preset");
    ASSERT_TRUE (a.moveFileTo (renamed));
    // Where the file system ignores letter case, the old and new names mean the same file, yet the
    // entry must take the new spelling.
    h.model.favouritesFollowMove (a, renamed);
    EXPECT_EQ (h.model.favourites, paths (renamed.getFullPathName()));
}

TEST (FavouritesFollow, MovedFolderTakesItsFavouritesAndListingAlong)
{
    PresetListHarness h ("folder");
    h.attachSettings();
    const auto deep = h.makePreset ("Bass/Sub/Deep.T596Preset");
    const auto top = h.makePreset ("Bass/Top.T596Preset");
    // A sibling folder whose name starts like the moved one; its favourite must stay as it is.
    const auto near = h.makePreset ("Bassline/Near.T596Preset");
    for (const auto& f : { deep, top, near })
        h.model.addFavourite (f.getFullPathName());
    // Lists a folder inside the one that moves, so the current folder itself must follow and not
    // only the favourites.
    h.model.rebuildFromFolder (deep.getParentDirectory());

    const auto from = h.root().getChildFile ("Bass");
    const auto to = h.root().getChildFile ("Keys/Bass");
    // The move needs the target's parent folder to exist.
    to.getParentDirectory().createDirectory();
    ASSERT_TRUE (from.moveFileTo (to));
    h.model.favouritesFollowMove (from, to);

    EXPECT_EQ (h.model.favourites,
               paths (to.getChildFile ("Sub/Deep.T596Preset").getFullPathName(),
                      to.getChildFile ("Top.T596Preset").getFullPathName(), near.getFullPathName()));
    EXPECT_EQ (h.model.currentFolder, to.getChildFile ("Sub"));
    EXPECT_EQ (h.names(), paths ("Deep"));

    h.model.setFavouritesMode (1);
    // Names from three folders in one alphabetical listing, which also shows that the changed
    // paths point to existing files.
    EXPECT_EQ (h.names(), paths ("Deep", "Near", "Top"));
}

TEST (FavouritesFollow, MoveOntoAnotherFavouriteKeepsOneEntry)
{
    PresetListHarness h ("merge");
    const auto p = [] (const char* relative) { return PresetListHarness::pathIn (relative); };
    h.model.addFavourite (p ("a/X.T596Preset"));
    h.model.addFavourite (p ("b/X.T596Preset"));
    // Moving a to b turns a/X into b/X, which is already a favourite, so the two entries must
    // become one.
    h.model.favouritesFollowMove (juce::File (p ("a")), juce::File (p ("b")));
    EXPECT_EQ (h.model.favourites, paths (p ("b/X.T596Preset")));
}

TEST (FavouritesFollow, FavouritesModeRelistsAfterTheMove)
{
    PresetListHarness h ("favmode");
    const auto a = h.makePreset ("A.T596Preset");
    h.model.addFavourite (a.getFullPathName());
    h.model.setFavouritesMode (1);
    ASSERT_EQ (h.names(), paths ("A"));

    const auto renamed = a.getSiblingFile ("B.T596Preset");
    ASSERT_TRUE (a.moveFileTo (renamed));
    h.model.favouritesFollowMove (a, renamed);
    EXPECT_EQ (h.model.mode, 1);
    // The listing was refreshed by the move itself, without setting the mode again.
    EXPECT_EQ (h.model.rows, paths (renamed.getFullPathName()));
}
} // namespace
