/*
 * Gives tests a throw-away home folder by changing state of the whole process: two environment
 * variables and the platform layer's documents folder. makeFreshHomeIn() does the work for
 * makeFreshHome() and for ScopedFreshHome, which also undoes it. Homes made without that class are
 * left for the caller to delete.
 */
#include "support/TestEnvironment.h"

#include "shared/platform/Platform.h"

#include <cstdlib>
#if JUCE_WINDOWS
#    include <process.h>
#else
#    include <unistd.h>
#endif

namespace tarvolo::test
{
namespace
{
#if JUCE_WINDOWS
int processId()
{
    return _getpid();
}
// Takes the POSIX argument list so the calls below compile on both systems; _putenv_s always
// overwrites, so the last argument has no effect.
void setenv (const char* name, const char* value, int)
{
    _putenv_s (name, value);
}
juce::File temporaryFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}
#else
int processId()
{
    return (int) getpid();
}
juce::File temporaryFolder()
{
    return juce::File ("/tmp");
}
#endif
} // namespace

juce::File buildTreeFile (const juce::String& path)
{
#if JUCE_WINDOWS
    // Other paths, such as those with a drive letter, pass through unchanged.
    if (path.startsWithChar ('/'))
        return juce::File ("Z:" + path.replaceCharacter ('/', '\\'));
#endif
    return juce::File (path);
}

juce::File makeFreshHome (const juce::String& purpose)
{
    return makeFreshHomeIn (temporaryFolder(), purpose);
}

juce::File makeFreshHomeIn (const juce::File& folder, const juce::String& purpose)
{
    auto base = folder.getChildFile ("tarvolo-tests");
    base.createDirectory();
    // ctest runs many test processes at once: the name carries the process id and
    // a random part so two processes can never pick the same folder.
    juce::File home;
    do
        home = base.getChildFile ("home-" + purpose + "-" + juce::String (processId()) + "-" +
                                  juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    while (home.exists());
    home.createDirectory();
    home.getChildFile ("Documents").createDirectory();
    home.getChildFile (".config").createDirectory();

    // The folders exist before anything points at them. A second call redirects the process again
    // and leaves the earlier folder in place.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    platform::setCommonDocumentsFolderOverride (home.getChildFile ("Documents"));
    return home;
}

// Members are initialised in the order the class declares them, so both variables are read before
// makeFreshHome() overwrites them; home must stay declared last.
ScopedFreshHome::ScopedFreshHome (const juce::String& purpose)
    : previousHome (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : ""),
      previousConfig (std::getenv ("XDG_CONFIG_HOME") != nullptr ? std::getenv ("XDG_CONFIG_HOME") : ""),
      home (makeFreshHome (purpose))
{
}

ScopedFreshHome::~ScopedFreshHome()
{
    setenv ("HOME", previousHome.toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);
    // The documents folder is derived from the old HOME, not saved, which matches what
    // makeFreshHomeIn() set for an outer home.
    platform::setCommonDocumentsFolderOverride (juce::File (previousHome).getChildFile ("Documents"));
    home.deleteRecursively();
}
} // namespace tarvolo::test
