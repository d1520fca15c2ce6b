// The operating-system layer: documents folder, file attributes, copy, names.

#include "shared/platform/Platform.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST (Platform, DocumentsFolderFollowsTheTestHome)
{
    // The scoped home has to exist before the folder is asked for, because it is what redirects
    // the documents folder.
    tarvolo::test::ScopedFreshHome home { "platform" };
    EXPECT_EQ (platform::getCommonDocumentsFolder(), home.documents());

#if ! JUCE_WINDOWS // (Windows: PlatformWindowsTest.cpp)
    // Without an override the user's own Documents folder is used, which on
    // Linux lies in HOME (the system-wide one is not writable by users).
    platform::setCommonDocumentsFolderOverride ({});
    EXPECT_TRUE (platform::getCommonDocumentsFolder().isAChildOf (home.folder()))
        << platform::getCommonDocumentsFolder().getFullPathName();
    // Puts the test folder back after the override was cleared above. The check before it is an
    // EXPECT, so this line runs even when that check fails.
    platform::setCommonDocumentsFolderOverride (home.documents());
#endif
}

TEST (Platform, FileAttributesTable)
{
    tarvolo::test::ScopedFreshHome home { "attributes" };
    const auto dir = home.folder().getChildFile ("Folder");
    const auto file = home.folder().getChildFile ("file.T596Preset");
    // The leading dot is all that marks this file as hidden; no attribute is set on it.
    const auto hidden = home.folder().getChildFile (".hidden.T596Preset");
    ASSERT_TRUE (dir.createDirectory());
    ASSERT_TRUE (file.replaceWithText ("x"));
    ASSERT_TRUE (hidden.replaceWithText ("x"));

    struct Row
    {
        juce::File file;
        bool exists, isFolder, isHidden;
    };
    // A missing entry reports false in all three fields, so isFolder and isHidden never carry
    // leftovers from another file.
    const Row rows[] = {
        { dir, true, true, false },
        { file, true, false, false },
        { hidden, true, false, true },
        { home.folder().getChildFile ("missing"), false, false, false },
    };
    for (const auto& r : rows)
    {
        const auto a = platform::getFileAttributes (r.file);
        EXPECT_EQ (a.exists, r.exists) << r.file.getFileName();
        EXPECT_EQ (a.isFolder, r.isFolder) << r.file.getFileName();
        EXPECT_EQ (a.isHidden, r.isHidden) << r.file.getFileName();
    }
}

TEST (Platform, CopyNeverReplacesAnExistingTarget)
{
    tarvolo::test::ScopedFreshHome home { "copy" };
    const auto source = home.folder().getChildFile ("a.T596Preset");
    const auto target = home.folder().getChildFile ("b.T596Preset");
    ASSERT_TRUE (source.replaceWithText ("source"));

    EXPECT_TRUE (platform::copyFile (source, target));
    EXPECT_EQ (target.loadFileAsString(), "source");

    // Different text goes into the target so that the content check can tell an untouched file
    // from one that was overwritten before the copy reported failure.
    ASSERT_TRUE (target.replaceWithText ("keep me"));
    EXPECT_FALSE (platform::copyFile (source, target));
    EXPECT_EQ (target.loadFileAsString(), "keep me");

    EXPECT_FALSE (platform::copyFile (home.folder().getChildFile ("missing"), home.folder().getChildFile ("c")));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE (home.folder().getChildFile ("c").exists());
}

TEST (Platform, FileNameHelpersAcceptEitherSeparator)
{
    struct Row
    {
        const char* path;
        const char* name;
        const char* stem;
    };
    // The helpers work on text alone, so a Windows path is cut correctly on Linux too. In the
    // mixed path the last separator is the backslash, which leaves Vocal.Take.T596Preset, and only
    // the part after the last dot is dropped for the stem. Nothing follows the last slash of
    // "/trailing/", so both results are empty. The only dot of ".hidden" starts the name and is
    // not taken for an extension.
    const Row rows[] = {
        { "C:\\Users\\Public\\Documents\\Default.T596Preset", "Default.T596Preset", "Default" },
        { "/home/me/Documents/Corvane/Mix/Lead.T596Preset", "Lead.T596Preset", "Lead" },
        { "mixed/path\\Vocal.Take.T596Preset", "Vocal.Take.T596Preset", "Vocal.Take" },
        { "NoFolder.T596Preset", "NoFolder.T596Preset", "NoFolder" },
        { "/trailing/", "", "" },
        { ".hidden", ".hidden", ".hidden" },
    };
    for (const auto& r : rows)
    {
        EXPECT_EQ (platform::fileNameOf (r.path), r.name) << r.path;
        EXPECT_EQ (platform::fileNameWithoutExtensionOf (r.path), r.stem) << r.path;
    }
}
