// The state block a host stores with its project, and the settings entries
// inside the state tree.

#include "engine/PluginProcessor.h"
#include "shared/StateBlockReader.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// Builds the value from single bytes, lowest first, so the result does not depend on the machine's
// byte order or on alignment: 2C 01 00 00 reads as 300. The block must hold at least offset + 4
// bytes; nothing is checked here.
juce::uint32 readLittleEndian32 (const juce::MemoryBlock& block, size_t offset)
{
    const auto* b = static_cast<const juce::uint8*> (block.getData()) + offset;
    // Each byte is widened to unsigned before the shift. A plain uint8 promotes to signed int,
    // where a top byte of 0x80 or more shifted by 24 would not fit.
    return (juce::uint32) b[0] | ((juce::uint32) b[1] << 8) | ((juce::uint32) b[2] << 16) | ((juce::uint32) b[3] << 24);
}

// Assembles a block by hand, so that each part can be made wrong on its own. A negative
// lengthField means "use the real byte count"; zero or more is written as given, even when it
// contradicts the text.
juce::MemoryBlock makeBlock (const juce::String& xmlText, juce::int64 lengthField = -1, bool trailingZero = true,
                             const char* magic = "VC2!")
{
    juce::MemoryBlock block;
    block.append (magic, 4);
    const auto utf8 = xmlText.toStdString();
    // Because negative arguments select the true size, a length that is negative as a signed
    // 32-bit number has to be passed as 0x80000000 in 64 bits. The size counts UTF-8 bytes, not
    // characters.
    const juce::uint32 length = lengthField >= 0 ? (juce::uint32) lengthField : (juce::uint32) utf8.size();
    const juce::uint8 le[4] = { (juce::uint8) length, (juce::uint8) (length >> 8), (juce::uint8) (length >> 16),
                                (juce::uint8) (length >> 24) };
    block.append (le, 4);
    block.append (utf8.data(), utf8.size());
    if (trailingZero)
        block.append ("\0", 1);
    return block;
}

// Names the drive parameter only, so a load also shows what happens to all the others. The value
// is pasted in as text and may be something that is no number.
juce::String stateXmlWithDrive (const juce::String& root, const juce::String& driveValue,
                                const juce::String& inside = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + root + "><PARAM id=\"cv_t596_drive_sldr\" value=\"" +
        driveValue + "\"/>" + inside + "</" + root + ">";
}

// Settings entries nested inside each other, levels deep.
juce::String nested (int levels)
{
    // The root around these entries counts as a level too: maxNesting - 1 entries inside the root
    // reach the limit exactly, and maxNesting entries exceed it by one.
    return juce::String::repeatedString ("<EXTRA id=\"d\">", levels) +
        juce::String::repeatedString ("</EXTRA>", levels);
}

// The home is declared before the processor, so it is in place when the processor is constructed
// and is torn down after it. Each test gets a new fixture, so no parameter or setting carries
// over.
struct StateFixture : ::testing::Test
{
    tarvolo::test::ScopedFreshHome home;
    PluginProcessor processor;

    float plain (const juce::String& id) { return processor.getValueTreeState().getRawParameterValue (id)->load(); }

    // Parameters take host values from 0 to 1, so the plain value is converted first. The id must
    // exist, as the pointer is used unchecked.
    void setPlain (const juce::String& id, float value)
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void load (const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // Looks at direct children only. The type must match exactly but the key may differ in case,
    // so a second entry written under another spelling is counted as a duplicate.
    int countSettings (const juce::String& key)
    {
        int n = 0;
        for (const auto& child : processor.getValueTreeState().state)
            if (child.hasType (settingsType) && child["id"].toString().equalsIgnoreCase (key))
                ++n;
        return n;
    }
};

using StateBlock = StateFixture;
using SettingsEntries = StateFixture;
} // namespace

