// The platform layer on Windows: the shell's common documents folder, file
// attributes and copies through the wide-character file functions, backslash
// paths, and names that Windows treats specially. Built on every system, runs on
// Windows only (CI runs it under Wine).

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS

#    include "engine/PluginProcessor.h"
#    include "presets/PresetFiles.h"
#    include "presets/PresetPaths.h"
#    include "shared/platform/Platform.h"
#    include "support/PdfOpenerStandIn.h"
#    include "support/TestEnvironment.h"

#    include <gtest/gtest.h>

#    ifndef NOMINMAX
#        define NOMINMAX
#    endif
#    include <windows.h>

#    include <cstdlib>

namespace
{
juce::String environment (const char* name)
{
    // getenv gives null for a variable that is not set. Callers get an empty string then, the same
    // as for a variable set to nothing.
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}

// Tests that write into the machine's own common documents folder run only in a
// throw-away Wine prefix: the CI script says so through this variable.
bool machineFoldersAreScratch()
{
    // Anything but exactly "1" counts as a machine in real use, an unset variable included, so the
    // tests that write to shared folders are skipped unless a run asks for them.
    return environment ("TARVOLO_SCRATCH_WINE_PREFIX") == "1";
}

// The real documents folder for the length of one test.
struct OperatingSystemDocuments
{
    // Supplies the folder that the destructor puts back. Members outlive the destructor's body, so
    // home.documents() is still valid there.
    tarvolo::test::ScopedFreshHome home { "windows-documents" };
    // The member home is set up before this body runs and redirects the documents folder; clearing
    // the override afterwards exposes the system's own folder.
    OperatingSystemDocuments() { platform::setCommonDocumentsFolderOverride ({}); }
    ~OperatingSystemDocuments() { platform::setCommonDocumentsFolderOverride (home.documents()); }
};

// Replaces the file's settable attributes rather than adding to them, so a caller must pass each
// flag it wants to keep. Returns false when Windows refuses the change.
bool setAttributes (const juce::File& file, DWORD flags)
{
    return SetFileAttributesW (file.getFullPathName().toWideCharPointer(), flags) != 0;
}
} // namespace

