/*
 * Looks up a guide by menu id, builds its full path, and turns a path into either a started viewer
 * or a warning window that opens asynchronously. No state is kept between calls.
 */
#include "editor/UserGuides.h"

#include "shared/Identifiers.h"
#include "shared/platform/Platform.h"

namespace UserGuides
{
juce::String pathOf (const Guide& guide)
{
    return platform::getUserGuidesFolder().getChildFile (productName + " User Guide-" + guide.suffix).getFullPathName();
}

int indexOfMenuId (int menuId)
{
    for (size_t i = 0; i < guides.size(); ++i)
        if (guides[i].menuId == menuId)
            return (int) i;
    return -1;
}

bool open (const juce::String& path)
{
    // The File constructor expects an absolute path, so a relative or empty string becomes a
    // default File and still goes through the check below.
    const auto document = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (! platform::isOpenableDocument (document))
    {
        showMissingWarning();
        return false;
    }
    return platform::openDocument (document);
}

void showMissingWarning()
{
    auto label = std::make_unique<juce::Label> (juce::String(), missingText);
    label->setSize (300, 200);
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colour (0xfff5f5f5));

    juce::DialogWindow::LaunchOptions options;
    // release() leaves label null and passes ownership to the options, so the label has to be
    // fully set up before this line.
    options.content.setOwned (label.release());
    options.dialogTitle = warningTitle;
    options.dialogBackgroundColour = juce::Colour (0xff555555);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.launchAsync();
}
} // namespace UserGuides
