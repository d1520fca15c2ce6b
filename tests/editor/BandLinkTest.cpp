// The band sliders panel: Q ordering, linking, unlinking, saved pairs, the link
// masters and the Alt-click resets, driven by real mouse events on the panel in
// a desktop window; and state loads that bring linked and unlinked bands.

#include "GuiHarness.h"

#include "editor/pages/EQ_SldrGUI.h"
#include "engine/PluginProcessor.h"
#include "shared/BandTables.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <thread>

using namespace tarvolo::test;

namespace
{
// Halving these gives a 642 by 306 design frame, which is why the placement test multiplies its
// design coordinates by 2.
constexpr int pageW = 1284, pageH = 612; // twice the design frame: comfortable targets

// Values one band has before the panel opens, in parameter units rather than 0 to 1. Bands count
// from 0, so "band 1" in a row's text may be entry 0 here.
struct BandSetup
{
    int band;
    double qMin, qMax;
    bool linked;
};

// A Q pair kept in the settings, apart from the band's live parameters. The same type serves as a
// row's starting pairs and as its expected ones.
struct SavedPair
{
    int band;
    double qMin, qMax;
};

// The gestures a row can ask for. The drags and the automation use the step's value, while the
// clicks ignore it. A link click carries no direction: it links or unlinks according to the
// toggle's present state.
enum class Act
{
    clickLink,
    dragQMin,
    dragQMax,
    dragLinkMin,
    dragLinkMax,
    altClickQMin,
    altClickQMax,
    plainClickQMax,
    altClickGain,
    automateQMax,
};

struct Step
{
    Act act;
    // The link master drags ignore it, so those rows pass 0 without meaning band 0.
    int band = 0;
    // The value to land on, in parameter units. It must lie within the slider's range, because a
    // drag turns it into a proportion of that range.
    double value = 0.0;
};

struct BandExpect
{
    int band;
    double qMin, qMax;
    bool linked;
    // False means that the text is not checked, not that the toggle must show something else.
    bool unlinkedText = false; // the toggle's text reads "UnLinked"
};

// One case of the table. The fields are filled by position, so a new field belongs at the end with
// a default, or the existing rows would shift their values into the wrong members.
struct Row
{
    const char* name;
    std::vector<BandSetup> setup;
    // When empty, the masters stay at the processor's own starting values.
    std::optional<std::pair<double, double>> masters;
    std::vector<SavedPair> saved;
    std::vector<Step> steps;
    std::vector<BandExpect> expectBands;
    // When empty, the masters are not compared, so a row that leaves this out says nothing about
    // them.
    std::optional<std::pair<double, double>> expectMasters;
    std::vector<SavedPair> expectSaved;
    // The expected gains stand before the starting ones. In the gain fader row, { 2, 0.0 } is
    // therefore the result and { 2, 5.0 } the start.
    std::vector<std::pair<int, double>> expectGains {};
    std::vector<std::pair<int, double>> setupGains {};
};

// Takes the value in the parameter's own units and sends it through the notifying call, so
// listeners hear it as they would hear a host change.
void setParameter (PluginProcessor& p, const juce::String& id, double value)
{
    auto* parameter = p.getValueTreeState().getParameter (id);
    // A fatal check leaves only this helper; the calling test runs on. A wrong identifier
    // therefore shows up here first and may cause further failures later in the same test.
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));
}

// Reads the parameter's atomic in its own units, not as 0 to 1. The identifier must exist, as the
// pointer is used unchecked.
float rawValue (PluginProcessor& p, const juce::String& id)
{
    return p.getValueTreeState().getRawParameterValue (id)->load();
}

double savedValue (PluginProcessor& p, const juce::String& key)
{
    return (double) p.getSettingValue (key, settingsType);
}

// A processor with a band sliders panel on screen.
struct PanelRig
{
    PanelRig() = default;

    // Call once, after the starting parameters and settings are in place. Building the panel here
    // and not in the constructor gives a test the time between the two to prepare a state that the
    // linking rules do not touch.
    void open()
    {
        panel = std::make_unique<EQ_SldrGUI> (processor);
        window.show (*panel, { 0, 0, pageW, pageH });
        pump (40);
        (void) snapshot (*panel); // the looks bind to their controls on the first draw
        pump (20);
    }

    // Members are destroyed in reverse order, so the mouse would go before the panel. Resetting
    // the panel here ends it while the mouse, the window and the processor all still exist.
    ~PanelRig() { panel.reset(); }

    // These four accessors need open() to have run, since the panel pointer is empty before that.
    // The band is an index from 0 and is not checked.
    MSlider& qMin (int band) { return *panel->getQMinSliders()[band]; }
    MSlider& qMax (int band) { return *panel->getQMaxSliders()[band]; }
    MSlider& gain (int band) { return *panel->getGainSliders()[band]; }
    MToggleButton& link (int band) { return *panel->getLinkToggles()[band]; }

    // Drags a horizontal Q or master slider from its centre so that its value
    // lands on target: the drag spans the slider's drag sensitivity for the full range.
    void dragTo (juce::Slider& s, double target)
    {
        mouse.pause();
        const auto start = centreOf (s);
        // Working in proportions keeps the distance right for a skewed range too. With a
        // sensitivity of 91 pixels, going from proportion 0.25 to 0.75 gives dx = 0.5 * 91 = 45.5;
        // a target below the present value gives a negative dx and a drag to the left.
        const double from = s.valueToProportionOfLength (s.getValue());
        const double to = s.valueToProportionOfLength (target);
        const float dx = (float) ((to - from) * s.getMouseDragSensitivity());
        mouse.press (s, start);
        // Four equal moves, as a hand would make, so the linking rules run on values between start
        // and target as well. The last move, k = 4, already reaches the full distance.
        for (int k = 1; k <= 4; ++k)
            mouse.drag (s, start + juce::Point<float> (dx * (float) k / 4.0f, 0.0f));
        // Released at the point of the last move, so letting go adds no further change.
        mouse.release (s, start + juce::Point<float> (dx, 0.0f));
    }

