/*
 * Maps key presses in the preset browser to actions through one fixed table, and gives the table's
 * entries printable names. A lookup filters the entries by place, then lets a matcher apply the
 * modifier rules, which differ between the Ctrl entry, the tree and the list. The naming functions
 * read the same entries, so a new key or action has to be added to them as well.
 */
#include "editor/browser/BrowserKeys.h"

namespace browserkeys
{
using KP = juce::KeyPress;

const std::array<Key, 13>& all()
{
    // The count in the array type must match the list, here and in the header: one too large would
    // leave a zeroed entry, which reads as Place::anywhere with key code 0 and saveSelected.
    static const std::array<Key, 13> keys { {
        { Place::anywhere, 'S', true, Action::saveSelected },
        { Place::list, KP::upKey, false, Action::previousPreset },
        { Place::list, KP::downKey, false, Action::nextPreset },
        { Place::list, KP::returnKey, false, Action::closeBrowser },
        { Place::list, KP::leftKey, false, Action::toTree },
        { Place::tree, KP::upKey, false, Action::previousFolder },
        { Place::tree, KP::downKey, false, Action::nextFolder },
        { Place::tree, KP::homeKey, false, Action::firstFolder },
        { Place::tree, KP::endKey, false, Action::lastFolder },
        { Place::tree, KP::pageUpKey, false, Action::pageUp },
        { Place::tree, KP::pageDownKey, false, Action::pageDown },
        { Place::tree, KP::returnKey, false, Action::openFolder },
        { Place::tree, KP::rightKey, false, Action::toList },
    } };
    return keys;
}

namespace
{
bool matches (const Key& entry, const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (entry.ctrl)
    {
        // Ctrl+S in either letter case, whatever else is held.
        const int code = key.getKeyCode();
        return mods.isCtrlDown() &&
            (code == entry.keyCode ||
             code == (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) entry.keyCode));
    }
    // Shift+Down in the tree therefore finds nothing, while in the list it still gives nextPreset,
    // since list entries skip this test.
    if (entry.place == Place::tree && (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown()))
        return false;
    return key.getKeyCode() == entry.keyCode;
}
} // namespace

const Key* find (Place place, const juce::KeyPress& key)
{
    // The first match wins. The result points into the static table, so it stays valid after the
    // call and the caller must not delete it.
    for (const auto& entry : all())
        if ((entry.place == place || entry.place == Place::anywhere) && matches (entry, key))
            return &entry;
    return nullptr;
}

const char* nameOf (Action action)
{
    // With no default case, compilers can warn when a new action has no name here; the empty
    // string after the switch covers values outside the enum.
    switch (action)
    {
        case Action::saveSelected: return "saveSelected";
        case Action::previousPreset: return "previousPreset";
        case Action::nextPreset: return "nextPreset";
        case Action::closeBrowser: return "closeBrowser";
        case Action::toTree: return "toTree";
        case Action::previousFolder: return "previousFolder";
        case Action::nextFolder: return "nextFolder";
        case Action::firstFolder: return "firstFolder";
        case Action::lastFolder: return "lastFolder";
        case Action::pageUp: return "pageUp";
        case Action::pageDown: return "pageDown";
        case Action::openFolder: return "openFolder";
        case Action::toList: return "toList";
    }
    return "";
}

const char* nameOf (Place place)
{
    switch (place)
    {
        case Place::anywhere: return "anywhere";
        case Place::list: return "list";
        case Place::tree: return "tree";
    }
    return "";
}

juce::String keyName (const Key& key)
{
    // The framework's key codes are constants of the platform code, not
    // compile-time ones, so no switch.
    const std::pair<int, const char*> names[] = {
        { KP::upKey, "Up" },          { KP::downKey, "Down" },          { KP::leftKey, "Left" },
        { KP::rightKey, "Right" },    { KP::homeKey, "Home" },          { KP::endKey, "End" },
        { KP::pageUpKey, "Page Up" }, { KP::pageDownKey, "Page Down" }, { KP::returnKey, "Return" },
    };
    // Starts from the key code as a character, which is right for 'S' and gives "Ctrl+S" below;
    // the loop replaces it for the special keys. A special key added without a row in names would
    // print as a meaningless character.
    juce::String name = juce::String::charToString ((juce::juce_wchar) key.keyCode);
    for (const auto& [code, text] : names)
        if (code == key.keyCode)
            name = text;
    return key.ctrl ? "Ctrl+" + name : name;
}
} // namespace browserkeys
