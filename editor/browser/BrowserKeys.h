#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The keys of the preset browser, in one list: the browser's key handlers look a
// key up here and do what the entry names, and the user guides print their key
// table from the same list (the guide picture program writes it out), so the
// guide cannot name a key the browser ignores or miss one it handles.
// Message thread only.
namespace browserkeys
{
enum class Place
{
    anywhere, // anywhere in the open browser (list, tree or the panel itself)
    list,     // the preset list has the keyboard focus
    tree      // the folder tree has the keyboard focus
};

enum class Action
{
    saveSelected,   // overwrite the selected preset (or the current one), at once
    previousPreset, // select and load the previous preset of the list
    nextPreset,     // select and load the next preset of the list
    closeBrowser,   // close the browser
    toTree,         // give the focus to the tree
    previousFolder, // move the folder selection up one row
    nextFolder,     // move the folder selection down one row
    firstFolder,    // select the first row of the tree
    lastFolder,     // select the last row of the tree
    pageUp,         // move the folder selection up by the tree's visible height
    pageDown,       // move the folder selection down by the tree's visible height
    openFolder,     // open or close the selected folder
    toList          // give the focus to the list and load its selected (or first) preset
};

struct Key
{
    Place place;
    int keyCode;
    bool ctrl; // Ctrl held (the tree keys take no modifier at all)
    Action action;
};

// In the order the guide lists them. (A function: the key codes are the
// framework's constants of another translation unit.)
const std::array<Key, 13>& all();

// The entry for a key pressed in a place: an entry of that place, or one that
// holds anywhere; nullptr when the browser does not handle the key there.
const Key* find (Place place, const juce::KeyPress& key);

// Stable names for the guide's data: "saveSelected", "previousPreset", ...;
// "anywhere", "list", "tree"; and the key as the guide prints it ("Ctrl+S",
// "Up", "Page Up", ...).
const char* nameOf (Action action);
const char* nameOf (Place place);
juce::String keyName (const Key& key);
} // namespace browserkeys