    // Carries out one step and then waits until the panel has settled. Later steps and checks rely
    // on that wait, so new acts should leave the switch with break and not return.
    void run (const Step& step)
    {
        switch (step.act)
        {
            case Act::clickLink:
                mouse.pause();
                mouse.click (link (step.band), centreOf (link (step.band)));
                break;
            case Act::dragQMin: dragTo (qMin (step.band), step.value); break;
            case Act::dragQMax: dragTo (qMax (step.band), step.value); break;
            case Act::dragLinkMin: dragTo (panel->getLinkMinSlider(), step.value); break;
            case Act::dragLinkMax: dragTo (panel->getLinkMaxSlider(), step.value); break;
            case Act::altClickQMin:
                mouse.pause();
                mouse.click (qMin (step.band), centreOf (qMin (step.band)), juce::ModifierKeys::altModifier);
                break;
            case Act::altClickQMax:
                mouse.pause();
                mouse.click (qMax (step.band), centreOf (qMax (step.band)), juce::ModifierKeys::altModifier);
                break;
            case Act::plainClickQMax:
                mouse.pause();
                mouse.click (qMax (step.band), centreOf (qMax (step.band)));
                break;
            case Act::altClickGain:
                mouse.pause();
                mouse.click (gain (step.band), centreOf (gain (step.band)), juce::ModifierKeys::altModifier);
                break;
            // Writes the parameter with no mouse event, so the panel learns of the change from the
            // parameter alone, as it does with host automation.
            case Act::automateQMax: setParameter (processor, maxQIds[step.band], step.value); break;
        }
        // Longer than the 50 ms link window: the next step starts outside it.
        pump (150);
        // The fixed wait is only a time. Asking the panel confirms that its window has closed, and
        // a window that stays open is reported at the step that left it so.
        EXPECT_TRUE (pumpUntil ([this] { return ! panel->isInsideLinkWindow(); }));
    }

    // The order of these members matters. The fresh home must exist before the processor is built
    // and outlast it, and the panel, which is built on the processor, must be gone before the
    // processor is.
    ScopedFreshHome home { "bandlink" };
    PluginProcessor processor;
    TestWindow window { pageW + 20, pageH + 20 };
    std::unique_ptr<EQ_SldrGUI> panel;
    Mouse mouse;
};

// Collects the host notifications of one parameter.
struct HostWatcher : juce::AudioProcessorListener
{
    // The parameter must exist, because its index is read without a check. The index is found
    // before the listener is added, so no callback compares against the initial -1.
    HostWatcher (PluginProcessor& p, const juce::String& id)
        : processor (p)
    {
        index = p.getValueTreeState().getParameter (id)->getParameterIndex();
        p.addListener (this);
    }
    // The processor must still be alive here, so declare a watcher after the rig that owns the
    // processor.
    ~HostWatcher() override { processor.removeListener (this); }
    // The processor reports all its parameters through this one callback, hence the index filter.
    // The value arrives as 0 to 1, so a toggle switched off is recorded as 0.0. The vector has no
    // lock, so the changes should come from the thread that reads it.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override
    {
        if (parameterIndex == index)
            values.push_back (newValue);
    }
    // The listener interface requires this override; changes other than parameter values do not
    // matter here.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    PluginProcessor& processor;
    int index = -1;
    std::vector<float> values;
};

// Half a Q step: the band Q controls move in steps of 0.01.
constexpr double qTolerance = 0.005;
} // namespace

