// The editor opened on a state that a damaged project or preset brought: every
// parameter and every display setting at values no control can show. A slider
// fed a NaN never settles (NaN differs from itself, so the slider and its value
// object keep telling each other of a change), and the editor never came up.

#include "EditorTestSupport.h"

#include "editor/controls/MComboBox.h"
#include "shared/Identifiers.h"
#include "support/DamagedStates.h"
#include "support/ExpectedParameters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace tarvolo::test;

namespace
{
juce::MemoryBlock blockOf (const juce::String& xml)
{
    return stateBlockOf (xml.toStdString());
}

// Every parameter as a PARAM child at "nan", then as an unknown element and last
// (the child the framework reads) as a settings entry carrying its identifier; the display settings at values no
// reader can use.
juce::MemoryBlock badState()
{
    juce::String xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <T596>";
    for (const auto& e : expectedParameters())
        xml << "<PARAM id=\"" << e.id << "\" value=\"nan\"/>";
    for (const auto& e : expectedParameters())
        xml << "<FOO id=\"" << e.id << "\" value=\"-inf\"/><EXTRA id=\"" << e.id << "\" value=\"nan\"/>";

    struct Setting
    {
        const juce::String& key;
        const char* value;
    };
    const Setting settings[] = {
        { cv_t596_width, "nan" },
        { cv_t596_height, "1e30" },
        { cv_t596_graphType_sldr, "nan" },
        { cv_t596_graphradio_sldr, "1e30" },
        { cv_t596_iometermode_btn, "-inf" },
        { cv_t596_tooltip_btn, "-1e30" },
    };
    for (const auto& s : settings)
        xml << "<EXTRA id=\"" << s.key << "\" value=\"" << s.value << "\"/>";
    for (int band = 0; band < numBands; ++band)
        xml << "<EXTRA id=\"" << backupMinQIds[band] << "\" value=\"nan\"/><EXTRA id=\"" << backupMaxQIds[band]
            << "\" value=\"1e30\"/>";
    xml << "</T596>";
    return blockOf (xml);
}

void collect (juce::Component& c, juce::Array<juce::Slider*>& sliders, juce::Array<MComboBox*>& boxes)
{
    if (auto* s = dynamic_cast<juce::Slider*> (&c))
        sliders.add (s);
    if (auto* b = dynamic_cast<MComboBox*> (&c))
        boxes.add (b);
    for (auto* child : c.getChildren())
        collect (*child, sliders, boxes);
}
} // namespace

TEST (EditorBadState, OpensWithinFiveSecondsAndEveryControlShowsAFiniteValue)
{
    ScopedFreshHome home { "bad-state" };
    PluginProcessor processor;
    const auto block = badState();
    processor.setStateInformation (block.getData(), (int) block.getSize());

    const auto started = juce::Time::getMillisecondCounterHiRes();
    OpenEditor editor (processor);
    ASSERT_NE (editor.get(), nullptr);

    juce::Array<juce::Slider*> sliders;
    juce::Array<MComboBox*> boxes;
    collect (*editor, sliders, boxes);
    ASSERT_GE (sliders.size(), 50); // the 48 continuous parameters, the page and graph-type selectors
    ASSERT_GE (boxes.size(), 1);

    auto allFinite = [&]
    {
        for (auto* s : sliders)
            if (! std::isfinite (s->getValue()) || s->getValue() < s->getMinimum() || s->getValue() > s->getMaximum())
                return false;
        return true;
    };
    // Settled: every value finite, and the message loop free to paint.
    pumpUntil (allFinite, 5000);
    pump (200);
    const double elapsedMs = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_LT (elapsedMs, 5000.0);

    for (auto* s : sliders)
    {
        EXPECT_TRUE (std::isfinite (s->getValue())) << s->getName();
        EXPECT_GE (s->getValue(), s->getMinimum()) << s->getName();
        EXPECT_LE (s->getValue(), s->getMaximum()) << s->getName();
        EXPECT_FALSE (s->getTextFromValue (s->getValue()).containsIgnoreCase ("nan")) << s->getName();
    }
    for (auto* b : boxes)
        EXPECT_TRUE (juce::isPositiveAndBelow (b->getSelectedItemIndex(), b->getNumItems()));

    // Each parameter's control shows the parameter's default, which it holds.
    auto& state = processor.getValueTreeState();
    for (auto* s : sliders)
    {
        if (auto* p = state.getParameter (s->getName()))
        {
            EXPECT_EQ ((float) s->getValue(), p->convertFrom0to1 (p->getDefaultValue())) << s->getName();
        }
    }

    // A stored size that is no number gives the design size.
    EXPECT_EQ (editor->getWidth(), 931);
    EXPECT_EQ (editor->getHeight(), 489);
}

