// Opening user guides: only an existing regular PDF inside the user guides
// folder reaches the desktop's opener, and the opener gets its path as one
// argument without a shell.

#include "shared/platform/Platform.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
#    include <sys/stat.h>
#    include <unistd.h>
#endif

#include <cstdlib>

namespace
{
// Gives a test its own guides folder under a fresh home. Members are initialised in declaration
// order, so home must stay above folder: the guides folder is looked up only once the scoped home
// is in force, and the constructor body then creates it on disk.
struct GuideFolder
{
    tarvolo::test::ScopedFreshHome home { "guides" };
    juce::File folder = platform::getUserGuidesFolder();

    GuideFolder() { folder.createDirectory(); }

    // Writes a file straight into the guides folder. The default text is only a PDF header line.
    // Content does not decide the outcome in the table below, where a nested guide is created
    // empty and still counts as openable.
    juce::File add (const juce::String& name, const juce::String& content = "%PDF-1.4\n")
    {
        auto file = folder.getChildFile (name);
        // The two false flags ask for UTF-8 without a byte order mark. The shell scripts need
        // this: the system looks for "#!" in the first two bytes, and a carriage return would
        // become part of the interpreter's name.
        file.replaceWithText (content, false, false, "\n");
        return file;
    }
};

// Records what would have been opened instead of starting a viewer.
struct RecordingLauncher
{
    juce::StringArray opened;
    RecordingLauncher()
    {
        // The lambda holds this object's address, so a recorder must not be copied or moved while
        // it is installed.
        platform::setDocumentLauncherOverride (
            [this] (const juce::File& f)
            {
                opened.add (f.getFullPathName());
                // Reports a launch that worked, so the test can expect openDocument to return true
                // for the guide.
                return true;
            });
    }
    // An empty function removes the override. Without this, a later openDocument in the same
    // process would call into a destroyed recorder.
    ~RecordingLauncher() { platform::setDocumentLauncherOverride ({}); }
};
} // namespace

TEST (OpenDocument, UserGuidesFolderLiesInTheProductFolder)
{
    GuideFolder guides;
    EXPECT_EQ (guides.folder, guides.home.documents().getChildFile ("Corvane/T596 Tarvolo/User Guides"));
}

#if ! JUCE_WINDOWS // links, pipes and the desktop opener of Linux (Windows: PlatformWindowsTest.cpp)
TEST (OpenDocument, OnlyRegularPdfFilesInsideTheGuidesFolderAreOpenable)
{
    GuideFolder guides;
    const auto guide = guides.add ("T596 Tarvolo User Guide-EN.pdf");
    const auto upper = guides.add ("Upper.PDF");
    const auto script = guides.add ("guide.sh", "#!/bin/sh\nexit 0\n");
    const auto noExtension = guides.add ("guide");
    const auto pdfFolder = guides.folder.getChildFile ("folder.pdf");
    pdfFolder.createDirectory();
    const auto nested = guides.folder.getChildFile ("Older/Guide.pdf");
    // Also creates the missing folder "Older" and leaves the file empty.
    nested.create();
    const auto outside = guides.home.documents().getChildFile ("Corvane/T596 Tarvolo/Outside.pdf");
    outside.replaceWithText ("%PDF");
    // Joined as text, so "x" need not exist. x/.. leads back to the guides folder and the next ..
    // to the product folder, which gives the real Outside.pdf, although the spelling begins with
    // the guides folder's path.
    const auto escaping = guides.folder.getChildFile ("x").getFullPathName() + "/../../Outside.pdf";

    const auto linkOut = guides.folder.getChildFile ("LinkOut.pdf");
    // The link's target comes first, the link itself second. A failed call must stop the test,
    // because a missing link would be refused too and its row would pass for the wrong reason.
    ASSERT_EQ (symlink (outside.getFullPathName().toRawUTF8(), linkOut.getFullPathName().toRawUTF8()), 0);
    const auto linkIn = guides.folder.getChildFile ("LinkIn.pdf");
    ASSERT_EQ (symlink (guide.getFullPathName().toRawUTF8(), linkIn.getFullPathName().toRawUTF8()), 0);
    const auto linkToScript = guides.folder.getChildFile ("LinkScript.pdf");
    ASSERT_EQ (symlink (script.getFullPathName().toRawUTF8(), linkToScript.getFullPathName().toRawUTF8()), 0);
    const auto fifo = guides.folder.getChildFile ("Fifo.pdf");
    // A check that opened this pipe for reading would hang, as nothing ever writes to it.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    struct Row
    {
        juce::File file;
        bool openable;
    };
    // linkIn is accepted and linkOut refused, so what counts is where a link leads, not where it
    // lies. linkToScript stays inside the folder but leads to a file without the PDF extension.
    const Row rows[] = {
        { guide, true },
        { upper, true },
        { nested, true },
        { linkIn, true },
        { guides.folder.getChildFile ("T596 Tarvolo User Guide-DE.pdf"), false }, // missing
        { script, false },
        { noExtension, false },
        { pdfFolder, false },
        { outside, false },
        { juce::File (escaping), false },
        { linkOut, false },
        { linkToScript, false },
        { fifo, false },
        { guides.folder, false },
        { juce::File(), false },
    };
    for (const auto& r : rows)
        EXPECT_EQ (platform::isOpenableDocument (r.file), r.openable) << r.file.getFullPathName();
}
#endif