TEST (BandLinking, RuleTable)
{
    // Each row: starting bands (band, Q-min, Q-max, linked), starting masters,
    // saved pairs, the steps, then the expected bands, masters and saved pairs
    // (and gains). Worked out from the linking rules, not from the code.
    // clang-format off
    const std::vector<Row> rows {
        { "Q-max dragged below Q-min pulls Q-min down",
          { { 2, 0.8, 1.2, false } }, {}, {},
          { { Act::dragQMax, 2, 0.5 } },
          { { 2, 0.5, 0.5, false } }, {}, {} },
        { "Q-min dragged above Q-max pushes Q-max up",
          { { 2, 0.3, 0.6, false } }, {}, {},
          { { Act::dragQMin, 2, 1.1 } },
          { { 2, 1.1, 1.1, false } }, {}, {} },
        { "the first linked band sets the masters and saves every band's pair",
          { { 3, 0.3, 0.9, false }, { 7, 0.5, 1.4, false } }, {}, {},
          { { Act::clickLink, 3 } },
          { { 3, 0.3, 0.9, true }, { 7, 0.5, 1.4, false } }, { { 0.3, 0.9 } },
          { { 3, 0.3, 0.9 }, { 7, 0.5, 1.4 } } },
        { "a second linked band takes the masters and saves its own pair",
          { { 3, 0.3, 0.9, true }, { 5, 0.5, 1.5, false } }, { { 0.3, 0.9 } }, {},
          { { Act::clickLink, 5 } },
          { { 3, 0.3, 0.9, true }, { 5, 0.3, 0.9, true } }, { { 0.3, 0.9 } },
          { { 5, 0.5, 1.5 } } },
        { "unlinking by the toggle restores the saved pair",
          { { 3, 0.3, 0.9, true }, { 5, 0.3, 0.9, true } }, { { 0.3, 0.9 } }, { { 5, 0.5, 1.5 } },
          { { Act::clickLink, 5 } },
          { { 3, 0.3, 0.9, true }, { 5, 0.5, 1.5, false } }, { { 0.3, 0.9 } },
          { { 5, 0.5, 1.5 } } },
        { "unlinking the last band restores its pair and drops the masters to 0.1",
          { { 3, 0.4, 1.0, true } }, { { 0.4, 1.0 } }, { { 3, 0.3, 0.9 } },
          { { Act::clickLink, 3 } },
          { { 3, 0.3, 0.9, false } }, { { 0.1, 0.1 } }, {} },
        { "link, move the masters, unlink: the pair from before the link comes back",
          { { 4, 0.35, 0.75, false } }, {}, {},
          { { Act::clickLink, 4 }, { Act::dragLinkMax, 0, 1.3 }, { Act::dragLinkMin, 0, 0.6 }, { Act::clickLink, 4 } },
          { { 4, 0.35, 0.75, false } }, { { 0.1, 0.1 } }, { { 4, 0.35, 0.75 } } },
        { "link-max dragged below link-min pulls link-min down; linked bands take the pair and stay linked",
          { { 1, 0.6, 1.2, true }, { 6, 0.6, 1.2, true }, { 8, 0.2, 0.3, false } }, { { 0.6, 1.2 } }, {},
          { { Act::dragLinkMax, 0, 0.4 } },
          { { 1, 0.4, 0.4, true }, { 6, 0.4, 0.4, true }, { 8, 0.2, 0.3, false } }, { { 0.4, 0.4 } }, {} },
        { "link-min dragged: linked bands follow and stay linked",
          { { 1, 0.6, 1.2, true }, { 6, 0.6, 1.2, true }, { 8, 0.2, 0.3, false } }, { { 0.6, 1.2 } }, {},
          { { Act::dragLinkMin, 0, 0.8 } },
          { { 1, 0.8, 1.2, true }, { 6, 0.8, 1.2, true }, { 8, 0.2, 0.3, false } }, { { 0.8, 1.2 } }, {} },
        { "link-min dragged above link-max pushes link-max up",
          { { 1, 0.6, 1.2, true }, { 6, 0.6, 1.2, true } }, { { 0.6, 1.2 } }, {},
          { { Act::dragLinkMin, 0, 1.5 } },
          { { 1, 1.5, 1.5, true }, { 6, 1.5, 1.5, true } }, { { 1.5, 1.5 } }, {} },
        { "dragging a linked band's own Q-min unlinks that band only and keeps the value",
          { { 1, 0.6, 1.2, true }, { 6, 0.6, 1.2, true } }, { { 0.6, 1.2 } }, { { 1, 0.25, 0.5 } },
          { { Act::dragQMin, 1, 0.9 } },
          { { 1, 0.9, 1.2, false, true }, { 6, 0.6, 1.2, true } }, { { 0.6, 1.2 } },
          { { 1, 0.25, 0.5 } } },
        { "host automation of a linked band's Q-max unlinks it",
          { { 1, 0.6, 1.2, true }, { 6, 0.6, 1.2, true } }, { { 0.6, 1.2 } }, { { 6, 0.3, 0.4 } },
          { { Act::automateQMax, 6, 1.6 } },
          { { 1, 0.6, 1.2, true }, { 6, 0.6, 1.6, false, true } }, { { 0.6, 1.2 } },
          { { 6, 0.3, 0.4 } } },
        { "Alt-click resets Q-max of band 1 to 0.71 and Q-min of band 2 to 0.39",
          { { 0, 0.3, 1.5, false }, { 1, 0.8, 1.5, false } }, {}, {},
          { { Act::altClickQMax, 0 }, { Act::altClickQMin, 1 } },
          { { 0, 0.3, 0.71, false }, { 1, 0.39, 1.5, false } }, {}, {} },
        { "Alt-click resets every band's Q pair to its own table value",
          { { 9, 0.5, 1.9, false } }, {}, {},
          { { Act::altClickQMax, 9 }, { Act::altClickQMin, 9 } },
          { { 9, 0.19, 0.21, false } }, {}, {} },
        { "a plain click on a Q slider changes nothing",
          { { 0, 0.3, 1.5, false } }, {}, {},
          { { Act::plainClickQMax, 0 } },
          { { 0, 0.3, 1.5, false } }, {}, {} },
        { "Alt-click on a linked band's Q is a move by hand: the band unlinks and keeps the reset value",
          { { 2, 0.6, 1.2, true }, { 4, 0.6, 1.2, true } }, { { 0.6, 1.2 } }, { { 2, 0.3, 0.4 } },
          { { Act::altClickQMax, 2 } },
          { { 2, 0.6, 0.71, false, true }, { 4, 0.6, 1.2, true } }, { { 0.6, 1.2 } }, { { 2, 0.3, 0.4 } } },
        // The faders keep the framework's Alt-click return to the parameter's
        // default; only the Q sliders have per-band reset values.
        { "Alt-click on a gain fader returns it to 0 dB, its default",
          { { 2, 0.3, 0.6, false } }, {}, {},
          { { Act::altClickGain, 2 } },
          { { 2, 0.3, 0.6, false } }, {}, {}, { { 2, 0.0 } }, { { 2, 5.0 } } },
    };
    // clang-format on

    for (const auto& row : rows)
    {
        // Adds the row's name to each failure below, which would otherwise point to the same
        // source line for every row.
        SCOPED_TRACE (row.name);
        // A new home and processor per row, so pairs saved by one row cannot be restored in the
        // next.
        PanelRig rig;
        auto& p = rig.processor;
        // The starting state is set before the panel exists, so no rule runs on it.
        for (const auto& b : row.setup)
        {
            setParameter (p, minQIds[b.band], b.qMin);
            setParameter (p, maxQIds[b.band], b.qMax);
            setParameter (p, linkEqIds[b.band], b.linked ? 1.0 : 0.0);
        }
        for (const auto& [band, db] : row.setupGains)
            setParameter (p, eqGainIds[band], db);
        // Must agree with the linked bands in the same row, since nothing here derives one from
        // the other.
        if (row.masters)
        {
            setParameter (p, cv_t596_linkmin_sldr, row.masters->first);
            setParameter (p, cv_t596_linkmax_sldr, row.masters->second);
        }
        for (const auto& s : row.saved)
        {
            // The value comes first and the key second, the reverse of setParameter.
            p.setSettingValue (s.qMin, backupMinQIds[s.band], settingsType);
            p.setSettingValue (s.qMax, backupMaxQIds[s.band], settingsType);
        }
        rig.open();

        for (const auto& step : row.steps)
            rig.run (step);

        // Bands that a row does not list are not compared. Rows about linked bands therefore list
        // an unlinked or untouched one as well when it has to stay as it was.
        for (const auto& e : row.expectBands)
        {
            SCOPED_TRACE ("band " + std::to_string (e.band));
            // The tolerance is half a step, so the neighbouring step fails: for an expected 0.5, a
            // value of 0.504 passes and 0.51 does not.
            EXPECT_NEAR (rawValue (p, minQIds[e.band]), e.qMin, qTolerance);
            EXPECT_NEAR (rawValue (p, maxQIds[e.band]), e.qMax, qTolerance);
            // The slider is compared as well as the parameter, because a rule could move one and
            // leave the other behind.
            EXPECT_NEAR (rig.qMin (e.band).getValue(), e.qMin, qTolerance);
            EXPECT_NEAR (rig.qMax (e.band).getValue(), e.qMax, qTolerance);
            // Exact comparison is right here: a link flag is 0 or 1, and both are exact as floats.
            EXPECT_EQ (rawValue (p, linkEqIds[e.band]), e.linked ? 1.0f : 0.0f);
            EXPECT_EQ (rig.link (e.band).getToggleState(), e.linked);
            // Both sub-processors hold their own copy of the link flag, so a change that reaches
            // one of them only would fail here.
            EXPECT_EQ (p.subProcessors[0].params.linkEq[(size_t) e.band].load(), e.linked ? 1.0f : 0.0f);
            EXPECT_EQ (p.subProcessors[1].params.linkEq[(size_t) e.band].load(), e.linked ? 1.0f : 0.0f);
            if (e.unlinkedText)
            {
                EXPECT_EQ (rig.link (e.band).getButtonText(), "UnLinked");
            }
        }
        if (row.expectMasters)
        {
            // Closer than the band check: 0.604 would pass there for 0.6 but fails here, so a
            // dragged master has to snap onto its step.
            EXPECT_NEAR (rawValue (p, cv_t596_linkmin_sldr), row.expectMasters->first, 1.0e-4);
            EXPECT_NEAR (rawValue (p, cv_t596_linkmax_sldr), row.expectMasters->second, 1.0e-4);
        }
        // Rows that unlink a band by moving its own Q expect the pair they started with. Such a
        // move neither restores the saved pair nor overwrites it: band 1 ends at 0.9 and 1.2 while
        // 0.25 and 0.5 stay saved.
        for (const auto& s : row.expectSaved)
        {
            SCOPED_TRACE ("saved pair of band " + std::to_string (s.band));
            EXPECT_NEAR (savedValue (p, backupMinQIds[s.band]), s.qMin, qTolerance);
            EXPECT_NEAR (savedValue (p, backupMaxQIds[s.band]), s.qMax, qTolerance);
        }
        for (const auto& [band, db] : row.expectGains)
            EXPECT_NEAR (rawValue (p, eqGainIds[band]), db, 1.0e-3);
    }
}

