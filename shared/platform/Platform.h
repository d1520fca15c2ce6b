#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// What the product takes from the operating system, behind one small interface:
// the machine's common documents folder, file attributes, reading and copying
// files and opening a document. Each operating system has its own implementation file.
namespace platform
{
// The folder under which the product keeps its presets and user guides
// (Windows: the shell's common documents folder; Linux: the user's Documents
// folder, since the system-wide one is not writable by users).
juce::File getCommonDocumentsFolder();

// Tests point the documents folder at a temporary directory; an empty File
// restores the operating system's folder.
void setCommonDocumentsFolderOverride (const juce::File& folder);

struct FileAttributes
{
    bool exists = false;
    bool isFolder = false;
    bool isHidden = false;
    // A symbolic link, or on Windows any reparse point (junctions included).
    bool isLink = false;
};

FileAttributes getFileAttributes (const juce::File& file);

// What file finally names once every link on its way (symbolic links, and
// junctions on Windows) is followed: an absolute path, or an empty File when it
// does not exist or cannot be resolved.
juce::File resolveLinks (const juce::File& file);

// How reading a whole file ended.
enum class FileRead
{
    ok,             // block holds the whole file
    missing,        // nothing of that name
    notRegularFile, // a folder, a pipe, a device, a socket, or a link to one
    tooLarge,       // more than the limit
    unreadable      // there, but it could not be opened or read
};

// Reads a whole regular file (links followed) into block, replacing its
// content; block is left empty unless the result is ok. What the name opens is
// judged on the opened handle, so a name swapped after a first look changes
// nothing; a pipe, a device or a socket is refused without reading from it, and
// nothing here ever waits for another process. At most limit + 1 bytes are read,
// so a file that grows while it is read is refused too. Any thread.
FileRead readRegularFile (const juce::File& file, juce::int64 limit, juce::MemoryBlock& block);

// Copies a file; never replaces an existing target. True on success.
bool copyFile (const juce::File& source, const juce::File& target);

// Gives the directory entry source the name target, whatever it is (a link, even
// one that leads nowhere, is renamed itself, not what it points at); never
// replaces an existing entry of that name. True on success.
bool renameEntry (const juce::File& source, const juce::File& target);

// Keeps a damaged entry beside itself under a name that nothing reads: the name
// with ".damaged" added, or with 2, 3 ... before that when such a name is taken.
// The entry is renamed as it is, whatever it is. True on success.
bool setAsideAsDamaged (const juce::File& file);

// Keeps a damaged entry beside itself under a name that nothing reads: the name
// with ".damaged" added, or with 2, 3 ... before that when such a name is taken.
// The entry is renamed as it is, whatever it is. True on success.
bool setAsideAsDamaged (const juce::File& file);

// The last element of a path written with either separator.
juce::String fileNameOf (const juce::String& path);
juce::String fileNameWithoutExtensionOf (const juce::String& path);

// The folder of the product's user guides: "User Guides" inside the product's
// folder under the common documents folder.
juce::File getUserGuidesFolder();

// True when document may be handed to the desktop: it names an existing regular
// file (after following links) whose name ends in ".pdf" and that lies inside the
// user guides folder (after following links there too).
bool isOpenableDocument (const juce::File& document);

// Opens a user guide with the desktop's document viewer. Anything that
// isOpenableDocument refuses is refused here; the document itself is never
// executed and its path never passes through a shell. True when the viewer was
// started. Message thread.
bool openDocument (const juce::File& document);

// Tests replace the launch step (the checks above still run first), so no viewer
// is started; an empty function restores the desktop's viewer.
using DocumentLauncher = std::function<bool (const juce::File& document)>;
void setDocumentLauncherOverride (DocumentLauncher launcher);
} // namespace platform
