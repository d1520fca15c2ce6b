/*
 * Shows a list of preset files, either from one folder or from the user's favourites, and turns
 * clicks into callbacks. The model keeps full paths in rows; painting, hit testing and the
 * callbacks start from a row index into that array. Favourites are a separate list of paths, read
 * from and written to the settings file as lines of text. Set settingsFile before loadFavourites,
 * and listBox before clicks are expected, since single clicks are ignored without it.
 */
#pragma once

// The preset list the browser shows. The real list lives in MListBox.h; until
// it is part of the build this header provides a plain stand-in with the same
// interface, so the browser and its tests build either way.

#if __has_include("presets/MListBox.h")
#include "presets/MListBox.h"
#if __has_include("presets/MListBoxModel.h")
#include "presets/MListBoxModel.h"
#endif
#else

#include "shared/Identifiers.h"
#include "shared/platform/Platform.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Message thread only.
class MListBox : public juce::ListBox
{
public:
    MListBox() : juce::ListBox ({}, nullptr) { setWantsKeyboardFocus (true); }

    std::function<bool (juce::KeyPress&)> onKeyPress;

    bool keyPressed (const juce::KeyPress& key) override
    {
        // The callback takes a non-const reference, so it gets a copy of the key.
        auto copy = key;
        if (onKeyPress)
            onKeyPress (copy);
        // The key counts as used whatever the callback returned, so neither juce::ListBox's own
        // key handling nor a parent component sees it.
        return true;
    }
};

class MListBoxModel : public juce::ListBoxModel
{
public:
    std::function<void (juce::File&)> onRowDoubleClicked;
    std::function<void (juce::File&)> onRowClicked;
    // Full paths, not display names; the name shown is worked out when a row is painted.
    juce::StringArray rows;
    juce::File currentFolder;
    std::function<void (juce::File&)> onFavouritesChanged;
    // Not owned.
    MListBox* listBox = nullptr;
    juce::StringArray favourites;
    // 0 while rows come from currentFolder, 1 while they come from favourites.
    int mode = 0;
    // Not owned. While it is null, changes to favourites last only as long as this object.
    juce::PropertiesFile* settingsFile = nullptr;

    static juce::String presetDisplayName (const juce::String& path)
    {
        const auto name = platform::fileNameOf (path);
        const auto dot = name.lastIndexOfChar ('.');
        // Only the last extension is cut: "Pad.v2.T596Preset" becomes "Pad.v2". A name whose only
        // dot is its first character is kept whole, so the result is not empty.
        return dot > 0 ? name.substring (0, dot) : name;
    }

    void rebuildFromFolder (const juce::File& folder)
    {
        mode = 0;
        currentFolder = folder;
        rows.clear();
        if (! folder.isDirectory())
            return;

        juce::StringArray defaults, others;
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        {
            if (file.getFileName().startsWithChar ('.') || ! file.hasFileExtension (presetExtension))
                continue;
            (presetDisplayName (file.getFullPathName()).equalsIgnoreCase ("Default") ? defaults : others)
                .add (file.getFullPathName());
        }
        // Natural order puts "Pad 2" before "Pad 10". Default is kept apart so that it stays on
        // top whatever the other names are.
        others.sortNatural();
        rows.addArray (defaults);
        rows.addArray (others);
    }

    void setFavouritesMode (int newMode)
    {
        if (newMode == 0)
        {
            rebuildFromFolder (currentFolder);
            return;
        }
        mode = 1;
        rows.clear();
        for (const auto& path : favourites)
        {
            const juce::File file (path);
            // A favourite whose file is missing is only left out of rows. It stays in favourites,
            // so it shows again once the file is back.
            if (path.isNotEmpty() && file.existsAsFile() && file.hasFileExtension (presetExtension))
                rows.add (path);
        }
        // Sorts by full path, so favourites from the same folder stay together.
        rows.sortNatural();
        if (listBox != nullptr)
            listBox->updateContent();
    }