// The drag from 0.6 to 0.9 arrives as several mouse moves, each of which could switch the link off
// again. The host must hear of the unlinking once, not once per move.
TEST (BandLinking, UnlinkingByHandTellsTheHostOnce)
{
    PanelRig rig;
    auto& p = rig.processor;
    setParameter (p, minQIds[1], 0.6);
    setParameter (p, maxQIds[1], 1.2);
    setParameter (p, linkEqIds[1], 1.0);
    setParameter (p, cv_t596_linkmin_sldr, 0.6);
    setParameter (p, cv_t596_linkmax_sldr, 1.2);
    rig.open();

    // Created after the setup and the opening, so the notifications those cause are not counted.
    HostWatcher watcher (p, linkEqIds[1]);
    rig.run ({ Act::dragQMin, 1, 0.9 });
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE (watcher.values.empty());
    EXPECT_EQ (watcher.values.back(), 0.0f);
    EXPECT_EQ (watcher.values.size(), 1u);
}

// Two bands start linked and one is changed from another thread. Band 7 has to unlink, and band 2
// shows that the others are left alone.
TEST (BandLinking, HostAutomationFromTheAudioThreadUnlinksAsADragWould)
{
    PanelRig rig;
    auto& p = rig.processor;
    for (int band : { 2, 7 })
    {
        setParameter (p, minQIds[band], 0.5);
        setParameter (p, maxQIds[band], 1.0);
        setParameter (p, linkEqIds[band], 1.0);
    }
    setParameter (p, cv_t596_linkmin_sldr, 0.5);
    setParameter (p, cv_t596_linkmax_sldr, 1.0);
    rig.open();

    // The attachment hears of it later, on the message thread; it is still no state load.
    std::thread host ([&] { setParameter (p, minQIds[7], 0.3); });
    // After the join the parameter holds its new value, but the slider may still show the old one
    // until the message loop runs.
    host.join();
    // A state load from another thread leaves this flag set until its updates have arrived. A
    // single parameter write must not set it, or the move would be taken for part of a load and
    // the band would stay linked.
    EXPECT_FALSE (p.isReplacingState());
    // Waits for the slider itself and not for a fixed time. It starts at 0.5, which is 0.2 away
    // from the target, so the condition cannot hold before the update arrives.
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (rig.qMin (7).getValue() - 0.3) < qTolerance; }));
    // Leaves time for the unlinking that follows the slider's change.
    pump (50);
    EXPECT_EQ (rawValue (p, linkEqIds[7]), 0.0f);
    EXPECT_FALSE (rig.link (7).getToggleState());
    EXPECT_NEAR (rawValue (p, minQIds[7]), 0.3, qTolerance);
    EXPECT_EQ (rawValue (p, linkEqIds[2]), 1.0f);
}

