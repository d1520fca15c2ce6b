// The combo box and its parameter attachment: following the parameter both
// ways, opening and closing the list by real clicks.

#include "GuiHarness.h"

#include "editor/controls/MComboBox.h"
#include "editor/controls/MComboBoxParameterAttachment.h"
#include "engine/ChoiceParameter.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
// A processor that publishes just the choice parameters under test.
class ChoiceProcessor : public juce::AudioProcessor
{
public:
    ChoiceProcessor()
        : state (*this, &undo, "T596",
                 { std::make_unique<ChoiceParameter> (juce::ParameterID { "cv_t596_scale_box", 1 }, "Scale",
                                                      juce::StringArray { "ISO", "E", "F", "F#/Gb", "G", "G#/Ab", "A",
                                                                          "A#/Bb", "B", "C", "C#/Db", "D", "D#/Eb",
                                                                          "MIX", "MASTER" },
                                                      0),
                   std::make_unique<ChoiceParameter> (juce::ParameterID { "cv_t596_msdi_box", 1 }, "Matrix",
                                                      juce::StringArray { "Stereo", "L", "R", "Mid", "Side" }, 0) })
    {
    }
    const juce::String getName() const override { return "choices"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Declared ahead of state, which is given a pointer to it in the constructor. Members are
    // built in this order and destroyed in reverse, so the undo manager exists for as long as the
    // state does.
    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState state;
};

// Ids start at 1 while indexes start at 0, so "F#/Gb" at index 3 gets id 4. The tests select and
// check by index.
void fill (MComboBox& box, const juce::StringArray& names)
{
    for (int i = 0; i < names.size(); ++i)
        box.addItem (names[i], i + 1);
}
} // namespace

// With no items and nothing chosen the index is -1, yet the button reads "1" and the current text
// reads "No ID". Code that needs to know whether something is chosen should look at the index, not
// at either text.
TEST (ComboBox, MainButtonReadsOneBeforeAnyChoice)
{
    MComboBox box;
    EXPECT_EQ (box.getMainButton().getButtonText(), "1");
    EXPECT_EQ (box.getSelectedItemIndex(), -1);
    EXPECT_EQ (box.getCurrentText(), "No ID");
}

// An open editor at rest wakes only for what it shows: the box, which does
// nothing between clicks, keeps no timer running.
TEST (ComboBox, RunsNoTimerAtRest)
{
    MComboBox box;
    box.addItem ("A", 0);
    box.addItem ("B", 1);
    box.setSelectedItemIndex (1);
    for (int id = 0; id < 16; ++id)
        EXPECT_FALSE (box.isTimerRunning (id)) << id;
}