    int rowOfPath (const juce::String& path) const { return rows.indexOf (path); }
    juce::String pathAtRow (int row) const { return juce::isPositiveAndBelow (row, rows.size()) ? rows[row] : juce::String(); }
    bool isFavourite (const juce::String& path) const { return favourites.contains (path); }
    void addFavourite (const juce::String& path)
    {
        if (! favourites.contains (path))
            favourites.add (path);
        saveFavourites();
    }
    void removeFavourite (const juce::String& path)
    {
        favourites.removeString (path, true);
        saveFavourites();
    }
    void loadFavourites()
    {
        favourites.clear();
        if (settingsFile == nullptr)
            return;
        juce::StringArray lines;
        lines.addLines (settingsFile->getValue ("favoritePresets"));
        // Blank lines and repeats that differ only in letter case are dropped, so "/a/X", "" and
        // "/a/x" load as the single entry "/a/X".
        for (const auto& line : lines)
            if (line.trim().isNotEmpty() && ! favourites.contains (line, true))
                favourites.add (line);
    }
    void saveFavourites()
    {
        // One path per line, the form loadFavourites splits again. Writing to disk is left to the
        // PropertiesFile.
        if (settingsFile != nullptr)
            settingsFile->setValue ("favoritePresets", favourites.joinIntoString ("\n"));
    }

    int getNumRows() override { return rows.size(); }

    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        if (selected)
            g.fillAll (juce::Colours::darkgrey);
        // A ListBox may ask to paint a row beyond the end of the list.
        if (! juce::isPositiveAndBelow (row, rows.size()))
            return;
        // Margin and side of the star's square. A height of 40 gives m = 5 and s = 30, so the star
        // covers 5 to 35 and the name starts at 41. listBoxItemClicked computes the same square;
        // change both together or clicks will miss the star.
        const int m = juce::jmax (2, height / 8), s = juce::jmax (14, height - 2 * m);
        g.setFont (juce::Font ((float) s * 0.9f));
        const bool fav = isFavourite (rows[row]);
        g.setColour (fav ? juce::Colours::yellow : juce::Colours::white);
        g.drawFittedText (juce::String::charToString ((juce::juce_wchar) (fav ? 0x2605 : 0x2606)), m, m, s, s,
                          juce::Justification::centred, 1);
        const int x = m + s + juce::jmax (6, height / 6);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font ((float) height * 0.8f));
        g.drawText (presetDisplayName (rows[row]), x, 0, juce::jmax (0, width - x - 4), height,
                    juce::Justification::centredLeft, true);
    }

    void listBoxItemClicked (int row, const juce::MouseEvent& e) override
    {
        if (! juce::isPositiveAndBelow (row, rows.size()) || listBox == nullptr)
            return;
        const auto r = listBox->getRowPosition (row, true);
        // The event may be relative to a row component, so it is converted to the list box's
        // coordinates, the ones getRowPosition uses here.
        const auto p = e.getEventRelativeTo (listBox).getPosition();
        const int h = listBox->getRowHeight(), m = juce::jmax (2, h / 8), s = juce::jmax (14, h - 2 * m);
        // A copy, so it stays valid if a callback rebuilds rows.
        auto path = rows[row];
        juce::File file (path);
        // A click on the star only toggles the favourite: the row is not selected and onRowClicked
        // is not called. In favourites mode the row stays listed until rows is rebuilt.
        if (p.x - r.getX() >= m && p.x - r.getX() < m + s && p.y - r.getY() >= m && p.y - r.getY() < m + s)
        {
            if (isFavourite (path))
                removeFavourite (path);
            else
                addFavourite (path);
            listBox->updateContent();
            listBox->repaintRow (row);
            if (onFavouritesChanged)
                onFavouritesChanged (file);
            return;
        }
        // Selected before the callback, so the callback already sees the new selection.
        listBox->selectRow (row, true, true);
        if (onRowClicked)
            onRowClicked (file);
    }

    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override
    {
        juce::File file (pathAtRow (row));
        if (juce::isPositiveAndBelow (row, rows.size()) && onRowDoubleClicked)
            onRowDoubleClicked (file);
    }
};

#endif