TEST (BandLinking, UnlinkingTheLastBandWithoutSavedPairDropsItsQToTheBottom)
{
    PanelRig rig;
    auto& p = rig.processor;
    // A fresh state holds no saved pairs: they read as 0, which the sliders raise to 0.1.
    ASSERT_EQ (p.getSettingValue (backupMinQIds[4], settingsType).toString(), invalidSettingText);
    ASSERT_EQ (p.getSettingValue (backupMaxQIds[4], settingsType).toString(), invalidSettingText);
    // Both values start well above 0.1, so ending there shows that the unlinking moved them.
    setParameter (p, minQIds[4], 0.5);
    setParameter (p, maxQIds[4], 0.7);
    setParameter (p, linkEqIds[4], 1.0);
    setParameter (p, cv_t596_linkmin_sldr, 0.5);
    setParameter (p, cv_t596_linkmax_sldr, 0.7);
    rig.open();
    // Band 4 is already linked, so this click unlinks it. As the only linked band set up here, it
    // also takes the path for the last one.
    rig.run ({ Act::clickLink, 4 });
    EXPECT_NEAR (rawValue (p, minQIds[4]), 0.1, qTolerance);
    EXPECT_NEAR (rawValue (p, maxQIds[4]), 0.1, qTolerance);
    EXPECT_EQ (rawValue (p, linkEqIds[4]), 0.0f);
}

// Called without a panel. Identifiers without a band digit, and the empty one, give 0 as well, so
// a result of 0 alone does not prove that the identifier named band 0.
TEST (BandLinking, LinkToggleBandComesFromItsIdentifier)
{
    EXPECT_EQ (EQ_SldrGUI::bandOfLinkId ("cv_t596_linkeq3_btn"), 3);
    EXPECT_EQ (EQ_SldrGUI::bandOfLinkId ("cv_t596_linkeq0_btn"), 0);
    EXPECT_EQ (EQ_SldrGUI::bandOfLinkId ("cv_t596_linkeq9_btn"), 9);
    EXPECT_EQ (EQ_SldrGUI::bandOfLinkId ("cv_t596_link"), 0);
    EXPECT_EQ (EQ_SldrGUI::bandOfLinkId (""), 0);
}

