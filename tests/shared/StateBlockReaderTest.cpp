#include "shared/StateBlockReader.h"

#include <gtest/gtest.h>

#include <cstring>

// The nesting count that guards the parser: element levels only, never what
// comments, declarations, CDATA or quoted values hold.
TEST (StateBlockReader, NestingDepthCountsElementLevelsOnly)
{
    struct Row
    {
        const char* text;
        int depth;
    };
    const Row rows[] {
        { "", 0 },
        { "<a/>", 0 },
        { "<a></a>", 1 },
        { "<?xml version=\"1.0\"?> <T596><PARAM id=\"x\" value=\"1\"/><EXTRA id=\"y\" value=\"2\"/></T596>", 1 },
        { "<a><b><c></c></b></a>", 3 },
        { "<a><b/><b/><b><c/></b></a>", 2 },
        { "<a><!-- <b><c><d> --></a>", 1 },
        { "<a><![CDATA[<b><c><d>]]></a>", 1 },
        { "<!DOCTYPE a [<!ENTITY e \"<b><c>\">]><a></a>", 1 },
        { "<a x=\"/>\"><b y='>'></b></a>", 2 },
        { "<a><b><c>", 3 },              // unclosed: still counted
        { "</a></b><a><b></b></a>", 2 }, // stray closing tags never go below 0
    };
    for (const auto& r : rows)
        EXPECT_EQ (stateblock::nestingDepth (r.text, std::strlen (r.text), 100), r.depth) << r.text;

    // Counting stops just beyond the limit.
    const auto deep = juce::String::repeatedString ("<a>", 100000);
    EXPECT_EQ (stateblock::nestingDepth (deep.toRawUTF8(), (size_t) deep.length(), 64), 65);
}
