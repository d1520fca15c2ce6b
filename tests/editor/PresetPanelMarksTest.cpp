// The confirm and cancel marks (U+2714, U+2718) of every inline panel of the
// preset browser, opened by real clicks: each button draws its own mark, in the
// editor's typeface, and neither is the typeface's missing-glyph box. No other
// part of the product draws these two characters.

#include "PresetManagerSupport.h"
#include "editor/controls/EditorTypeface.h"

namespace
{
using tarvolo::test::ManagerFixture;
using tarvolo::test::pump;

const juce::String checkMark = juce::String::charToString ((juce::juce_wchar) 0x2714);
const juce::String crossMark = juce::String::charToString ((juce::juce_wchar) 0x2718);
// A private-use character that neither embedded font maps: the typeface's box.
const juce::String unmapped = juce::String::charToString ((juce::juce_wchar) 0x10fffd);

// Where a kind-37 button draws its text, in its own coordinates.
juce::Rectangle<int> textArea (int w, int h)
{
    return { (int) (0.025f * (float) w), 0, (int) (0.95f * (float) w), h };
}

// The pixels a text covers when drawn alone in the editor's typeface as the
// kind-37 look draws it (black, 0.8 of the height, fitted and centred).
std::vector<bool> referenceMark (const juce::String& text, int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.setFont (EditorTypeface::font (0.8f * (float) h));
        const auto r = textArea (w, h);
        g.drawFittedText (text, r.getX(), r.getY(), r.getWidth(), r.getHeight(), juce::Justification::centred, 1);
    }
    std::vector<bool> mask ((size_t) (w * h));
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            mask[(size_t) (y * w + x)] = image.getPixelAt (x, y).getAlpha() > 128;
    return mask;
}

// The dark pixels of a button as it paints now (its 1-pixel outline left out).
std::vector<bool> drawnMark (juce::Component& button)
{
    const auto image = tarvolo::test::snapshot (button);
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<bool> mask ((size_t) (w * h));
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            mask[(size_t) (y * w + x)] = c.getAlpha() > 128 && c.getBrightness() < 0.4f;
        }
    return mask;
}

int count (const std::vector<bool>& mask)
{
    return (int) std::count (mask.begin(), mask.end(), true);
}

int differing (const std::vector<bool>& a, const std::vector<bool>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

struct PanelMarks : ManagerFixture
{
    // The drawn mark of a button matches the reference within a rim of
    // anti-aliasing pixels: at most a fifth of the mark's own pixels differ.
    void expectMark (juce::Button& button, const juce::String& mark, const juce::String& where)
    {
        SCOPED_TRACE (where.toStdString() + " " + (mark == checkMark ? "check" : "cross"));
        ASSERT_TRUE (button.isShowing());
        ASSERT_EQ (button.getButtonText(), mark);
        const int w = button.getWidth(), h = button.getHeight();
        const auto reference = referenceMark (mark, w, h);
        const auto box = referenceMark (unmapped, w, h);
        ASSERT_GT (count (reference), 20) << "the typeface draws the mark";
        EXPECT_GT (differing (reference, box), count (reference) / 2) << "the typeface draws the mark, not its box";

        const auto drawn = drawnMark (button);
        EXPECT_LE (differing (drawn, reference), count (reference) / 5)
            << "drawn " << count (drawn) << " pixels, the mark has " << count (reference);
    }

    void expectBothMarks (juce::Button& confirm, juce::Button& cancel, const juce::String& where)
    {
        expectMark (confirm, checkMark, where);
        expectMark (cancel, crossMark, where);
        const auto a = drawnMark (confirm), b = drawnMark (cancel);
        EXPECT_GT (differing (a, b), count (a) / 2) << where << ": the two buttons look different";
    }
};

TEST_F (PanelMarks, EveryInlinePanelDrawsItsCheckAndCrossMarks)
{
    const auto kick = makePreset ("Kick.T596Preset");
    makeManager();
    openBrowser();

    struct Case
    {
        const char* name;
        std::function<void()> open;
        std::function<juce::Component&()> panel;
        std::function<juce::Button&()> confirm, cancel;
    };
    auto& m = *manager;
    const Case cases[] = {
        { "delete", [&] { click (m.deleteButton); }, [&]() -> juce::Component& { return m.deleteWarningPanel; },
          [&]() -> juce::Button& { return m.deleteWarningPanel.confirmButton; },
          [&]() -> juce::Button& { return m.deleteWarningPanel.cancelButton; } },
        { "overwrite", [&] { click (m.saveButton); }, [&]() -> juce::Component& { return m.saveWarningPanel; },
          [&]() -> juce::Button& { return m.saveWarningPanel.confirmButton; },
          [&]() -> juce::Button& { return m.saveWarningPanel.cancelButton; } },
        { "rename", [&] { click (m.renameButton); }, [&]() -> juce::Component& { return m.renamePanel; },
          [&]() -> juce::Button& { return m.renamePanel.confirmButton; },
          [&]() -> juce::Button& { return m.renamePanel.cancelButton; } },
        { "save as", [&] { click (m.saveAsButton); }, [&]() -> juce::Component& { return m.saveAsPanel; },
          [&]() -> juce::Button& { return m.saveAsPanel.confirmButton; },
          [&]() -> juce::Button& { return m.saveAsPanel.cancelButton; } },
        { "new folder", [&] { click (m.newFolderButton); }, [&]() -> juce::Component& { return m.renamePanel; },
          [&]() -> juce::Button& { return m.renamePanel.confirmButton; },
          [&]() -> juce::Button& { return m.renamePanel.cancelButton; } },
    };

    for (const auto& c : cases)
    {
        clickRow (manager->listModel.rowOfPath (kick.getFullPathName()));
        c.open();
        pump (30);
        ASSERT_TRUE (c.panel().isVisible()) << c.name;
        expectBothMarks (c.confirm(), c.cancel(), c.name);
        click (c.cancel());
        ASSERT_FALSE (c.panel().isVisible()) << c.name;
        if (juce::String (c.name) == "new folder")
            break;
        openBrowser();
    }
}
} // namespace
