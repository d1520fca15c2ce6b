// The main panel's layout at the design size, at twice it and at an odd size of
// the same ratio, and the panel built for a mono bus.

#include "PanelRig.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
// Checks where the controls of the main panel land, by comparing live bounds with hand-written
// rectangles. A table row pairs a label for failure messages with a function that fetches one
// control from whichever panel is passed in, and holds its bounds at the two exact sizes. One test
// builds a PanelRig per size and walks the table, and another checks the two columns against each
// other. The rest cover an odd size, the size the looks draw at, and which controls are on the
// panel for mono and stereo buses. Each test makes what it needs, so none depends on another.
struct Row
{
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing. They must spell
    // out the juce::Component* return type, because the deduced types would differ from member to
    // member and not convert to this signature.
    juce::Component* (*get) (PluginGUI&);
    // Both are relative to the parent, as x, y, width, height. The larger one is written out
    // instead of computed, because truncation at 931 loses the half units: Eq Multi starts at
    // 118.5, which gives 118 in the first and 237 in the second.
    juce::Rectangle<int> at931, at1862;
};

// Doubles position and size alike, which gives the lower limit for the larger rectangle. The EQ
// page's x of 146 becomes 292, one short of the 293 in the table.
juce::Rectangle<int> twice (juce::Rectangle<int> r)
{
    return { r.getX() * 2, r.getY() * 2, r.getWidth() * 2, r.getHeight() * 2 };
}

// Expected bounds: the design rectangle in half units of the 1862 x 978 background,
// scaled to the panel and truncated. At 931 x 489 a .5 design value truncates
// down; at 1862 x 978 every half unit is a whole pixel.
std::vector<Row> layoutTable()
{
    // The four values of a rectangle are truncated one by one, so edges can lose a pixel too. The
    // preset manager is (232.5, 4, 465.5, 244.5) by design: its right edge would be 698, but 232 +
    // 465 gives 697.
    return {
        { "preset manager",
          [] (PluginGUI& p) -> juce::Component* { return &p.presetManager; },
          { 232, 4, 465, 244 },
          { 465, 8, 931, 489 } },
        { "EQ page",
          [] (PluginGUI& p) -> juce::Component* { return &p.eqPage; },
          { 146, 46, 642, 306 },
          { 293, 92, 1284, 612 } },
        { "Drive page",
          [] (PluginGUI& p) -> juce::Component* { return &p.drivePage; },
          { 146, 46, 642, 306 },
          { 293, 92, 1284, 612 } },
        { "bypass",
          [] (PluginGUI& p) -> juce::Component* { return &p.bypassSwitch; },
          { 4, 4, 30, 19 },
          { 8, 8, 60, 38 } },
        { "POWER",
          [] (PluginGUI& p) -> juce::Component* { return &p.powerKey; },
          { 28, 49, 92, 99 },
          { 57, 99, 184, 198 } },
        { "polarity",
          [] (PluginGUI& p) -> juce::Component* { return &p.polaritySwitch; },
          { 35, 4, 29, 19 },
          { 70, 8, 58, 38 } },
        { "EQ FLIP",
          [] (PluginGUI& p) -> juce::Component* { return &p.eqFlipKey; },
          { 28, 148, 92, 99 },
          { 57, 296, 184, 198 } },
        { "Ref Note",
          [] (PluginGUI& p) -> juce::Component* { return &p.refNote; },
          { 766, 5, 58, 17 },
          { 1532, 10, 116, 35 } },
        { "SCALE",
          [] (PluginGUI& p) -> juce::Component* { return &p.scaleKey; },
          { 28, 246, 92, 99 },
          { 57, 493, 184, 198 } },
        { "scale selector",
          [] (PluginGUI& p) -> juce::Component* { return &p.scaleSelector; },
          { 17, 299, 118, 148 },
          { 34, 598, 236, 297 } },
        { "Eq Multi",
          [] (PluginGUI& p) -> juce::Component* { return &p.eqMultiKnob; },
          { 118, 392, 83, 100 },
          { 237, 784, 167, 200 } },
        { "Drive Multi",
          [] (PluginGUI& p) -> juce::Component* { return &p.driveMultiKnob; },
          { 220, 392, 83, 100 },
          { 440, 784, 167, 200 } },
        { "Drive",
          [] (PluginGUI& p) -> juce::Component* { return &p.driveKnob; },
          { 322, 392, 83, 100 },
          { 645, 784, 167, 200 } },
        { "Voicing",
          [] (PluginGUI& p) -> juce::Component* { return &p.voicingKnob; },
          { 424, 392, 83, 100 },
          { 849, 784, 167, 200 } },
        { "Eq Sat",
          [] (PluginGUI& p) -> juce::Component* { return &p.eqSatKnob; },
          { 526, 392, 83, 100 },
          { 1053, 784, 167, 200 } },
        { "Voicing Sat",
          [] (PluginGUI& p) -> juce::Component* { return &p.voicingSatKnob; },
          { 628, 392, 83, 100 },
          { 1256, 784, 167, 200 } },
        { "MainOut",
          [] (PluginGUI& p) -> juce::Component* { return &p.mainOutKnob; },
          { 730, 392, 83, 100 },
          { 1461, 784, 167, 200 } },
        { "page selector",
          [] (PluginGUI& p) -> juce::Component* { return &p.pageSelector; },
          { 811, 49, 92, 198 },
          { 1623, 99, 184, 396 } },
        { "MATRIX",
          [] (PluginGUI& p) -> juce::Component* { return &p.matrixKey; },
          { 811, 246, 92, 99 },
          { 1623, 493, 184, 198 } },
        { "matrix selector",
          [] (PluginGUI& p) -> juce::Component* { return &p.matrixSelector; },
          { 829, 299, 61, 102 },
          { 1658, 598, 122, 204 } },
        { "solo",
          [] (PluginGUI& p) -> juce::Component* { return &p.soloSwitch; },
          { 866, 298, 20, 20 },
          { 1732, 596, 40, 40 } },
        { "input meter",
          [] (PluginGUI& p) -> juce::Component* { return &p.inputMeter; },
          { 169, 115, 25, 200 },
          { 338, 230, 50, 400 } },
        { "output meter",
          [] (PluginGUI& p) -> juce::Component* { return &p.outputMeter; },
          { 738, 115, 25, 200 },
          { 1476, 230, 50, 400 } },
        { "IN mode",
          [] (PluginGUI& p) -> juce::Component* { return &p.inMeterMode; },
          { 169, 302, 25, 8 },
          { 338, 605, 50, 17 } },
        { "OUT mode",
          [] (PluginGUI& p) -> juce::Component* { return &p.outMeterMode; },
          { 738, 302, 25, 8 },
          { 1476, 605, 50, 17 } },
        { "Trim IN",
          [] (PluginGUI& p) -> juce::Component* { return &p.trimIn; },
          { 144, 316, 75, 40 },
          { 289, 633, 150, 80 } },
        { "Trim OUT",
          [] (PluginGUI& p) -> juce::Component* { return &p.trimOut; },
          { 714, 316, 75, 40 },
          { 1428, 633, 150, 80 } },
        { "A/B",
          [] (PluginGUI& p) -> juce::Component* { return &p.abToggle; },
          { 640, 4, 48, 19 },
          { 1280, 8, 96, 38 } },
        { "copy",
          [] (PluginGUI& p) -> juce::Component* { return &p.copyButton; },
          { 690, 4, 32, 19 },
          { 1380, 8, 64, 38 } },
        { "read-out",
          [] (PluginGUI& p) -> juce::Component* { return &p.readOut; },
          { 146, 26, 639, 22 },
          { 292, 53, 1278, 45 } },
        { "help",
          [] (PluginGUI& p) -> juce::Component* { return &p.helpSwitch; },
          { 872, 4, 25, 19 },
          { 1745, 8, 50, 38 } },
    };
}
} // namespace