TEST_F (StateBlock, HasTheMagicTheLengthOneLineOfXmlAndATrailingZero)
{
    const auto block = state();
    // Stops the test here on a short block, since the size minus 9 below would wrap and the reads
    // would leave the block.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (block.getData(), "\x56\x43\x32\x21", 4), 0);
    // Four magic bytes, four length bytes and the final zero make 9, so the length field covers
    // the XML text alone.
    EXPECT_EQ (readLittleEndian32 (block, 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    const juce::String xml =
        juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (xml.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <T596>")) << xml.substring (0, 80);
    EXPECT_FALSE (xml.containsChar ('\n'));
    EXPECT_TRUE (xml.contains ("<PARAM id=\"cv_t596_drive_sldr\" value=\"0.0\"/>")) << xml;
    EXPECT_TRUE (xml.endsWith ("</T596>"));
}

TEST_F (StateBlock, RoundTripsEveryParameterAndSettingThroughASecondInstance)
{
    // A value away from the default for every parameter, inside its range.
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.75f : 0.25f);
    // One text and one number: both travel as XML text, and the number must still convert back to
    // exactly 1203.
    processor.setSettingValue ("Verse/Lead", cv_t596_presetname, settingsType);
    processor.setSettingValue (1203.0, cv_t596_width, settingsType);

    const auto block = state();

    PluginProcessor second;
    second.setStateInformation (block.getData(), (int) block.getSize());

    // Compared for exact equality, so the text form of each float must carry enough digits to
    // restore the same value.
    for (const auto& id : processor.listenedParameterIds)
    {
        EXPECT_EQ (second.getValueTreeState().getRawParameterValue (id)->load(), plain (id)) << id;
    }

    EXPECT_EQ (second.getSettingValue (cv_t596_presetname, settingsType).toString(), "Verse/Lead");
    EXPECT_EQ ((double) second.getSettingValue (cv_t596_width, settingsType), 1203.0);

    // The restored values reach the engine's mirror too.
    EXPECT_EQ (second.subProcessors[0].params.drive.load(), plain (cv_t596_drive_sldr));
    // Drive is checked on sub-processor 0 and input gain on 1, so a load that reached only one of
    // them would fail.
    EXPECT_EQ (second.subProcessors[1].params.trimIn.load(), plain (cv_t596_ingain_sldr));
}

TEST_F (StateBlock, AcceptsOnlyWellFormedBlocksWithTheProductRoot)
{
    struct Row
    {
        const char* what;
        juce::MemoryBlock block;
        bool accepted;
    };

    const auto good = stateXmlWithDrive ("T596", "50");
    auto truncated = makeBlock (good);
    // The length field still gives the full size. The 20 bytes removed are the final zero, the 7
    // characters of the closing root tag and the 12 from the value attribute to the end of its
    // tag, so the XML stops inside the parameter element.
    truncated.setSize (truncated.getSize() - 20);

    juce::MemoryBlock garbage;
    // Copies the first byte of the int in memory, which on a little-endian machine gives the bytes
    // 0 to 63.
    for (int i = 0; i < 64; ++i)
        garbage.append (&i, 1);

    const Row rows[] = {
        { "well formed", makeBlock (good), true },
        { "root tag in another case", makeBlock (stateXmlWithDrive ("t596", "50")), true },
        { "length larger than the block is cut to the bytes present", makeBlock (good, 100000), true },
        { "no trailing zero, length as written", makeBlock (good, -1, false), true },
        { "other root tag", makeBlock (stateXmlWithDrive ("T597", "50")), false },
        { "bad magic", makeBlock (good, -1, true, "VC1!"), false },
        { "length field 0", makeBlock (good, 0), false },
        { "negative length field", makeBlock (good, (juce::int64) 0x80000000u), false },
        { "cut inside the XML", truncated, false },
        { "garbage", garbage, false },
        { "only the header", makeBlock ("", 0, false), false },
        { "empty", juce::MemoryBlock(), false },
        { "not XML", makeBlock ("this is not xml at all"), false },
        // The framework's parser recurses once per level: a block nested this deep
        // ran it out of stack.
        { "nested 100000 deep", makeBlock (stateXmlWithDrive ("T596", "50", nested (100000))), false },
        { "nested one level beyond the limit",
          makeBlock (stateXmlWithDrive ("T596", "50", nested (stateblock::maxNesting))), false },
        { "nested to the limit", makeBlock (stateXmlWithDrive ("T596", "50", nested (stateblock::maxNesting - 1))),
          true },
        { "deep tags inside a comment are no nesting",
          makeBlock (stateXmlWithDrive ("T596", "50", "<!--" + juce::String::repeatedString ("<a>", 100000) + "-->")),
          true },
    };

    for (const auto& r : rows)
    {
        // All rows share one processor, so drive is put back to 10 each time; otherwise the 50
        // from an accepted row would hide a later rejection.
        setPlain (cv_t596_drive_sldr, 10.0f);
        processor.setStateInformation (r.block.getData(), (int) r.block.getSize());
        // Three outcomes stay apart: 50 means loaded, 10 means left untouched, and 0, the default,
        // would mean that a rejected block had still reset the parameter.
        EXPECT_EQ (plain (cv_t596_drive_sldr), r.accepted ? 50.0f : 10.0f) << r.what;
    }
}

TEST_F (StateBlock, NonFiniteValuesBecomeTheParameterDefault)
{
    // "1e39" is a finite double but lies above the largest float, about 3.4e38, so it turns into
    // infinity only when narrowed.
    for (const char* bad : { "nan", "inf", "-inf", "1e39", "NaN" })
    {
        // Starts away from the default of 0, so that a 0 afterwards proves the bad value was
        // replaced and the old one not simply kept.
        setPlain (cv_t596_drive_sldr, 10.0f);
        load (makeBlock (stateXmlWithDrive ("T596", bad)));
        const float v = plain (cv_t596_drive_sldr);
        EXPECT_TRUE (std::isfinite (v)) << bad;
        EXPECT_EQ (v, 0.0f) << bad;
        EXPECT_TRUE (std::isfinite (processor.subProcessors[0].params.drive.load())) << bad;
    }
}

TEST_F (StateBlock, AParameterMissingFromTheBlockTakesItsDefault)
{
    // Loading replaces the whole state and does not merge: the 6 set here must not survive a block
    // that names only drive.
    setPlain (cv_t596_ingain_sldr, 6.0f);
    load (makeBlock (stateXmlWithDrive ("T596", "20")));
    EXPECT_EQ (plain (cv_t596_drive_sldr), 20.0f);
    EXPECT_EQ (plain (cv_t596_ingain_sldr), 0.0f);
}

TEST_F (SettingsEntries, MissingEntriesReadAsInvalidTree)
{
    // A state without any "EXTRA" child at all.
    load (makeBlock (stateXmlWithDrive ("T596", "0")));
    // A missing setting comes back as this text, not as an empty value, so callers have to compare
    // against it.
    EXPECT_EQ (processor.getSettingValue (cv_t596_width, settingsType).toString(), "Invalid Tree!!");

    // Creates an entry first, so the next lookup fails on the key and not because the type is
    // absent.
    processor.setSettingValue (1, cv_t596_reddotstate, settingsType);
    EXPECT_EQ (processor.getSettingValue ("cv_t596_nosuchkey", settingsType).toString(), "Invalid Tree!!");
    // The type itself must exist with its exact case before keys are looked at.
    EXPECT_EQ (processor.getSettingValue (cv_t596_reddotstate, "extra").toString(), "Invalid Tree!!");
}

TEST_F (SettingsEntries, KeysMatchIgnoringCaseAndAreNotDuplicated)
{
    // The count must rise by exactly one on the first write, so this key must not be in a fresh
    // state already.
    const int before = countSettings (cv_t596_tooltip_btn);
    processor.setSettingValue (1, cv_t596_tooltip_btn, settingsType);
    EXPECT_EQ (countSettings (cv_t596_tooltip_btn), before + 1);

    // Writes 0 over 1 under the upper-case key: the count shows that no entry was added, the value
    // that the existing one changed.
    processor.setSettingValue (0, cv_t596_tooltip_btn.toUpperCase(), settingsType);
    EXPECT_EQ (countSettings (cv_t596_tooltip_btn), before + 1);
    EXPECT_EQ ((int) processor.getSettingValue (cv_t596_tooltip_btn, settingsType), 0);
    EXPECT_EQ ((int) processor.getSettingValue ("CV_T596_TOOLTIP_BTN", settingsType), 0);
}

TEST_F (SettingsEntries, DuplicatesAreAllSetAndTheFirstIsRead)
{
    auto& tree = processor.getValueTreeState().state;
    // Appends straight to the tree, because setSettingValue would update the first entry instead
    // of adding a second. The values are 0 and 1, so reading 0 identifies the first.
    for (int i = 0; i < 2; ++i)
    {
        juce::ValueTree entry (settingsType);
        entry.setProperty ("id", "cv_t596_dup", nullptr);
        entry.setProperty ("value", i, nullptr);
        tree.appendChild (entry, nullptr);
    }
    EXPECT_EQ ((int) processor.getSettingValue ("cv_t596_dup", settingsType), 0);

    processor.setSettingValue (7, "cv_t596_dup", settingsType);
    EXPECT_EQ (countSettings ("cv_t596_dup"), 2);
    // Walks the tree itself, since getSettingValue returns only the first match and would not
    // notice a stale second entry.
    for (const auto& child : tree)
    {
        if (child["id"] == juce::var ("cv_t596_dup"))
        {
            EXPECT_EQ ((int) child["value"], 7);
        }
    }
}

TEST_F (SettingsEntries, WritesCanBeUndoneUntilAStateLoadClearsTheHistory)
{
    auto& undo = processor.getUndoManager();
    undo.clearUndoHistory();

    undo.beginNewTransaction();
    processor.setSettingValue (1, cv_t596_reddotstate, settingsType);
    // Separates the two writes. In a single transaction one undo would take back both, and the
    // value 1 would not reappear.
    undo.beginNewTransaction();
    processor.setSettingValue (0, cv_t596_reddotstate, settingsType);
    EXPECT_EQ ((int) processor.getSettingValue (cv_t596_reddotstate, settingsType), 0);

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ ((int) processor.getSettingValue (cv_t596_reddotstate, settingsType), 1);

    // Even reloading the processor's own current state must empty the history, so undo cannot step
    // back across a load.
    load (state());
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (SettingsEntries, TravelWithTheStateBlock)
{
    processor.setSettingValue ("1.1.1", cv_t596_version, settingsType);
    const auto block = state();
    // Overwrites the setting after the capture, so "1.1.1" can only come back from the block.
    processor.setSettingValue ("changed", cv_t596_version, settingsType);
    load (block);
    EXPECT_EQ (processor.getSettingValue (cv_t596_version, settingsType).toString(), "1.1.1");
}
