#pragma once

namespace tarvolo::test
{
// Under a bare X server (Xvfb, no window manager) the window-manager atoms that
// JUCE looks up without creating them do not exist, and JUCE then reads and sets
// window properties with atom 0, which aborts the process. JUCE looks them up
// once when it opens its display, so this must run before JUCE starts. Does
// nothing without a display.
void internWindowManagerAtoms();
} // namespace tarvolo::test