TEST (MainPanelLayout, DesignSizeAndTwiceIt)
{
    for (const auto size : { juce::Point<int> (931, 489), juce::Point<int> (1862, 978) })
    {
        // A new rig for each size, so that neither result can depend on a layout left over from
        // the other.
        PanelRig rig (size.x, size.y);
        for (const auto& row : layoutTable())
        {
            // The checks below are shared by all rows, so without the name and width in the trace
            // a failure would show two rectangles but not whose they are.
            SCOPED_TRACE (std::string (row.name) + " at " + std::to_string (size.x));
            const auto expected = size.x == 931 ? row.at931 : row.at1862;
            EXPECT_EQ (row.get (*rig.panel)->getBounds(), expected);
            // Equal bounds mean the right place on the panel only if the panel itself is the
            // parent. A control that was never added has a null parent and fails here.
            EXPECT_EQ (row.get (*rig.panel)->getParentComponent(), rig.panel.get());
        }
    }
}

// Compares the table's two columns with each other and builds no panel, so a slip in an x or a
// width is told apart from a layout error.
TEST (MainPanelLayout, HalfUnitsDoubleExactlyAtTwiceTheDesignSize)
{
    // Every rectangle at 1862 x 978 is the design rectangle in half units, which is
    // never smaller than twice the 931 x 489 rectangle and at most one pixel more.
    for (const auto& row : layoutTable())
    {
        SCOPED_TRACE (row.name);
        const auto t = twice (row.at931);
        // Truncating a multiple of a half loses 0 or 0.5, so doubling the result falls short by 0
        // or 1. Eq Multi's width of 83.5 is 83 in the small column, doubled 166, against 167 in
        // the large one.
        EXPECT_GE (row.at1862.getX(), t.getX());
        EXPECT_LE (row.at1862.getX(), t.getX() + 1);
        EXPECT_GE (row.at1862.getWidth(), t.getWidth());
        EXPECT_LE (row.at1862.getWidth(), t.getWidth() + 1);
    }
}

