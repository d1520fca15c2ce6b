#pragma once

#include <juce_core/juce_core.h>

namespace tarvolo::test
{
// Makes a new empty folder under the system's temporary folder and points HOME
// and XDG_CONFIG_HOME at it (and the platform layer's documents folder at its
// "Documents" sub-folder). Returns the folder.
juce::File makeFreshHome (const juce::String& purpose);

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
