#include "TextForms.h"

#include "ByteEncodings.h"

#include <string_view>
#include <vector>

namespace tarvolo::fuzz
{
namespace
{
// Where the root element starts: the first '<' that opens an element.
size_t rootStart (const std::string& text)
{
    for (size_t i = text.find ('<'); i != std::string::npos; i = text.find ('<', i + 1))
        if (i + 1 < text.size() && text[i + 1] != '?' && text[i + 1] != '!')
            return i;
    return 0;
}

// Where the root element's closing tag starts (the end of the text for a root without one).
size_t rootEnd (const std::string& text)
{
    const auto at = text.rfind ("</");
    return at == std::string::npos ? text.size() : at;
}

// A place between two elements inside the root (or just before its end).
size_t boundary (const std::string& text, juce::Random& r)
{
    const auto start = rootStart (text), end = rootEnd (text);
    std::vector<size_t> places;
    for (size_t i = text.find ('>', start); i != std::string::npos && i < end; i = text.find ('>', i + 1))
        places.push_back (i + 1);
    if (places.empty() || r.nextInt (4) == 0)
        return end;
    return places[(size_t) r.nextInt ((int) places.size())];
}

int deepLevels (juce::Random& r)
{
    switch (r.nextInt (10))
    {
        case 0:
        case 1:
        case 2: return between (r, 65, 200);
        case 3:
        case 4:
        case 5: return between (r, 1000, 8000);
        default: return between (r, 30000, 80000);
    }
}

// Elements nested levels deep; with closing tags or without; no quotes, so it
// can stand inside a quoted entity value.
std::string nest (int levels, juce::Random& r)
{
    static const char* const tags[] { "EXTRA", "a", "PARAM", "T596", "VALUE" };
    const std::string tag = pick (r, tags);
    const bool closed = r.nextInt (4) != 0;
    const auto open = "<" + tag + ">", close = "</" + tag + ">";
    std::string out;
    out.reserve ((size_t) levels * (open.size() + close.size()));
    for (int k = 0; k < levels; ++k)
        out.append (open);
    if (closed)
        for (int k = 0; k < levels; ++k)
            out.append (close);
    return out;
}

void insertDoctype (std::string& text, const std::string& rootTag, const std::string& subset)
{
    text.insert (rootStart (text), "<!DOCTYPE " + rootTag + (subset.empty() ? "" : " [" + subset + "]") + ">");
}

// Replaces the value of some value attributes by a reference; true when one of
// them was a parameter's entry.
bool referenceInValues (std::string& text, const std::string& reference, juce::Random& r, const Vocabulary& words,
                        bool every)
{
    bool parameter = false;
    for (size_t at = text.find ("value=\""); at != std::string::npos; at = text.find ("value=\"", at + 1))
    {
        if (! every && r.nextInt (4) != 0)
            continue;
        const auto valueStart = at + 7, valueEnd = text.find ('"', valueStart);
        if (valueEnd == std::string::npos)
            break;
        // The id of the same tag: looked for between the tag's '<' and the value
        // only, so a huge text costs no more per value than a small one.
        if (const auto tagStart = text.rfind ('<', at); tagStart != std::string::npos)
        {
            const auto tag = std::string_view (text).substr (tagStart, at - tagStart);
            if (const auto idIn = tag.find ("id=\""); idIn != std::string_view::npos)
            {
                const auto idAt = tagStart + idIn;
                const auto id = text.substr (idAt + 4, text.find ('"', idAt + 4) - idAt - 4);
                for (const auto& p : words.parameterIds)
                    parameter = parameter || p == id;
            }
        }
        text.replace (valueStart, valueEnd - valueStart, reference);
    }
    return parameter;
}

std::string deepForm (std::string& text, juce::Random& r, const std::string& rootTag)
{
    const int levels = deepLevels (r);
    const auto levelsText = " (" + std::to_string (levels) + " levels)";
    auto body = nest (levels, r);
    switch (r.nextInt (12))
    {
        case 0:
        case 1: text.insert (boundary (text, r), body); return "nested deep" + levelsText;
        case 2:
        case 3:
        {
            const auto d = (Disguise) r.nextInt (disguiseCount);
            disguiseAll (body, '<', d, r.nextInt (4) == 0 ? 0.5 + 0.5 * r.nextDouble() : 1.0, r);
            if (r.nextBool())
                disguiseAll (body, '/', d, 1.0, r);
            text.insert (boundary (text, r), body);
            return std::string ("nested deep, '<' as ") + disguiseName (d) + levelsText;
        }
        case 4: insertDoctype (text, rootTag, body); return "nested deep in a doctype subset" + levelsText;
        case 5:
        {
            // The subset's '[' opens, a '>' ends the declaration for a reader that
            // counts brackets, and the ']' comes only after the nesting.
            text.insert (rootEnd (text), "]");
            text.insert (boundary (text, r), body);
            text.insert (rootStart (text), "<!DOCTYPE " + rootTag + " [>");
            return "nested deep behind an open doctype subset" + levelsText;
        }
        case 6:
        case 7:
        {
            text.insert (boundary (text, r), r.nextInt (4) == 0 ? "&n;&n;" : "&n;");
            if (r.nextInt (3) == 0)
                disguiseAll (body, '<', (Disguise) r.nextInt (disguiseCount), 1.0, r);
            insertDoctype (text, rootTag, "<!ENTITY n \"" + body + "\">");
            return "nested deep in an entity" + levelsText;
        }
        case 8:
            text.insert (boundary (text, r), "&n;");
            insertDoctype (text, rootTag, "<!ENTITY % p \"<!ENTITY n '" + body + "'>\"> %p;");
            return "nested deep in a parameter entity" + levelsText;
        case 9:
            text.insert (boundary (text, r), "&m;");
            insertDoctype (text, rootTag, "<!ENTITY n \"" + body + "\"> <!ENTITY m \"&n;\">");
            return "nested deep in an entity of an entity" + levelsText;
        case 10:
            text.insert (boundary (text, r), "<![CDATA[" + body + "]]>");
            return "nested deep in CDATA" + levelsText;
        default:
            if (r.nextBool())
            {
                text.insert (boundary (text, r), "<!--" + body + "-->");
                return "nested deep in a comment" + levelsText;
            }
            text.insert (boundary (text, r), "<?x " + body + "?>");
            return "nested deep in a processing instruction" + levelsText;
    }
}
} // namespace

std::string damageForm (std::string& text, juce::Random& r, const Vocabulary& words, FuzzCase& c,
                        const std::string& rootTag)
{
    const int choice = r.nextInt (100);
    if (choice < 8)
    {
        static const char* const tails[] {
            "",     " SYSTEM \"t596.dtd\"",   " PUBLIC \"-//x//y\" \"http://127.0.0.1/x.dtd\"", " []",
            " [ ]", " SYSTEM \"/etc/passwd\""
        };
        text.insert (rootStart (text),
                     "<!DOCTYPE " + (r.nextInt (4) == 0 ? std::string ("x") : rootTag) + pick (r, tails) + ">");
        return "doctype";
    }
    if (choice < 18)
    {
        const auto value = nastyValue (r);
        insertDoctype (text, rootTag, "<!ENTITY v \"" + value + "\">");
        const bool parameter = referenceInValues (text, "&v;", r, words, r.nextBool());
        if (parameter && isNonFiniteText (value))
            c.nonFiniteParameter = true;
        if (r.nextBool())
            text.insert (boundary (text, r), "&v;");
        return "internal entity";
    }
    if (choice < 24)
    {
        const std::string targets[] { "/etc/hostname", words.outside + "/x", "../../../outside/x",
                                      "/dev/zero",     "file:///etc/passwd", "http://127.0.0.1:9/x" };
        insertDoctype (text, rootTag,
                       "<!ENTITY x SYSTEM \"" + targets[(size_t) r.nextInt ((int) std::size (targets))] + "\">");
        referenceInValues (text, "&x;", r, words, false);
        text.insert (boundary (text, r), "&x;");
        return "external entity";
    }
    if (choice < 28)
    {
        const auto value = nastyValue (r);
        insertDoctype (text, rootTag, "<!ENTITY % p \"<!ENTITY v '" + value + "'>\"> %p;");
        if (referenceInValues (text, "&v;", r, words, r.nextBool()) && isNonFiniteText (value))
            c.nonFiniteParameter = true;
        return "parameter entity";
    }
    if (choice < 34)
    {
        std::string subset;
        switch (r.nextInt (3))
        {
            case 0: subset = "<!ENTITY a \"&a;\">"; break;
            case 1: subset = "<!ENTITY a \"x&b;\"> <!ENTITY b \"&a;y\">"; break;
            default:
            {
                const int n = between (r, 50, 3000);
                for (int k = 0; k < n; ++k)
                    subset += "<!ENTITY a" + std::to_string (k) + " \"&a" + std::to_string (k + 1) + ";\"> ";
                subset += "<!ENTITY a" + std::to_string (n) + " \"0.5\">";
                c.deep = true;
            }
        }
        insertDoctype (text, rootTag, subset);
        referenceInValues (text, "&a0;", r, words, false);
        text.insert (boundary (text, r), r.nextBool() ? "&a;" : "&a0;");
        return "entities referring to entities";
    }
    if (choice < 40)
    {
        static const char* const contents[] {
            "nan", "<PARAM id=\"cv_t596_drive_sldr\" value=\"nan\"/>", "]]", "<", "<T596>", "<![CDATA[", "\xc0\xbc"
        };
        for (int k = between (r, 1, 4); --k >= 0;)
            text.insert (boundary (text, r),
                         std::string ("<![CDATA[") + pick (r, contents) + (r.nextInt (8) == 0 ? "" : "]]>"));
        return "CDATA sections";
    }
    if (choice < 46)
    {
        static const char* const pieces[] { "<!-- x -->", "<!-- -- -->", "<!-- <T596> -->",
                                            "<!--",       "<?x y?>",     "<?xml version=\"1.0\"?>",
                                            "<?",         "<!x>",        "text",
                                            "<T596/>",    "-->" };
        const std::string piece = pick (r, pieces);
        switch (r.nextInt (3))
        {
            case 0: text.insert (rootStart (text), piece); break;
            case 1: text.insert (boundary (text, r), piece); break;
            default: text += piece; break;
        }
        return "comment, instruction or stray markup";
    }
    if (choice < 50)
    {
        static const char* const references[] { "&#0;",  "&#x110000;",     "&#xD800;",
                                                "&#60;", "&#x3C;PARAM",    "&lt;PARAM id=&quot;x&quot;/&gt;",
                                                "&#-1;", "&#99999999999;", "&",
                                                "&nan;" };
        const std::string reference = pick (r, references);
        if (r.nextBool())
            referenceInValues (text, reference, r, words, false);
        else
            text.insert (boundary (text, r), reference);
        return "character references";
    }
    c.deep = true;
    return deepForm (text, r, rootTag);
}
} // namespace tarvolo::fuzz
