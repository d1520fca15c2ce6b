#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <utility>
#include <vector>

namespace tarvolo::test
{
inline std::string repeatedText (const std::string& s, int n)
{
    std::string out;
    out.reserve (s.size() * (size_t) n);
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A state block around an XML text, laid out as the framework writes one.
inline juce::MemoryBlock stateBlockOf (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// A valid state block with `levels` settings entries nested inside each other
// before the root's end: far deeper than any state when levels is large.
inline juce::MemoryBlock nestedDeep (const juce::MemoryBlock& validBlock, int levels)
{
    auto xml =
        juce::String::fromUTF8 (static_cast<const char*> (validBlock.getData()) + 8, (int) validBlock.getSize() - 9);
    const int at = xml.lastIndexOf ("</");
    xml = xml.substring (0, at) + juce::String::repeatedString ("<EXTRA>", levels) +
        juce::String::repeatedString ("</EXTRA>", levels) + xml.substring (at);
    return stateBlockOf (xml.toStdString());
}
// XML texts nested levels deep in three ways that a depth count made on the raw
// bytes missed, while the framework's parser recursed once per level (about
// 30,000 levels ran it out of stack): a '<' in an overlong form that its
// decoder reads as '<'; elements inside a DOCTYPE's internal subset (the parser
// ends the DOCTYPE at its first unbalanced '>', the count at "]>"); elements in
// an entity's text, expanded where the text references it.
inline std::vector<std::pair<std::string, std::string>> disguisedDeepTexts (int levels)
{
    return {
        { "nested through overlong '<' bytes",
          "<T596>" +
              repeatedText ("\xc0\xbc"
                            "EXTRA>",
                            levels) +
              "</T596>" },
        { "nested inside a DOCTYPE", "<!DOCTYPE T596 [>" + repeatedText ("<EXTRA>", levels) + "]><T596/>" },
        { "nested inside an entity",
          "<!DOCTYPE T596 [<!ENTITY e \"" + repeatedText ("<EXTRA>", levels) + "\">]><T596>&e;</T596>" },
    };
}
} // namespace tarvolo::test
