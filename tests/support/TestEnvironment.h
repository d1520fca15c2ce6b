#pragma once

#include <juce_core/juce_core.h>

namespace tarvolo::test
{
// Makes a new empty folder under the system's temporary folder and points HOME
// and XDG_CONFIG_HOME at it (and the platform layer's documents folder at its
// "Documents" sub-folder). Returns the folder.
juce::File makeFreshHome (const juce::String& purpose);
// The same below another folder than the system's temporary one (a program that
// writes thousands of files may want one in memory).
juce::File makeFreshHomeIn (const juce::File& base, const juce::String& purpose);

// A file of the build or source tree, from a path that CMake wrote into the
// program. Under Wine the Linux file system is drive Z:, so there a "/..." path
// becomes "Z:\...".
juce::File buildTreeFile (const juce::String& path);

// A fresh home for the lifetime of one test; the previous one is restored after.
class ScopedFreshHome
{
public:
    explicit ScopedFreshHome (const juce::String& purpose = "test");
    ~ScopedFreshHome();

    const juce::File& folder() const noexcept { return home; }
    juce::File documents() const { return home.getChildFile ("Documents"); }

private:
    juce::String previousHome, previousConfig;
    juce::File home;
};
} // namespace tarvolo::test
