/*
 * Turns a stored state block into XML in three steps: check the header, measure element nesting on
 * the raw bytes, and only then hand the text to the parser. The nesting scan is one forward loop
 * without recursion, so its own stack use does not grow with the input. It keeps a depth counter
 * and does not match tag names, leaving malformed text for the parser to judge.
 */
#include "shared/StateBlockReader.h"

#include <cstring>

namespace stateblock
{
namespace
{
// The position just after the first occurrence of token at or after i, or end.
size_t skipPast (const char* text, size_t i, size_t end, const char* token)
{
    // The loop tests i + n against end before comparing, so nothing past end is read. An
    // unterminated section returns end, which stops the caller's loop.
    const size_t n = std::strlen (token);
    for (; i + n <= end; ++i)
        if (std::memcmp (text + i, token, n) == 0)
            return i + n;
    return end;
}

bool startsWith (const char* text, size_t i, size_t end, const char* token)
{
    const size_t n = std::strlen (token);
    return i + n <= end && std::memcmp (text + i, token, n) == 0;
}
} // namespace

int nestingDepth (const char* text, size_t length, int limit)
{
    int depth = 0, deepest = 0;
    size_t i = 0;
    while (i < length)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (text, i, length, "<!--"))
            i = skipPast (text, i + 4, length, "-->");
        else if (startsWith (text, i, length, "<![CDATA["))
            i = skipPast (text, i + 9, length, "]]>");
        else if (startsWith (text, i, length, "<?"))
            i = skipPast (text, i + 2, length, "?>");
        else if (startsWith (text, i, length, "<!"))
        {
            // A declaration; one with an internal subset ends at "]>".
            size_t j = i + 2;
            while (j < length && text[j] != '>' && text[j] != '[')
                ++j;
            // An opening bracket means inner declarations with closing marks of their own, so the
            // first such mark must not end the whole declaration.
            i = j < length && text[j] == '[' ? skipPast (text, j, length, "]") : j;
            i = skipPast (text, i, length, ">");
        }
        else if (startsWith (text, i, length, "</"))
        {
            depth = juce::jmax (0, depth - 1);
            i = skipPast (text, i + 2, length, ">");
        }
        else
        {
            // A start tag: to its closing '>' outside quotes; "/>" closes it at once.
            size_t j = i + 1;
            char quote = 0;
            for (; j < length; ++j)
            {
                const char c = text[j];
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            // An unclosed tag leaves j at length and counts as a level; i then becomes length + 1
            // and the loop ends.
            const bool selfClosing = j < length && text[j - 1] == '/';
            if (! selfClosing)
            {
                deepest = juce::jmax (deepest, ++depth);
                if (deepest > limit)
                    return deepest;
            }
            i = j + 1;
        }
    }
    return deepest;
}

std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || std::memcmp (data, "VC2!", 4) != 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    // A stored length with the top bit set turns negative here and is refused below.
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return {};

    // With 108 bytes in the block and a stored length of 500, 100 bytes of text are used; with a
    // stored length of 40, only 40.
    const auto textLength = (size_t) juce::jmin (sizeInBytes - 8, length);
    if (nestingDepth (bytes + 8, textLength, maxNesting) > maxNesting)
        return {};

    return juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) textLength));
}
} // namespace stateblock
