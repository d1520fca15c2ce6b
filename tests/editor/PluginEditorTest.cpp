// The editor window: its size from the state and the display, the corner
// resizer, the menu (driven through the popup window), the About overlay, the
// user guides, "Set Default Size" and the AAX start-up load.

#include "EditorTestSupport.h"

#include "editor/UserGuides.h"
#include "shared/Identifiers.h"
#include "shared/platform/Platform.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tarvolo::test;

namespace
{
// Each test gets its own home folder and its own processor. The member order matters: home is set
// up before the processor is built, because building the processor already looks for files there,
// and it is torn down after the processor is destroyed. A processor built here has no wrapper
// type, so its host format reads "Undefined".
struct EditorWindow : ::testing::Test
{
    ScopedFreshHome home { "editor" };
    std::unique_ptr<PluginProcessor> processor = std::make_unique<PluginProcessor>();
    Mouse mouse;

    // Runs before the members are destroyed, so dialogs and popups left open by a failed test go
    // away while the processor still exists. Dismissing a menu only starts its closing; the pump
    // lets the message loop finish it, so that nothing reaches into the next test.
    void TearDown() override
    {
        closeAllDialogs();
        juce::PopupMenu::dismissAllActiveMenus();
        pump (50);
    }

    // Takes juce::var rather than int so that a test can store what a damaged or foreign state
    // might hold, such as text, fractions or negative numbers. Note the argument order of
    // setSettingValue: the value comes first, then the id.
    void setStoredSize (PluginProcessor& p, const juce::var& w, const juce::var& h)
    {
        p.setSettingValue (w, cv_t596_width, settingsType);
        p.setSettingValue (h, cv_t596_height, settingsType);
    }

    // Takes the size entries out completely, which is different from storing zero: afterwards both
    // settings read as invalidSettingText.
    void removeStoredSize (PluginProcessor& p)
    {
        // A ValueTree is a handle to shared data, so this local copy edits the processor's live
        // state. copyState() would give a detached tree and the removal would be lost.
        auto state = p.getValueTreeState().state;
        // Counts down because removing a child moves the later ones up by one; counting upwards
        // would skip the neighbour of a removed entry.
        for (int i = state.getNumChildren(); --i >= 0;)
        {
            const auto id = state.getChild (i)["id"].toString();
            if (state.getChild (i).hasType (settingsType) && (id == cv_t596_width || id == cv_t596_height))
                state.removeChild (i, nullptr);
        }
    }

    // Reads a setting as text. An absent entry comes back as invalidSettingText and not as an
    // empty string, so tests for absence compare against that constant.
    static juce::String setting (PluginProcessor& p, const juce::String& key)
    {
        return p.getSettingValue (key, settingsType).toString();
    }

    // The preset lies below this test's own documents folder, so tests may delete or overwrite it
    // freely. It already exists once the fixture's processor has been built.
    juce::File defaultPreset() const
    {
        return home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets/Default.T596Preset");
    }

    // The "EXTRA" entries of a preset file, by id.
    static juce::StringPairArray presetEntries (const juce::File& file)
    {
        juce::StringPairArray entries;
        juce::MemoryBlock data;
        // An unreadable file and one that is not a JUCE binary XML block both give an empty array.
        // Looking up an id in it then gives an empty string, so an expectation on a size fails
        // cleanly instead of crashing.
        if (! file.loadFileAsData (data))
            return entries;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize()))
            for (auto* child : xml->getChildWithTagNameIterator (settingsType))
                entries.set (child->getStringAttribute ("id"), child->getStringAttribute ("value"));
        return entries;
    }

    juce::Component* openMenu (PluginEditor& editor) { return openMenuThroughButton (editor, mouse); }
    bool chooseFromMenu (PluginEditor& editor, const juce::StringArray& path)
    {
        return chooseFromMenuThroughButton (editor, mouse, path);
    }
};

// Writes a file together with its missing parent folders, and returns false if either step fails.
// An existing folder counts as success. The line ending is fixed to "\n" because one caller writes
// a shell script, whose first line would not name a valid interpreter with a carriage return at
// its end.
bool writeFile (const juce::String& path, const juce::String& text)
{
    const juce::File file (path);
    return file.getParentDirectory().createDirectory() && file.replaceWithText (text, false, false, "\n");
}

// Width over height, about 1.904 for the design size of 931 x 489. The height must not be zero.
float ratioOf (const juce::Component& c)
{
    return (float) c.getWidth() / (float) c.getHeight();
}
} // namespace

// ---------------------------------------------------------------------------------
// Size

TEST_F (EditorWindow, StoredSizeTable)
{
    // Asks for the user area, without task bars, so the limits below follow the space a window can
    // really use. The minimum width is asserted because the 1862-wide row needs it: 90 % of 2560
    // is 2304, while a 1920-wide screen would allow only 1728 and the row would fail for the wrong
    // reason.
    const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    ASSERT_GE (area.getWidth(), 2560) << "run under a 2560 x 1440 screen";
    const int maxW = (int) (0.9 * area.getWidth()), maxH = (int) (0.9 * area.getHeight());

    // The sizes are var and not int, so one table covers numbers, text and fractions. The ratio
    // rows mark the accepted band from outside: 1000 / 500 = 2.0 and 1000 / 530 = 1.887 both fall
    // back to the design size. The negative row has the right ratio, 1.904, and still must not
    // open at a mirrored or doubled size.
    struct Row
    {
        juce::var w, h;
        int expectedW, expectedH;
        const char* what;
    };
    const Row rows[] = {
        { 1862, 978, 1862, 978, "twice the design size" },
        { 931, 489, 931, 489, "design size" },
        { 1200, 630, 1200, 630, "ratio 1.905" },
        { 1000, 500, 931, 489, "ratio 2.0 is refused" },
        { 1000, 530, 931, 489, "ratio 1.89 is refused" },
        { 0, 489, 931, 489, "zero width" },
        { 931, 0, 931, 489, "zero height" },
        { -1862, -978, 931, 489, "negative" },
        { "wide", "tall", 931, 489, "not numbers" },
        { 1862.7, 978.9, 1862, 978, "fractions are truncated" },
        { 500, 262, 931, 489, "below the minimum (ratio 1.908)" },
    };
    for (const auto& r : rows)
    {
        // Has to be stored anew for each row before the editor opens, because closing the editor
        // of the previous row wrote that editor's own size into the same settings.
        setStoredSize (*processor, r.w, r.h);
        OpenEditor editor (*processor);
        EXPECT_EQ (editor->getWidth(), r.expectedW) << r.what;
        EXPECT_EQ (editor->getHeight(), r.expectedH) << r.what;
        EXPECT_LE (editor->getWidth(), maxW);
        EXPECT_LE (editor->getHeight(), maxH);
    }
}

