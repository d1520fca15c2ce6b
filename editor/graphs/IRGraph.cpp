/*
 * Turns response magnitudes into a curve whose level range glides after the peak, and paints it
 * with labels and a read-out. A tick rebuilds the curve when a new measurement has arrived or the
 * range still moves, and then marks the areas whose look has changed. Painting redraws just those
 * areas in a cached picture that includes the backdrop, or draws directly when there is no
 * backdrop source or caches are off. The curve, its stroke outlines and the picture therefore each
 * have their own validity state, which has to follow any change.
 */
#include "editor/graphs/IRGraph.h"

#include "editor/controls/EditorTypeface.h"
#include "editor/drawing/PrescaledImage.h"

#include <cmath>

namespace
{
double logOf (double value, double base) noexcept
{
    return std::log (value) / std::log (base);
}

float levelOfMagnitude (double magnitude) noexcept
{
    // A magnitude that is not finite counts as 1, which is 0 dB, so it cannot stretch the range.
    // Zero and negative values have no logarithm and give the silent level; 0.5 gives about -6 dB.
    const double v = std::isfinite (magnitude) ? magnitude : 1.0;
    if (v <= 0.0)
        return IRGraph::silentDb;
    return juce::jmax (IRGraph::silentDb, (float) (20.0 * std::log10 (v)));
}
} // namespace

IRGraph::IRGraph (ResponseSource source)
    : Graph (std::move (source))
{
    rangeMax.reset (rangeSteps);
    rangeMax.setCurrentAndTargetValue (3.0f);
    rangeMin.reset (rangeSteps);
    rangeMin.setCurrentAndTargetValue (-3.0f);
    startTimer (intervalMs);
}

IRGraph::~IRGraph()
{
    stopTimer();
}

void IRGraph::setLiveResponse (const std::vector<double>* latest, const juce::uint32* measurementCount)
{
    liveResponse = latest;
    liveCount = measurementCount;
    // The count is unsigned, so at 0 this wraps to the largest value and still differs.
    if (liveCount != nullptr)
        countSeen = *liveCount - 1; // the next tick rebuilds
}

void IRGraph::resumeAfterIdle()
{
    // The flag stays set until buildCurve gets a response that is not empty, so the jump is not
    // lost when nothing has been measured yet.
    snapRange = true;
    if (liveCount != nullptr)
        countSeen = *liveCount - 1;
}

void IRGraph::timerCallback()
{
    if (liveResponse == nullptr || liveCount == nullptr)
    {
        // Without a live response there is no count to compare, so each tick rebuilds from the
        // source.
        rebuildCurve();
        if (isShowing())
            repaint();
        return;
    }

    // Nothing new measured and the range at rest: a rebuild would give the same
    // curve again.
    if (*liveCount == countSeen && ! rangeMin.isSmoothing() && ! rangeMax.isSmoothing() && ! snapRange)
        return;
    countSeen = *liveCount;
    rebuildFrom (*liveResponse);
    pictureChanged();
}

juce::Rectangle<int> IRGraph::curveArea() const
{
    // The widest stroke reaches 6 pixels beyond the curve, its edge one more.
    if (curve.isEmpty())
        return getLocalBounds(); // the waiting text
    return curve.getBounds().getSmallestIntegerContainer().expanded (8).getIntersection (getLocalBounds());
}

void IRGraph::markPictureDirty (juce::Rectangle<int> area)
{
    area = area.getIntersection (getLocalBounds());
    if (area.isEmpty())
        return;
    // Areas add up here until the next paint through the picture. The repaint only makes that
    // paint happen; the region tells it what to draw again.
    pictureDirty.add (area);
    repaint (area);
}