//==============================================================================
namespace
{
// A state with bands linked and unlinked, saved pairs that differ from the
// bands' own values, and masters that match the linked bands.
juce::MemoryBlock makeLinkedState()
{
    // The home and the processor last only for this call; the returned block is all that remains,
    // so a later load cannot draw on settings left behind.
    ScopedFreshHome home ("linkedstate");
    PluginProcessor source;
    for (int i = 0; i < numBands; ++i)
    {
        // Bands 0, 3 and 8 are linked. The tests rely on this choice: they expect band 0 linked,
        // band 1 not, and later unlink band 3 by hand.
        const bool linked = i == 0 || i == 3 || i == 8;
        setParameter (source, linkEqIds[i], linked ? 1.0 : 0.0);
        // Linked bands share one pair, as linking requires, while unlinked bands differ from each
        // other so that a mix-up between bands shows. Band 1 gets 0.25 and 1.0, band 2 gets 0.3
        // and 1.1. Q-min stays below Q-max throughout, so the ordering rule has nothing to
        // correct.
        setParameter (source, minQIds[i], linked ? 0.45 : 0.2 + 0.05 * i);
        setParameter (source, maxQIds[i], linked ? 1.25 : 0.9 + 0.1 * i);
        // The saved pairs also differ by band: band 3 gets 0.18 and 1.11, unlike its live 0.45 and
        // 1.25. Restoring a saved pair by mistake during a load would therefore be noticed.
        source.setSettingValue (0.15 + 0.01 * i, backupMinQIds[i], settingsType);
        source.setSettingValue (1.05 + 0.02 * i, backupMaxQIds[i], settingsType);
    }
    setParameter (source, cv_t596_linkmin_sldr, 0.45);
    setParameter (source, cv_t596_linkmax_sldr, 1.25);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return block;
}

// The opposite of makeLinkedState in every band: what is linked there is not
// here, and every Q and saved pair differs.
void makeDifferentCurrentState (PluginProcessor& p)
{
    // Call this before a panel is open on the processor, or the linking rules would react to the
    // writes and change the values.
    for (int i = 0; i < numBands; ++i)
    {
        const bool linked = ! (i == 0 || i == 3 || i == 8);
        setParameter (p, linkEqIds[i], linked ? 1.0 : 0.0);
        // For the unlinked bands the two values come closer as the index falls but do not cross:
        // band 0 gets 1.6 and 1.9, band 8 gets 1.2 and 1.66.
        setParameter (p, minQIds[i], linked ? 0.7 : 1.6 - 0.05 * i);
        setParameter (p, maxQIds[i], linked ? 0.8 : 1.9 - 0.03 * i);
        p.setSettingValue (0.5, backupMinQIds[i], settingsType);
        p.setSettingValue (0.6, backupMaxQIds[i], settingsType);
    }
    // Equal to the pair of the linked bands above, so the state is one that linking itself could
    // have produced.
    setParameter (p, cv_t596_linkmin_sldr, 0.7);
    setParameter (p, cv_t596_linkmax_sldr, 0.8);
}

// A flat copy of the linking values. Per band, values holds link, Q-min and Q-max, and the two
// masters follow after the last band; saved holds two numbers per band. Band i's link is therefore
// values[3 * i], so values[3] belongs to band 1.
struct StateSnapshot
{
    std::vector<float> values;
    std::vector<double> saved;
};

// The order of these pushes is a contract: the panel check and the tests index into the result by
// position.
StateSnapshot readLinkState (PluginProcessor& p)
{
    StateSnapshot s;
    for (int i = 0; i < numBands; ++i)
    {
        s.values.push_back (rawValue (p, linkEqIds[i]));
        s.values.push_back (rawValue (p, minQIds[i]));
        s.values.push_back (rawValue (p, maxQIds[i]));
        s.saved.push_back (savedValue (p, backupMinQIds[i]));
        s.saved.push_back (savedValue (p, backupMaxQIds[i]));
    }
    // Added after the loop so that the masters do not shift the three-per-band positions.
    s.values.push_back (rawValue (p, cv_t596_linkmin_sldr));
    s.values.push_back (rawValue (p, cv_t596_linkmax_sldr));
    return s;
}

// Loads the block into a processor without a panel, so no linking rule can act on it. The expected
// values thus pass through the same storing and conversion as the load under test, which allows a
// near exact comparison.
StateSnapshot readLinkState (const juce::MemoryBlock& block)
{
    ScopedFreshHome home ("readback");
    PluginProcessor reader;
    reader.setStateInformation (block.getData(), (int) block.getSize());
    return readLinkState (reader);
}

void expectSameLinkState (const StateSnapshot& actual, const StateSnapshot& expected)
{
    // Fatal, because the loop indexes both vectors up to the length of the first. In a failure,
    // "value 10" is 3 * 3 + 1, the Q-min of band 3, and "saved 7" is the same band's Q-max.
    ASSERT_EQ (actual.values.size(), expected.values.size());
    for (size_t k = 0; k < actual.values.size(); ++k)
        EXPECT_FLOAT_EQ (actual.values[k], expected.values[k]) << "value " << k;
    ASSERT_EQ (actual.saved.size(), expected.saved.size());
    for (size_t k = 0; k < actual.saved.size(); ++k)
        EXPECT_DOUBLE_EQ (actual.saved[k], expected.saved[k]) << "saved " << k;
}

void expectPanelShowsState (PanelRig& rig, const StateSnapshot& expected)
{
    for (int i = 0; i < numBands; ++i)
    {
        // Parameters are floats, so the link value is read as on from 0.5 upwards and compared
        // with the toggle's boolean.
        EXPECT_EQ (rig.link (i).getToggleState(), expected.values[(size_t) (3 * i)] >= 0.5f) << "band " << i;
        // A tiny tolerance, since the slider works in double and the parameter in float. It is far
        // below a Q step, so a wrong step still fails.
        EXPECT_NEAR (rig.qMin (i).getValue(), expected.values[(size_t) (3 * i + 1)], 1.0e-6) << "band " << i;
        EXPECT_NEAR (rig.qMax (i).getValue(), expected.values[(size_t) (3 * i + 2)], 1.0e-6) << "band " << i;
    }
}
} // namespace