TEST_F (EditorWindow, WithoutStoredSizeOpensAtDesignSize)
{
    removeStoredSize (*processor);
    // Checks the starting point first. If the entries were still there, the test could pass
    // through a stored 931 x 489 and say nothing about missing ones.
    ASSERT_EQ (setting (*processor, cv_t596_width), invalidSettingText);
    OpenEditor editor (*processor);
    EXPECT_EQ (editor->getWidth(), 931);
    EXPECT_EQ (editor->getHeight(), 489);
}

// A size too large for the screen ends at the limit of 90 % of the display area
// with the 931:489 shape; one in the accepted ratio band but off the exact shape is
// brought onto it (the shape is fixed before the limits constrain the size).
TEST_F (EditorWindow, TooLargeOrOffShapeSizesAreConstrainedToTheShape)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    const int maxW = (int) (0.9 * area.getWidth()), maxH = (int) (0.9 * area.getHeight());
    const float shape = 931.0f / 489.0f;

    // Four times the design size, so the ratio is accepted and only the screen limit can act. On a
    // 2560 x 1440 area the limits are 2304 x 1296; the shape at full width needs 2304 / 1.904 =
    // 1210 pixels of height, so the width is the side that reaches its limit.
    setStoredSize (*processor, 3724, 1956);
    {
        OpenEditor editor (*processor);
        EXPECT_LE (editor->getWidth(), maxW);
        EXPECT_LE (editor->getHeight(), maxH);
        EXPECT_TRUE (editor->getWidth() == maxW || editor->getHeight() == maxH)
            << editor->getWidth() << " x " << editor->getHeight();
        EXPECT_NEAR (ratioOf (*editor), shape, 0.005f);
        EXPECT_EQ (editor->getWidth(), 2304); // 90 % of 2560
        EXPECT_NEAR (editor->getHeight(), 2304 / shape, 1.0f);
    }

    // Fits within the 2304-wide limit, so a change can only come from the shape. With the width
    // kept, for example, the height would become 1990 / 1.904 = 1045. The test leaves open which
    // side gives way and asks only that the size does not drop below the design width.
    setStoredSize (*processor, 1990, 1000); // ratio 1.99
    {
        OpenEditor editor (*processor);
        EXPECT_NEAR (ratioOf (*editor), shape, 0.005f) << editor->getWidth() << " x " << editor->getHeight();
        EXPECT_GE (editor->getWidth(), 931);
    }
}

TEST_F (EditorWindow, ClosingStoresTheSizeAndTheNextOpeningRestoresIt)
{
    // Declared outside the block because the size is written when the editor is closed, at the end
    // of the block; the settings can only be checked after that.
    juce::Point<int> closedSize;
    {
        OpenEditor editor (*processor);
        editor->setBoundsConstrained ({ 20, 20, 1400, 736 });
        pump (30);
        closedSize = editor->getBounds().getBottomRight() - editor->getPosition();
        // The constrainer may shift the requested size by a pixel or so to hold the shape: 1400 /
        // 1.904 is 735.3, not 736. The checks below therefore use the size the editor really had,
        // not the one requested.
        EXPECT_NEAR (closedSize.x, 1400, 2);
    }
    EXPECT_EQ (processor->getSettingValue (cv_t596_width, settingsType), juce::var (closedSize.x));
    // Comparing two vars converts between number types and text, so the equality above would also
    // hold for "1400" or 1400.0. The type is checked on its own to keep the stored form an
    // integer.
    EXPECT_TRUE (processor->getSettingValue (cv_t596_width, settingsType).isInt());
    EXPECT_EQ (processor->getSettingValue (cv_t596_height, settingsType), juce::var (closedSize.y));

    OpenEditor again (*processor);
    EXPECT_EQ (again->getWidth(), closedSize.x);
    EXPECT_EQ (again->getHeight(), closedSize.y);
}

TEST_F (EditorWindow, CornerResizerKeepsTheShapeAndTheLimits)
{
    OpenEditor editor (*processor);
    juce::ResizableCornerComponent* corner = nullptr;
    // The resizer is found by its type among the editor's direct children, so the test depends
    // neither on a name nor on a member of the editor.
    for (auto* child : editor->getChildren())
        if (auto* c = dynamic_cast<juce::ResizableCornerComponent*> (child))
            corner = c;
    ASSERT_NE (corner, nullptr);
    EXPECT_TRUE (corner->isVisible());
    EXPECT_EQ (corner->getRight(), editor->getWidth());
    EXPECT_EQ (corner->getBottom(), editor->getHeight());

    // Drag the corner 400 px right and 100 px down: the shape decides the height.
    const juce::Point<float> grip (9.0f, 9.0f);
    // The drag is off the shape on purpose. Taken literally it would give 1331 x 589, a ratio of
    // 2.26, so a correct ratio afterwards shows that the constrainer worked. The width is checked
    // only against 1200, which leaves room for small differences in how the drag is applied.
    mouse.press (*corner, grip);
    mouse.drag (*corner, grip + juce::Point<float> (200.0f, 50.0f));
    mouse.drag (*corner, grip + juce::Point<float> (400.0f, 100.0f));
    mouse.release (*corner, grip + juce::Point<float> (400.0f, 100.0f));
    pump (30);
    EXPECT_GT (editor->getWidth(), 1200);
    EXPECT_NEAR (ratioOf (*editor), 931.0f / 489.0f, 0.005f) << editor->getWidth() << " x " << editor->getHeight();
    // The panel must fill the editor after a drag too, not only after opening.
    EXPECT_EQ (editor->mainPanel.getBounds(), editor->getLocalBounds());

    // Dragging far inwards stops at the design size.
    mouse.pause();
    mouse.press (*corner, grip);
    // 1500 px is more than the current width, so the requested size would be negative. The minimum
    // has to stop it exactly at the design size, with no rounding to either side.
    mouse.drag (*corner, grip - juce::Point<float> (1500.0f, 800.0f));
    mouse.release (*corner, grip - juce::Point<float> (1500.0f, 800.0f));
    pump (30);
    EXPECT_EQ (editor->getWidth(), 931);
    EXPECT_EQ (editor->getHeight(), 489);
}

