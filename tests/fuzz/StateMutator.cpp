/*
 * Turns valid state blocks into damaged ones, by bytes, by header or by XML. next picks a block
 * from the corpus and a kind of damage; the XML path parses the text, changes the tree or the
 * serialised text, and packs it again under a correct header, so the damage gets past the frame
 * check and reaches the XML reader. Each step notes its name in kind, which lastKind reports until
 * the next call. All draws come from one generator in call order, so a block depends on the calls
 * before it, and one added or removed draw changes those that follow.
 */
#include "StateMutator.h"

#include "shared/Identifiers.h"

namespace tarvolo::fuzz
{
namespace
{
// A block too short to hold the length field counts as length 0.
juce::uint32 readLength (const juce::MemoryBlock& b)
{
    return b.getSize() >= 8 ? juce::ByteOrder::littleEndianInt (static_cast<const char*> (b.getData()) + 4) : 0u;
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& b)
{
    // Trusts the stored length no further than the block reaches: 500 in a 108-byte block reads
    // 100 bytes. Under 8 bytes the subtraction wraps, but readLength has then given 0, which wins
    // the minimum.
    const auto length = (size_t) juce::jmin<juce::uint32> (readLength (b), (juce::uint32) b.getSize() - 8);
    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (b.getData()) + 8, (int) length));
}

juce::String singleLine (const juce::XmlElement& xml)
{
    return xml.toString (juce::XmlElement::TextFormat().singleLine());
}

const char* const settingKeys[] {
    "cv_t596_presetname",  "cv_t596_reddotstate",    "cv_t596_version",         "cv_t596_width",
    "cv_t596_height",      "cv_t596_graphType_sldr", "cv_t596_graphradio_sldr", "cv_t596_iometermode_btn",
    "cv_t596_tooltip_btn", "cv_t596_backupminq3",    "cv_t596_backupmaxq9",
};
} // namespace

void writeLength (juce::MemoryBlock& b, juce::uint32 length)
{
    // Blocks already cut below the header are left as they are, so callers needn't check the size
    // first.
    if (b.getSize() < 8)
        return;
    auto* p = static_cast<juce::uint8*> (b.getData()) + 4;
    // Lowest byte first, whatever the machine's byte order: 0x102 is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        p[i] = (juce::uint8) ((length >> (8 * i)) & 0xff);
}

StateMutator::StateMutator (juce::int64 seed, std::vector<juce::MemoryBlock> c, juce::String outsideTarget)
    : random (seed),
      corpus (std::move (c)),
      outside (std::move (outsideTarget))
{
    // next draws an index below the corpus size, so an empty corpus has nothing to pick from.
    jassert (! corpus.empty());
}

juce::MemoryBlock StateMutator::pack (const juce::String& xmlText)
{
    juce::MemoryBlock b;
    const auto utf8 = xmlText.toRawUTF8();
    // Counts UTF-8 bytes, not characters; a text with accented letters is longer in bytes than its
    // String length.
    const auto length = (juce::uint32) std::strlen (utf8);
    b.setSize (8 + (size_t) length + 1, true);
    std::memcpy (b.getData(), "VC2!", 4);
    writeLength (b, length);
    std::memcpy (static_cast<char*> (b.getData()) + 8, utf8, length);
    return b;
}

juce::MemoryBlock StateMutator::next()
{
    const auto& base = corpus[(size_t) random.nextInt ((int) corpus.size())];
    const int choice = random.nextInt (100);
    // Out of 100 draws about 25 damage bytes, 15 the header and 60 the XML.
    if (choice < 25)
        return damageBytes (base);
    if (choice < 40)
        return damageHeader (base);
    auto damaged = damageXml (base);
    // Now and then the XML damage and the byte damage together.
    if (random.nextInt (10) == 0)
    {
        // damageBytes overwrites kind, so the first name is kept and joined, as in "root tag+bit
        // flips".
        const auto k = kind;
        damaged = damageBytes (damaged);
        kind = k + "+" + kind;
    }
    return damaged;
}