// The danger in a load is that incoming Q values look like moves by hand and unlink bands, or that
// incoming link flags overwrite Q values with the masters. The current state differs in every
// band, so either effect would leave a trace.
TEST (BandLinking, StateWithLinkedAndUnlinkedBandsLoadsBackExactly)
{
    const auto stored = makeLinkedState();
    const auto expected = readLinkState (stored);
    // Checks the fixture first: without both a linked and an unlinked band, the load would not
    // exercise both cases.
    ASSERT_EQ (expected.values[0], 1.0f); // band 0 linked in the stored state
    ASSERT_EQ (expected.values[3], 0.0f); // band 1 not

    PanelRig rig;
    makeDifferentCurrentState (rig.processor);
    rig.open();

    // A preset load or an A/B switch: on the message thread, with the panel open.
    rig.processor.setStateInformation (stored.getData(), (int) stored.getSize());
    // Well beyond the 50 ms link window, so a late reaction of the rules would have happened
    // before the comparison.
    pump (200);
    EXPECT_FALSE (rig.processor.isReplacingState());
    expectSameLinkState (readLinkState (rig.processor), expected);
    expectPanelShowsState (rig, expected);

    // What the host stores next holds the same values.
    juce::MemoryBlock again;
    // Stores from the processor after the panel has reacted, so a value altered by the controls
    // after the load would show up here.
    rig.processor.getStateInformation (again);
    expectSameLinkState (readLinkState (again), expected);

    // The rules still work after the load: a hand move unlinks a linked band.
    rig.run ({ Act::dragQMin, 3, 0.9 });
    EXPECT_EQ (rawValue (rig.processor, linkEqIds[3]), 0.0f);
    EXPECT_NEAR (rawValue (rig.processor, minQIds[3]), 0.9, qTolerance);
}

TEST (BandLinking, StateRestoredFromAnotherThreadLoadsBackExactly)
{
    const auto stored = makeLinkedState();
    const auto expected = readLinkState (stored);

    PanelRig rig;
    makeDifferentCurrentState (rig.processor);
    rig.open();

    // A host that restores its project from its own thread: the controls hear of
    // the new values later, through their attachments' queued updates.
    std::thread host ([&] { rig.processor.setStateInformation (stored.getData(), (int) stored.getSize()); });
    host.join();
    // The message loop has not run since the join, so the queued updates are still waiting and the
    // load must still count as in progress. Pumping before this line would defeat the check.
    EXPECT_TRUE (rig.processor.isReplacingState());
    EXPECT_TRUE (pumpUntil ([&] { return ! rig.processor.isReplacingState(); }));
    // Gives anything still queued after the flag clears a chance to disturb the values before they
    // are compared.
    pump (50);
    expectSameLinkState (readLinkState (rig.processor), expected);
    expectPanelShowsState (rig, expected);
}

TEST (BandLinking, SwitchingBetweenTwoStatesKeepsEachExactly)
{
    const auto first = makeLinkedState();
    juce::MemoryBlock second;
    {
        // The inner scope ends this processor and its home before the readers and the rig create
        // their own.
        ScopedFreshHome home ("second");
        PluginProcessor other;
        makeDifferentCurrentState (other);
        other.getStateInformation (second);
    }
    const auto expectedFirst = readLinkState (first);
    const auto expectedSecond = readLinkState (second);

    PanelRig rig;
    rig.open();
    // From the second round on, the first state is loaded over the second, as well as the second
    // over the first. A small error left by one load would carry into the next, hence the
    // repetition.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        rig.processor.setStateInformation (first.getData(), (int) first.getSize());
        pump (120);
        expectSameLinkState (readLinkState (rig.processor), expectedFirst);
        rig.processor.setStateInformation (second.getData(), (int) second.getSize());
        pump (120);
        expectSameLinkState (readLinkState (rig.processor), expectedSecond);
    }
}

//==============================================================================
TEST (BandSliders, CentreFrequencyCaptionsFollowScaleAndReferencePitch)
{
    PanelRig rig;
    rig.open();
    const juce::StringArray iso { "31", "62", "125", "250", "500", "1000", "2000", "4000", "8000", "16000" };
    EXPECT_EQ (rig.panel->getFrequencyCaptions(), iso);

    // Changed while the panel is open: the first caption going from 31 to 29 shows that the
    // captions follow the parameter and are not fixed at opening.
    setParameter (rig.processor, cv_t596_refnote_sldr, 415.0);
    pump (20);
    EXPECT_EQ (rig.panel->getFrequencyCaptions()[0], "29");
}

TEST (BandSliders, GraphModeSetsTheGainFadersBackImage)
{
    PanelRig rig;
    rig.open();
    for (int i = 0; i < numBands; ++i)
        EXPECT_TRUE (rig.panel->getGainLook (i).drawBackImage);
    // Off and then on again, so both directions are tested and not just the state after opening.
    rig.panel->setGraphMode (false);
    for (int i = 0; i < numBands; ++i)
        EXPECT_FALSE (rig.panel->getGainLook (i).drawBackImage);
    rig.panel->setGraphMode (true);
    for (int i = 0; i < numBands; ++i)
        EXPECT_TRUE (rig.panel->getGainLook (i).drawBackImage);
}