bool IRGraph::pictureChanged()
{
    const float low = rangeMin.getCurrentValue(), high = rangeMax.getCurrentValue();
    // Without a live response this refers to the stored copy itself, so the comparison finds no
    // change in the response and the copy at the end is skipped.
    const auto& response = liveResponse != nullptr ? *liveResponse : drawn.response;
    const bool sameFrame = drawn.valid && drawn.rate == sampleRate && drawn.plot == plotArea &&
        drawn.width == getWidth() && drawn.height == getHeight();
    const bool sameRange = drawn.low == low && drawn.high == high;
    if (sameFrame && sameRange && drawn.response == response)
        return false;

    const auto area = curveArea();
    if (! sameFrame)
    {
        markPictureDirty();
    }
    else
    {
        // The old area is included so that the previous curve is erased where the new one no
        // longer runs.
        markPictureDirty (drawn.curveArea.getUnion (area));
        if (! sameRange)
        {
            // The label columns on both sides of the plot.
            const int right = plotArea.getX() + (int) (0.94f * (float) plotArea.getWidth());
            // These strips have to cover the text columns of drawLevelLabels, which are 40 wide
            // and start 10 left of the plot area and at 0.94 of its width.
            markPictureDirty ({ plotArea.getX() - 10, 0, 40, getHeight() });
            markPictureDirty ({ right, 0, 40, getHeight() });
        }
    }

    drawn.valid = true;
    drawn.low = low;
    drawn.high = high;
    drawn.rate = sampleRate;
    drawn.plot = plotArea;
    drawn.width = getWidth();
    drawn.height = getHeight();
    drawn.curveArea = area;
    if (&response != &drawn.response)
        drawn.response = response; // keeps its storage: same size every time
    return true;
}

void IRGraph::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // A graph of 400 x 200 gets a plot area at 28, 20 of 340 x 160. The curve is stored in
    // component coordinates, so it has to be rebuilt after this.
    plotArea = { (int) (0.07 * w), (int) (0.1 * h), (int) (0.85 * w), (int) (0.8 * h) };
    rebuildCurve();
}

// Half the sample rate must lie above the lowest frequency, or the span that positionOfFrequency
// divides by would be zero or negative.
bool IRGraph::axisIsUsable() const noexcept
{
    // A rate of 0 (nothing prepared yet) leaves no frequency axis to draw on.
    return std::isfinite (sampleRate) && (double) sampleRate / 2.0 > (double) minFrequency && minFrequency > 0.0f;
}

float IRGraph::positionOfFrequency (double frequency) const noexcept
{
    // Frequency 0, the first bin, has no logarithm and is placed at the left edge.
    if (! axisIsUsable() || ! (frequency > 0.0))
        return 0.0f;
    const double lo = logOf ((double) minFrequency, logBase);
    const double hi = logOf ((double) sampleRate / 2.0, logBase);
    // The result is the share of the logarithmic span, which the exponent then bends: with 1.5, a
    // share of 0.25 lands at 0.125, leaving more width to the high frequencies.
    const double u = juce::jlimit (0.0, 1.0, (juce::jlimit (lo, hi, logOf (frequency, logBase)) - lo) / (hi - lo));
    return (float) std::pow (u, warpExponent);
}

double IRGraph::frequencyAtPosition (float position) const noexcept
{
    const double lo = logOf ((double) minFrequency, logBase);
    const double hi = axisIsUsable() ? logOf ((double) sampleRate / 2.0, logBase) : lo;
    const double a = juce::jlimit (0.0, 1.0, (double) position);
    // The inverse of positionOfFrequency: with an exponent of 1.5, position 0.125 gives back the
    // share 0.25. On an unusable axis hi equals lo, so every position gives the lowest frequency.
    return std::pow (logBase, (hi - lo) * std::pow (a, 1.0 / warpExponent) + lo);
}

void IRGraph::rebuildCurve()
{
    markPictureDirty();
    // The glide advances by rebuilds, not by elapsed time, and does so even when the method
    // returns early below. An early return also leaves the previous curve in place.
    rangeMin.skip (stepsPerRebuild);
    rangeMax.skip (stepsPerRebuild);

    peakDb = 0.0f;
    if (! responseSource || getWidth() == 0 || ! axisIsUsable())
        return;

    buildCurve (responseSource());
}

// Takes the same steps as rebuildCurve on a vector handed in, but marks nothing dirty; the caller
// has to follow it with pictureChanged.
void IRGraph::rebuildFrom (const std::vector<double>& m)
{
    rangeMin.skip (stepsPerRebuild);
    rangeMax.skip (stepsPerRebuild);

    peakDb = 0.0f;
    if (getWidth() == 0 || ! axisIsUsable())
        return;

    buildCurve (m);
}

