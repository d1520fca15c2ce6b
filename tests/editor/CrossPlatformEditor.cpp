/*
 * Makes pictures of the plug-in editor that can be compared between platforms. The processor is
 * put into a fixed state, the editor is drawn until two pictures in a row agree, and the image is
 * kept together with the areas covered by text and the bounds of the controls. A picture is stored
 * as a PNG plus a text description and can be read back from the two. The comparison then takes
 * two pictures and reports colour differences, mainly outside text, and how far the edges of
 * controls with the same name lie apart. Writer and reader share one line format, so they must be
 * changed together.
 */
#include "CrossPlatformEditor.h"

#include "GlyphRecorder.h"
#include "shared/Identifiers.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace tarvolo::test
{
namespace
{
// Takes the value in the parameter's own units and scales it to the 0..1 that the host interface
// expects. An id that the processor does not know is passed over silently.
void setPlain (PluginProcessor& p, const juce::String& id, float value)
{
    if (auto* parameter = p.getValueTreeState().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// An invalid image is equal to nothing, not even to another invalid one, so a failed drawing
// cannot count as settled.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

void addControl (std::vector<ControlBounds>& controls, PluginEditor& editor, const juce::String& name,
                 juce::Component& c)
{
    // The bounds are relative to the control's parent and are converted to the editor's
    // coordinates, so that controls at different depths can be compared and drawn on one scale.
    // Hidden controls are left out.
    if (c.isShowing())
        controls.push_back ({ name, editor.getLocalArea (c.getParentComponent(), c.getBounds()) });
}

// Every showing control that carries a name (the parameter controls carry their
// parameter identifier), and the unnamed parts of the window by role.
std::vector<ControlBounds> controlsOf (PluginEditor& editor)
{
    std::vector<ControlBounds> controls;
    auto& panel = editor.mainPanel;
    addControl (controls, editor, "menu button", editor.menuButton);
    addControl (controls, editor, "read-out", panel.readOut);
    addControl (controls, editor, "preset name", panel.presetManager.nameButton);
    addControl (controls, editor, "input meter", panel.inputMeter);
    addControl (controls, editor, "output meter", panel.outputMeter);
    addControl (controls, editor, "EQ page", panel.eqPage);
    addControl (controls, editor, "Drive page", panel.drivePage);
    addControl (controls, editor, "A/B", panel.abToggle);
    addControl (controls, editor, "copy", panel.copyButton);
    addControl (controls, editor, "POWER", panel.powerKey);
    addControl (controls, editor, "SCALE", panel.scaleKey);
    addControl (controls, editor, "MATRIX", panel.matrixKey);

    // compare looks controls up by name, so the walk lists a name once, for the first showing
    // child that has it. The count is raised last in the condition, so a hidden child does not use
    // up its name.
    std::map<juce::String, int> seen;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            const auto name = child->getName();
            if (name.isNotEmpty() && child->isShowing() && seen[name]++ == 0)
                addControl (controls, editor, name, *child);
            // Children are visited even when the parent has no name, since named controls may sit
            // inside plain containers.
            walk (*child);
        }
    };
    walk (editor);
    return controls;
}

// One flag per pixel: inside a text area of either picture.
std::vector<bool> textMask (const EditorPicture& a, const EditorPicture& b, int w, int h)
{
    // Rows follow one another, so pixel (x, y) is at y * w + x; compare and differenceImage read
    // it the same way. Text areas from both pictures are marked, because the same text may cover
    // slightly different pixels in each.
    std::vector<bool> mask ((size_t) (w * h), false);
    for (const auto* list : { &a.text, &b.text })
        for (const auto& r : *list)
        {
            // Without clipping, a text area reaching past the edge would write outside the mask or
            // into the next row.
            const auto clipped = r.getIntersection ({ 0, 0, w, h });
            for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
                for (int x = clipped.getX(); x < clipped.getRight(); ++x)
                    mask[(size_t) (y * w + x)] = true;
        }
    return mask;
}

// The order x, y, width, height is the one rectangleFrom reads back.
juce::String rectangleText (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " " +
        juce::String (r.getHeight());
}

// first is the index of the x value. Words that are missing read as 0, so the caller checks the
// count beforehand.
juce::Rectangle<int> rectangleFrom (const juce::StringArray& words, int first)
{
    return { words[first].getIntValue(), words[first + 1].getIntValue(), words[first + 2].getIntValue(),
             words[first + 3].getIntValue() };
}
} // namespace

// Both pictures of a comparison need this same state, or real differences in the settings would
// look like differences in drawing. The page counts from 0 but is stored from 1, so page 0 is
// saved as 1.
void setComparisonState (PluginProcessor& p, juce::Point<int> size, int page)
{
    p.setSettingValue (size.x, cv_t596_width, settingsType);
    p.setSettingValue (size.y, cv_t596_height, settingsType);
    p.setSettingValue (page + 1, cv_t596_graphradio_sldr, settingsType);
    setPlain (p, eqGainIds[1], -5.0f);
    setPlain (p, eqGainIds[3], 6.0f);
    setPlain (p, eqGainIds[7], -4.0f);
    setPlain (p, eqGainIds[9], 3.0f);
    setPlain (p, cv_t596_drive_sldr, 40.0f);
    setPlain (p, cv_t596_eqsat_sldr, 30.0f);
    p.prepareToPlay (48000.0, 256);
}

// Meters, fades and delayed repaints can change the first few pictures, so drawing is repeated
// until one equals the one before it. There are at most 20 tries 150 ms apart. If they never
// agree, the last picture is returned with settled left false, and the caller decides what to do
// with it.
EditorPicture pictureOf (PluginEditor& editor)
{
    EditorPicture picture;
    picture.size = { editor.getWidth(), editor.getHeight() };
    std::vector<DrawnGlyph> glyphs;
    pump (300);
    juce::Image previous = snapshotWithGlyphs (editor, glyphs);
    for (int attempt = 0; attempt < 20 && ! picture.settled; ++attempt)
    {
        pump (150);
        picture.image = snapshotWithGlyphs (editor, glyphs);
        picture.settled = samePixels (picture.image, previous);
        previous = picture.image;
    }
    picture.text = textAreas (glyphs, 2);
    picture.controls = controlsOf (editor);
    return picture;
}

void writePicture (const EditorPicture& picture, const juce::File& png, const juce::File& description)
{
    // The folder has to exist before the stream is opened, and an old file is removed because the
    // stream would otherwise write after its end.
    png.getParentDirectory().createDirectory();
    png.deleteFile();
    {
        juce::FileOutputStream out (png);
        juce::PNGImageFormat().writeImageToStream (picture.image, out);
    }
    juce::StringArray lines;
    lines.add ("size " + juce::String (picture.size.x) + " " + juce::String (picture.size.y));
    lines.add (juce::String ("settled ") + (picture.settled ? "1" : "0"));
    // The name goes last because it may contain spaces, as in "menu button"; the four numbers
    // before it have a fixed place.
    for (const auto& c : picture.controls)
        lines.add ("control " + rectangleText (c.bounds) + " " + c.name);
    for (const auto& r : picture.text)
        lines.add ("text " + rectangleText (r));
    // The line ending is given explicitly so that the description has the same bytes on each
    // platform.
    description.replaceWithText (lines.joinIntoString ("\n") + "\n", false, false, "\n");
}

// A PNG that cannot be loaded leaves the image invalid, which compare checks for. Lines with an
// unknown first word, and empty ones, are ignored.
EditorPicture readPicture (const juce::File& png, const juce::File& description)
{
    EditorPicture picture;
    picture.image = juce::ImageFileFormat::loadFrom (png);
    juce::StringArray lines;
    lines.addLines (description.loadFileAsString());
    for (const auto& line : lines)
    {
        auto words = juce::StringArray::fromTokens (line, " ", "");
        if (words[0] == "size")
            picture.size = { words[1].getIntValue(), words[2].getIntValue() };
        else if (words[0] == "settled")
            picture.settled = words[1] == "1";
        else if (words[0] == "control" && words.size() >= 6)
        {
            // The bounds are read before the words are removed. From "control 10 20 30 40 menu
            // button" words 1 to 4 give the rectangle, the first five are dropped, and the rest is
            // joined again to "menu button".
            const auto bounds = rectangleFrom (words, 1);
            words.removeRange (0, 5);
            picture.controls.push_back ({ words.joinIntoString (" "), bounds });
        }
        else if (words[0] == "text" && words.size() >= 5)
            picture.text.add (rectangleFrom (words, 1));
    }
    return picture;
}

// Pictures that are invalid or of different size are not compared at all: the result comes back as
// it was constructed, with no pixels and no controls counted. Callers should look at
// comparedPixels before trusting small differences.
PictureDifference compare (const EditorPicture& a, const EditorPicture& b)
{
    PictureDifference d;
    if (! a.image.isValid() || ! b.image.isValid() || a.image.getBounds() != b.image.getBounds())
        return d;

    double sum[3] = {}, all = 0;
    int over32 = 0;
    const int w = a.image.getWidth(), h = a.image.getHeight();
    const auto text = textMask (a, b, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto p = a.image.getPixelAt (x, y), q = b.image.getPixelAt (x, y);
            const int dr = std::abs ((int) p.getRed() - (int) q.getRed());
            const int dg = std::abs ((int) p.getGreen() - (int) q.getGreen());
            const int db = std::abs ((int) p.getBlue() - (int) q.getBlue());
            // Added before the text test, so this total covers the whole picture while the sums
            // below leave text out.
            all += dr + dg + db;
            if (text[(size_t) (y * w + x)])
                continue;
            sum[0] += dr;
            sum[1] += dg;
            sum[2] += db;
            // A pixel is judged by its worst channel: differences of 10, 40 and 5 count as 40, and
            // the pixel is counted once as over 32.
            const int largest = juce::jmax (dr, juce::jmax (dg, db));
            d.maxOutsideText = juce::jmax (d.maxOutsideText, largest);
            over32 += largest > 32 ? 1 : 0;
            ++d.comparedPixels;
        }
    // If text covers the whole picture no pixel is compared, and dividing by at least 1 gives 0
    // instead of 0 / 0.
    const double n = juce::jmax (1, d.comparedPixels);
    d.meanRed = sum[0] / n;
    d.meanGreen = sum[1] / n;
    d.meanBlue = sum[2] / n;
    // The total holds three channels for each pixel, hence the factor of 3.
    d.meanWithText = all / (3.0 * w * h);
    d.fractionOver32 = over32 / n;

    std::map<juce::String, juce::Rectangle<int>> other;
    for (const auto& c : b.controls)
        other[c.name] = c.bounds;
    std::map<juce::String, bool> matched;
    for (const auto& c : a.controls)
    {
        const auto it = other.find (c.name);
        if (it == other.end())
        {
            d.missingControls.add (c.name);
            continue;
        }
        matched[c.name] = true;
        ++d.controlsCompared;
        const auto& r = it->second;
        // The largest shift among the four edges, so a change in size counts as well as a move.
        // With left edges at 10 and 12 and right edges at 110 and 107, the offset is 3.
        const int offset = juce::jmax (juce::jmax (std::abs (c.bounds.getX() - r.getX()),
                                                   std::abs (c.bounds.getRight() - r.getRight())),
                                       juce::jmax (std::abs (c.bounds.getY() - r.getY()),
                                                   std::abs (c.bounds.getBottom() - r.getBottom())));
        // The test for an empty name lets the first matched control in even at offset 0, so a
        // control is named when the pictures agree perfectly.
        if (offset > d.largestEdgeOffset || d.worstControl.isEmpty())
        {
            d.largestEdgeOffset = juce::jmax (d.largestEdgeOffset, offset);
            d.worstControl = c.name;
        }
    }
    // The loop above found controls that are only in a; this one adds those only in b to the same
    // list.
    for (const auto& c : b.controls)
        if (! matched[c.name])
            d.missingControls.add (c.name);
    return d;
}

juce::String PictureDifference::describe() const
{
    return "mean difference outside text (R, G, B) " + juce::String (meanRed, 3) + ", " + juce::String (meanGreen, 3) +
        ", " + juce::String (meanBlue, 3) + "; with text " + juce::String (meanWithText, 3) + "; largest " +
        juce::String (maxOutsideText) + "; pixels off by more than 32: " + juce::String (100.0 * fractionOver32, 3) +
        " % of " + juce::String (comparedPixels) + "; control edges: largest offset " +
        juce::String (largestEdgeOffset) + " px over " + juce::String (controlsCompared) + " controls" +
        (missingControls.isEmpty() ? juce::String()
                                   : "; in one picture only: " + missingControls.joinIntoString (", "));
}

// Differences are multiplied by 4 to make them visible and capped at 255, so 10 shows as 40 and
// anything from 64 up is full. Text areas are blended half with grey to mark them as left out of
// the main figures. Pictures that cannot be compared give an invalid image.
juce::Image differenceImage (const EditorPicture& a, const EditorPicture& b)
{
    if (! a.image.isValid() || ! b.image.isValid() || a.image.getBounds() != b.image.getBounds())
        return {};
    const int w = a.image.getWidth();
    const auto text = textMask (a, b, w, a.image.getHeight());
    juce::Image out (juce::Image::RGB, a.image.getWidth(), a.image.getHeight(), true);
    for (int y = 0; y < out.getHeight(); ++y)
        for (int x = 0; x < out.getWidth(); ++x)
        {
            const auto p = a.image.getPixelAt (x, y), q = b.image.getPixelAt (x, y);
            auto amplify = [] (int u, int v) { return (juce::uint8) juce::jmin (255, 4 * std::abs (u - v)); };
            auto c = juce::Colour (amplify (p.getRed(), q.getRed()), amplify (p.getGreen(), q.getGreen()),
                                   amplify (p.getBlue(), q.getBlue()));
            if (text[(size_t) (y * w + x)])
                c = c.interpolatedWith (juce::Colour (0xff404040), 0.5f);
            out.setPixelAt (x, y, c);
        }
    return out;
}

// Page 0 is the EQ page and any other value the Drive page. The extension brings its own dot:
// "linux", page 0, 900 by 600 and ".png" give "linux_editor_eq_900x600.png".
juce::String pictureName (const juce::String& platform, int page, juce::Point<int> size, const char* extension)
{
    return platform + "_editor_" + (page == 0 ? "eq_" : "drive_") + juce::String (size.x) + "x" +
        juce::String (size.y) + extension;
}
} // namespace tarvolo::test