TEST (MainPanelLayout, OddSizeOfTheSameRatioScalesEachAxisAndTruncates)
{
    // The exact ratio would ask for a height of 630.3, so the two factors differ slightly: 1200 /
    // 931 = 1.2889 across and 630 / 489 = 1.2883 down.
    PanelRig rig (1200, 630);
    // Eq Multi (118.5, 392, 83.5, 100): 118.5 * 1200 / 931 = 152.7, 392 * 630 / 489 = 505.0,
    // 83.5 * 1200 / 931 = 107.6, 100 * 630 / 489 = 128.8.
    EXPECT_EQ (rig.panel->eqMultiKnob.getBounds(), juce::Rectangle<int> (152, 505, 107, 128));
    // Page (146.5, 46, 642, 306): 188.8, 59.3, 827.5, 394.2.
    EXPECT_EQ (rig.panel->eqPage.getBounds(), juce::Rectangle<int> (188, 59, 827, 394));
    // Ref Note's drag distance is trunc(1.2 x its width of 74 pixels).
    EXPECT_EQ (rig.panel->refNote.getWidth(), 74);
    // The distance follows the width after truncation: 74 x 1.2 = 88.8 gives 88, while the
    // unrounded 74.8 would have given 89.
    EXPECT_EQ (rig.panel->refNote.getMouseDragSensitivity(), 88);
}

TEST (MainPanelLayout, TheLooksDrawAtTheControlsSize)
{
    PanelRig rig (1862, 978);
    // These are the sizes of POWER and A/B in the table's 1862 column. The origin is zero because
    // a look draws in its control's own coordinates, not the panel's.
    EXPECT_EQ (rig.panel->powerLook.getImageRect(), juce::Rectangle<float> (0.0f, 0.0f, 184.0f, 198.0f));
    EXPECT_EQ (rig.panel->abLook.getImageRect(), juce::Rectangle<float> (0.0f, 0.0f, 96.0f, 38.0f));
}

TEST (MainPanelLayout, MonoBusLeavesOutTheStereoMatrix)
{
    PanelRig rig (931, 489, 1);
    auto& p = *rig.panel;
    EXPECT_FALSE (p.hasMatrix);
    // The matrix controls are members of the panel and exist on a mono bus too, so they can be
    // read here. A null parent is what shows that they are not on the panel.
    EXPECT_EQ (p.matrixKey.getParentComponent(), nullptr);
    EXPECT_EQ (p.matrixSelector.getParentComponent(), nullptr);
    EXPECT_EQ (p.soloSwitch.getParentComponent(), nullptr);
    EXPECT_EQ (p.matrixSelector.getNumItems(), 0);
    // Everything else is where it always is.
    EXPECT_EQ (p.pageSelector.getBounds(), juce::Rectangle<int> (811, 49, 92, 198));
    EXPECT_EQ (p.scaleSelector.getNumItems(), 15);
    // Help over the SCALE key still works without a matrix.
    rig.waitForReadOut();
    rig.mouse.move (p.scaleKey, { 10.0f, 10.0f });
    // The expected text is fetched by its index, so rewording that help entry does not break the
    // test.
    EXPECT_EQ (p.readOut.getText(), LabelDisplay::helpText (30));
}

TEST (MainPanelLayout, StereoBusHasTheMatrixWithItsFiveModes)
{
    PanelRig rig;
    auto& p = *rig.panel;
    EXPECT_TRUE (p.hasMatrix);
    ASSERT_EQ (p.matrixSelector.getNumItems(), 5);
    EXPECT_EQ (p.matrixSelector.getCurrentText(), "Stereo");
    EXPECT_FALSE (p.soloSwitch.isVisible()); // Stereo needs no solo
    // Unlike the solo switch, which is on the panel but hidden, this toggle has no parent at all.
    EXPECT_FALSE (p.infoDumpToggle.getParentComponent() != nullptr);
}

TEST (MainPanelLayout, SwitchingToAMonoBusRemovesTheMatrixFromTheNextPanel)
{
    PanelRig rig;
    ASSERT_TRUE (rig.panel->hasMatrix);
    // The old panel goes before the bus changes, so the checks below concern a panel built for
    // mono and not one that adapted while open.
    rig.panel.reset();
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // Returns false if the processor refuses the layout. The test stops there, since the next
    // panel would still be a stereo one.
    ASSERT_TRUE (rig.processor->setBusesLayout (mono));
    rig.build (931, 489);
    EXPECT_FALSE (rig.panel->hasMatrix);
    EXPECT_EQ (rig.panel->matrixSelector.getParentComponent(), nullptr);
    EXPECT_EQ (rig.panel->matrixKey.getParentComponent(), nullptr);
    EXPECT_EQ (rig.panel->soloSwitch.getParentComponent(), nullptr);
    // Help and the timer leave the missing matrix alone.
    pump (100);
    // A component shows only if it and all its parents are visible in a window, so this would
    // catch a timer callback that put the selector back on the panel.
    EXPECT_FALSE (rig.panel->matrixSelector.isShowing());
}