TEST_F (EditorWindow, LayoutAtBothSizes)
{
    // The second row shows that the design values are scaled first and truncated afterwards: 97.5
    // becomes 97 at single size but 195 at double size, where doubling the truncated value would
    // give 194. In the same way 558.5 gives 558 and then 1117.
    struct Row
    {
        int w, h;
        juce::Rectangle<int> about, menu;
    };
    // Design rectangles (186, 97.5, 558.5, 293) and (900, 4, 31, 19), scaled and truncated.
    const Row rows[] = {
        { 931, 489, { 186, 97, 558, 293 }, { 900, 4, 31, 19 } },
        { 1862, 978, { 372, 195, 1117, 586 }, { 1800, 8, 62, 38 } },
    };
    for (const auto& r : rows)
    {
        setStoredSize (*processor, r.w, r.h);
        OpenEditor editor (*processor);
        // Stops the test if the stored size was not taken over, since the rectangles below hold
        // only for exactly this width.
        ASSERT_EQ (editor->getWidth(), r.w);
        EXPECT_EQ (editor->aboutBox.getBounds(), r.about);
        EXPECT_EQ (editor->menuButton.getBounds(), r.menu);
        EXPECT_EQ (editor->mainPanel.getBounds(), juce::Rectangle<int> (0, 0, r.w, r.h));
        EXPECT_TRUE (editor->menuButton.isShowing());
        EXPECT_FALSE (editor->aboutBox.isVisible());
        // The image rectangle is in the button's own coordinates, so it starts at 0, 0 and must
        // grow with the button; otherwise the picture would stay small in a scaled window.
        EXPECT_EQ (editor->menuButtonLook.getImageRect(),
                   juce::Rectangle<float> (0.0f, 0.0f, (float) r.menu.getWidth(), (float) r.menu.getHeight()));
    }
}

TEST_F (EditorWindow, EachOpeningWritesTheVersion)
{
    // An older number is stored first, so the check proves that opening overwrites an existing
    // entry and does not merely fill in a missing one.
    processor->setSettingValue ("0.9", cv_t596_version, settingsType);
    OpenEditor editor (*processor);
    EXPECT_EQ (setting (*processor, cv_t596_version), "1.1.1");
}

TEST_F (EditorWindow, HostFindsTheParameterOfAControlByItsName)
{
    OpenEditor editor (*processor);
    // Plain components that are not children of the editor are enough, because the lookup goes by
    // component name. A control must therefore carry its parameter's id as its name, or the host
    // gets -1, which means no parameter.
    juce::Component knob, other;
    knob.setName (cv_t596_drive_sldr);
    other.setName ("not a parameter");
    auto* drive = processor->getValueTreeState().getParameter (cv_t596_drive_sldr);
    ASSERT_NE (drive, nullptr);
    EXPECT_EQ (editor->getControlParameterIndex (knob), drive->getParameterIndex());
    EXPECT_EQ (editor->getControlParameterIndex (other), -1);
}

// ---------------------------------------------------------------------------------
// Menu

TEST_F (EditorWindow, MenuEntries)
{
    // Static, so the structure can be checked without an editor or a window. The ids matter as
    // much as the texts: they are what menuItemChosen receives, and other tests here pass them as
    // plain numbers.
    const auto menu = PluginEditor::buildMenu();
    struct Entry
    {
        juce::String path;
        int id;
    };
    juce::Array<std::pair<juce::String, int>> found;
    // A std::function and not a plain lambda, because it calls itself for sub-menus and needs a
    // name it can capture. It lists each entry before its children, so the result follows the menu
    // from top to bottom. A sub-menu title is recorded as -1, whatever id it carries, since the
    // expected table uses -1 for titles.
    std::function<void (const juce::PopupMenu&, const juce::String&)> walk =
        [&] (const juce::PopupMenu& m, const juce::String& prefix)
    {
        for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
        {
            const auto& item = it.getItem();
            EXPECT_TRUE (item.isEnabled) << item.text;
            EXPECT_FALSE (item.isTicked) << item.text;
            found.add ({ prefix + item.text, item.subMenu != nullptr ? -1 : item.itemID });
            if (item.subMenu != nullptr)
                walk (*item.subMenu, prefix + item.text + " > ");
        }
    };
    walk (menu, {});

    const std::pair<juce::String, int> expected[] = {
        { "About", 1 },
        { "User Guide", -1 },
        { "User Guide > Print Mode", -1 },
        { "User Guide > Print Mode > English", 4 },
        { "User Guide > Print Mode > German", 6 },
        { "User Guide > Print Mode > Japanese", 8 },
        { "User Guide > Dark Mode", -1 },
        { "User Guide > Dark Mode > English", 11 },
        { "User Guide > Dark Mode > German", 13 },
        { "User Guide > Dark Mode > Japanese", 15 },
        { "Set Default Size", 20 },
    };
    // Must stop the test on a mismatch: the loop below runs over the entries found and would read
    // past the end of the expected table if the menu had grown.
    ASSERT_EQ (found.size(), (int) std::size (expected));
    for (int i = 0; i < found.size(); ++i)
    {
        EXPECT_EQ (found[i].first, expected[i].first);
        EXPECT_EQ (found[i].second, expected[i].second) << expected[i].first;
    }
}

