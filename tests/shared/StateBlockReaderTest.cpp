// The one reader of stored XML, through the state-block entry that every state
// and preset read takes: what it refuses, and that on what the framework writes
// it builds the very tree the framework's own parser builds.

#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"
#include "shared/StateBlockReader.h"
#include "support/DamagedStates.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
// Ends with a space, which is legal white space between the declaration and the root. The
// declaration counts only at the very start of the text, so rows that test another opening write
// their own text, or put something in front of this one, as the row with a leading space does.
const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

// A small state with inner (raw bytes) after its one parameter.
std::string state (const std::string& inner)
{
    // Nothing here is escaped or checked: inner lands as given at the second level, inside the
    // root. Text appended to the result instead, as in state ("") + "x", comes after the root's
    // end tag, and the table uses both places for different rules.
    return header + "<T596><PARAM id=\"cv_t596_drive_sldr\" value=\"50.0\"/>" + inner + "</T596>";
}

// A character as the framework's lenient decoder still reads it: written in
// 2, 3 or 4 bytes where one is the only well-formed form, or as a lone
// continuation byte (0x80 | c), which it reads as c.
std::string disguised (char c, int form)
{
    // Made unsigned first so that the shifts and masks below work on a value from 0 to 255
    // whatever the sign of char. The results are meaningful only for ASCII, since c must fit in
    // seven bits.
    const auto u = (unsigned char) c;
    // For '<' (0x3c) the forms give bc for the lone byte, c0 bc for two bytes, e0 80 bc for three
    // and f0 80 80 bc for four. The casts are needed because a braced list of char does not accept
    // a narrowing from int.
    switch (form)
    {
        // The low six bits go into the last byte and bit 6 into the one before it. The nine
        // metacharacters the test passes are all below 0x40, so for them the lead byte is plain
        // c0; a letter such as 'a' (0x61) would give c1 a1.
        case 2: return { (char) (0xc0 | (u >> 6)), (char) (0x80 | (u & 0x3f)) };
        case 3: return { (char) 0xe0, (char) (0x80 | (u >> 6)), (char) (0x80 | (u & 0x3f)) };
        case 4: return { (char) 0xf0, (char) 0x80, (char) (0x80 | (u >> 6)), (char) (0x80 | (u & 0x3f)) };
        // Form 1 arrives here, as would any number other than 2, 3 or 4.
        default: return { (char) (0x80 | u) };
    }
}

// Reduces a read to yes or no: the text is wrapped as a state block, read, and the resulting tree
// is dropped. What the tree contains is checked by the second test.
bool accepted (const std::string& text)
{
    // Kept in a named variable because readXml gets a raw pointer into it, so the bytes must
    // outlive the call.
    const auto block = tarvolo::test::stateBlockOf (text);
    return stateblock::readXml (block.getData(), (int) block.getSize()) != nullptr;
}
} // namespace