TEST (ComboBox, FollowsItsParameterBothWays)
{
    ChoiceProcessor proc;
    TestWindow window (600, 500);
    MComboBox scale;
    scale.columns = 2.0f;
    fill (scale,
          { "ISO", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B", "C", "C#/Db", "D", "D#/Eb", "MIX", "MASTER" });
    window.show (scale, { 20, 20, 236, 297 });
    auto* param = proc.state.getParameter ("cv_t596_scale_box");
    // The parameter is moved to index 3 before the attachment exists. The checks below run without
    // pumping messages first, so they show that attaching copies the present value into the box at
    // once.
    param->setValueNotifyingHost (param->convertTo0to1 (3.0f));
    auto attachment = makeComboBoxAttachment (proc.state, "cv_t596_scale_box", scale);
    ASSERT_NE (attachment, nullptr);
    EXPECT_EQ (scale.getSelectedItemIndex(), 3);
    EXPECT_EQ (scale.getMainButton().getButtonText(), "F#/Gb");

    // host side: a new value reaches the box
    param->setValueNotifyingHost (param->convertTo0to1 (13.0f));
    // Messages are pumped before checking, so the test holds whether the box is updated directly
    // or through a posted message.
    pump (50);
    EXPECT_EQ (scale.getCurrentText(), "MIX");
    EXPECT_FLOAT_EQ (param->getValue(), param->convertTo0to1 (13.0f)); // the echo changes nothing

    // user side: open the list and click an item
    Mouse mouse;
    mouse.click (scale.getMainButton(), centreOf (scale.getMainButton()));
    EXPECT_TRUE (scale.isListOpen());
    mouse.pause();
    mouse.click (*scale.getItem (6), centreOf (*scale.getItem (6)));
    pump (50);
    EXPECT_FALSE (scale.isListOpen());
    EXPECT_EQ (scale.getCurrentText(), "A");
    // Item 6 is "A", counted from zero, and the parameter has 15 choices, so the normalised value
    // is 6 / 14, about 0.429.
    EXPECT_FLOAT_EQ (param->getValue(), 6.0f / 14.0f);
    // The state's value follows on the value-tree flush, whose timer picks its own
    // interval (up to 500 ms when idle).
    auto stateValue = proc.state.getParameterAsValue ("cv_t596_scale_box");
    // Waiting on the condition avoids a fixed sleep that would have to cover the longest flush
    // interval.
    EXPECT_TRUE (pumpUntil ([&] { return (double) stateValue.getValue() == 6.0; }));
    EXPECT_DOUBLE_EQ ((double) stateValue.getValue(), 6.0);
}

TEST (ComboBox, MatrixChoicesAndNormalisedValues)
{
    ChoiceProcessor proc;
    TestWindow window (400, 300);
    MComboBox matrix;
    fill (matrix, { "Stereo", "L", "R", "Mid", "Side" });
    window.show (matrix, { 20, 20, 122, 204 });
    auto attachment = makeComboBoxAttachment (proc.state, "cv_t596_msdi_box", matrix);
    auto* param = proc.state.getParameter ("cv_t596_msdi_box");
    // Five choices make steps of 0.25, so 0.5 is index 2, "R".
    param->setValueNotifyingHost (0.5f);
    pump (30);
    EXPECT_EQ (matrix.getSelectedItemIndex(), 2);

    Mouse mouse;
    mouse.click (matrix.getMainButton(), centreOf (matrix.getMainButton()));
    mouse.pause();
    mouse.click (*matrix.getItem (3), centreOf (*matrix.getItem (3)));
    pump (30);
    // "Mid" is index 3 of 0..4, and 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ (param->getValue(), 0.75f);

    // a click anywhere else closes an open list; so does the main button
    mouse.pause();
    mouse.click (matrix.getMainButton(), centreOf (matrix.getMainButton()));
    EXPECT_TRUE (matrix.isListOpen());
    mouse.pause();
    // The box covers x 20 to 142 and y 20 to 224, so this point hits the bare window and not the
    // box or its list.
    mouse.click (window, { 350, 250 });
    EXPECT_FALSE (matrix.isListOpen());
    mouse.pause();
    mouse.click (matrix.getMainButton(), centreOf (matrix.getMainButton()));
    mouse.pause();
    // The click before this one opened the list again, so this second click on the same button has
    // to close it.
    mouse.click (matrix.getMainButton(), centreOf (matrix.getMainButton()));
    EXPECT_FALSE (matrix.isListOpen());

    // An unknown parameter id gives a null pointer instead of an attachment, so callers have to
    // test the result before relying on it.
    EXPECT_EQ (makeComboBoxAttachment (proc.state, "no_such_parameter", matrix), nullptr);
}

// A position worked out as index / (count - 1) would be 0 / 0 for a box with one item. The
// expected result is a plain 0, even though the parameter behind the box has five choices.
TEST (ComboBox, SingleItemBoxWritesZero)
{
    ChoiceProcessor proc;
    TestWindow window (300, 200);
    MComboBox box;
    box.addItem ("Only", 1);
    window.show (box, { 10, 10, 100, 60 });
    auto* param = proc.state.getParameter ("cv_t596_msdi_box");
    // Starting from 0.5 makes the final 0 proof that a value was written, since 0 is also the
    // parameter's default.
    param->setValueNotifyingHost (0.5f);
    auto attachment = makeComboBoxAttachment (proc.state, "cv_t596_msdi_box", box);
    box.setSelectedItemIndex (0);
    pump (30);
    EXPECT_FLOAT_EQ (param->getValue(), 0.0f);
}