// A host (or the framework's wrapper) may pass its raw value on to the
// parameter's listeners, NaN included. Each control then shows the parameter's
// default, and a slider given NaN directly does the same.
TEST (EditorBadState, AControlFedAValueItCannotShowTakesTheParameterDefault)
{
    ScopedFreshHome home { "bad-value" };
    PluginProcessor processor;
    OpenEditor editor (processor);
    ASSERT_NE (editor.get(), nullptr);

    juce::Array<juce::Slider*> sliders;
    juce::Array<MComboBox*> boxes;
    collect (*editor, sliders, boxes);
    auto& state = processor.getValueTreeState();

    // Away from the defaults first, so showing the default is a change.
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.8f : 0.2f);
    pump (100);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto* p : processor.getParameters())
        p->sendValueChangedMessageToListeners (nan);
    pump (200);

    int checked = 0;
    for (auto* s : sliders)
    {
        auto* p = state.getParameter (s->getName());
        if (p == nullptr)
            continue;
        ++checked;
        EXPECT_EQ ((float) s->getValue(), p->convertFrom0to1 (p->getDefaultValue())) << s->getName();
    }
    EXPECT_GE (checked, 46); // the sliders named after their parameter (Link Min and Max carry other names)

    juce::Array<juce::Component*> toggles;
    std::function<void (juce::Component&)> findToggles = [&] (juce::Component& c)
    {
        if (dynamic_cast<juce::ToggleButton*> (&c) != nullptr && state.getParameter (c.getName()) != nullptr)
            toggles.add (&c);
        for (auto* child : c.getChildren())
            findToggles (*child);
    };
    findToggles (*editor);
    EXPECT_GE (toggles.size(), 30); // the switches and band links named after their parameter
    for (auto* c : toggles)
    {
        auto* p = state.getParameter (c->getName());
        EXPECT_EQ (static_cast<juce::Button*> (c)->getToggleState(), p->getDefaultValue() >= 0.5f) << c->getName();
    }
    for (auto* b : boxes)
        EXPECT_EQ (b->getSelectedItemIndex(), 0); // both choices default to their first item

    // Straight into a slider: the value it can show nearest to nothing is the default.
    for (auto* s : sliders)
        if (auto* p = state.getParameter (s->getName()))
        {
            s->setValue (std::numeric_limits<double>::quiet_NaN(), juce::sendNotificationSync);
            EXPECT_EQ ((float) s->getValue(), p->convertFrom0to1 (p->getDefaultValue())) << s->getName();
        }
    pump (100);
    for (auto* s : sliders)
        EXPECT_TRUE (std::isfinite (s->getValue())) << s->getName();
}

// A stored window size is restored only when it is a usable one: a size that is
// no number, or larger than any display, gives the design size.
TEST (EditorBadState, AStoredSizeThatIsNoUsableSizeGivesTheDesignSize)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Row
    {
        float w, h;
        int expectedW, expectedH;
    };
    const Row rows[] = {
        { 1862.0f, 978.0f, 1862, 978 }, // a usable size of the editor's shape is kept
        { nan, nan, 931, 489 },         { inf, inf, 931, 489 },          { 1.9e30f, 1e30f, 931, 489 },
        { 3.4e38f, 1.7e38f, 931, 489 }, { -1862.0f, -978.0f, 931, 489 },
    };
    for (const auto& r : rows)
    {
        const auto size = PluginEditor::sizeFromSettings (r.w, r.h);
        EXPECT_EQ (size.x, r.expectedW) << r.w << " x " << r.h;
        EXPECT_EQ (size.y, r.expectedH) << r.w << " x " << r.h;
    }
}
