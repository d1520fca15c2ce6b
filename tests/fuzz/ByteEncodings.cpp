/*
 * Damages the bytes of a text in place and returns a name for the damage. A single draw from 0 to
 * 99 selects one kind of damage, and the branch then draws its characters, positions and counts
 * from the same generator. Replacing and inserting disguised characters share one byte builder,
 * while the UTF-16 branch decodes the whole text and writes it anew.
 */
#include "ByteEncodings.h"

#include <cstring>

namespace tarvolo::fuzz
{
namespace
{
// A byte position, so an insert can split a multi-byte character. The + 1 makes the end of the
// text a possible result and keeps the bound positive when the text is empty.
size_t somewhere (const std::string& text, juce::Random& r)
{
    return (size_t) r.nextInt ((int) text.size() + 1);
}

// UTF-16 code units of a UTF-8 text, read leniently as the framework does.
std::string asUtf16 (const std::string& text, bool bigEndian, bool mark)
{
    const auto s = juce::String::fromUTF8 (text.data(), (int) text.size());
    std::string out;
    auto unit = [&] (juce::uint16 u)
    {
        const char hi = (char) (u >> 8), lo = (char) (u & 0xff);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    // Written through unit, so the mark takes the byte order of the text: fe ff for big-endian, ff
    // fe for little-endian.
    if (mark)
        unit (0xfeff);
    for (auto p = s.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = (juce::uint32) p.getAndAdvance();
        if (c >= 0x10000)
        {
            // Above 0xffff a character needs two units: U+1F600 leaves 0xf600, whose upper bits
            // 0x3d give 0xd83d and lower ten bits 0x200 give 0xde00.
            unit ((juce::uint16) (0xd800 + ((c - 0x10000) >> 10)));
            unit ((juce::uint16) (0xdc00 + ((c - 0x10000) & 0x3ff)));
        }
        else
            unit ((juce::uint16) c);
    }
    return out;
}
} // namespace

const char* disguiseName (Disguise d)
{
    switch (d)
    {
        case Disguise::loneContinuation: return "lone continuation byte";
        case Disguise::overlong2: return "overlong 2-byte";
        case Disguise::overlong3: return "overlong 3-byte";
        case Disguise::overlong4: return "overlong 4-byte";
    }
    return "";
}

std::string disguised (char ch, Disguise d)
{
    const auto c = (unsigned char) ch;
    switch (d)
    {
        case Disguise::loneContinuation: return std::string (1, (char) (0x80 | (c & 0x3f)));
        case Disguise::overlong2: return { (char) (0xc0 | (c >> 6)), (char) (0x80 | (c & 0x3f)) };
        // The markup characters all lie below 0x40, so six bits hold the whole value and the bytes
        // before the last are constant: '<' (0x3c) becomes e0 80 bc.
        case Disguise::overlong3: return { (char) 0xe0, (char) 0x80, (char) (0x80 | (c & 0x3f)) };
        case Disguise::overlong4: return { (char) 0xf0, (char) 0x80, (char) 0x80, (char) (0x80 | (c & 0x3f)) };
    }
    return std::string (1, ch);
}

void disguiseAll (std::string& text, char c, Disguise d, double share, juce::Random& r)
{
    const auto form = disguised (c, d);
    std::string out;
    out.reserve (text.size() + text.size() / 2);
    for (const char t : text)
    {
        // A share of 1.0 or more draws no random number. The result goes to a separate string, so
        // bytes just written are not scanned again.
        if (t == c && (share >= 1.0 || r.nextDouble() < share))
            out += form;
        else
            out += t;
    }
    text.swap (out);
}

std::string damageEncoding (std::string& text, juce::Random& r)
{
    // The limits below are cumulative: 35 in 100 replace a character, the next 15 insert one, and
    // the last 10 add zero bytes.
    const int choice = r.nextInt (100);
    if (choice < 35)
    {
        const char c = markupCharacters[r.nextInt ((int) std::strlen (markupCharacters))];
        const auto d = (Disguise) r.nextInt (disguiseCount);
        const double share = r.nextBool() ? 1.0 : r.nextDouble();
        disguiseAll (text, c, d, share, r);
        return std::string ("'") + c + "' as " + disguiseName (d);
    }
    if (choice < 50)
    {
        const char c = markupCharacters[r.nextInt ((int) std::strlen (markupCharacters))];
        const auto d = (Disguise) r.nextInt (disguiseCount);
        for (int k = between (r, 1, 20); --k >= 0;)
            text.insert (somewhere (text, r), disguised (c, d));
        return std::string ("'") + c + "' inserted as " + disguiseName (d);
    }
    if (choice < 58)
    {
        static const char* const surrogates[] { "\xed\xa0\x80", "\xed\xbf\xbf", "\xed\xb0\x80",
                                                "\xed\xa0\xbd\xed\xb8\x80" };
        for (int k = between (r, 1, 8); --k >= 0;)
            text.insert (somewhere (text, r), pick (r, surrogates));
        return "surrogates";
    }
    if (choice < 66)
    {
        static const char* const cut[] { "\xc3", "\xe2\x82", "\xf0\x9f\x8e", "\xf0", "\xe0\x80", "\xc0" };
        // At the end of the text a decoder runs out of input inside the sequence; elsewhere it
        // meets unrelated bytes instead.
        if (r.nextBool())
            text += pick (r, cut);
        else
            for (int k = between (r, 1, 8); --k >= 0;)
                text.insert (somewhere (text, r), pick (r, cut));
        return "cut sequences";
    }
    if (choice < 72)
    {
        static const char* const others[] {
            "\xf8\x88\x80\x80\xbc", "\xfc\x84\x80\x80\x80\xbc", "\xfe", "\xff", "\xf4\x90\x80\x80", "\xc1\xbf"
        };
        for (int k = between (r, 1, 8); --k >= 0;)
            text.insert (somewhere (text, r), pick (r, others));
        return "invalid lead bytes";
    }
    if (choice < 82)
    {
        // The last mark needs its explicit length, because it starts with zero bytes and would
        // otherwise become an empty string.
        const std::string marks[] { "\xef\xbb\xbf", "\xff\xfe", "\xfe\xff", "\xef\xbb\xbf\xef\xbb\xbf",
                                    std::string ("\0\0\xfe\xff", 4) };
        text.insert (r.nextInt (4) == 0 ? somewhere (text, r) : 0, marks[(size_t) r.nextInt (5)]);
        return "byte-order mark";
    }
    if (choice < 90)
    {
        const bool big = r.nextBool(), mark = r.nextBool();
        text = asUtf16 (text, big, mark);
        return std::string ("whole text as UTF-16 ") + (big ? "BE" : "LE") + (mark ? " with mark" : "");
    }
    for (int k = between (r, 1, 6); --k >= 0;)
        text.insert (r.nextInt (5) == 0 ? 0 : somewhere (text, r), 1, '\0');
    return "zero bytes inside";
}
} // namespace tarvolo::fuzz