// Takes its block by value, so the corpus entry stays whole for later calls. The block must not be
// empty, because the positions are drawn below its size.
juce::MemoryBlock StateMutator::damageBytes (juce::MemoryBlock b)
{
    auto* bytes = static_cast<juce::uint8*> (b.getData());
    const int size = (int) b.getSize();
    switch (random.nextInt (5))
    {
        case 0:
        {
            kind = "bit flips";
            // One to eight flips; two may hit the same bit and cancel out.
            for (int n = 1 + random.nextInt (8); --n >= 0;)
                bytes[random.nextInt (size)] ^= (juce::uint8) (1u << random.nextInt (8));
            return b;
        }
        case 1:
        {
            kind = "random bytes";
            for (int n = 1 + random.nextInt (16); --n >= 0;)
                bytes[random.nextInt (size)] = (juce::uint8) random.nextInt (256);
            return b;
        }
        case 2:
        {
            kind = "truncated";
            // The new size runs from 0 to size - 1, so at least one byte goes and the block may
            // end up empty.
            b.setSize ((size_t) random.nextInt (size), false);
            return b;
        }
        case 3:
        {
            kind = "bytes inserted";
            static constexpr char alphabet[] = "\0\xff<>&\"'/=\x80\xc3 a1";
            juce::MemoryBlock stray;
            // The alphabet starts with a zero byte, so sizeof gives its length where strlen would
            // give 0; the - 1 leaves out the terminator.
            for (int n = 1 + random.nextInt (32); --n >= 0;)
                stray.append (alphabet + random.nextInt ((int) sizeof (alphabet) - 1), 1);
            b.insert (stray.getData(), stray.getSize(), (size_t) random.nextInt (size));
            return b;
        }
        default:
        {
            kind = "bytes removed";
            const int at = random.nextInt (size);
            // Removes 1 to 64 bytes but never past the end: with 3 bytes left from the chosen
            // position, it takes 1 to 3.
            b.removeSection ((size_t) at, (size_t) (1 + random.nextInt (juce::jmax (1, juce::jmin (64, size - at)))));
            return b;
        }
    }
}

juce::MemoryBlock StateMutator::damageHeader (juce::MemoryBlock b)
{
    const auto length = readLength (b);
    switch (random.nextInt (7))
    {
        case 0:
            kind = "length 0";
            writeLength (b, 0);
            break;
        case 1:
            kind = "length negative";
            // -1 to -1000 as a signed number; -1 is stored as 0xffffffff.
            writeLength (b, (juce::uint32) - (1 + random.nextInt (1000)));
            break;
        case 2:
            kind = "length huge";
            writeLength (b, 0x7fffffffu - (juce::uint32) random.nextInt (16));
            break;
        case 3:
            kind = "length too long";
            writeLength (b, length + 1 + (juce::uint32) random.nextInt (5000));
            break;
        case 4:
            kind = "length too short";
            // Draws 0 to length - 1. The jmax keeps the bound positive when the length is 0, as
            // nextInt needs.
            writeLength (b, (juce::uint32) random.nextInt ((int) juce::jmax<juce::uint32> (1, length)));
            break;
        case 5:
            kind = "magic damaged";
            // The XOR value is 1 to 255, never 0, so the chosen magic byte is sure to change.
            static_cast<juce::uint8*> (b.getData())[random.nextInt (4)] ^= (juce::uint8) (1 + random.nextInt (255));
            break;
        default:
            kind = "size below the header";
            // 0 to 8 bytes; at 8 the header is complete but no text follows.
            b.setSize ((size_t) random.nextInt (9), false);
            break;
    }
    return b;
}

juce::String StateMutator::nastyNumber()
{
    // Spellings at the edges of number parsing: 1e39 overflows a float but fits a double, 1e-320
    // is below the smallest normal double, "1,5" uses a decimal comma, and "1e" and "1e+" stop
    // before the exponent's digits.
    static const char* const texts[] {
        "nan",   "NaN",    "-nan",  "inf",    "-inf",  "Infinity", "1e39",
        "-1e39", "1e308",  "1e-45", "1e-320", "0x1p3", "",         " ",
        "abc",   "1,5",    "--1",   "+",      ".",     "1e",       "-0",
        "\t2",   "1.#INF", "1e+",   "0.5.5",  "true",  "null",     "99999999999999999999999999999999999999999",
    };
    switch (random.nextInt (3))
    {
        case 0:
            // Magnitudes from far below 1 up to about 1e59, with either sign, so many lie beyond a
            // float's range of about 3.4e38.
            return juce::String (random.nextDouble() * std::pow (10.0, random.nextInt (80) - 20) *
                                 (random.nextBool() ? 1 : -1));
        case 1: return juce::String (random.nextInt());
        default: return texts[random.nextInt ((int) std::size (texts))];
    }
}

juce::String StateMutator::nastyText()
{
    switch (random.nextInt (5))
    {
        case 0: return juce::String::repeatedString ("x", random.nextInt (5000));
        case 1: return juce::String::fromUTF8 ("\xc3\xa4\xe2\x82\xac\xf0\x9f\x8e\xb5");
        // Set through the XML tree, these are escaped on output, so the document stays well-formed
        // and a reader gets the raw characters back.
        case 2: return "<>&\"'";
        case 3: return nastyNumber();
        default: return {};
    }
}

