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
    if (liveCount != nullptr)
        countSeen = *liveCount - 1; // the next tick rebuilds
}

void IRGraph::resumeAfterIdle()
{
    snapRange = true;
    if (liveCount != nullptr)
        countSeen = *liveCount - 1;
}

void IRGraph::timerCallback()
{
    if (liveResponse == nullptr || liveCount == nullptr)
    {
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
    if (pictureChanged() && isShowing())
        repaint();
}

bool IRGraph::pictureChanged()
{
    const float low = rangeMin.getCurrentValue(), high = rangeMax.getCurrentValue();
    const auto& response = liveResponse != nullptr ? *liveResponse : drawn.response;
    if (drawn.valid && drawn.low == low && drawn.high == high && drawn.rate == sampleRate && drawn.plot == plotArea &&
        drawn.width == getWidth() && drawn.height == getHeight() && drawn.response == response)
        return false;
    drawn.valid = true;
    drawn.low = low;
    drawn.high = high;
    drawn.rate = sampleRate;
    drawn.plot = plotArea;
    drawn.width = getWidth();
    drawn.height = getHeight();
    if (&response != &drawn.response)
        drawn.response = response; // keeps its storage: same size every time
    return true;
}

void IRGraph::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    plotArea = { (int) (0.07 * w), (int) (0.1 * h), (int) (0.85 * w), (int) (0.8 * h) };
    rebuildCurve();
}

bool IRGraph::axisIsUsable() const noexcept
{
    // A rate of 0 (nothing prepared yet) leaves no frequency axis to draw on.
    return std::isfinite (sampleRate) && (double) sampleRate / 2.0 > (double) minFrequency && minFrequency > 0.0f;
}

float IRGraph::positionOfFrequency (double frequency) const noexcept
{
    if (! axisIsUsable() || ! (frequency > 0.0))
        return 0.0f;
    const double lo = logOf ((double) minFrequency, logBase);
    const double hi = logOf ((double) sampleRate / 2.0, logBase);
    const double u = juce::jlimit (0.0, 1.0, (juce::jlimit (lo, hi, logOf (frequency, logBase)) - lo) / (hi - lo));
    return (float) std::pow (u, warpExponent);
}

double IRGraph::frequencyAtPosition (float position) const noexcept
{
    const double lo = logOf ((double) minFrequency, logBase);
    const double hi = axisIsUsable() ? logOf ((double) sampleRate / 2.0, logBase) : lo;
    const double a = juce::jlimit (0.0, 1.0, (double) position);
    return std::pow (logBase, (hi - lo) * std::pow (a, 1.0 / warpExponent) + lo);
}

void IRGraph::rebuildCurve()
{
    rangeMin.skip (stepsPerRebuild);
    rangeMax.skip (stepsPerRebuild);

    peakDb = 0.0f;
    if (! responseSource || getWidth() == 0 || ! axisIsUsable())
        return;

    buildCurve (responseSource());
}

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
    strokesValid = false;
    if (m.empty())
        return; // nothing measured yet: the range stays, the waiting text shows

    // The range follows the whole response: find its peak first, then set each
    // target once, so an unchanged peak never restarts a glide.
    for (double v : m)
        peakDb = juce::jmax (peakDb, std::abs (levelOfMagnitude (v)));
    rangeMin.setTargetValue (-peakDb - rangeMarginDb);
    rangeMax.setTargetValue (peakDb + rangeMarginDb);
    if (snapRange)
    {
        // Back from idle: the range it would have glided to by now.
        rangeMin.setCurrentAndTargetValue (-peakDb - rangeMarginDb);
        rangeMax.setCurrentAndTargetValue (peakDb + rangeMarginDb);
        snapRange = false;
    }

    const float lo = rangeMin.getCurrentValue();
    const float hi = rangeMax.getCurrentValue();
    const float span = hi - lo;
    const double binWidth = (double) sampleRate / (2.0 * (double) m.size());

    for (size_t i = 0; i < m.size(); ++i)
    {
        const float level = levelOfMagnitude (m[i]);
        const float x = positionOfFrequency ((double) i * binWidth);
        const float y = span > 0.0f ? juce::jlimit (0.0f, 1.0f, 1.0f - (level - lo) / span) : 0.5f;
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }

    curve.applyTransform (juce::AffineTransform::scale ((float) plotArea.getWidth(), (float) plotArea.getHeight())
                              .translated ((float) plotArea.getX(), (float) plotArea.getY()));
}

std::array<float, 6> IRGraph::labelValues() const noexcept
{
    const float lo = rangeMin.getCurrentValue();
    const float hi = rangeMax.getCurrentValue();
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
    static juce::String other;
    other = juce::String (value);
    return other;
}

void IRGraph::drawLevelLabels (juce::Graphics& g)
{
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
    const float level = hi + (lo - hi) * b;
    return "Freq: " + juce::String (frequency, 1) + "Hz | " + "Amp: " + juce::String ((double) level, 1) + "dB";
}

void IRGraph::paintOverChildren (juce::Graphics& g)
{
    {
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
    for (size_t i = 0; i < strokes.size(); ++i)
    {
        g.setColour (colours[i]);
        if (cached)
            g.fillPath (strokes[i]);
        else
            g.strokePath (curve, types[i]);
    }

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
    return readoutText ((p.x - (float) plotArea.getX()) / (float) plotArea.getWidth(),
                        (p.y - (float) plotArea.getY()) / (float) plotArea.getHeight());
}
