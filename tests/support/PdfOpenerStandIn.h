#pragma once

// Windows only: for the length of one test, ".pdf" is associated (for this user's
// file classes) with a command that only writes the argument the shell's "open"
// verb hands it, quoted and in brackets, into a record file. The previous
// association comes back afterwards. For throw-away Wine prefixes only.

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
namespace tarvolo::test
{
class PdfOpenerStandIn
{
public:
    explicit PdfOpenerStandIn (const juce::File& record);
    ~PdfOpenerStandIn();

    bool isInstalled() const noexcept { return installed; }
    // Waits up to 10 s for the opener's line; what it was handed, e.g. ["C:\...pdf"].
    juce::String waitForOpenedArgument() const;

    const juce::File record;

private:
    juce::String previousPdfClass;
    bool installed = false;
};
} // namespace tarvolo::test
#endif
