#pragma once

// The editor in one fixed state, pictured the same way on Linux and on Windows,
// so that the Windows build's picture can be compared with the Linux build's:
// the state, the picture with the areas where text was drawn, the bounds of the
// main controls, a small text file that carries these between the two builds,
// and the comparison itself. Message thread only.

#include "EditorTestSupport.h"

#include <vector>

namespace tarvolo::test
{
// Band gains, drive and saturation set away from their defaults, so the graph,
// faders and knobs show something; the stored size; the chosen page (0 EQ,
// 1 Drive). The processor is prepared but no audio runs, so meters and bars rest.
void setComparisonState (PluginProcessor& processor, juce::Point<int> size, int page);

struct ControlBounds
{
    juce::String name;
    juce::Rectangle<int> bounds; // in the editor's coordinates
};

struct EditorPicture
{
    juce::Point<int> size;
    juce::Image image;
    juce::RectangleList<int> text; // where glyphs were drawn, grown by 2 px
    std::vector<ControlBounds> controls;
    bool settled = false; // two pictures in a row were identical
};

// Lets the editor's timers and glides come to rest, then takes the picture.
EditorPicture pictureOf (PluginEditor& editor);

// The picture's PNG and its description (size, control bounds, text areas).
void writePicture (const EditorPicture& picture, const juce::File& png, const juce::File& description);
EditorPicture readPicture (const juce::File& png, const juce::File& description);

struct PictureDifference
{
    double meanRed = 0, meanGreen = 0, meanBlue = 0; // outside text, 0..255
    double meanWithText = 0;                         // every pixel, all channels
    int maxOutsideText = 0;                          // largest channel difference outside text
    double fractionOver32 = 0;                       // pixels outside text with a channel off by more than 32
    int comparedPixels = 0;
    int largestEdgeOffset = 0; // px, over the controls both pictures have
    int controlsCompared = 0;
    juce::StringArray missingControls; // in one picture only
    juce::String worstControl;

    double largestMean() const { return juce::jmax (meanRed, juce::jmax (meanGreen, meanBlue)); }
    juce::String describe() const;
};

PictureDifference compare (const EditorPicture& a, const EditorPicture& b);

// The channel differences of two pictures, brightened, text areas greyed.
juce::Image differenceImage (const EditorPicture& a, const EditorPicture& b);

// File names of the pictures: "<platform>_editor_<page>_<w>x<h>.png" / ".txt".
juce::String pictureName (const juce::String& platform, int page, juce::Point<int> size, const char* extension);
} // namespace tarvolo::test