TEST_F (EditorWindow, MenuButtonOpensThePopupWithItsThreeEntries)
{
    OpenEditor editor (*processor);
    auto* window = openMenu (*editor);
    ASSERT_NE (window, nullptr);
    juce::StringArray texts;
    // Reads the texts from the popup's own item components, so this covers what is really on
    // screen, while the test above covers the menu's data. Sub-menu entries do not appear because
    // that popup has not been opened.
    for (auto* item : menuItems (*window))
        texts.add (menuItemText (*item));
    EXPECT_EQ (texts, (juce::StringArray { "About", "User Guide", "Set Default Size" }));
    // The momentary look switches the button off again shortly after the release.
    pump (400);
    EXPECT_FALSE (editor->menuButton.getToggleState());

    // Escape-like dismissal: the result 0 does nothing.
    juce::PopupMenu::dismissAllActiveMenus();
    pump (100);
    EXPECT_TRUE (popupMenuWindows().isEmpty());
    EXPECT_EQ (editor->aboutBox.showRequested, 0);
}

TEST_F (EditorWindow, DismissedMenuChangesNothing)
{
    OpenEditor editor (*processor);
    // Taken after the editor has opened, because opening writes to the state itself, the version
    // for one. Comparing the whole state as text catches a change to a parameter or setting this
    // test does not name.
    const auto before = processor->getValueTreeState().copyState().toXmlString();
    editor->menuItemChosen (0);
    pump (150);
    EXPECT_EQ (processor->getValueTreeState().copyState().toXmlString(), before);
    EXPECT_EQ (editor->aboutBox.showRequested, 0);
    EXPECT_EQ (findDialog (UserGuides::warningTitle), nullptr);
}

// ---------------------------------------------------------------------------------
// About overlay

TEST_F (EditorWindow, AboutFromTheMenuShowsTheOverlayAndAClickOutsideClosesIt)
{
    OpenEditor editor (*processor);
    ASSERT_TRUE (chooseFromMenu (*editor, { "About" }));
    // showRequested is the wish and shownState is what has been carried out. The wish is set as
    // soon as the entry is chosen; the switch follows while messages are pumped, which is why the
    // checks of visibility come after the wait.
    EXPECT_EQ (editor->aboutBox.showRequested, 1);
    pump (150);
    EXPECT_EQ (editor->aboutBox.shownState, 1);
    EXPECT_TRUE (editor->aboutBox.isVisible());
    // The live panel and the menu button are hidden while the overlay is up; a blurred picture of
    // the whole editor takes their place, so it must have exactly the editor's size.
    EXPECT_FALSE (editor->mainPanel.isVisible());
    EXPECT_FALSE (editor->menuButton.isVisible());
    ASSERT_TRUE (editor->blurredSnapshot.isValid());
    EXPECT_EQ (editor->blurredSnapshot.getBounds(), editor->getLocalBounds());
    EXPECT_EQ (processor->hostFormatName, "Undefined");

    const auto shown = snapshot (*editor);
    saveSnapshot (*editor, "editor_about_931x489.png");

    // The overlay is the blurred picture darkened by 0xFF232323 at 20 %: a corner
    // pixel is the blurred one mixed 80:20 with the overlay colour.
    const auto blurred = editor->blurredSnapshot.getPixelAt (5, 480);
    const auto drawn = shown.getPixelAt (5, 480);
    EXPECT_NEAR (drawn.getRed(), blurred.getRed() * 0.8 + 0x23 * 0.2, 3.0);
    EXPECT_NEAR (drawn.getGreen(), blurred.getGreen() * 0.8 + 0x23 * 0.2, 3.0);

    // A click on the link keeps the overlay (the link is pointed nowhere here).
    // The real pointer goes there too: "is the mouse over the link" asks the display.
    auto& link = editor->aboutBox.hyperlink;
    link.setURL (juce::URL());
    juce::Desktop::setMousePosition (link.localPointToGlobal (centreOf (link)).roundToInt());
    pump (30);
    mouse.pause();
    mouse.click (link, centreOf (link));
    pump (150);
    EXPECT_EQ (editor->aboutBox.showRequested, 1);
    EXPECT_TRUE (editor->aboutBox.isVisible());

    // A click on the box elsewhere closes it, and the panel comes back.
    juce::Desktop::setMousePosition (editor->aboutBox.localPointToGlobal (juce::Point<int> (20, 20)));
    pump (30);
    mouse.pause();
    mouse.click (editor->aboutBox, { 20.0f, 20.0f });
    EXPECT_EQ (editor->aboutBox.showRequested, 0);
    pump (150);
    EXPECT_EQ (editor->aboutBox.shownState, 0);
    EXPECT_FALSE (editor->aboutBox.isVisible());
    EXPECT_TRUE (editor->mainPanel.isVisible());
    EXPECT_TRUE (editor->menuButton.isVisible());
}

TEST_F (EditorWindow, AboutOverlayClosesOnAClickOutsideTheBox)
{
    setStoredSize (*processor, 1862, 978);
    OpenEditor editor (*processor);
    editor->menuItemChosen (PluginEditor::aboutItem);
    pump (150);
    ASSERT_TRUE (editor->aboutBox.isVisible());
    EXPECT_EQ (editor->blurredSnapshot.getWidth(), 1862);
    saveSnapshot (*editor, "editor_about_1862x978.png");
    mouse.pause();
    // The point is in the editor's coordinates. At double size the box covers x 372 to 1489 and y
    // 195 to 781, so 40, 900 is clear of it and the click lands on the editor itself.
    mouse.click (*editor, { 40.0f, 900.0f });
    pump (150);
    EXPECT_FALSE (editor->aboutBox.isVisible());
}

