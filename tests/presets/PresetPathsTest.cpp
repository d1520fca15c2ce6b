// Names from outside become paths only through the preset path helpers.

#include "presets/PresetFiles.h"
#include "presets/PresetPaths.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
struct PresetPathsFixture : ::testing::Test
{
    tarvolo::test::ScopedFreshHome home { "paths" };

    // No processor is made in these tests, so nothing else would create the root before they put
    // files, folders and links into it.
    void SetUp() override { root().createDirectory(); }
    juce::File root() const { return home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets"); }
};

// One row of the name table. NameTable checks each row both ways; RefusedNamesGiveNoPath uses only
// the rows that are not acceptable.
struct NameCase
{
    const char* name;
    bool acceptable;
};

// Windows' rules hold on every platform, so that a preset can be moved between systems. Device
// names are refused in either letter case and with an extension ("Nul.T596Preset", "lpt9.txt"),
// while near misses such as "CONSOLE", "COM0" and "LPT10" stay allowed. A new rule needs a row on
// each side of its boundary.
const NameCase nameCases[] = {
    { "Warm Vocals", true },
    { "Bass 2", true },
    { "Überdrive", true },
    { "a.b", true },
    { "CONSOLE", true },
    { "COM0", true },
    { "LPT10", true },
    { "Default", true },
    { "", false },
    { ".", false },
    { "..", false },
    { "~", false },
    { "~root", false },
    { "~/x", false },
    { "a/b", false },
    { "a\\b", false },
    { "/", false },
    { "\\", false },
    { ".hidden", false },
    { "tab\there", false },
    { "new\nline", false },
    { "bell\x07", false },
    { "CON", false },
    { "con", false },
    { "Nul.T596Preset", false },
    { "PRN", false },
    { "AUX", false },
    { "COM1", false },
    { "com9", false },
    { "LPT1", false },
    { "lpt9.txt", false },
    { "a:b", false },
    { "what?", false },
    { "star*", false },
    { "pipe|", false },
    { "trailing.", false },
    { "trailing ", false },
};

TEST_F (PresetPathsFixture, NameTable)
{
    // The names are read as UTF-8 explicitly because juce::String's plain char constructor expects
    // ASCII, which "Überdrive" is not.
    for (const auto& c : nameCases)
        EXPECT_EQ (presetpaths::isAcceptableName (juce::String::fromUTF8 (c.name)), c.acceptable)
            << "name \"" << c.name << "\"";
}

TEST_F (PresetPathsFixture, ChildOfAcceptedNameLiesDirectlyInParent)
{
    const auto folder = root().getChildFile ("Sub");
    folder.createDirectory();
    const auto child = presetpaths::childInsideRoot (folder, "Warm Vocals.T596Preset");
    EXPECT_EQ (child.getParentDirectory(), folder);
    EXPECT_EQ (child.getFileName(), "Warm Vocals.T596Preset");
}

TEST_F (PresetPathsFixture, RefusedNamesGiveNoPath)
{
    for (const auto& c : nameCases)
    {
        if (! c.acceptable)
        {
            // An empty juce::File is the refusal value, so callers have to test for it before
            // using the path.
            EXPECT_EQ (presetpaths::childInsideRoot (root(), juce::String::fromUTF8 (c.name)), juce::File())
                << "name \"" << c.name << "\"";
        }
    }
}

TEST_F (PresetPathsFixture, ParentsOutsideTheRootGiveNoPath)
{
    // "Name" is acceptable, so a refusal can only be due to the parent. The "Sibling" and "/../x"
    // entries begin with the root's own text, and a plain comparison of path beginnings would let
    // both through.
    const juce::File outside[] = { home.folder(),
                                   home.documents(),
                                   juce::File ("/tmp"),
                                   juce::File ("/"),
                                   root().getParentDirectory(),
                                   juce::File (root().getFullPathName() + "/../x"),
                                   juce::File (root().getFullPathName() + "Sibling"),
                                   juce::File() };
    for (const auto& parent : outside)
        EXPECT_EQ (presetpaths::childInsideRoot (parent, "Name"), juce::File()) << parent.getFullPathName();
}

TEST_F (PresetPathsFixture, SymbolicLinkOutOfTheRootIsOutside)
{
    const auto elsewhere = home.folder().getChildFile ("elsewhere");
    elsewhere.createDirectory();
    const auto link = root().getChildFile ("Link");
    // The link's own path lies in the root but its target does not, so the check has to follow
    // links instead of comparing path text.
    const bool made = elsewhere.createSymbolicLink (link, true);
#if JUCE_WINDOWS
    if (! made)
        GTEST_SKIP() << "making symbolic links needs a privilege this Windows account lacks";
#endif
    ASSERT_TRUE (made);
    EXPECT_FALSE (presetpaths::liesInsidePresetsRoot (link));
    EXPECT_EQ (presetpaths::childInsideRoot (link, "Name"), juce::File());
}

TEST_F (PresetPathsFixture, RootAndInsideTests)
{
    EXPECT_TRUE (presetpaths::liesInsidePresetsRoot (root()));
    // The root counts as inside but not as strictly inside, which matters to code that must not
    // act on the root itself.
    EXPECT_FALSE (presetpaths::liesStrictlyInsidePresetsRoot (root()));
    // Nothing exists at this path: the answer does not depend on the file being there.
    EXPECT_TRUE (presetpaths::liesStrictlyInsidePresetsRoot (root().getChildFile ("A/B/c.T596Preset")));
    // One step down and two up ends beside the root, although the text starts with it.
    EXPECT_FALSE (presetpaths::liesInsidePresetsRoot (juce::File (root().getFullPathName() + "/A/../../x")));
}

TEST_F (PresetPathsFixture, AbsolutePathTextOnly)
{
    // juce::File would expand a leading "~" to a home folder, so such text has to be refused
    // before a File is made from it.
    EXPECT_EQ (presetpaths::fileFromAbsolutePath ("~"), juce::File());
    EXPECT_EQ (presetpaths::fileFromAbsolutePath ("~root"), juce::File());
    EXPECT_EQ (presetpaths::fileFromAbsolutePath ("relative/path"), juce::File());
    EXPECT_EQ (presetpaths::fileFromAbsolutePath (""), juce::File());
    EXPECT_EQ (presetpaths::fileFromAbsolutePath (root().getFullPathName()), root());
}

TEST_F (PresetPathsFixture, ClashIgnoresLetterCase)
{
    // One file, one folder and one hidden folder, since each kind of entry takes up its name.
    // "BRIGHT.t596preset" has to clash with "Bright.T596Preset" even where the file system would
    // keep the two apart.
    root().getChildFile ("Bright.T596Preset").create();
    root().getChildFile ("Drums").createDirectory();
    root().getChildFile (".Hidden").createDirectory();
    EXPECT_TRUE (presetpaths::hasClashingEntry (root(), "Bright.T596Preset"));
    EXPECT_TRUE (presetpaths::hasClashingEntry (root(), "BRIGHT.t596preset"));
    EXPECT_TRUE (presetpaths::hasClashingEntry (root(), "drums"));
    EXPECT_TRUE (presetpaths::hasClashingEntry (root(), ".hidden"));
    EXPECT_FALSE (presetpaths::hasClashingEntry (root(), "Dark.T596Preset"));
}
} // namespace
