#include "shared/platform/Platform.h"

#include "shared/Identifiers.h"

#include <filesystem>
#include <mutex>

namespace platform
{
namespace
{
std::mutex overrideLock;
juce::File documentsOverride;
DocumentLauncher launcherOverride;

// Each operating system's file defines these two.
juce::File operatingSystemDocumentsFolder();
// Hands an already checked document to the desktop's viewer.
bool launchDocument (const juce::File& document);

std::filesystem::path toPath (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}

// The path with every link and "." or ".." resolved, or an empty path when it
// does not exist.
std::filesystem::path resolved (const juce::File& file)
{
    std::error_code error;
    auto path = std::filesystem::canonical (toPath (file), error);
    return error ? std::filesystem::path() : path;
}

// Reads an opened regular file of the given size to its end, but never more
// than limit + 1 bytes: enough to tell that a file (even one still growing) is
// too large. readSome (buffer, capacity) returns the bytes read, 0 at the end of
// the file and a negative number on failure.
template <typename ReadSome>
FileRead readBounded (juce::int64 size, juce::int64 limit, juce::MemoryBlock& block, ReadSome&& readSome)
{
    if (size > limit)
        return FileRead::tooLarge;

    const auto most = (size_t) limit + 1;
    juce::MemoryBlock data ((size_t) juce::jmax ((juce::int64) 0, size) + 1);
    size_t total = 0;
    for (;;)
    {
        if (total == data.getSize())
        {
            if (total == most)
                break;
            data.setSize (juce::jmin (most, juce::jmax (total * 2, (size_t) 4096)));
        }
        const auto got = readSome (static_cast<char*> (data.getData()) + total, data.getSize() - total);
        if (got < 0)
            return FileRead::unreadable;
        if (got == 0)
            break;
        total += (size_t) got;
    }
    if (total > (size_t) limit)
        return FileRead::tooLarge;

    data.setSize (total);
    block.swapWith (data);
    return FileRead::ok;
}

// Compares whole path elements, not characters, so a folder named Guides2 does not lie inside
// Guides. The folder itself does not count as inside: at least one further element must remain.
bool liesInside (const std::filesystem::path& path, const std::filesystem::path& folder)
{
    if (path.empty() || folder.empty())
        return false;
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f)
            return false;
    return p != path.end();
}
} // namespace

juce::File getCommonDocumentsFolder()
{
    {
        const std::lock_guard<std::mutex> guard (overrideLock);
        if (documentsOverride != juce::File())
            return documentsOverride;
    }
    return operatingSystemDocumentsFolder();
}

void setCommonDocumentsFolderOverride (const juce::File& folder)
{
    const std::lock_guard<std::mutex> guard (overrideLock);
    documentsOverride = folder;
}

juce::String fileNameOf (const juce::String& path)
{
    // With no separator both searches give -1, so the substring starts at 0 and the whole text is
    // returned.
    const int slash = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    return path.substring (slash + 1);
}

juce::String fileNameWithoutExtensionOf (const juce::String& path)
{
    const auto name = fileNameOf (path);
    const int dot = name.lastIndexOfChar ('.');
    // A leading dot does not start an extension: .pdf stays whole, while a.b.pdf gives a.b.
    return dot > 0 ? name.substring (0, dot) : name;
}

juce::File getUserGuidesFolder()
{
    return getCommonDocumentsFolder().getChildFile ("Corvane/" + productFolderName + "/User Guides");
}

bool isOpenableDocument (const juce::File& document)
{
    if (document == juce::File() || ! document.getFileName().endsWithIgnoreCase (".pdf"))
        return false;

    const auto target = resolved (document);
    std::error_code error;
    if (target.empty() || ! std::filesystem::is_regular_file (target, error) || error)
        return false;
    // The first test saw the name of a possible link; this one sees the name of the file it leads
    // to.
    if (! juce::String (target.filename().u8string()).endsWithIgnoreCase (".pdf"))
        return false;
    return liesInside (target, resolved (getUserGuidesFolder()));
}

bool openDocument (const juce::File& document)
{
    if (! isOpenableDocument (document))
        return false;

    DocumentLauncher launcher;
    {
        const std::lock_guard<std::mutex> guard (overrideLock);
        // Copied so that the call below runs without the lock; a launcher that sets an override
        // would otherwise lock a non-recursive mutex twice.
        launcher = launcherOverride;
    }
    return launcher ? launcher (document) : launchDocument (document);
}

void setDocumentLauncherOverride (DocumentLauncher launcher)
{
    const std::lock_guard<std::mutex> guard (overrideLock);
    launcherOverride = std::move (launcher);
}
bool setAsideAsDamaged (const juce::File& file)
{
    const auto taken = [] (const juce::File& f)
    {
        const auto a = getFileAttributes (f);
        return a.exists || a.isLink; // a link that leads nowhere takes its name too
    };
    auto aside = file.getSiblingFile (file.getFileName() + ".damaged");
    for (int n = 2; taken (aside) && n < 10000; ++n)
        aside = file.getSiblingFile (file.getFileName() + juce::String (n) + ".damaged");
    return renameEntry (file, aside);
}
} // namespace platform

#if JUCE_WINDOWS
#    include "shared/platform/PlatformWindows.inc"
#else
#    include "shared/platform/PlatformLinux.inc"
#endif