TEST_F (EditorWindow, AboutBoxGeometryAndText)
{
    // Built without an editor, so geometry and text are checked apart from the overlay's showing
    // and hiding. The link takes the middle 60 % of the width: 90 px on each side of 270 in a box
    // of 450.
    VersionWindowGui box (*processor);
    box.setBounds (0, 0, 450, 250);
    EXPECT_EQ (box.hyperlink.getBounds(), juce::Rectangle<int> (90, 229, 270, 17));
    EXPECT_EQ (box.hyperlink.getButtonText(), "corvane.example");
    EXPECT_EQ (box.hyperlink.getURL().toString (false), "https://corvane.example");
    EXPECT_EQ (box.showRequested, 0);
    // -1 means that neither state has been applied yet. It differs from both 0, hidden, and 1,
    // shown, so the first request is seen as a change whichever it is.
    EXPECT_EQ (box.shownState, -1);

    // The text is put together from the processor's fields on each call, so a later change of
    // osName shows up without a new box. The version of the system is dropped, "Windows 10" giving
    // "Windows", while "Linux" stays as it is. Text stands on the even lines and the odd ones are
    // blank.
    processor->hostFormatName = "VST3";
    processor->osName = "Windows 10";
    juce::StringArray lines;
    lines.addLines (box.getInfoText());
    ASSERT_EQ (lines.size(), 7);
    EXPECT_EQ (lines[0], "T596 Tarvolo 1.1.1");
    EXPECT_TRUE (lines[2].startsWith ("Built ")) << lines[2];
    EXPECT_TRUE (lines[4].contains (box.buildYear)) << lines[4];
    EXPECT_EQ (lines[6], "VST3 / Windows");
    EXPECT_TRUE (lines[1].isEmpty() && lines[3].isEmpty() && lines[5].isEmpty());

    processor->osName = "Linux";
    lines.clear();
    lines.addLines (box.getInfoText());
    EXPECT_EQ (lines[6], "VST3 / Linux");

    // The compiler's date macro pads a one-digit day with a second space. That has to shrink to
    // one, while a two-digit day passes through unchanged.
    EXPECT_EQ (VersionWindowGui::buildDateFrom ("Dec  7 2026"), "Dec 7 2026");
    EXPECT_EQ (VersionWindowGui::buildDateFrom ("Jan 17 2027"), "Jan 17 2027");
    EXPECT_EQ (box.buildYear, box.buildDate.getLastCharacters (4));
    EXPECT_EQ (box.buildYear.length(), 4);
}

// ---------------------------------------------------------------------------------
// User guides

namespace
{
// Replaces the step that launches a document, so no viewer starts, and notes each path in order.
// It returns true, which stands for a successful launch. The callback holds a pointer to this
// object, so the object must not be copied or moved, and the destructor removes the override
// before that pointer goes stale. Tests create it before the editor, so it outlives the editor.
struct RecordingOpener
{
    juce::StringArray opened;
    RecordingOpener()
    {
        platform::setDocumentLauncherOverride (
            [this] (const juce::File& f)
            {
                opened.add (f.getFullPathName());
                return true;
            });
    }
    ~RecordingOpener() { platform::setDocumentLauncherOverride ({}); }
};
} // namespace

TEST_F (EditorWindow, UserGuidePathsForEveryMenuEntry)
{
    OpenEditor editor (*processor);
    const auto folder = home.documents().getChildFile ("Corvane/T596 Tarvolo/User Guides");
    // The order is part of the contract: the three print versions first, then the three dark ones
    // marked "_D", each in the order English, German, Japanese. Menu ids 4, 6, 8, 11, 13 and 15
    // map to indexes 0 to 5 in this order.
    const char* names[] = { "T596 Tarvolo User Guide-EN.pdf",   "T596 Tarvolo User Guide-DE.pdf",
                            "T596 Tarvolo User Guide-JA.pdf",   "T596 Tarvolo User Guide-EN_D.pdf",
                            "T596 Tarvolo User Guide-DE_D.pdf", "T596 Tarvolo User Guide-JA_D.pdf" };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (editor->userGuidePaths[i], folder.getChildFile (names[i]).getFullPathName());
}

TEST_F (EditorWindow, ExistingGuidesAreHandedToTheOpenerWithTheirExactPaths)
{
    RecordingOpener opener;
    OpenEditor editor (*processor);
    // The files must exist before an entry is chosen, otherwise the warning appears and the opener
    // is not called. A short header is enough content here, since nothing reads the document.
    for (const auto& path : editor->userGuidePaths)
        ASSERT_TRUE (writeFile (path, "%PDF-1.4"));

    const int ids[] = { 4, 6, 8, 11, 13, 15 };
    for (size_t i = 0; i < 6; ++i)
    {
        editor->menuItemChosen (ids[i]);
        // Checked straight after the call without pumping, so the hand-over has to happen inside
        // menuItemChosen. It also guards the index used on the next line.
        ASSERT_EQ (opener.opened.size(), (int) i + 1);
        EXPECT_EQ (opener.opened[(int) i], editor->userGuidePaths[i]);
    }
    pump (50);
    EXPECT_EQ (findDialog (UserGuides::warningTitle), nullptr);
}

TEST_F (EditorWindow, GuideChosenThroughTheRealMenuReachesTheOpener)
{
    RecordingOpener opener;
    OpenEditor editor (*processor);
    ASSERT_TRUE (writeFile (editor->userGuidePaths[4], "%PDF-1.4")); // DE, dark
    ASSERT_TRUE (chooseFromMenu (*editor, { "User Guide", "Dark Mode", "German" }));
    EXPECT_EQ (opener.opened, juce::StringArray { editor->userGuidePaths[4] });
}