void IRGraph::buildCurve (const std::vector<double>& m)
{
    curve.clear();
    // The cached outlines belong to the old curve and would go on being painted if this flag
    // stayed set.
    strokesValid = false;
    if (m.empty())
        return; // nothing measured yet: the range stays, the waiting text shows

    // The range follows the whole response: find its peak first, then set each
    // target once, so an unchanged peak never restarts a glide.
    for (double v : m)
        peakDb = juce::jmax (peakDb, std::abs (levelOfMagnitude (v)));
    // The peak is an absolute level, so a 12 dB cut widens the range as much as a 12 dB boost and
    // 0 dB stays in the middle.
    rangeMin.setTargetValue (-peakDb - rangeMarginDb);
    rangeMax.setTargetValue (peakDb + rangeMarginDb);
    if (snapRange)
    {
        // Back from idle: the range it would have glided to by now.
        rangeMin.setCurrentAndTargetValue (-peakDb - rangeMarginDb);
        rangeMax.setCurrentAndTargetValue (peakDb + rangeMarginDb);
        snapRange = false;
    }

    // The current values are used, not the targets, so that curve and labels move together during
    // a glide.
    const float lo = rangeMin.getCurrentValue();
    const float hi = rangeMax.getCurrentValue();
    const float span = hi - lo;
    // Where each bin lies along the axis depends only on the rate, the axis and
    // the number of bins: worked out again only when one of them changes.
    if (binPositions.size() != m.size() || binPositionsRate != sampleRate || binPositionsFrom != minFrequency ||
        binPositionsWarp != warpExponent || binPositionsBase != logBase)
    {
        binPositions.resize (m.size());
        // The bins cover 0 up to half the rate, without the end point: 4 bins at 48000 Hz are 6000
        // Hz apart and the last lies at 18000 Hz.
        const double binWidth = (double) sampleRate / (2.0 * (double) m.size());
        for (size_t i = 0; i < m.size(); ++i)
            binPositions[i] = positionOfFrequency ((double) i * binWidth);
        binPositionsRate = sampleRate;
        binPositionsFrom = minFrequency;
        binPositionsWarp = warpExponent;
        binPositionsBase = logBase;
    }

    for (size_t i = 0; i < m.size(); ++i)
    {
        const float level = levelOfMagnitude (m[i]);
        const float x = binPositions[i];
        // Position 0 is the top: in a range of -10 to 10 dB, a level of 5 gives 1 - 15 / 20 =
        // 0.25. Levels outside a range that is still gliding are held at the edge.
        const float y = span > 0.0f ? juce::jlimit (0.0f, 1.0f, 1.0f - (level - lo) / span) : 0.5f;
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }

    // Points run from 0 to 1 until here. Scaling comes before the shift, or the plot area's offset
    // would be scaled too.
    curve.applyTransform (juce::AffineTransform::scale ((float) plotArea.getWidth(), (float) plotArea.getHeight())
                              .translated ((float) plotArea.getX(), (float) plotArea.getY()));
}

std::array<float, 6> IRGraph::labelValues() const noexcept
{
    const float lo = rangeMin.getCurrentValue();
    const float hi = rangeMax.getCurrentValue();
    // A range of -6 to 6 gives -6, -2, -4, 4, 2 and 6; 0 has no label.
    return { lo, lo / 3.0f, 2.0f * lo / 3.0f, 2.0f * hi / 3.0f, hi / 3.0f, hi };
}

juce::StringArray IRGraph::levelLabelTexts() const
{
    juce::StringArray texts;
    for (float t : labelValues())
        texts.add (juce::String ((int) t));
    return texts;
}

const juce::String& IRGraph::labelText (int value)
{
    // The labels are whole decibels within +-(100 + margin): texts made once.
    static const auto texts = []
    {
        std::array<juce::String, 2 * 102 + 1> t;
        for (int i = 0; i < (int) t.size(); ++i)
            t[(size_t) i] = juce::String (i - 102);
        return t;
    }();
    if (juce::isPositiveAndBelow (value + 102, (int) texts.size()))
        return texts[(size_t) (value + 102)];
    // The fallback text is shared, so the returned reference holds it only until the next value
    // outside the table.
    static juce::String other;
    other = juce::String (value);
    return other;
}

