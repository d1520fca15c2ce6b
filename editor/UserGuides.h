#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The user-guide documents reachable from the editor's menu. Message thread only.
namespace UserGuides
{
struct Guide
{
    int menuId;
    const char* suffix;   // end of the file name
    const char* language; // menu text
    bool dark;            // "Dark Mode" variant, else "Print Mode"
};

inline constexpr std::array<Guide, 6> guides { {
    { 4, "EN.pdf", "English", false },
    { 6, "DE.pdf", "German", false },
    { 8, "JA.pdf", "Japanese", false },
    { 11, "EN_D.pdf", "English", true },
    { 13, "DE_D.pdf", "German", true },
    { 15, "JA_D.pdf", "Japanese", true },
} };

// Full path of a guide: "<product> User Guide-<suffix>" in the user guides folder.
juce::String pathOf (const Guide& guide);

// Index into guides of a menu id, or -1.
int indexOfMenuId (int menuId);

// Hands the document to the desktop's viewer; anything that is not an existing
// user guide shows the "WARNING" window instead. True when a viewer was started.
bool open (const juce::String& path);

// The window shown for a missing document (asynchronously, not modal for the host).
void showMissingWarning();

inline const char* const warningTitle = "WARNING";
inline const char* const missingText = "File does not exist!";
} // namespace UserGuides