// The documents the build made, installed by the setup script's own install step
// into this test's home: every entry of the real menu hands its own document,
// byte for byte the built one, to the opener and shows no warning.
TEST_F (EditorWindow, InstalledGuidesOpenFromEveryMenuEntry)
{
#if ! defined(TARVOLO_USER_GUIDES_DIR)
    GTEST_SKIP() << "built without the user guides";
#else
    juce::ChildProcess install;
    ASSERT_TRUE (install.start (juce::StringArray { "bash", TARVOLO_INSTALL_USER_GUIDES, TARVOLO_USER_GUIDES_DIR }));
    // The output is read to its end before waiting for the exit. In the other order, a script that
    // prints a lot could fill the pipe and block, and the wait would run into its 30 seconds.
    const auto installOutput = install.readAllProcessOutput();
    ASSERT_TRUE (install.waitForProcessToFinish (30000));
    ASSERT_EQ (install.getExitCode(), 0u) << installOutput;

    const auto folder = home.documents().getChildFile ("Corvane/T596 Tarvolo/User Guides");
    // Ties the three places together: where the script installs, where the plug-in looks, and the
    // path this test spells out. Without it a wrong folder would only show up later as missing
    // files.
    ASSERT_EQ (platform::getUserGuidesFolder(), folder);

    RecordingOpener opener;
    OpenEditor editor (*processor);
    struct Entry
    {
        juce::StringArray menuPath;
        const char* document;
    };
    const Entry entries[] = {
        { { "User Guide", "Print Mode", "English" }, "T596 Tarvolo User Guide-EN.pdf" },
        { { "User Guide", "Print Mode", "German" }, "T596 Tarvolo User Guide-DE.pdf" },
        { { "User Guide", "Print Mode", "Japanese" }, "T596 Tarvolo User Guide-JA.pdf" },
        { { "User Guide", "Dark Mode", "English" }, "T596 Tarvolo User Guide-EN_D.pdf" },
        { { "User Guide", "Dark Mode", "German" }, "T596 Tarvolo User Guide-DE_D.pdf" },
        { { "User Guide", "Dark Mode", "Japanese" }, "T596 Tarvolo User Guide-JA_D.pdf" },
    };
    for (const auto& entry : entries)
    {
        SCOPED_TRACE (entry.document);
        const auto installed = folder.getChildFile (entry.document);
        const auto built = juce::File (TARVOLO_USER_GUIDES_DIR).getChildFile (entry.document);
        ASSERT_TRUE (installed.existsAsFile());
        // A real guide is far larger than this, so an empty or placeholder document is caught even
        // when the installed and the built copy agree with each other.
        EXPECT_GT (installed.getSize(), 100000);
        EXPECT_TRUE (installed.loadFileAsString().startsWith ("%PDF-"));
        EXPECT_TRUE (installed.hasIdenticalContentTo (built));

        // The opener keeps collecting over the whole loop, so each round compares against the
        // count before its own click: in the third round the count goes from 2 to 3 and the new
        // path is at index 2.
        const int before = opener.opened.size();
        ASSERT_TRUE (chooseFromMenu (*editor, entry.menuPath));
        pump (50);
        ASSERT_EQ (opener.opened.size(), before + 1);
        EXPECT_EQ (opener.opened[before], installed.getFullPathName());
        EXPECT_EQ (findDialog (UserGuides::warningTitle), nullptr);
    }
#endif
}

TEST_F (EditorWindow, MissingGuideShowsTheWarning)
{
    RecordingOpener opener;
    OpenEditor editor (*processor);
    // Id 8 is the Japanese print version. No guide has been written into this fresh home, so the
    // choice must end in the dialog and the opener must stay untouched.
    editor->menuItemChosen (8);
    pump (100);
    EXPECT_TRUE (opener.opened.isEmpty());
    auto* dialog = findDialog ("WARNING");
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getBackgroundColour(), juce::Colour (0xff555555));
    EXPECT_TRUE (dialog->isUsingNativeTitleBar());
    EXPECT_TRUE (dialog->isResizable());
    auto* label = dynamic_cast<juce::Label*> (dialog->getContentComponent());
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "File does not exist!");
    // Made 300 x 200; the resizable window may grow its content to its own minimum.
    EXPECT_GE (label->getWidth(), 300);
    EXPECT_GE (label->getHeight(), 200);
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xfff5f5f5));

    // Escape closes it.
    static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pump (100);
    EXPECT_EQ (findDialog ("WARNING"), nullptr);

    // A folder under the guide's name is no document either.
    juce::File (editor->userGuidePaths[0]).createDirectory();
    editor->menuItemChosen (4);
    pump (100);
    EXPECT_NE (findDialog ("WARNING"), nullptr);
    EXPECT_TRUE (opener.opened.isEmpty());
}