void IRGraph::drawLevelLabels (juce::Graphics& g)
{
    // The read-out font and the waiting text are made here as well, so paintGraph has to call this
    // method before it draws either.
    if (fontsHeight != getHeight())
    {
        fontsHeight = getHeight();
        labelFont = EditorTypeface::font (0.05f * (float) getHeight()).withHorizontalScale (0.7f);
        textFont = EditorTypeface::font (14.0f);
        waiting = waitingText();
    }
    g.setColour (juce::Colour (0xff5d9aff).withBrightness (0.8f));
    g.setFont (labelFont);

    const float lo = rangeMin.getCurrentValue();
    const float hi = rangeMax.getCurrentValue();
    const float span = hi - lo;
    const float plotHeight = (float) plotArea.getHeight();
    const int rightColumn = (int) (0.94f * (float) plotArea.getWidth());

    for (float t : labelValues())
    {
        const float y = span > 0.0f ? plotHeight - (t - lo) * 0.94f * plotHeight / span : plotHeight * 0.5f;
        const auto& text = labelText ((int) t);
        g.drawText (text, juce::Rectangle<int> (-10, (int) y - 16, 40, 20), juce::Justification::centred, false);
        g.drawText (text, juce::Rectangle<int> (rightColumn, (int) y - 16, 40, 20), juce::Justification::centred,
                    false);
    }
}

juce::String IRGraph::readoutText (float a, float b)
{
    const double frequency = frequencyAtPosition (a);
    const float lo = rangeMin.getCurrentValue();
    const float hi = rangeMax.getCurrentValue();
    // Undoes the mapping of buildCurve: b = 0 is the top of the range, and 0.25 in a range of -10
    // to 10 dB reads 5 dB.
    const float level = hi + (lo - hi) * b;
    return "Freq: " + juce::String (frequency, 1) + "Hz | " + "Amp: " + juce::String ((double) level, 1) + "dB";
}

void IRGraph::parentHierarchyChanged()
{
    backdrop = findParentComponentOfClass<BackdropSource>();
    // An opaque component must fill its whole area, which it can do only when there is a backdrop
    // to draw first.
    setOpaque (backdrop != nullptr);
}

void IRGraph::mouseDown (const juce::MouseEvent& e)
{
    // The base class only asks for a repaint, which by itself would show the cached picture
    // without the read-out.
    markPictureDirty();
    Graph::mouseDown (e);
}

void IRGraph::mouseDrag (const juce::MouseEvent& e)
{
    markPictureDirty();
    Graph::mouseDrag (e);
}

void IRGraph::mouseUp (const juce::MouseEvent& e)
{
    markPictureDirty();
    Graph::mouseUp (e);
}

void IRGraph::paintOverChildren (juce::Graphics& g)
{
    if (backdrop == nullptr)
        return paintGraph (g);

    // Opaque: the backdrop behind the graph first, exactly as the layers behind
    // would have painted it, then the graph over it.
    auto* source = dynamic_cast<juce::Component*> (backdrop);
    // The backdrop is drawn by its owner, so the graph's bounds are converted to that component's
    // coordinates.
    const auto area = source != nullptr ? source->getLocalArea (this, getLocalBounds()) : getLocalBounds();
    if (! EditorDrawing::usesCaches())
    {
        backdrop->drawBackdrop (g, area);
        return paintGraph (g);
    }
    const float scale = EditorDrawing::displayScaleOf (g);
    const auto key = backdrop->getBackdropKey();
    // Rounding up keeps the last partial pixel: 101 wide at a scale of 1.5 needs 152 pixels.
    const int width = (int) std::ceil ((float) getWidth() * scale),
              height = (int) std::ceil ((float) getHeight() * scale);
    if (! picture.isValid() || picture.getWidth() != width || picture.getHeight() != height || pictureScale != scale ||
        pictureBackdropKey != key || pictureArea != area)
    {
        // The new image is not cleared, so its whole area has to be marked dirty below and drawn
        // before it is shown.
        picture = juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), false,
                               juce::SoftwareImageType());
        pictureScale = scale;
        pictureBackdropKey = key;
        pictureArea = area;
        pictureDirty.clear();
        pictureDirty.add (getLocalBounds());
    }
    if (! pictureDirty.isEmpty())
    {
        // The changed parts, drawn as a full paint would draw them there.
        juce::Graphics pg (picture);
        // The dirty areas are in component units, so the scale must be set before they are used as
        // the clip.
        if (scale != 1.0f)
            pg.addTransform (juce::AffineTransform::scale (scale));
        if (pg.reduceClipRegion (pictureDirty))
        {
            backdrop->drawBackdrop (pg, area);
            paintGraph (pg);
        }
        pictureDirty.clear();
    }
    // The picture already has display resolution; scaling by the inverse cancels the scale of the
    // target.
    if (scale == 1.0f)
        g.drawImageAt (picture, 0, 0);
    else
        g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale));
}