// One table drives the whole test. Rows are gathered first, partly by hand and partly generated,
// then run through accepted() in a single loop that checks both the verdict and the time taken.
TEST (StateBlockReader, RefusesWhatAStateNeverHolds)
{
    struct Row
    {
        // The text is a std::string and not a C string because several rows contain NUL bytes that
        // must reach the reader.
        std::string name, text;
        bool accepted;
    };
    // Several rows come in pairs that mark a border: 64 levels pass and 65 fail, "&amp;" passes in
    // a value and fails as character data, "&#1;" passes while the raw byte 1 fails. Literals with
    // NULs inside need an explicit length (16 and 2), or they would end at the first NUL. The
    // UTF-16 literal is split because "\0" followed by a digit such as 5 would be read as one
    // octal escape.
    std::vector<Row> rows {
        { "a plain state", state ("<EXTRA id=\"k\" value=\"v\"/>"), true },
        { "no declaration", "<T596/>", true },
        { "comments before, inside and after", "<!-- a --><T596><!-- b --></T596> <!-- c -->", true },
        { "single quotes, white space around '='", state ("<EXTRA id = 'k' value='v' />"), true },
        { "raw tab, LF and CR inside values", state ("<EXTRA id=\"a\tb\nc\rd\"/>"), true },
        { "UTF-8 of 2, 3 and 4 bytes", state ("<EXTRA id=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x9b\"/>"), true },
        { "the five entities and character references",
          state ("<EXTRA id=\"&amp;&lt;&gt;&quot;&apos;&#233;&#x20AC;&#x1F39B;&#1;&#9;\"/>"), true },
        { "a UTF-8 byte order mark", "\xef\xbb\xbf" + state (""), true },
        { "trailing NUL bytes", state ("") + std::string (3, '\0'), true },
        { "64 levels",
          header + tarvolo::test::repeatedText ("<T596>", 64) + tarvolo::test::repeatedText ("</T596>", 64), true },

        { "65 levels",
          header + tarvolo::test::repeatedText ("<T596>", 65) + tarvolo::test::repeatedText ("</T596>", 65), false },
        { "an empty element as level 65",
          header + tarvolo::test::repeatedText ("<T596>", 64) + "<a/>" + tarvolo::test::repeatedText ("</T596>", 64),
          false },
        { "a surrogate", state ("<!-- \xed\xa0\x80 -->"), false },
        { "above U+10FFFF", state ("<!-- \xf4\x90\x80\x80 -->"), false },
        { "lead byte F5", state ("<!-- \xf5\x80\x80\x80 -->"), false },
        { "a sequence cut short", state ("<EXTRA id=\"\xe2\x82\"/>"), false },
        { "a sequence cut by the end of the text", state ("") + "\xe2\x82", false },
        { "UTF-16 with its byte order mark",
          std::string ("\xff\xfe<\0T\0"
                       "5\0"
                       "9\0"
                       "6\0/\0>\0",
                       16),
          false },
        { "DOCTYPE", "<!DOCTYPE T596><T596/>", false },
        { "DOCTYPE with an internal subset", "<!DOCTYPE T596 [<!ELEMENT T596 ANY>]><T596/>", false },
        { "an entity declared and referenced", "<!DOCTYPE T596 [<!ENTITY e \"x\">]><T596><EXTRA id=\"&e;\"/></T596>",
          false },
        { "an undeclared entity", state ("<EXTRA id=\"&e;\"/>"), false },
        { "an entity in capitals", state ("<EXTRA id=\"&AMP;\"/>"), false },
        { "an entity without ';'", state ("<EXTRA id=\"&amp\"/>"), false },
        { "a reference to 0", state ("<EXTRA id=\"&#0;\"/>"), false },
        { "a reference to a surrogate", state ("<EXTRA id=\"&#xD800;\"/>"), false },
        { "a reference above U+10FFFF", state ("<EXTRA id=\"&#x110000;\"/>"), false },
        { "a reference without digits", state ("<EXTRA id=\"&#x;\"/>"), false },
        { "CDATA", state ("<![CDATA[x]]>"), false },
        { "a processing instruction", state ("<?pi x?>"), false },
        { "a declaration not at the start", " " + state (""), false },
        { "a declaration of another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><T596/>", false },
        { "'--' inside a comment", state ("<!-- a -- b -->"), false },
        { "an attribute twice", state ("<EXTRA id=\"a\" id=\"b\"/>"), false },
        { "attributes without space between", state ("<EXTRA id=\"a\"value=\"b\"/>"), false },
        { "65 attributes",
          state ("<EXTRA" +
                 []
                 {
                     std::string s;
                     // The names run from a0 to a64, all different, so the row cannot be refused
                     // for a repeated attribute instead of for their number.
                     for (int i = 0; i < 65; ++i)
                         s += " a" + std::to_string (i) + "=\"\"";
                     return s;
                 }() +
                 "/>"),
          false },
        { "'<' inside a value", state ("<EXTRA id=\"<\"/>"), false },
        { "a raw control character", state ("<EXTRA id=\"\x01\"/>"), false },
        { "an end tag of another name", state ("<EXTRA></PARAM>"), false },
        { "white space and line breaks between elements",
          header + "<T596>\n  <EXTRA id=\"k\" value=\"v\"/>\r\n\t</T596>\n", true },
        { "character data inside the root", state ("x"), false },
        { "character data before an element that has children",
          header + "<T596>x<EXTRA id=\"k\"><EXTRA id=\"l\"/></EXTRA></T596>", false },
        { "character data as an entity", state ("&amp;"), false },
        { "text after the root", state ("") + "x", false },
        { "a second root", state ("") + "<T596/>", false },
        { "bytes after a NUL", state ("") + std::string ("\0x", 2), false },
    };
    // These texts are all expected to be refused, and the time limit in the loop below applies to
    // them as well: a refusal that comes slowly fails the test.
    for (const auto& [name, text] : tarvolo::test::disguisedDeepTexts (30000))
        rows.push_back ({ name, text, false });

    // Every XML metacharacter in each form the framework's decoder misreads, where
    // that decoder would read the text without complaint (inside a comment).
    for (const char c : std::string ("<>&\"'/=!?"))
        for (const int form : { 1, 2, 3, 4 })
            rows.push_back ({ std::string ("'") + c + "' as " +
                                  (form == 1 ? std::string ("a lone continuation byte")
                                             : "an overlong " + std::to_string (form) + "-byte form"),
                              state ("<!-- " + disguised (c, form) + " -->"), false });

    // EXPECT and not ASSERT, so one wrong row does not hide the results of those after it; the
    // row's name in the message tells them apart.
    for (const auto& row : rows)
    {
        // A steady clock, because a change of the system time during the run must not alter the
        // measured span.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ (accepted (row.text), row.accepted) << row.name;
        // Measured after the call has returned, and including the building of the block. It
        // reports a slow read but cannot interrupt one that never ends.
        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (500)) << row.name;
    }
}

