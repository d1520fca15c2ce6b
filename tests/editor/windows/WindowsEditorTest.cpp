// The Windows module's editor under Wine: its pictures against the Linux build's
// pictures of the same state, the embedded typeface drawing through GDI, the
// preset browser writing into the machine's public documents folder, the menu
// and the About box, opening and closing while audio runs without leaving a
// window behind, and the user guides through the shell.

#include "../CrossPlatformEditor.h"
#include "../GlyphRecorder.h"

#include "editor/UserGuides.h"
#include "editor/controls/EditorTypeface.h"
#include "shared/Identifiers.h"
#include "shared/platform/Platform.h"
#include "support/PdfOpenerStandIn.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS

#    ifndef NOMINMAX
#        define NOMINMAX
#    endif
#    include <windows.h>
#    include <knownfolders.h>
#    include <shlobj.h>

#    include <cstdlib>
#    include <iostream>

using namespace tarvolo::test;

namespace
{
// Tests that write into the machine's own folders or its file classes run only
// in a throw-away Wine prefix: the CI script says so through this variable.
bool machineFoldersAreScratch()
{
    const char* value = std::getenv ("TARVOLO_SCRATCH_WINE_PREFIX");
    return value != nullptr && juce::String (value) == "1";
}

// The process's top-level windows as Windows counts them (message-only windows
// are not among them), and those that are visible.
struct WindowCount
{
    int all = 0, visible = 0;
};

WindowCount topLevelWindows()
{
    WindowCount count;
    EnumWindows (
        [] (HWND window, LPARAM data) -> BOOL
        {
            DWORD process = 0;
            GetWindowThreadProcessId (window, &process);
            if (process == GetCurrentProcessId())
            {
                auto& c = *reinterpret_cast<WindowCount*> (data);
                ++c.all;
                c.visible += IsWindowVisible (window) ? 1 : 0;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM> (&count));
    return count;
}

juce::String windowTitle (HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW (window, text, 255);
    return juce::String (text);
}

// A visible top-level window of this process with the given title.
bool hasVisibleWindowTitled (const juce::String& title)
{
    struct Search
    {
        juce::String title;
        bool found = false;
    } search { title };
    EnumWindows (
        [] (HWND window, LPARAM data) -> BOOL
        {
            auto& s = *reinterpret_cast<Search*> (data);
            DWORD process = 0;
            GetWindowThreadProcessId (window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible (window) && windowTitle (window) == s.title)
                s.found = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM> (&search));
    return search.found;
}

juce::File referenceFolder()
{
    return buildTreeFile (TARVOLO_LINUX_REFERENCE_DIR);
}

void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

const juce::String cafeName = juce::String::fromUTF8 ("Caf\xc3\xa9 Cr\xc3\xa8me");
// "Warm vocal" in Japanese: kanji, hiragana and katakana.
const juce::String japaneseName = juce::String::fromUTF8 ("\xe6\xb8\xa9\xe3\x81\x8b\xe3\x81\x84\xe3\x83\x9c\xe3\x83"
                                                          "\xbc\xe3\x82\xab\xe3\x83\xab");
const juce::String confirmMark = juce::String::charToString ((juce::juce_wchar) 0x2714);
const juce::String cancelMark = juce::String::charToString ((juce::juce_wchar) 0x2718);

struct WindowsEditor : ::testing::Test
{
    ScopedFreshHome home { "windows-editor" };
    Mouse mouse;

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        closeAllDialogs();
        pump (50);
    }

    void click (juce::Component& c, juce::Point<float> at)
    {
        juce::Desktop::setMousePosition (c.localPointToGlobal (at).roundToInt());
        mouse.pause();
        mouse.click (c, at);
        pump (30);
    }
    void click (juce::Component& c) { click (c, centreOf (c)); }

    bool key (juce::Component& inWindow, const juce::KeyPress& k)
    {
        auto* peer = inWindow.getPeer();
        const bool used = peer != nullptr && peer->handleKeyPress (k);
        pump (10);
        return used;
    }

    void typeText (juce::Component& inWindow, const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            key (inWindow, juce::KeyPress ((int) *p, {}, *p));
    }
};

// The machine's real documents folder (not the test's temporary one) for the
// length of one test.
struct MachineDocuments
{
    MachineDocuments() { platform::setCommonDocumentsFolderOverride ({}); }
    ~MachineDocuments() { platform::setCommonDocumentsFolderOverride (previous); }
    juce::File previous = platform::getCommonDocumentsFolder();
};

juce::File publicDocuments()
{
    PWSTR path = nullptr;
    juce::File folder;
    if (SUCCEEDED (SHGetKnownFolderPath (FOLDERID_PublicDocuments, KF_FLAG_DEFAULT, nullptr, &path)) && path != nullptr)
        folder = juce::File (juce::String (path));
    CoTaskMemFree (path);
    return folder;
}

// The parameters of a state block, by identifier.
juce::StringPairArray parametersOf (const juce::MemoryBlock& block)
{
    juce::StringPairArray values;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            values.set (child->getStringAttribute ("id"), child->getStringAttribute ("value"));
    return values;
}

juce::StringPairArray parametersOf (PluginProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return parametersOf (block);
}
} // namespace

// ---------------------------------------------------------------------------------
// Pictures

TEST_F (WindowsEditor, PicturesMatchTheLinuxBuildsPicturesOfTheSameState)
{
    const auto reference = referenceFolder();
    const auto out = artefactFolder().getChildFile ("cross-platform");
    out.createDirectory();
    juce::StringArray figures;

    for (const auto size : { juce::Point<int> (931, 489), juce::Point<int> (1862, 978) })
        for (const int page : { 0, 1 })
        {
            const auto linuxPng = reference.getChildFile (pictureName ("linux", page, size, ".png"));
            const auto linuxText = reference.getChildFile (pictureName ("linux", page, size, ".txt"));
            ASSERT_TRUE (linuxPng.existsAsFile() && linuxText.existsAsFile())
                << "no Linux picture in " << reference.getFullPathName()
                << ": the Linux GUI tests (gui.tests of the native build) write it, and windows.tests runs after them";
            const auto linuxPicture = readPicture (linuxPng, linuxText);

            ScopedFreshHome pictureHome ("windows-picture");
            PluginProcessor processor;
            setComparisonState (processor, size, page);
            OpenEditor editor (processor);
            ASSERT_EQ (editor->getWidth(), size.x);
            ASSERT_EQ (editor->getHeight(), size.y);
            const auto windowsPicture = pictureOf (*editor);
            EXPECT_TRUE (windowsPicture.settled);

            writePicture (windowsPicture, out.getChildFile (pictureName ("windows", page, size, ".png")),
                          out.getChildFile (pictureName ("windows", page, size, ".txt")));
            linuxPng.copyFileTo (out.getChildFile (pictureName ("linux", page, size, ".png")));
            writePng (differenceImage (linuxPicture, windowsPicture),
                      out.getChildFile (pictureName ("difference", page, size, ".png")));

            const auto d = compare (linuxPicture, windowsPicture);
            const auto line = juce::String (size.x) + " x " + juce::String (size.y) + (page == 0 ? " EQ" : " Drive") +
                " page: " + d.describe();
            figures.add (line);
            std::cout << line << std::endl;

            EXPECT_TRUE (d.missingControls.isEmpty()) << line;
            EXPECT_GE (d.controlsCompared, 30) << line;
            EXPECT_LE (d.largestEdgeOffset, 2) << line << " (worst: " << d.worstControl << ")";
            // Text drawn by GDI outlines differs slightly from FreeType's; outside
            // text the same images and the same software renderer give the same pixels.
            EXPECT_LT (d.largestMean(), 1.0) << line;
            EXPECT_LT (d.fractionOver32, 0.002) << line;
            // Text areas are a small part of the window, not the whole of it.
            EXPECT_LT (d.comparedPixels, size.x * size.y);
            EXPECT_GT (d.comparedPixels, size.x * size.y * 8 / 10) << line;
        }
    out.getChildFile ("comparison.txt").replaceWithText (figures.joinIntoString ("\n") + "\n");
}

// ---------------------------------------------------------------------------------
// Text

// The real components in the open editor: the preset name, the preset list,
// the inline panel's confirm and cancel marks and the read-out's help text draw
// every character with ink and no missing-glyph box.
TEST_F (WindowsEditor, NamesMarksAndHelpTextsDrawWithoutMissingGlyphs)
{
    PluginProcessor processor;
    const auto root = home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets");
    for (const auto& name : { cafeName, japaneseName })
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        ASSERT_TRUE (root.getChildFile (name + ".T596Preset").replaceWithData (block.getData(), block.getSize()));
    }

    OpenEditor editor (processor);
    auto& manager = editor->mainPanel.presetManager;
    click (manager.nameButton);
    ASSERT_TRUE (manager.isBrowserVisible());

    const auto checkDrawn = [] (juce::Component& c, const juce::String& text, const char* what)
    {
        std::vector<DrawnGlyph> glyphs;
        snapshotWithGlyphs (c, glyphs);
        EXPECT_EQ (countMissingGlyphs (glyphs), 0) << what << ": " << text;
        EXPECT_EQ (countInkedGlyphs (glyphs), inkedCharacters (text)) << what << ": " << text;
    };

    for (const auto& name : { cafeName, japaneseName })
    {
        // Click the preset's row: it loads and its name shows on the name button.
        const int row = manager.listModel.rows.indexOf (root.getChildFile (name + ".T596Preset").getFullPathName());
        ASSERT_GE (row, 0) << name;
        const auto r = manager.list.getRowPosition (row, true);
        click (manager.list, r.toFloat().getCentre());
        ASSERT_EQ (manager.nameButton.getButtonText(), name);
        checkDrawn (manager.nameButton, name, "preset name");
    }

    // The list draws every row's name and star.
    std::vector<DrawnGlyph> listGlyphs;
    snapshotWithGlyphs (manager.list, listGlyphs);
    EXPECT_EQ (countMissingGlyphs (listGlyphs), 0);
    EXPECT_GE (countInkedGlyphs (listGlyphs), inkedCharacters ("Default" + cafeName + japaneseName) + 3);

    // The delete confirmation's two marks.
    click (manager.deleteButton);
    ASSERT_TRUE (manager.deleteWarningPanel.isVisible());
    auto& panel = manager.deleteWarningPanel;
    checkDrawn (panel.confirmButton, confirmMark, "confirm button");
    checkDrawn (panel.cancelButton, cancelMark, "cancel button");
    EXPECT_FALSE (snapshot (panel.confirmButton).getPixelAt (0, 0).isTransparent() &&
                  snapshot (panel.cancelButton).getPixelAt (0, 0).isTransparent());
    click (panel.cancelButton);
    click (manager.closeButton);
    ASSERT_FALSE (manager.isBrowserVisible());

    // A help text in the read-out, shown by hovering a knob.
    auto& knob = editor->mainPanel.driveKnob;
    juce::Desktop::setMousePosition (knob.localPointToGlobal (centreOf (knob)).roundToInt());
    ASSERT_TRUE (pumpUntil ([&] { return editor->mainPanel.readOut.isAcceptingUpdates(); }, 3000));
    mouse.move (knob, centreOf (knob));
    pumpUntil ([&] { return editor->mainPanel.readOut.getText().isNotEmpty(); }, 1000);
    pump (100);
    const auto shown = editor->mainPanel.readOut.getText();
    ASSERT_TRUE (shown.isNotEmpty());
    checkDrawn (editor->mainPanel.readOut, shown, "read-out");
}

// ---------------------------------------------------------------------------------
// Pages and the preset browser in the machine's public documents folder

TEST_F (WindowsEditor, PresetSavedThroughTheBrowserLandsInPublicDocumentsAndLoadsBackExactly)
{
    if (! machineFoldersAreScratch())
        GTEST_SKIP() << "writes into the machine's public documents folder: only in a throw-away Wine prefix";
    MachineDocuments machine;
    const auto documents = publicDocuments();
    ASSERT_NE (documents, juce::File());
    ASSERT_EQ (platform::getCommonDocumentsFolder(), documents);

    PluginProcessor processor;
    AudioThread audio (processor);
    OpenEditor editor (processor);
    auto& panel = editor->mainPanel;

    // Pages through the page selector: EQ above, Drive below.
    auto& selector = panel.pageSelector;
    click (selector, { selector.getWidth() * 0.5f, selector.getHeight() * 0.75f });
    pump (60);
    EXPECT_TRUE (panel.drivePage.isVisible());
    EXPECT_FALSE (panel.eqPage.isVisible());
    click (selector, { selector.getWidth() * 0.5f, selector.getHeight() * 0.25f });
    pump (60);
    EXPECT_TRUE (panel.eqPage.isVisible());
    EXPECT_FALSE (panel.drivePage.isVisible());

    // A state of our own, then Save as under a new name.
    auto* drive = processor.getValueTreeState().getParameter (cv_t596_drive_sldr);
    auto* gain = processor.getValueTreeState().getParameter (eqGainIds[4]);
    drive->setValueNotifyingHost (drive->convertTo0to1 (33.0f));
    gain->setValueNotifyingHost (gain->convertTo0to1 (-7.5f));
    const auto saved = parametersOf (processor);

    auto& manager = panel.presetManager;
    click (manager.nameButton);
    ASSERT_TRUE (manager.isBrowserVisible());
    click (manager.saveAsButton);
    ASSERT_TRUE (manager.saveAsPanel.isVisible());
    const auto name = cafeName + " " + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
    manager.saveAsPanel.editor.selectAll();
    typeText (*editor, name);
    key (*editor, juce::KeyPress (juce::KeyPress::returnKey));

    // Where Windows keeps documents for all users, and, seen from Linux, inside
    // the prefix.
    const auto file = documents.getChildFile ("Corvane\\T596 Tarvolo\\Presets\\" + name + ".T596Preset");
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    EXPECT_TRUE (file.getFullPathName().startsWithIgnoreCase ("C:\\users\\Public\\Documents\\"))
        << file.getFullPathName();
    if (const char* prefix = std::getenv ("WINEPREFIX"))
    {
        const auto seenFromLinux =
            buildTreeFile (juce::String (prefix) + "/drive_c/users/Public/Documents/Corvane/T596 Tarvolo/Presets/" +
                           name + ".T596Preset");
        EXPECT_TRUE (seenFromLinux.existsAsFile()) << seenFromLinux.getFullPathName();
    }
    EXPECT_EQ (manager.nameButton.getButtonText(), name);
    juce::MemoryBlock fileBlock;
    ASSERT_TRUE (file.loadFileAsData (fileBlock));
    EXPECT_EQ (parametersOf (fileBlock), saved);

    // Change the state, then load the preset back by clicking its row.
    drive->setValueNotifyingHost (drive->convertTo0to1 (5.0f));
    gain->setValueNotifyingHost (gain->convertTo0to1 (2.0f));
    if (! manager.isBrowserVisible())
        click (manager.nameButton);
    ASSERT_TRUE (manager.isBrowserVisible());
    const int row = manager.listModel.rows.indexOf (file.getFullPathName());
    ASSERT_GE (row, 0);
    click (manager.list, manager.list.getRowPosition (row, true).toFloat().getCentre());
    EXPECT_EQ (parametersOf (processor), saved);
    EXPECT_FLOAT_EQ (drive->convertFrom0to1 (drive->getValue()), 33.0f);
    EXPECT_EQ (processor.getSettingValue (cv_t596_presetname, settingsType).toString(), name);

    click (manager.closeButton);
    EXPECT_FALSE (manager.isBrowserVisible());
    EXPECT_GT (audio.blocks(), 0);
    audio.stop();
    editor.close();
    EXPECT_TRUE (file.deleteFile());
}

// ---------------------------------------------------------------------------------
// Menu, About, closing, windows

TEST_F (WindowsEditor, MenuAboutAndRepeatedOpeningLeaveNoWindowBehind)
{
    PluginProcessor processor;
    AudioThread audio (processor);
    {
        // One opening first: the framework's own hidden windows exist from then on.
        OpenEditor first (processor);
    }
    pump (100);
    const auto before = topLevelWindows();

    for (int round = 0; round < 8; ++round)
    {
        OpenEditor editor (processor);
        ASSERT_NE (editor.get(), nullptr);
        EXPECT_GT (topLevelWindows().visible, before.visible);
        if (round == 0)
        {
            // About through the real menu, and a click that closes it.
            // The box shows and hides on the editor's 100 ms overlay tick, which
            // Wine's message loop may deliver late.
            ASSERT_TRUE (chooseFromMenuThroughButton (*editor, mouse, { "About" }));
            EXPECT_TRUE (pumpUntil ([&editor] { return editor->aboutBox.isVisible(); }, 1000));
            EXPECT_FALSE (editor->mainPanel.isVisible());
            saveSnapshot (*editor, "windows_editor_about_931x489.png");
            click (editor->aboutBox, { 20.0f, 20.0f });
            EXPECT_TRUE (pumpUntil ([&editor] { return ! editor->aboutBox.isVisible(); }, 1000));
        }
        if (round % 2 == 1)
        {
            // Close with the menu open, down in a sub-menu.
            auto* window = openMenuThroughButton (*editor, mouse);
            ASSERT_NE (window, nullptr);
            EXPECT_TRUE (hoverMenuItem (*window, mouse, "User Guide"));
            EXPECT_EQ (popupMenuWindows().size(), 2);
        }
        editor.close();
        pump (150);
        EXPECT_TRUE (popupMenuWindows().isEmpty());
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }
    pump (200);
    const auto after = topLevelWindows();
    EXPECT_EQ (after.all, before.all);
    EXPECT_EQ (after.visible, before.visible);
    EXPECT_GT (audio.blocks(), 8);
}

// ---------------------------------------------------------------------------------
// User guides

TEST_F (WindowsEditor, MissingGuideShowsTheWarningWindow)
{
    PluginProcessor processor;
    OpenEditor editor (processor);
    ASSERT_FALSE (juce::File (editor->userGuidePaths[0]).exists());
    ASSERT_TRUE (chooseFromMenuThroughButton (*editor, mouse, { "User Guide", "Print Mode", "English" }));
    pump (200);
    auto* dialog = findDialog (UserGuides::warningTitle);
    ASSERT_NE (dialog, nullptr);
    auto* label = dynamic_cast<juce::Label*> (dialog->getContentComponent());
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "File does not exist!");
    // A real window with a native title bar that says "WARNING".
    EXPECT_TRUE (hasVisibleWindowTitled ("WARNING"));
    closeAllDialogs();
    pump (100);
    EXPECT_FALSE (hasVisibleWindowTitled ("WARNING"));
}

TEST_F (WindowsEditor, PresentGuideReachesTheShellsOpenVerbWithExactlyItsPath)
{
    if (! machineFoldersAreScratch())
        GTEST_SKIP() << "changes this user's .pdf association: only in a throw-away Wine prefix";
    PdfOpenerStandIn opener (home.folder().getChildFile ("opened.txt"));
    ASSERT_TRUE (opener.isInstalled());

    PluginProcessor processor;
    OpenEditor editor (processor);
    const juce::File guide (editor->userGuidePaths[5]); // Japanese, dark
    ASSERT_TRUE (guide.getParentDirectory().createDirectory());
    ASSERT_TRUE (guide.replaceWithText ("%PDF-1.4\n"));
    ASSERT_TRUE (chooseFromMenuThroughButton (*editor, mouse, { "User Guide", "Dark Mode", "Japanese" }));
    EXPECT_EQ (opener.waitForOpenedArgument(), "[\"" + guide.getFullPathName() + "\"]");
    pump (100);
    EXPECT_EQ (findDialog (UserGuides::warningTitle), nullptr);
}

#endif