// With the desktop's real launch step and a stand-in xdg-open on PATH: the guide
// (an executable script under the guide's name) reaches xdg-open as its single
// argument and is never run itself.
TEST_F (EditorWindow, ExecutableGuideIsOpenedNotRun)
{
    const auto bin = home.folder().getChildFile ("bin");
    bin.createDirectory();
    const auto record = home.folder().getChildFile ("opened.txt");
    const auto marker = home.folder().getChildFile ("was-run");
    const auto opener = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                                             record.getFullPathName() + ".tmp'\nmv '" + record.getFullPathName() +
                                             ".tmp' '" + record.getFullPathName() + "'\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    OpenEditor editor (*processor);
    const juce::File guide (editor->userGuidePaths[0]);
    // If this guide were ever executed, it would leave the marker file behind. That makes a wrong
    // launch visible, which a harmless PDF could not do.
    ASSERT_TRUE (writeFile (guide.getFullPathName(), "#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n"));
    ASSERT_TRUE (guide.setExecutePermission (true));

    const juce::String previousPath (std::getenv ("PATH"));
    setenv ("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    editor->menuItemChosen (4);
    setenv ("PATH", previousPath.toRawUTF8(), 1);

    // The opener runs as a separate process, so its record appears at some later time. The loop
    // waits up to 300 rounds of 10 ms, about three seconds, and ends early once the file is there.
    for (int i = 0; i < 300 && ! record.existsAsFile(); ++i)
        pump (10);
    ASSERT_TRUE (record.existsAsFile());
    juce::StringArray lines;
    lines.addLines (record.loadFileAsString().trimEnd());
    EXPECT_EQ (lines, (juce::StringArray { "1", guide.getFullPathName() }));
    // Leaves a wrongly started guide some time to create its marker; checking at once could pass
    // merely because it was not finished.
    pump (100);
    EXPECT_FALSE (marker.exists());
    EXPECT_EQ (findDialog ("WARNING"), nullptr);
}

// ---------------------------------------------------------------------------------
// Set Default Size

TEST_F (EditorWindow, SetDefaultSizeWritesTheDefaultPresetAndANewInstanceOpensAtIt)
{
    ASSERT_TRUE (defaultPreset().existsAsFile());
    {
        OpenEditor editor (*processor);
        editor->setBoundsConstrained ({ 20, 20, 1200, 630 });
        pump (30);
        ASSERT_EQ (editor->getWidth(), 1200);
        ASSERT_EQ (editor->getHeight(), 630);
        const float infoDumpBefore = processor->getValueTreeState().getRawParameterValue (cv_t596_infodump_btn)->load();
        ASSERT_TRUE (chooseFromMenu (*editor, { "Set Default Size" }));

        // Read without pumping first, so the file has to be written before the menu choice
        // returns. Only the notice to the host may come later.
        const auto entries = presetEntries (defaultPreset());
        EXPECT_EQ (entries[cv_t596_width], "1200");
        EXPECT_EQ (entries[cv_t596_height], "630");
        EXPECT_EQ (setting (*processor, cv_t596_width), "1200");
        EXPECT_EQ (setting (*processor, cv_t596_height), "630");
        // The host hears of the new size through the "InfoDump" refresh.
        pump (100);
        EXPECT_NE (processor->getValueTreeState().getRawParameterValue (cv_t596_infodump_btn)->load(), infoDumpBefore);
    }

    // Built in the same home folder, it picks up the Default preset in its constructor: the
    // setting already reads 1200 before an editor exists. The first editor is closed by then, so
    // the size can only come from the file.
    PluginProcessor fresh;
    EXPECT_EQ (setting (fresh, cv_t596_width), "1200");
    OpenEditor second (fresh);
    EXPECT_EQ (second->getWidth(), 1200);
    EXPECT_EQ (second->getHeight(), 630);
}

// A Default preset written without size entries gets the requested size, not the
// design size.
TEST_F (EditorWindow, SetDefaultSizeAddsMissingEntriesWithTheRequestedSize)
{
    // The type is a static value used by the next processor to be constructed, so it is set just
    // before and put back right after. An AAX instance does not load the Default preset when it is
    // built, and so its state has no size entries, which is the kind of preset needed here.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    auto bare = std::make_unique<PluginProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    juce::MemoryBlock block;
    bare->getStateInformation (block);
    ASSERT_TRUE (defaultPreset().replaceWithData (block.getData(), block.getSize()));
    ASSERT_TRUE (presetEntries (defaultPreset()).size() == 0);

    OpenEditor editor (*processor);
    // Called with a size that differs from the editor's own 931 x 489; otherwise a fallback to the
    // design size or to the current size could not be told from the requested one.
    editor->saveDefaultSize (1400.0f, 736.0f);
    const auto entries = presetEntries (defaultPreset());
    EXPECT_EQ (entries[cv_t596_width], "1400");
    EXPECT_EQ (entries[cv_t596_height], "736");
}

TEST_F (EditorWindow, SetDefaultSizeCreatesAMissingDefaultPresetAndSkipsAForeignOne)
{
    OpenEditor editor (*processor);
    // Deleted only after the processor was built, because building one puts the file there. From
    // here on, saving has to create the file itself.
    ASSERT_TRUE (defaultPreset().deleteFile());
    editor->saveDefaultSize (1862.0f, 978.0f);
    ASSERT_TRUE (defaultPreset().existsAsFile());
    EXPECT_EQ (presetEntries (defaultPreset())[cv_t596_width], "1862");
    EXPECT_EQ (presetEntries (defaultPreset())[cv_t596_height], "978");

    // Not a state block of this product: left as it is.
    ASSERT_TRUE (defaultPreset().replaceWithText ("not a preset"));
    editor->saveDefaultSize (1200.0f, 630.0f);
    EXPECT_EQ (defaultPreset().loadFileAsString(), "not a preset");

    // The second foreign case gets one step further than plain text: it is a valid binary XML
    // block and decodes without error, but its root tag is not the product's. The bytes are
    // compared afterwards, so even rewriting the same content in another form would count as a
    // change.
    juce::XmlElement foreign ("OTHER");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (foreign, block);
    ASSERT_TRUE (defaultPreset().replaceWithData (block.getData(), block.getSize()));
    editor->saveDefaultSize (1200.0f, 630.0f);
    juce::MemoryBlock after;
    ASSERT_TRUE (defaultPreset().loadFileAsData (after));
    EXPECT_EQ (after, block);
}

// ---------------------------------------------------------------------------------
// AAX start-up

TEST_F (EditorWindow, AaxInstanceLoadsTheDefaultPresetWhenItsEditorOpens)
{
    // A Default preset with Drive at 7 and a size of 1200 x 630.
    {
        auto* drive = processor->getValueTreeState().getParameter (cv_t596_drive_sldr);
        // Parameters are set in the host's range of 0 to 1, so the value 7 has to be converted
        // first.
        drive->setValueNotifyingHost (drive->convertTo0to1 (7.0f));
        OpenEditor editor (*processor);
        editor->saveDefaultSize (1200.0f, 630.0f);
    }
    {
        juce::MemoryBlock block;
        // Closing the editor above stored that editor's own size in the processor, so 1200 x 630
        // is set again before the state is taken. The block then replaces the whole preset, which
        // brings in the Drive value along with the size.
        processor->setSettingValue (1200, cv_t596_width, settingsType);
        processor->setSettingValue (630, cv_t596_height, settingsType);
        processor->getStateInformation (block);
        ASSERT_TRUE (defaultPreset().replaceWithData (block.getData(), block.getSize()));
    }

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor aax;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (aax.hostFormatName, "AAX");
    // These two checks show that construction alone loads nothing. The values expected further
    // down can then only come from opening the editor.
    EXPECT_EQ (aax.getSettingValue (cv_t596_width, settingsType).toString(), invalidSettingText);
    EXPECT_NE (aax.getValueTreeState().getRawParameterValue (cv_t596_drive_sldr)->load(), 7.0f);

    OpenEditor editor (aax);
    EXPECT_FLOAT_EQ (aax.getValueTreeState().getRawParameterValue (cv_t596_drive_sldr)->load(), 7.0f);
    EXPECT_EQ (setting (aax, cv_t596_presetname), "Default");
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 630);
}