void IRGraph::paintGraph (juce::Graphics& g)
{
    {
        // The labels are placed relative to the plot area, but the curve is in component
        // coordinates, so the origin must be restored before the strokes.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (plotArea.getPosition());
        drawLevelLabels (g);
    }

    // The three strokes of the curve; their outlines are made once per curve.
    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved;
    const juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded;
    const std::array<juce::PathStrokeType, 3> types { juce::PathStrokeType (12.0f, joint, cap),
                                                      juce::PathStrokeType (8.0f, joint, cap),
                                                      juce::PathStrokeType (2.0f, joint, cap) };
    const std::array<juce::Colour, 3> colours { juce::Colour (0xff0000ff).withAlpha (0.4f),
                                                juce::Colour (0xff0000ff).withAlpha (0.5f),
                                                juce::Colours::white.withAlpha (0.9f) };
    const bool cached = EditorDrawing::usesCaches();
    const float scale = EditorDrawing::displayScaleOf (g);
    if (cached && (! strokesValid || strokesScale != scale))
    {
        // As strokePath makes them, at the display's scale.
        for (size_t i = 0; i < strokes.size(); ++i)
        {
            strokes[i].clear();
            types[i].createStrokedPath (strokes[i], curve, {}, scale);
        }
        strokesValid = true;
        strokesScale = scale;
    }
    // The widest stroke goes first, so the thin white line ends up on top of the two blue ones.
    for (size_t i = 0; i < strokes.size(); ++i)
    {
        g.setColour (colours[i]);
        if (cached)
            g.fillPath (strokes[i]);
        else
            g.strokePath (curve, types[i]);
    }

    // A curve of no width, such as one made from a single bin, counts as none and leaves the
    // waiting text up.
    const bool hasCurve = curve.getBounds().getWidth() > 0.0f;
    const auto bounds = getLocalBounds().toFloat();

    juce::Point<float> p;
    if (findReadoutPoint (p))
    {
        g.setColour (readoutColour);
        readoutDot.clear();
        readoutDot.addEllipse (p.x - 4.0f, p.y - 4.0f, 8.0f, 8.0f);
        g.fillPath (readoutDot);

        g.setColour (juce::Colours::white);
        g.setFont (textFont);
        g.drawText (currentReadoutText(),
                    juce::Rectangle<float> (bounds.getWidth() / 4.0f, 0.0f, bounds.getWidth() / 2.0f,
                                            bounds.getHeight() / 10.0f),
                    juce::Justification::centred, false);
    }

    if (! hasCurve)
    {
        g.setColour (juce::Colours::white);
        g.setFont (textFont);
        g.drawText (waiting, bounds, juce::Justification::centred, false);
    }
}

bool IRGraph::findReadoutPoint (juce::Point<float>& point) const
{
    // The check for an empty plot area also protects currentReadoutText, which divides by its
    // width and height.
    if (! dragging || plotArea.isEmpty() || ! (curve.getBounds().getWidth() > 0.0f))
        return false;
    curve.getNearestPoint (dragPosition.toFloat(), point, {}, 0.6f);
    return true;
}

juce::String IRGraph::currentReadoutText()
{
    juce::Point<float> p;
    if (! findReadoutPoint (p))
        return {};
    // The point on the curve is used, not the mouse position, so the text describes the dot that
    // is drawn.
    return readoutText ((p.x - (float) plotArea.getX()) / (float) plotArea.getWidth(),
                        (p.y - (float) plotArea.getY()) / (float) plotArea.getHeight());
}
