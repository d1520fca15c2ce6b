/*
 * Passes each alert to the one sink shared by both functions, or opens a message box when that is
 * empty.
 */
#include "editor/browser/PresetAlerts.h"

namespace
{
PresetAlertSink& installedSink()
{
    // Built on first use, so it works during static initialisation too.
    static PresetAlertSink sink;
    return sink;
}
} // namespace

void setPresetAlertSink (PresetAlertSink sink)
{
    installedSink() = std::move (sink);
}

void showPresetAlert (const juce::String& title, const juce::String& text)
{
    if (auto& sink = installedSink())
    {
        sink (title, text);
        return;
    }
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, text, {}, nullptr, nullptr);
}
