#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's default typeface: Inter Regular, with DejaVu Sans standing in for
// the glyphs that Inter lacks (the check and cross marks U+2714 and U+2718), and
// Droid Sans Fallback for the Chinese, Japanese and Korean characters of preset
// and folder names. All three are compiled into the module. Message thread only.
namespace EditorTypeface
{
// The shared typeface object (created on first use; null only when neither
// embedded font can be loaded).
juce::Typeface::Ptr get();

// Makes it the default sans-serif typeface of the given look-and-feel.
void installInto (juce::LookAndFeel& lookAndFeel);

// A font of the editor typeface at the given height.
juce::Font font (float height);
} // namespace EditorTypeface
