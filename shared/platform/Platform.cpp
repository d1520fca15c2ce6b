#include "shared/platform/Platform.h"

#include <mutex>

namespace platform
{
namespace
{
std::mutex overrideLock;
juce::File documentsOverride;

juce::File operatingSystemDocumentsFolder();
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
    const int slash = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    return path.substring (slash + 1);
}

juce::String fileNameWithoutExtensionOf (const juce::String& path)
{
    const auto name = fileNameOf (path);
    const int dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}
} // namespace platform

#if JUCE_WINDOWS
 #include "shared/platform/PlatformWindows.inc"
#else
 #include "shared/platform/PlatformLinux.inc"
#endif
