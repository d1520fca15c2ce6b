#include "shared/StrictXmlReader.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace strictxml
{
namespace
{
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart (char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameChar (char c)
{
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Well-formed UTF-8 after Unicode's table of well-formed byte sequences, and no
// control character but tab, LF and CR. Once this holds, every byte below 0x80
// is the character it looks like, so the ASCII tests below see exactly the
// characters that any decoder would.
bool isWellFormedText (const unsigned char* s, size_t n)
{
    size_t i = 0;
    while (i < n)
    {
        const unsigned c = s[i];
        if (c < 0x80)
        {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            ++i;
            continue;
        }

        size_t extra = 0;
        unsigned low = 0x80, high = 0xbf; // the allowed range of the second byte
        if (c >= 0xc2 && c <= 0xdf)
            extra = 1;
        else if (c == 0xe0)
            extra = 2, low = 0xa0; // shorter forms would be overlong
        else if ((c >= 0xe1 && c <= 0xec) || c == 0xee || c == 0xef)
            extra = 2;
        else if (c == 0xed)
            extra = 2, high = 0x9f; // beyond lie the surrogates
        else if (c == 0xf0)
            extra = 3, low = 0x90; // overlong below
        else if (c >= 0xf1 && c <= 0xf3)
            extra = 3;
        else if (c == 0xf4)
            extra = 3, high = 0x8f; // beyond lies everything above U+10FFFF
        else
            return false; // a lone continuation byte, an overlong lead byte (C0, C1) or F5 to FF

        if (n - i <= extra || s[i + 1] < low || s[i + 1] > high)
            return false;
        for (size_t k = 2; k <= extra; ++k)
            if ((s[i + k] & 0xc0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

void appendUtf8 (std::string& out, juce::uint32 c)
{
    if (c < 0x80)
        out += (char) c;
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}

juce::String toString (const char* utf8, size_t length)
{
    return juce::String::fromUTF8 (utf8, (int) length);
}

// One pass over the text with an explicit stack of open elements: no step
// recurses, whatever the text holds.
class Reader
{
public:
    Reader (const char* text, size_t length)
        : p (text),
          end (text + length)
    {
    }

    std::unique_ptr<juce::XmlElement> read()
    {
        if (startsWith ("\xef\xbb\xbf"))
            p += 3;
        if (startsWith ("<?xml") && p + 5 < end && (isSpace (p[5]) || p[5] == '?') && ! readDeclaration())
            return {};
        if (! readMisc() || p == end || *p != '<')
            return {};

        ++p;
        bool empty = false;
        auto first = readStartTag (empty);
        if (first == nullptr)
            return {};

        std::unique_ptr<juce::XmlElement> root;
        if (empty)
            root = std::move (first);
        else
            open.push_back ({ std::move (first), nameStart, nameLength, {}, {} });

        while (! open.empty())
        {
            if (p == end)
                return {}; // an element left open
            const char c = *p;
            if (c == '<')
            {
                if (startsWith ("<!--"))
                {
                    // The framework's parser reads text on across a comment.
                    if (! readComment())
                        return {};
                    continue;
                }
                if (p + 1 < end && (p[1] == '!' || p[1] == '?'))
                    return {}; // CDATA, a declaration or a processing instruction

                if (! flushText (open.back()))
                    return {};
                if (p + 1 < end && p[1] == '/')
                {
                    p += 2;
                    if (! readEndTag (open.back()))
                        return {};
                    auto done = finish (open.back());
                    open.pop_back();
                    if (open.empty())
                        root = std::move (done);
                    else
                        open.back().children.push_back (std::move (done));
                    continue;
                }

                ++p;
                if ((int) open.size() + 1 > maxNesting)
                    return {};
                auto element = readStartTag (empty);
                if (element == nullptr)
                    return {};
                if (empty)
                    open.back().children.push_back (std::move (element));
                else
                    open.push_back ({ std::move (element), nameStart, nameLength, {}, {} });
                continue;
            }

            if (c == '&')
            {
                if (! readReference (open.back().text))
                    return {};
                continue;
            }

            if (c == '\r')
            {
                // CR LF and a lone CR are read as LF, as the framework reads them.
                open.back().text += '\n';
                ++p;
                if (p < end && *p == '\n')
                    ++p;
                continue;
            }

            if (c == ']' && startsWith ("]]>"))
                return {};

            const char* run = p++;
            while (p < end && *p != '<' && *p != '&' && *p != '\r' && *p != ']')
                ++p;
            open.back().text.append (run, (size_t) (p - run));
        }

        if (! readMisc() || p != end)
            return {};
        return root;
    }

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        const char* name;
        size_t nameLength;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
        std::string text; // UTF-8 read since the last child element or tag
    };

    bool startsWith (const char* token) const
    {
        const size_t n = std::strlen (token);
        return (size_t) (end - p) >= n && std::memcmp (p, token, n) == 0;
    }

    bool skipSpace()
    {
        const char* from = p;
        while (p < end && isSpace (*p))
            ++p;
        return p != from;
    }

    bool readName()
    {
        if (p == end || ! isNameStart (*p))
            return false;
        nameStart = p;
        while (p < end && isNameChar (*p))
            ++p;
        nameLength = (size_t) (p - nameStart);
        return true;
    }

    // At "<!--": to just past "-->"; "--" may appear nowhere else inside.
    bool readComment()
    {
        for (const char* q = p + 4; q + 1 < end; ++q)
        {
            if (q[0] == '-' && q[1] == '-')
            {
                if (q + 2 == end || q[2] != '>')
                    return false;
                p = q + 3;
                return true;
            }
        }
        return false;
    }

    // White space and comments.
    bool readMisc()
    {
        for (;;)
        {
            skipSpace();
            if (! startsWith ("<!--"))
                return true;
            if (! readComment())
                return false;
        }
    }

    // At "<?xml": version (required), encoding (only UTF-8) and standalone, each once.
    bool readDeclaration()
    {
        p += 5;
        bool version = false, encoding = false, standalone = false;
        for (;;)
        {
            const bool spaced = skipSpace();
            if (startsWith ("?>"))
            {
                p += 2;
                return version;
            }
            if (! spaced)
                return false;

            const char* name = p;
            while (p < end && *p >= 'a' && *p <= 'z')
                ++p;
            const auto key = std::string (name, (size_t) (p - name));
            skipSpace();
            if (p == end || *p != '=')
                return false;
            ++p;
            skipSpace();
            if (p == end || (*p != '"' && *p != '\''))
                return false;
            const char quote = *p++;
            const char* value = p;
            while (p < end && *p != quote && (isNameChar (*p) || *p == '-'))
                ++p;
            if (p == end || *p != quote)
                return false;
            const auto text = juce::String (value, (size_t) (p - value));
            ++p;

            bool* seen = key == "version" ? &version
                : key == "encoding"       ? &encoding
                : key == "standalone"     ? &standalone
                                          : nullptr;
            if (seen == nullptr || *seen)
                return false;
            *seen = true;
            const bool valid = key == "version" ? text.startsWith ("1.")
                : key == "encoding"             ? text.equalsIgnoreCase ("UTF-8")
                                                : text == "yes" || text == "no";
            if (! valid)
                return false;
        }
    }

    // After "&": a predefined entity or a character reference, appended as UTF-8.
    bool readReference (std::string& out)
    {
        ++p;
        static const std::pair<const char*, char> named[] {
            { "amp;", '&' }, { "lt;", '<' }, { "gt;", '>' }, { "quot;", '"' }, { "apos;", '\'' },
        };
        for (const auto& [name, character] : named)
        {
            if (startsWith (name))
            {
                p += std::strlen (name);
                out += character;
                return true;
            }
        }

        if (p == end || *p != '#')
            return false; // any other entity would need a declaration, and there is none
        ++p;
        const bool hex = p < end && *p == 'x';
        if (hex)
            ++p;

        juce::uint32 code = 0;
        int digits = 0;
        for (; p < end && *p != ';'; ++p, ++digits)
        {
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) *p)
                                  : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
            if (digit < 0)
                return false;
            code = code * (hex ? 16u : 10u) + (juce::uint32) digit;
            if (code > 0x10ffff)
                return false;
        }
        if (p == end || digits == 0)
            return false;
        ++p;
        if (code == 0 || (code >= 0xd800 && code <= 0xdfff))
            return false;
        appendUtf8 (out, code);
        return true;
    }

    // After "<": the name, the attributes and the tag's end; empty is set for "/>".
    std::unique_ptr<juce::XmlElement> readStartTag (bool& empty)
    {
        if (++elements > maxElements || ! readName())
            return {};
        const char* tagName = nameStart;
        const size_t tagLength = nameLength;
        auto element = std::make_unique<juce::XmlElement> (toString (tagName, tagLength));

        std::vector<std::pair<const char*, size_t>> names;
        for (;;)
        {
            const bool spaced = skipSpace();
            if (p == end)
                return {};
            if (*p == '>' || (*p == '/' && p + 1 < end && p[1] == '>'))
            {
                empty = *p == '/';
                p += empty ? 2 : 1;
                nameStart = tagName;
                nameLength = tagLength;
                return element;
            }

            if (! spaced || ! readName())
                return {};
            for (const auto& [start, length] : names)
                if (length == nameLength && std::memcmp (start, nameStart, length) == 0)
                    return {};
            if ((int) names.size() >= maxAttributes)
                return {};
            names.emplace_back (nameStart, nameLength);

            skipSpace();
            if (p == end || *p != '=')
                return {};
            ++p;
            skipSpace();
            if (p == end || (*p != '"' && *p != '\''))
                return {};
            const char quote = *p++;

            // Attribute values are taken as written, as the framework's parser
            // takes them: no white space is folded.
            std::string value;
            while (p < end && *p != quote)
            {
                if (*p == '<')
                    return {};
                if (*p == '&')
                {
                    if (! readReference (value))
                        return {};
                    continue;
                }
                value += *p++;
            }
            if (p == end)
                return {};
            ++p;
            element->setAttribute (juce::Identifier (toString (nameStart, nameLength)),
                                   toString (value.data(), value.size()));
        }
    }

    // After "</": the open element's own name, white space, ">".
    bool readEndTag (const OpenElement& element)
    {
        if (! readName() || nameLength != element.nameLength || std::memcmp (nameStart, element.name, nameLength) != 0)
            return false;
        skipSpace();
        if (p == end || *p != '>')
            return false;
        ++p;
        return true;
    }

    // White space between elements is dropped, as the framework's parser drops
    // it. Any other character data is refused: no file of ours holds any, and the
    // framework's single-line writer dereferences a null line ending for an element
    // that follows a text element, so such a tree could not even be written back.
    static bool flushText (OpenElement& element)
    {
        if (element.text.empty())
            return true;
        const auto text = toString (element.text.data(), element.text.size());
        element.text.clear();
        return ! text.containsNonWhitespaceChars();
    }

    // The element with its children in order (each put in front, which costs
    // nothing, where appending walks the list).
    static std::unique_ptr<juce::XmlElement> finish (OpenElement& element)
    {
        for (auto child = element.children.rbegin(); child != element.children.rend(); ++child)
            element.element->prependChildElement (child->release());
        return std::move (element.element);
    }

    const char* p;
    const char* const end;
    const char* nameStart = nullptr;
    size_t nameLength = 0;
    int elements = 0;
    std::vector<OpenElement> open;
};
} // namespace

std::unique_ptr<juce::XmlElement> parse (const char* text, size_t length)
{
    if (text == nullptr)
        return {};

    // A NUL ends the text, as it ends a framework string; anything but more NULs
    // after it is no text of ours.
    if (const void* nul = std::memchr (text, 0, length))
    {
        const auto at = (size_t) (static_cast<const char*> (nul) - text);
        for (size_t i = at; i < length; ++i)
            if (text[i] != 0)
                return {};
        length = at;
    }

    if (! isWellFormedText (reinterpret_cast<const unsigned char*> (text), length))
        return {};
    return Reader (text, length).read();
}
} // namespace strictxml