juce::String StateMutator::nastyPresetName()
{
    // Names that climb out of a folder, absolute paths, both kinds of slash, reserved characters,
    // an overlong name and the empty one. The array is built per call because two entries use
    // outside.
    const juce::String names[] {
        "../../outside/x",
        "..",
        ".",
        "/",
        "\\",
        "..\\..\\..\\x",
        outside + "/x",
        outside,
        "C:\\Windows\\x",
        "~/x",
        "FAV/../../x",
        "a/../../../x",
        "a/b/../../../../x",
        juce::String::repeatedString ("long", 80),
        "Default",
        "default",
        "x.T596Preset",
        "sub/",
        "//",
        "x. ",
        "*?<>|:",
        "FAV",
        "Sub/Deeper/Preset",
        "",
    };
    return names[random.nextInt ((int) std::size (names))];
}

// Changes the tree in place, once per call. One direct child is drawn up front for the cases that
// need it; it is null when the root has no children, and those cases then leave that step out,
// though kind still names the damage.
void StateMutator::damageElement (juce::XmlElement& root)
{
    const int n = root.getNumChildElements();
    auto* child = n > 0 ? root.getChildElement (random.nextInt (n)) : nullptr;
    switch (random.nextInt (12))
    {
        case 0:
            kind = "value not a number";
            if (child != nullptr)
                child->setAttribute ("value", nastyNumber());
            break;
        case 1:
            kind = "id changed";
            if (child != nullptr)
                child->setAttribute ("id",
                                     random.nextBool() ? nastyText() : child->getStringAttribute ("id").toUpperCase());
            break;
        case 2:
            kind = "entries removed";
            // The child count is read again on each round because it shrinks; the loop stops early
            // once the root is empty.
            for (int k = 1 + random.nextInt (10); --k >= 0 && root.getNumChildElements() > 0;)
                root.removeChildElement (root.getChildElement (random.nextInt (root.getNumChildElements())), true);
            break;
        case 3:
            kind = "entries repeated";
            if (child != nullptr)
                for (int k = 1 + random.nextInt (4); --k >= 0;)
                {
                    // The root owns the copy once it is added. It keeps the original's id with
                    // another value, so a reader meets the same id more than once.
                    auto* copy = new juce::XmlElement (*child);
                    copy->setAttribute ("value", nastyNumber());
                    root.addChildElement (copy);
                }
            break;
        case 4:
        {
            kind = "settings entries damaged";
            for (int k = 1 + random.nextInt (4); --k >= 0;)
            {
                auto* e = root.createNewChildElement (random.nextInt (8) == 0 ? "extra" : "EXTRA");
                const juce::String key = settingKeys[random.nextInt ((int) std::size (settingKeys))];
                e->setAttribute ("id", random.nextInt (6) == 0 ? key.toUpperCase() : key);
                // Preset name keys get hostile names, the other settings get bad numbers, so each
                // key is hit with the sort of value that strains it.
                e->setAttribute ("value", key.contains ("presetname") ? nastyPresetName() : nastyNumber());
            }
            break;
        }
        case 5:
            kind = "preset name hostile";
            for (auto* e : root.getChildWithTagNameIterator ("EXTRA"))
                if (e->getStringAttribute ("id") == "cv_t596_presetname")
                    e->setAttribute ("value", nastyPresetName());
            // Adds an entry even if the loop above changed one, so the tree holds at least one
            // hostile name and often a duplicate id.
            root.createNewChildElement ("EXTRA")->setAttribute ("id", "cv_t596_presetname");
            // createNewChildElement appends, so the last child is the entry just made.
            root.getChildElement (root.getNumChildElements() - 1)->setAttribute ("value", nastyPresetName());
            break;
        case 6:
            kind = "attributes removed";
            if (child != nullptr)
                child->removeAttribute (random.nextBool() ? "id" : "value");
            break;
        case 7:
            kind = "text inside";
            (child != nullptr ? child : &root)->addTextElement (nastyText());
            break;
        case 8:
            kind = "foreign children";
            if (child != nullptr)
                child->createNewChildElement ("PARAM")->setAttribute ("id", "cv_t596_drive_sldr");
            root.createNewChildElement ("X" + juce::String (random.nextInt (100)));
            break;
        case 9:
            kind = "root tag";
            root.setTagName (random.nextBool() ? "t596" : (random.nextBool() ? "T5960" : "PARAM"));
            break;
        case 10:
            kind = "attributes added";
            if (child != nullptr)
                for (int k = 1 + random.nextInt (20); --k >= 0;)
                    child->setAttribute ("a" + juce::String (k), nastyText());
            break;
        default:
            kind = "value huge text";
            if (child != nullptr)
                child->setAttribute ("value", juce::String::repeatedString ("9", 1000 + random.nextInt (100000)));
            break;
    }
}