// What the framework writes (a whole state, preset names of any characters, its
// properties file with header, line breaks and indentation) reads back as the
// same tree the framework's parser builds from it.
TEST (StateBlockReader, ReadsWhatTheFrameworkWritesAsItsOwnParserDoes)
{
    // Declared first and so destroyed last: the processor and the properties file below live and
    // end within this home.
    tarvolo::test::ScopedFreshHome home ("strict-reader");

    // Gathers what a writer has to escape or encode: quotes, markup characters, UTF-8 of two,
    // three and four bytes, control character 1, tab and line breaks. "]]>" and "--" are special
    // only in character data and comments, so inside an attribute value they must pass as ordinary
    // text.
    const juce::String oddName =
        juce::String::fromUTF8 ("Caf\xc3\xa9 \"Bass\" & <Lead> 'x' \xe2\x82\xac\xf0\x9f\x8e\x9b") +
        juce::String::charToString (1) + "\t\n\r/=!?]]>--";

    // A label for the failure messages, with the XML as raw UTF-8 bytes.
    std::vector<std::pair<juce::String, std::string>> texts;
    {
        PluginProcessor processor;
        // Must come before getStateInformation, so that the odd name is part of the state being
        // written.
        processor.setSettingValue (oddName, cv_t596_presetname, settingsType);
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        // Strips the framework's binary wrapping: eight bytes in front (a magic number and the
        // length) and one closing NUL, nine in all. A block of 109 bytes yields 100 bytes of XML.
        texts.emplace_back ("the processor's state block",
                            std::string (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9));
    }
    {
        const auto file = home.folder().getChildFile ("settings.xml");
        juce::PropertiesFile::Options options;
        // Set before the PropertiesFile is built, since the constructor takes the options.
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile settings (file, options);
        settings.setValue ("favoritePresets", "/a/" + oddName + "\n/b/c.T596Preset");
        settings.setValue ("other", 12.5);
        // setValue changes only the values in memory; without a successful save there would be no
        // file text to compare, so the test stops here on failure.
        ASSERT_TRUE (settings.save());
        texts.emplace_back ("a properties file", file.loadFileAsString().toStdString());
    }
    {
        juce::XmlElement root ("ROOT");
        // The parent owns the child it creates, so these pointers are never deleted here.
        auto* child = root.createNewChildElement ("CHILD");
        child->setAttribute ("name", oddName);
        child->createNewChildElement ("GRANDCHILD")->setAttribute ("value", 0.5);
        // The same tree is written twice, indented and on one line, to show that white space
        // between elements leaves no trace in the result.
        texts.emplace_back ("nested elements, indented", root.toString().toStdString());
        texts.emplace_back ("nested elements, one line",
                            root.toString (juce::XmlElement::TextFormat().singleLine()).toStdString());
    }

    for (const auto& [name, text] : texts)
    {
        // Our reader gets the text wrapped again as a state block, while the framework's parser
        // gets the bare text.
        const auto block = tarvolo::test::stateBlockOf (text);
        const auto ours = stateblock::readXml (block.getData(), (int) block.getSize());
        const auto theirs = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
        // Checked first because this tree is the yardstick. Both checks are ASSERTs since the
        // comparison and its message dereference the two pointers.
        ASSERT_NE (theirs, nullptr) << name;
        ASSERT_NE (ours, nullptr) << name << "\n" << text;
        // The false means that the order of attributes counts too, so the trees must agree in more
        // than their content.
        EXPECT_TRUE (ours->isEquivalentTo (theirs.get(), false)) << name << "\n"
                                                                 << ours->toString() << "\n"
                                                                 << theirs->toString();
    }
}