TEST (OpenDocument, OpenerGetsTheExactPathAndRefusedFilesNeverReachIt)
{
    GuideFolder guides;
    // Declared after the folder and therefore destroyed first: the override is gone before the
    // test home is.
    RecordingLauncher launcher;
    const auto guide = guides.add ("T596 Tarvolo User Guide-JA_D.pdf");
    const auto script = guides.add ("run.sh", "#!/bin/sh\nexit 0\n");

    EXPECT_TRUE (platform::openDocument (guide));
    EXPECT_FALSE (platform::openDocument (script));
    EXPECT_FALSE (platform::openDocument (guides.folder.getChildFile ("missing.pdf")));
    // Comparing the whole list proves two things at once: the guide arrived exactly once, and
    // neither refused call added an entry.
    EXPECT_EQ (launcher.opened, juce::StringArray { guide.getFullPathName() });
}

#if ! JUCE_WINDOWS
// The real launch step with a stand-in "xdg-open" first on PATH that writes its
// argument count and arguments to a file. The guide is an executable shell
// script named like a PDF: were it ever run, it would leave a marker file.
TEST (OpenDocument, DesktopOpenerGetsThePathAsOneArgumentAndTheDocumentIsNeverRun)
{
    GuideFolder guides;
    const auto bin = guides.home.folder().getChildFile ("bin");
    bin.createDirectory();
    const auto record = guides.home.folder().getChildFile ("opener-record.txt");
    const auto marker = guides.home.folder().getChildFile ("document-was-run");

    const auto opener = bin.getChildFile ("xdg-open");
    // The record is written under a temporary name and then renamed, so the polling loop below
    // cannot see it half written.
    opener.replaceWithText ("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                                record.getFullPathName() + ".tmp'\nmv '" + record.getFullPathName() + ".tmp' '" +
                                record.getFullPathName() + "'\n",
                            false, false, "\n");
    ASSERT_TRUE (opener.setExecutePermission (true));

    const auto guide =
        guides.add ("T596 Tarvolo User Guide-EN.pdf", "#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n");
    // Without execute permission a wrongly run guide could fail to start, and the missing marker
    // would prove nothing.
    ASSERT_TRUE (guide.setExecutePermission (true));

    const juce::String previousPath (std::getenv ("PATH"));
    setenv ("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    const bool started = platform::openDocument (guide);
    // Restored before the assertion, which would leave the test on failure and keep the changed
    // PATH for later tests.
    setenv ("PATH", previousPath.toRawUTF8(), 1);
    ASSERT_TRUE (started);

    // The opener runs in its own process, so its record may appear after openDocument has
    // returned. The loop waits at most 500 times 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (record.existsAsFile());
    juce::StringArray lines;
    lines.addLines (record.loadFileAsString().trimEnd());
    // The part of the path below the documents folder holds five spaces, so a path split by a
    // shell would arrive as at least six arguments instead of one.
    EXPECT_EQ (lines, (juce::StringArray { "1", guide.getFullPathName() }));

    juce::Thread::sleep (100);
    EXPECT_FALSE (marker.exists());

    // A script that is not a PDF never reaches the opener at all.
    record.deleteFile();
    const auto script = guides.add ("setup.sh", "#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n");
    ASSERT_TRUE (script.setExecutePermission (true));
    setenv ("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    EXPECT_FALSE (platform::openDocument (script));
    setenv ("PATH", previousPath.toRawUTF8(), 1);
    juce::Thread::sleep (100);
    EXPECT_FALSE (record.exists());
    EXPECT_FALSE (marker.exists());
}
#endif