// Splits its draws into 3 in 100 deep nesting, 1 huge, 4 entity expansion, 2 stray bytes and 90
// element damage. The costly kinds are kept rare. A block whose text doesn't parse gets byte
// damage instead, so there is always a result.
juce::MemoryBlock StateMutator::damageXml (const juce::MemoryBlock& block)
{
    auto xml = xmlOf (block);
    if (xml == nullptr)
        return damageBytes (block);

    const int choice = random.nextInt (100);
    if (choice < 3)
    {
        // Deep nesting: the framework's parser and tree builder recurse per level.
        kind = "nested deep";
        // Half the time 100 to 2099 levels, otherwise 20000 to 219999.
        const int depth = random.nextBool() ? 100 + random.nextInt (2000) : 20000 + random.nextInt (200000);
        auto text = singleLine (*xml);
        const auto opening = juce::String::repeatedString ("<EXTRA id=\"d\">", depth);
        const auto closing = juce::String::repeatedString ("</EXTRA>", depth);
        // When the root has children, the last "</" begins its own closing tag, so the nested
        // chain lands inside the root as its last child.
        const int at = text.lastIndexOf ("</");
        text = text.substring (0, at) + opening + closing + text.substring (at);
        return pack (text);
    }
    if (choice < 4)
    {
        kind = "huge";
        juce::MemoryOutputStream bulk;
        // 2000 to 11999 entries sharing 50 ids, so each id comes back at least 40 times.
        for (int k = 2000 + random.nextInt (10000); --k >= 0;)
            bulk << "<EXTRA id=\"cv_t596_bulk" << (k % 50) << "\" value=\"" << k << "\"/>";
        auto text = singleLine (*xml);
        const int at = text.lastIndexOf ("</");
        return pack (text.substring (0, at) + bulk.toString() + text.substring (at));
    }
    if (choice < 8)
    {
        // Entities that expand to more entities.
        kind = "entity expansion";
        juce::String doctype = "<!DOCTYPE T596 [<!ENTITY a \"aaaaaaaaaaaaaaaa\">";
        juce::String previous = "a";
        // Each of the 11 levels refers ten times to the one before. With 16 characters in a, e1
        // expands to 160 and e11 to 1.6 trillion, from a few hundred bytes of text.
        for (int level = 1; level < 12; ++level)
        {
            const juce::String name = "e" + juce::String (level);
            doctype << "<!ENTITY " << name << " \"" << juce::String::repeatedString ("&" + previous + ";", 10) << "\">";
            previous = name;
        }
        doctype << "]>";
        auto text = singleLine (*xml);
        // A DOCTYPE has to stand after the XML declaration and before the root element, so it goes
        // in right at the root tag.
        const int rootStart = text.indexOf ("<T596");
        if (rootStart < 0)
            return pack (text);
        text = text.substring (0, rootStart) + doctype + text.substring (rootStart);
        // Done on the text, not the tree, because setAttribute would have the ampersand escaped
        // and the reference would become plain characters.
        text = text.replace ("value=\"", "value=\"&" + previous + ";", false);
        return pack (text);
    }
    if (choice < 10)
    {
        kind = "non-UTF-8 text";
        auto b = pack (singleLine (*xml));
        auto* bytes = static_cast<juce::uint8*> (b.getData());
        for (int k = 1 + random.nextInt (8); --k >= 0;)
        {
            // Positions run from 8 to size - 2, which spares the header and the closing zero byte:
            // in a 109-byte block, 8 to 107.
            const int at = 8 + random.nextInt ((int) b.getSize() - 9);
            // Angle brackets and double quotes are kept, so the markup's outline holds and the bad
            // bytes fall in names, values or the gaps between them.
            if (bytes[at] != '<' && bytes[at] != '>' && bytes[at] != '"')
                bytes[at] = (juce::uint8) (0x80 + random.nextInt (128));
        }
        return b;
    }

    // One to three changes pile up on the same tree. Each call overwrites kind, so the name
    // reported is that of the last one.
    for (int k = 1 + random.nextInt (3); --k >= 0;)
        damageElement (*xml);
    return pack (singleLine (*xml));
}
} // namespace tarvolo::fuzz