TEST (PlatformWindows, CommonDocumentsFolderIsThePublicDocumentsFolder)
{
    OperatingSystemDocuments system;
    const auto documents = platform::getCommonDocumentsFolder();
    // Stops here on an empty result, because the checks of the path's form below would say nothing
    // useful about it.
    ASSERT_NE (documents, juce::File());
    EXPECT_TRUE (documents.isDirectory()) << documents.getFullPathName();

    // A drive-letter path with backslashes, e.g. C:\Users\Public\Documents.
    const auto path = documents.getFullPathName();
    // For C:\Users\Public\Documents the three characters are C, a colon and a backslash. A network
    // share, which starts with two backslashes, fails this check.
    EXPECT_TRUE (juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':' && path[2] == '\\') << path;
    EXPECT_FALSE (path.containsChar ('/')) << path;
    EXPECT_TRUE (path.endsWithIgnoreCase ("\\Documents")) << path;

    // Windows names the shared profile folder in %PUBLIC%.
    const auto publicFolder = environment ("PUBLIC");
    // The comparison is made only when the variable is set. It ignores letter case, as Windows
    // does for paths.
    if (publicFolder.isNotEmpty())
    {
        EXPECT_TRUE (path.equalsIgnoreCase (publicFolder + "\\Documents")) << path << " vs " << publicFolder;
    }

    // The users' own Documents folder is a different one.
    EXPECT_NE (documents, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
}

TEST (PlatformWindows, CommonDocumentsFolderLiesInTheWinePrefix)
{
    // Both conditions are needed: the prefix path finds the file from the Linux side, and the
    // scratch flag permits writing into the shared folder.
    const auto prefix = environment ("WINEPREFIX");
    if (prefix.isEmpty() || ! machineFoldersAreScratch())
        GTEST_SKIP() << "only in a throw-away Wine prefix";

    OperatingSystemDocuments system;
    const auto documents = platform::getCommonDocumentsFolder();
    // Other test processes may use the same prefix at the same time. A random 64-bit number in the
    // name keeps them from overwriting or deleting each other's marker.
    const auto marker =
        documents.getChildFile ("tarvolo-marker-" + juce::String::toHexString (juce::Random().nextInt64()));
    ASSERT_TRUE (marker.replaceWithText ("here"));

    // Wine maps the prefix's drive C: to <prefix>/drive_c, and the Linux root to Z:.
    const auto seenFromLinux =
        tarvolo::test::buildTreeFile (prefix + "/drive_c/users/Public/Documents").getChildFile (marker.getFileName());
    // Reading the text through the second path proves that both paths name the same file. A
    // missing file would load as an empty string and fail.
    EXPECT_EQ (seenFromLinux.loadFileAsString(), "here") << seenFromLinux.getFullPathName();
    // Removed by hand, because the system's documents folder is not part of the scoped home and
    // outlives the test.
    EXPECT_TRUE (marker.deleteFile());
}

TEST (PlatformWindows, PresetsRootAndDefaultPresetLandInTheCommonDocumentsFolder)
{
    if (! machineFoldersAreScratch())
        GTEST_SKIP() << "writes into the machine's common documents folder: only in a throw-away Wine prefix";

    OperatingSystemDocuments system;
    const auto documents = platform::getCommonDocumentsFolder();

    // Spelled out with backslashes instead of being built with getChildFile, so a result with
    // forward slashes would not match.
    const auto expectedRoot = documents.getFullPathName() + "\\Corvane\\T596 Tarvolo\\Presets";
    // The root is available as a string and as a juce::File. Both routes have to agree, or files
    // saved through one would not be found through the other.
    EXPECT_EQ (getPresetsFolder(), expectedRoot);
    EXPECT_EQ (presetpaths::presetsRoot().getFullPathName(), expectedRoot);

    {
        // The braces end the processor's life before the file is inspected, so the checks see what
        // remains on disk after it is gone.
        PluginProcessor processor; // writes and loads the Default preset
    }
    const juce::File defaultPreset (expectedRoot + "\\Default.T596Preset");
    EXPECT_TRUE (defaultPreset.existsAsFile());
    EXPECT_GT (defaultPreset.getSize(), 9);
    EXPECT_EQ (platform::fileNameOf (defaultPreset.getFullPathName()), "Default.T596Preset");
    EXPECT_EQ (platform::fileNameWithoutExtensionOf (defaultPreset.getFullPathName()), "Default");
    // (The folders stay: other test processes of the same prefix use them.)
}

TEST (PlatformWindows, FileAttributesFromTheFileSystem)
{
    tarvolo::test::ScopedFreshHome home { "windows-attributes" };
    const auto folder = home.folder();
    const auto plain = folder.getChildFile ("Plain.T596Preset");
    const auto hiddenFile = folder.getChildFile ("Hidden.T596Preset");
    const auto hiddenFolder = folder.getChildFile ("Hidden Folder");
    const auto readOnly = folder.getChildFile ("Read Only.T596Preset");
    // The name is given as UTF-8 bytes, which keeps it independent of the source file's encoding.
    // It holds characters outside ASCII that a narrow-character file call might not be able to
    // carry.
    const auto unicode =
        folder.getChildFile (juce::String::fromUTF8 ("Pr\xc3\xa8set \xe2\x9c\x93 \xe9\x9f\xb3.T596Preset"));
    const auto subFolder = folder.getChildFile ("Sub");
    for (const auto& f : { plain, hiddenFile, readOnly, unicode })
        ASSERT_TRUE (f.replaceWithText ("x")) << f.getFullPathName();
    ASSERT_TRUE (hiddenFolder.createDirectory());
    ASSERT_TRUE (subFolder.createDirectory());
    // Attributes are set only after the files have their content, since a file that is already
    // read-only could not be written.
    ASSERT_TRUE (setAttributes (hiddenFile, FILE_ATTRIBUTE_HIDDEN));
    // The directory flag only describes the entry and cannot be changed by this call. What the
    // call adds is the hidden flag.
    ASSERT_TRUE (setAttributes (hiddenFolder, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
    ASSERT_TRUE (setAttributes (readOnly, FILE_ATTRIBUTE_READONLY));

    struct Row
    {
        juce::File file;
        bool exists, isFolder, isHidden;
    };
    // A read-only file must not be taken for a hidden one. For "Missing\Deeper" the parent is
    // absent as well, which Windows reports with a different error than a missing file in an
    // existing folder; both have to come out as not existing. The last row passes an empty path.
    const Row rows[] = {
        { plain, true, false, false },
        { hiddenFile, true, false, true },
        { hiddenFolder, true, true, true },
        { readOnly, true, false, false },
        { unicode, true, false, false },
        { subFolder, true, true, false },
        { folder.getChildFile ("Missing.T596Preset"), false, false, false },
        { folder.getChildFile ("Missing\\Deeper"), false, false, false },
        { juce::File(), false, false, false },
    };
    for (const auto& r : rows)
    {
        const auto a = platform::getFileAttributes (r.file);
        EXPECT_EQ (a.exists, r.exists) << r.file.getFullPathName();
        EXPECT_EQ (a.isFolder, r.isFolder) << r.file.getFullPathName();
        EXPECT_EQ (a.isHidden, r.isHidden) << r.file.getFullPathName();
    }

    setAttributes (readOnly, FILE_ATTRIBUTE_NORMAL); // so the home can be removed
}

TEST (PlatformWindows, CopyKeepsContentAndNeverReplaces)
{
    tarvolo::test::ScopedFreshHome home { "windows-copy" };
    const auto folder = home.folder();
    // The literal is split because a hex escape takes in as many hex digits as follow it. The
    // letters "be" would otherwise become part of the escape before them.
    const auto source = folder.getChildFile (juce::String::fromUTF8 ("\xc3\x9c"
                                                                     "berdrive \xe9\x9f\xb3.T596Preset"));
    juce::MemoryBlock bytes;
    // Copies the lowest byte of i, which comes first in memory on little-endian Windows. The
    // values run from 0 to 255 and start again: 70000 bytes are 273 full rounds and 112 more.
    // Zeros and line-end bytes are among them, so a copy that treated the data as text would be
    // noticed.
    for (int i = 0; i < 70000; ++i)
        bytes.append (&i, 1); // every byte value, more than one buffer's worth
    ASSERT_TRUE (source.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto target = folder.getChildFile ("Copies").getChildFile (source.getFileName());
    // The folder "Copies" is not there yet, and copyFile is expected to fail rather than create
    // it. The same call succeeds below once the folder exists, so the missing folder was the only
    // obstacle.
    EXPECT_FALSE (platform::copyFile (source, target)) << "the target's folder does not exist";
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    ASSERT_TRUE (platform::copyFile (source, target));
    juce::MemoryBlock copied;
    ASSERT_TRUE (target.loadFileAsData (copied));
    // Compares length and content, so a copy cut short after the first buffer fails here.
    EXPECT_EQ (copied, bytes);
    EXPECT_TRUE (source.existsAsFile());

    // An existing target, in any letter case, stays as it is.
    ASSERT_TRUE (target.replaceWithText ("keep me"));
    EXPECT_FALSE (platform::copyFile (source, target));
    // The upper-case spelling names the same file on a file system that ignores case. A check that
    // only compared the text of names would miss it.
    EXPECT_FALSE (platform::copyFile (source, juce::File (target.getFullPathName().toUpperCase())));
    EXPECT_EQ (target.loadFileAsString(), "keep me");

    // A read-only target is not replaced either.
    const auto readOnly = folder.getChildFile ("Locked.T596Preset");
    ASSERT_TRUE (readOnly.replaceWithText ("locked"));
    ASSERT_TRUE (setAttributes (readOnly, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE (platform::copyFile (source, readOnly));
    EXPECT_EQ (readOnly.loadFileAsString(), "locked");
    // Windows does not delete read-only files, so the flag has to go before the scoped home is
    // cleaned up.
    setAttributes (readOnly, FILE_ATTRIBUTE_NORMAL);

    // Folders and missing files are not copied.
    EXPECT_FALSE (platform::copyFile (folder.getChildFile ("Copies"), folder.getChildFile ("Folder Copy")));
    // The refusal must also leave nothing behind, not even an empty folder.
    EXPECT_FALSE (folder.getChildFile ("Folder Copy").exists());
    EXPECT_FALSE (
        platform::copyFile (folder.getChildFile ("Missing.T596Preset"), folder.getChildFile ("New.T596Preset")));
    EXPECT_FALSE (folder.getChildFile ("New.T596Preset").exists());
    // An empty juce::File has no path, so a copy without a target has to fail instead of landing
    // somewhere by chance.
    EXPECT_FALSE (platform::copyFile (source, juce::File()));
}

// Only a file on a disk is read, judged on the opened handle: a folder or a
// device (NUL, which the system finds under that name in any folder) is refused
// without reading from it, and no more than the limit plus one byte is read.
// (juce::File cannot name the device path itself: it folds "\\.\NUL" to
// "\\NUL".)
TEST (PlatformWindows, OnlyRegularFilesAreReadAndNoMoreThanTheLimit)
{
    tarvolo::test::ScopedFreshHome home { "windows-read" };
    const auto folder = home.folder().getChildFile ("Presets");
    ASSERT_TRUE (folder.getChildFile ("Folder.T596Preset").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Small.T596Preset").replaceWithText ("0123456789"));

    struct Row
    {
        const char* name;
        juce::File file;
        juce::int64 limit;
        platform::FileRead expected;
        size_t bytes;
    };
    const Row rows[] {
        { "a regular file", folder.getChildFile ("Small.T596Preset"), 10, platform::FileRead::ok, 10 },
        { "a regular file over the limit", folder.getChildFile ("Small.T596Preset"), 9, platform::FileRead::tooLarge,
          0 },
        { "nothing of that name", folder.getChildFile ("Missing.T596Preset"), 10, platform::FileRead::missing, 0 },
        { "a folder", folder.getChildFile ("Folder.T596Preset"), 10, platform::FileRead::notRegularFile, 0 },
        { "NUL as a name in a folder", juce::File (folder.getFullPathName() + "\\NUL"), 10,
          platform::FileRead::notRegularFile, 0 },
    };
    for (const auto& row : rows)
    {
        juce::MemoryBlock block ("stale", 5);
        EXPECT_EQ (platform::readRegularFile (row.file, row.limit, block), row.expected)
            << row.name << ": " << row.file.getFullPathName();
        EXPECT_EQ (block.getSize(), row.bytes) << row.name;
    }

    // The preset reader is this one: a folder of a preset's name reads as nothing.
    juce::MemoryBlock block;
    EXPECT_FALSE (readPresetFile (folder.getChildFile ("Folder.T596Preset"), block));
    EXPECT_FALSE (readPresetFile (juce::File (folder.getFullPathName() + "\\NUL"), block));
    EXPECT_TRUE (readPresetFile (folder.getChildFile ("Small.T596Preset"), block));
    EXPECT_EQ (block.toString(), "0123456789");
}

TEST (PlatformWindows, PathsUseBackslashesAndTheNameHelpersReadThem)
{
    tarvolo::test::ScopedFreshHome home { "windows-paths" };
    // Forward slashes are used on purpose. On Windows getChildFile turns them into backslashes,
    // which the two checks below confirm.
    const auto preset = home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets/Mix/Lead Vox.T596Preset");
    const auto path = preset.getFullPathName();
    EXPECT_FALSE (path.containsChar ('/')) << path;
    EXPECT_TRUE (path.endsWith ("\\Corvane\\T596 Tarvolo\\Presets\\Mix\\Lead Vox.T596Preset")) << path;
    EXPECT_EQ (platform::fileNameOf (path), "Lead Vox.T596Preset");
    EXPECT_EQ (platform::fileNameWithoutExtensionOf (path), "Lead Vox");
    // No file has to exist for this, because the helper only cuts text at the last separator. A
    // folder path therefore gives the folder's own name.
    EXPECT_EQ (platform::fileNameOf ("C:\\Users\\Public\\Documents"), "Documents");
    EXPECT_EQ (platform::fileNameOf ("\\\\server\\share\\Bass.T596Preset"), "Bass.T596Preset");
}

TEST (PlatformWindows, HostileNamesStayInsideThePresetsRoot)
{
    tarvolo::test::ScopedFreshHome home { "windows-hostile" };
    const auto root = presetpaths::presetsRoot();
    ASSERT_TRUE (root.createDirectory());
    // A real folder outside the root, so an escape would have somewhere to land. It is checked
    // again at the end and must still be empty.
    const auto outside = home.folder().getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory());

    // Each of these would leave the folder, name a device or a stream, or be
    // silently renamed by Windows.
    const char* refused[] = {
        "..\\..\\outside",
        "..\\outside",
        "\\outside",
        "C:\\Windows",
        "C:outside",
        "Z:",
        "\\\\server\\share",
        "CON",
        "con.T596Preset",
        "NUL",
        "aux.txt",
        "COM3",
        "LPT1.T596Preset",
        "name.",
        "name ",
        "a:stream",
        "what?",
        "star*",
        "quote\"",
        "<less",
        "more>",
        "pipe|",
        "~outside",
        ".",
        "..",
        "",
    };
    // Both functions must agree on each name: childInsideRoot answers with an empty file,
    // isAcceptableName with false. Device names count in any letter case and with an extension, as
    // "con.T596Preset" shows. Windows strips a trailing dot or space, so "name." would end up as
    // "name". A colon after a name opens a stream of that file, and "C:outside" is relative to the
    // current folder of that drive.
    for (auto* name : refused)
    {
        EXPECT_EQ (presetpaths::childInsideRoot (root, name), juce::File()) << name;
        EXPECT_FALSE (presetpaths::isAcceptableName (name)) << name;
    }

    // Paths that reach outside the root by climbing, by drive or by share.
    const juce::String outsidePaths[] = {
        root.getFullPathName() + "\\..\\..\\..\\outside",
        root.getFullPathName() + "\\Mix\\..\\..\\outside",
        outside.getFullPathName(),
        outside.getFullPathName().toUpperCase(),
        "C:\\",
        "\\\\server\\share\\Presets",
    };
    // Three steps up from Presets pass T596 Tarvolo and Corvane and reach the documents folder, so
    // the first path means its child "outside". In the second, Mix\.. only returns to Presets, and
    // the next step leaves it. Both begin with the root's own text, so comparing the start of the
    // unresolved path would not be enough.
    for (const auto& path : outsidePaths)
        EXPECT_FALSE (presetpaths::liesInsidePresetsRoot (juce::File (path))) << path;

    // Ordinary names, Unicode too, become one entry of the root.
    const juce::String accepted[] = { "Mix Bus",
                                      juce::String::fromUTF8 ("\xc3\x9c"
                                                              "berdrive"),
                                      juce::String::fromUTF8 ("\xe9\x9f\xb3\xe8\x89\xb2"), "CONSOLE", "COM0" };
    // CONSOLE and COM0 resemble the refused names CON and COM3 but must pass, so device names
    // cannot be matched by their beginning alone.
    for (const auto& name : accepted)
    {
        const auto child = presetpaths::childInsideRoot (root, name);
        EXPECT_EQ (child, root.getChildFile (name)) << name;
        EXPECT_TRUE (presetpaths::liesStrictlyInsidePresetsRoot (child)) << name;
    }

    // None of the checks above may have created anything in the outside folder.
    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

namespace
{
// Creates the parent folder first, which the nested guide needs, and the launch test too, since it
// never creates the guides folder itself. Results are not checked here, so a failed write shows up
// only in the caller's expectations.
juce::File makeFile (const juce::File& file, const juce::String& content)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (content, false, false, "\r\n");
    return file;
}

} // namespace

TEST (PlatformWindows, OnlyPdfFilesInsideTheGuidesFolderAreOpenable)
{
    tarvolo::test::ScopedFreshHome home { "windows-guides" };
    const auto folder = platform::getUserGuidesFolder();
    EXPECT_TRUE (folder.getFullPathName().endsWith ("\\Corvane\\T596 Tarvolo\\User Guides"))
        << folder.getFullPathName();
    ASSERT_TRUE (folder.createDirectory());

    const auto guide = makeFile (folder.getChildFile ("T596 Tarvolo User Guide-EN.pdf"), "%PDF-1.4");
    const auto upper = makeFile (folder.getChildFile ("T596 Tarvolo User Guide-DE_D.PDF"), "%PDF-1.4");
    const auto nested = makeFile (folder.getChildFile ("Older\\Guide.pdf"), "%PDF-1.4");
    const auto batch = makeFile (folder.getChildFile ("guide.bat"), "@echo off");
    const auto command = makeFile (folder.getChildFile ("guide.cmd"), "@echo off");
    const auto program = makeFile (folder.getChildFile ("guide.exe"), "MZ");
    // The name contains ".pdf" but its last extension is ".lnk". A search for ".pdf" anywhere in
    // the name would let this shortcut through.
    const auto shortcut = makeFile (folder.getChildFile ("guide.pdf.lnk"), "L");
    const auto noExtension = makeFile (folder.getChildFile ("guide"), "%PDF-1.4");
    const auto pdfFolder = folder.getChildFile ("folder.pdf");
    ASSERT_TRUE (pdfFolder.createDirectory());
    const auto outside = makeFile (folder.getParentDirectory().getChildFile ("Outside.pdf"), "%PDF-1.4");

    struct Row
    {
        juce::File file;
        bool openable;
    };
    // Paths are judged by where they end up. Older\.. leads back to the guides folder, so the
    // guide reached that way is accepted; one more step up reaches the product folder, and the
    // existing Outside.pdf there is refused. Upper-case ".PDF" is accepted, while a folder named
    // like a PDF is not.
    const Row rows[] = {
        { guide, true },
        { upper, true },
        { nested, true },
        { juce::File (folder.getFullPathName() + "\\Older\\..\\T596 Tarvolo User Guide-EN.pdf"), true },
        { folder.getChildFile ("T596 Tarvolo User Guide-JA.pdf"), false }, // missing
        { batch, false },
        { command, false },
        { program, false },
        { shortcut, false },
        { noExtension, false },
        { pdfFolder, false },
        { outside, false },
        { juce::File (folder.getFullPathName() + "\\Older\\..\\..\\Outside.pdf"), false },
        { folder, false },
        { juce::File(), false },
    };
    for (const auto& r : rows)
        EXPECT_EQ (platform::isOpenableDocument (r.file), r.openable) << r.file.getFullPathName();
}

// The real launch step: ".pdf" is associated, for this user, with a command
// that only writes the argument it was handed to a file. The guide holds batch
// commands: were it ever run instead of opened, it would leave a marker file.
TEST (PlatformWindows, TheShellOpensAGuideWithTheApplicationAssociatedWithPdf)
{
    if (! machineFoldersAreScratch())
        GTEST_SKIP() << "changes this user's .pdf association: only in a throw-away Wine prefix";

    tarvolo::test::ScopedFreshHome home { "windows-open" };
    const auto folder = platform::getUserGuidesFolder();
    const auto record = home.folder().getChildFile ("opened.txt");
    const auto marker = home.folder().getChildFile ("document-was-run.txt");
    const auto guide = makeFile (folder.getChildFile ("T596 Tarvolo User Guide-EN.pdf"),
                                 "@echo off\r\necho run> \"" + marker.getFullPathName() + "\"");

    tarvolo::test::PdfOpenerStandIn opener (record);
    // Without the association the next call could start whatever viewer the system has, so the
    // test stops here.
    ASSERT_TRUE (opener.isInstalled());

    EXPECT_TRUE (platform::openDocument (guide));
    // The comparison is exact: the full path stands between one pair of quotes. A path cut at one
    // of its spaces, or passed with extra text, does not match.
    EXPECT_EQ (opener.waitForOpenedArgument(), "[\"" + guide.getFullPathName() + "\"]");
    EXPECT_FALSE (marker.exists());

    // Documents that are refused never reach the shell.
    record.deleteFile();
    const auto batch =
        makeFile (folder.getChildFile ("setup.bat"), "@echo off\r\necho run> \"" + marker.getFullPathName() + "\"");
    EXPECT_FALSE (platform::openDocument (batch));
    EXPECT_FALSE (platform::openDocument (folder.getChildFile ("missing.pdf")));
    // There is no event to wait for when nothing should happen, so a wrongly started process gets
    // a short time to show itself. A batch file that ran would leave the marker, and an opened
    // missing.pdf would leave the record.
    juce::Thread::sleep (300);
    EXPECT_FALSE (record.exists());
    EXPECT_FALSE (marker.exists());
}

#endif
