// Every test process runs with HOME and XDG_CONFIG_HOME pointing at a fresh
// temporary folder, so no test can read or write the real home folder.

#include "support/TestEnvironment.h"
#include "support/X11Atoms.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const auto home = tarvolo::test::makeFreshHome ("process");
    tarvolo::test::internWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    home.deleteRecursively();
    return result;
}
