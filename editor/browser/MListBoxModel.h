#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MListBox;

// The model of the preset list: the preset files of one folder, or the user's
// favourites, each row a star and the preset's name. A click on the star adds
// the preset to the favourites or removes it and leaves the selection alone; a
// click elsewhere selects the row and reports it; a double click reports it
// for loading and closing; dragged rows describe themselves as preset files.
// The favourites are full paths, kept in the preset manager's settings file
// (see FavouritesSettings.h). Message thread only, including every callback.
class MListBoxModel : public juce::ListBoxModel
{
public:
    MListBoxModel() = default;
    ~MListBoxModel() override = default;

    // juce::ListBoxModel
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& selectedRows) override;
    // Every row carries a transparent mouse area, so that a click on the star
    // never selects the row (the framework's rows select before they report).
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    // Installed by the preset manager. Each is called with the row's file.
    std::function<void (juce::File&)> onRowDoubleClicked;  // load and close the browser
    std::function<void (juce::File&)> onRowClicked;        // load
    juce::StringArray rows;                                // full paths, row 0 first
    juce::File currentFolder;                              // folder of the last folder listing
    std::function<void (juce::File&)> onFavouritesChanged; // after a star click changed the favourites
    MListBox* listBox = nullptr;                           // not owned
    juce::StringArray favourites;                          // full paths, in the order they were added
    int mode = 0;                                          // 0 folder listing, 1 favourites
    juce::PropertiesFile* settingsFile = nullptr;          // not owned; null keeps favourites in memory only

    // Lists folder's presets: Default first, the rest by name. Leaves
    // refreshing the list box (updateContent) to the caller. A folder that is
    // missing, is a file, or lies outside the presets root lists nothing.
    void rebuildFromFolder (const juce::File& folder);

    // 0 lists currentFolder again (no refresh); 1 lists the favourites that
    // exist inside the presets root, by name, and refreshes the list box.
    void setFavouritesMode (int newMode);

    // Lists again in the current mode, refreshes the list box and keeps the
    // selected preset selected when it is still listed (no scrolling).
    void relist();

    int rowOfPath (const juce::String& path) const; // exact match, -1 when not listed
    juce::String pathAtRow (int row) const;         // empty outside the list

    // Favourites. Every change is saved at once (the file follows 200 ms later).
    // Paths compare as the file system does: letter case is ignored only where
    // the file system ignores it (Windows), so on Linux two files that differ
    // only in case are two favourites.
    void addFavourite (const juce::String& path);      // appends unless already held exactly
    void removeFavourite (const juce::String& path);   // removes every entry naming the same file
    bool isFavourite (const juce::String& path) const; // held exactly
    void toggleFavourite (const juce::String& path);
    void loadFavourites();
    void saveFavourites();

    // After a preset file or a folder moved from from to to (a rename, or a
    // drop in the tree): favourites at or below from follow it in place, as do
    // currentFolder and the listed rows; saved when anything changed. The
    // preset manager calls it for every move it hears of (PresetMoves.h).
    void favouritesFollowMove (const juce::File& from, const juce::File& to);

    // Where path is after from moved to to: to itself when path is from, the
    // same place below to when path lies below from, otherwise path unchanged.
    // Paths compare as the file system does.
    static juce::File pathAfterMove (const juce::File& path, const juce::File& from, const juce::File& to);

    // Row geometry for a row height h: the margin m = max (2, h / 8), the star
    // side s = max (14, h - 2m), the star box (m, m, s, s) and the name's left
    // edge m + s + max (6, h / 6).
    static juce::Rectangle<int> starBoxForRowHeight (int rowHeight);
    static int nameXForRowHeight (int rowHeight);

    // True when the event (any component's coordinates) lies in row's star box.
    bool isOnStar (int row, const juce::MouseEvent&) const;

    // The file name without its last extension; a name whose only dot is its
    // first character shows whole.
    static juce::String presetDisplayName (const juce::String& path);

    // Sorted by display name, letter case ignored character by character; names
    // equal that way keep a fixed order (exact name, then full path).
    static juce::StringArray sortByPresetName (const juce::StringArray& paths);

    // True when path may be stored as a favourite: the settings file keeps one
    // path a line, so a path holding a line break could not be read back.
    static bool canBeStoredAsFavourite (const juce::String& path);

private:
    class RowMouseArea;

    void pickUpChangesFromOtherEditors();
    static bool samePath (const juce::String& a, const juce::String& b);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MListBoxModel)
};