TEST (BandSliders, ControlsCarryTheirIdentifiersAndPlaces)
{
    PanelRig rig;
    rig.open();
    auto& panel = *rig.panel;
    // Fatal size checks, because the loop below dereferences an entry for every band.
    ASSERT_EQ (panel.getQMinSliders().size(), numBands);
    ASSERT_EQ (panel.getQMaxSliders().size(), numBands);
    ASSERT_EQ (panel.getGainSliders().size(), numBands);
    ASSERT_EQ (panel.getLinkToggles().size(), numBands);
    for (int i = 0; i < numBands; ++i)
    {
        EXPECT_EQ (rig.qMin (i).getName(), minQIds[i]);
        EXPECT_EQ (rig.qMax (i).getName(), maxQIds[i]);
        EXPECT_EQ (rig.gain (i).getName(), eqGainIds[i]);
        EXPECT_EQ (rig.link (i).getName(), linkEqIds[i]);
        EXPECT_EQ (panel.getActiveToggle (i).getName(), bandActiveIds[i]);
        // Design frame x 2, truncated.
        EXPECT_EQ (rig.gain (i).getBounds(),
                   juce::Rectangle<int> ((int) (2 * (87.5f + 46.5f * (float) i)), 142, 92, 369));
        // The doubled steps come out whole: x is 176 + 93 * i, so band 3 starts at 455. This box
        // ends at y = 62 + 32 = 94, one pixel into the Q-min box that starts at 93.
        EXPECT_EQ (rig.qMax (i).getBounds(),
                   juce::Rectangle<int> ((int) (2 * (88.0f + 46.5f * (float) i)), 62, 91, 32));
        EXPECT_EQ (rig.qMin (i).getBounds(),
                   juce::Rectangle<int> ((int) (2 * (88.0f + 46.5f * (float) i)), 93, 91, 32));
        // 0.9 * 369 is 332.1, truncated to 332 pixels of movement for the full gain range.
        EXPECT_EQ (rig.gain (i).getMouseDragSensitivity(), (int) (0.9f * 369.0f));
        // The slider's full width. The drag helper reads this figure from the slider, so its
        // distances follow if the size changes.
        EXPECT_EQ (rig.qMin (i).getMouseDragSensitivity(), 91);
    }
    EXPECT_EQ (panel.getLinkMaxSlider().getBounds(), juce::Rectangle<int> (1145, 62, 91, 32));
    EXPECT_EQ (panel.getLinkMinSlider().getBounds(), juce::Rectangle<int> (1145, 93, 91, 32));
}

TEST (BandSliders, BandSwitchAnswersOnlyOnItsRoundFace)
{
    PanelRig rig;
    rig.open();
    auto& toggle = rig.panel->getActiveToggle (4);
    // Remembered and not assumed, so the test holds whichever way the band switch starts.
    const bool before = toggle.getToggleState();
    rig.mouse.pause();
    rig.mouse.click (toggle, { 1.0f, 1.0f }); // a corner lies outside the circle
    pump (20);
    EXPECT_EQ (toggle.getToggleState(), before);
    rig.mouse.pause();
    rig.mouse.click (toggle, centreOf (toggle));
    pump (20);
    EXPECT_NE (toggle.getToggleState(), before);
    // Compares the parameter with the toggle's new state, so a click that changed the picture
    // alone would fail.
    EXPECT_EQ (rawValue (rig.processor, bandActiveIds[4]), toggle.getToggleState() ? 1.0f : 0.0f);
}

TEST (BandSliders, GainFaderDragMovesTheBandGain)
{
    PanelRig rig;
    rig.open();
    auto& fader = rig.gain (5);
    const float before = rawValue (rig.processor, eqGainIds[5]);
    rig.mouse.pause();
    const auto c = centreOf (fader);
    // Up by a quarter of the full-range drag: +7 dB of the 28 dB span.
    const float dy = (float) fader.getMouseDragSensitivity() * 0.25f;
    rig.mouse.press (fader, c);
    // Screen y grows downwards, so moving up and raising the gain needs a negative offset. With a
    // sensitivity of 332 the whole movement is 83 pixels, made in two halves.
    rig.mouse.drag (fader, c.translated (0.0f, -dy * 0.5f));
    rig.mouse.drag (fader, c.translated (0.0f, -dy));
    rig.mouse.release (fader, c.translated (0.0f, -dy));
    pump (50);
    // The gain range is skewed around 0 dB: the drag moves the proportion.
    const double expected = fader.proportionOfLengthToValue (fader.valueToProportionOfLength (before) + 0.25);
    EXPECT_NEAR (rawValue (rig.processor, eqGainIds[5]), expected, 0.02);
    // Guards the check above: if the expected gain lay close to the start, a fader that had not
    // moved could pass.
    EXPECT_GT (expected, 3.0);
}

TEST (BandSliders, SnapshotOfThePanel)
{
    PanelRig rig;
    // Set before the panel opens, so the picture shows a raised fader, a lowered one and a linked
    // band.
    setParameter (rig.processor, eqGainIds[3], 9.0);
    setParameter (rig.processor, eqGainIds[7], -6.0);
    setParameter (rig.processor, linkEqIds[2], 1.0);
    rig.open();
    auto image = snapshot (*rig.panel);
    juce::Image onBlack (juce::Image::RGB, image.getWidth(), image.getHeight(), true);
    {
        juce::Graphics g (onBlack);
        // An opaque dark ground of brightness about 0.1. Transparent parts of the panel then count
        // as dark in the pixel test below.
        g.fillAll (juce::Colour (0xff1a1a1a));
        g.drawImageAt (image, 0, 0);
    }
    auto file = artefactFolder().getChildFile ("eq_band_sliders.png");
    // A file output stream appends to an existing file, so an older picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (onBlack, out);

    // The caption under band 6 (1000) is drawn: bright pixels in its box.
    const juce::Rectangle<int> caption (juce::roundToInt (2 * (94.5f + 46.5f * 5)), 510, 65, 27);
    // The box covers 65 * 27 = 1755 pixels starting at x = 654. Requiring more than 20 bright ones
    // shows that text is there without depending on the exact shape of the glyphs.
    int bright = 0;
    for (int y = caption.getY(); y < caption.getBottom(); ++y)
        for (int x = caption.getX(); x < caption.getRight(); ++x)
            if (onBlack.getPixelAt (x, y).getBrightness() > 0.7f)
                ++bright;
    EXPECT_GT (bright, 20);
}