TEST_F (EditorWindow, AaxInstanceWithARestoredProjectIsNotTouched)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor aax;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    // The host restores a project whose state holds settings and Drive at 3.
    auto* drive = aax.getValueTreeState().getParameter (cv_t596_drive_sldr);
    // Drive at 3 differs from the 7 used above and serves as the mark of the restored project. The
    // preset name matters just as much: it puts a settings entry into the state, which tells a
    // restored instance from a fresh one.
    drive->setValueNotifyingHost (drive->convertTo0to1 (3.0f));
    aax.setSettingValue ("My Song", cv_t596_presetname, settingsType);
    const auto before = aax.getValueTreeState().getRawParameterValue (cv_t596_drive_sldr)->load();

    OpenEditor editor (aax);
    // Compared exactly and not with a tolerance, because the value must not be touched at all. It
    // was read back from the parameter, so any snapping to a step has already happened.
    EXPECT_EQ (aax.getValueTreeState().getRawParameterValue (cv_t596_drive_sldr)->load(), before);
    EXPECT_EQ (setting (aax, cv_t596_presetname), "My Song");
    // The restored state holds a name but no size, so the editor opens at the design size without
    // fetching one from the preset.
    EXPECT_EQ (editor->getWidth(), 931);
}

TEST_F (EditorWindow, StandaloneInstanceOpensThisEditor)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    PluginProcessor standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    // Confirms that the wrapper type was taken over. Without it the test would only repeat the
    // case of an instance with no type.
    ASSERT_EQ (standalone.hostFormatName, "Standalone");
    ASSERT_TRUE (standalone.hasEditor());
    OpenEditor editor (standalone);
    ASSERT_NE (editor.get(), nullptr);
    EXPECT_EQ (editor->getWidth(), 931);
}

// ---------------------------------------------------------------------------------
// Preset browser and the display refresh after a preset load

TEST_F (EditorWindow, ClickOutsideTheOpenPresetBrowserClosesItAClickInsideKeepsIt)
{
    OpenEditor editor (*processor);
    auto& browser = editor->mainPanel.presetManager;
    browser.setBrowserVisible (true);
    pump (30);
    ASSERT_TRUE (browser.isBrowserVisible());

    // Inside the browser's area (on its background, away from its buttons).
    const auto inside = editor->getLocalArea (&editor->mainPanel, browser.getBounds()).getCentre().toFloat();
    mouse.pause();
    mouse.click (*editor, inside);
    pump (30);
    EXPECT_TRUE (browser.isBrowserVisible());

    // On the maker's name at the bottom left, outside the browser.
    mouse.pause();
    mouse.click (*editor, { 60.0f, 440.0f });
    pump (30);
    EXPECT_FALSE (browser.isBrowserVisible());
}

TEST_F (EditorWindow, LoadedPresetBringsItsPageAndMeterModeIntoView)
{
    // A preset whose display choices are the Drive page, the peak meters and the
    // second graph type (each stored as the choice + 1).
    const auto preset = defaultPreset().getSiblingFile ("Peak Drive.T596Preset");
    {
        // The value 2.0 stands for index 1, since these settings hold the choice plus one. The
        // state is saved to the preset first and then set back to 1.0, index 0, so that the editor
        // opens on the first choices and each control has to move when the preset is loaded.
        processor->setSettingValue (2.0, cv_t596_graphradio_sldr, settingsType);
        processor->setSettingValue (2.0, cv_t596_iometermode_btn, settingsType);
        processor->setSettingValue (2.0, cv_t596_graphType_sldr, settingsType);
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        ASSERT_TRUE (preset.replaceWithData (block.getData(), block.getSize()));
        processor->setSettingValue (1.0, cv_t596_graphradio_sldr, settingsType);
        processor->setSettingValue (1.0, cv_t596_iometermode_btn, settingsType);
        processor->setSettingValue (1.0, cv_t596_graphType_sldr, settingsType);
    }

    OpenEditor editor (*processor);
    auto& panel = editor->mainPanel;
    pump (100);
    ASSERT_EQ (panel.pageSelector.getValue(), 0.0);
    ASSERT_FALSE (panel.inMeterMode.getToggleState());
    // In the meters, mode 1 is RMS and mode 0 is peak, while the button is on for peak; button and
    // mode therefore run in opposite directions.
    ASSERT_EQ (panel.inputMeter.mode, 1);
    auto* graphType = panel.graphTypeSelector();
    ASSERT_NE (graphType, nullptr);
    ASSERT_EQ (graphType->getValue(), 0.0);

    // Loading only requests the display refresh; the controls follow while messages are pumped. A
    // displayRefreshPending of 0 afterwards shows that the request was carried out and not left
    // waiting.
    panel.presetManager.loadPreset (preset);
    pump (250);
    EXPECT_EQ (panel.presetManager.displayRefreshPending, 0);
    EXPECT_EQ (panel.pageSelector.getValue(), 1.0);
    EXPECT_TRUE (panel.drivePage.isVisible());
    EXPECT_TRUE (panel.inMeterMode.getToggleState());
    EXPECT_TRUE (panel.outMeterMode.getToggleState());
    EXPECT_EQ (panel.inputMeter.mode, 0);
    EXPECT_EQ (panel.outputMeter.mode, 0);
    EXPECT_EQ (graphType->getValue(), 1.0);
    // The name shown comes from the file's name without its extension, not from an entry inside
    // the preset.
    EXPECT_EQ (setting (*processor, cv_t596_presetname), "Peak Drive");

    // A preset without these entries shows the EQ page and the RMS meters.
    const auto bare = defaultPreset().getSiblingFile ("Bare.T596Preset");
    {
        // Here a detached copy is what is wanted: the settings are stripped from the preset to be
        // written, while the running processor keeps its own. The loop counts down for the same
        // reason as in removeStoredSize.
        auto state = processor->getValueTreeState().copyState();
        for (int i = state.getNumChildren(); --i >= 0;)
            if (state.getChild (i).hasType (settingsType))
                state.removeChild (i, nullptr);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*state.createXml(), block);
        ASSERT_TRUE (bare.replaceWithData (block.getData(), block.getSize()));
    }
    // The display still shows the Drive page and the peak meters at this point, so missing entries
    // have to reset it actively. Leaving the controls as they are would fail the checks below.
    panel.presetManager.loadPreset (bare);
    pump (250);
    EXPECT_EQ (panel.pageSelector.getValue(), 0.0);
    EXPECT_FALSE (panel.inMeterMode.getToggleState());
    EXPECT_EQ (panel.inputMeter.mode, 1);
    EXPECT_EQ (graphType->getValue(), 0.0);
}
