#pragma once

#include <juce_core/juce_core.h>

namespace tarvolo::test
{
// A valid state block with `levels` settings entries nested inside each other
// before the root's end: far deeper than any state when levels is large.
inline juce::MemoryBlock nestedDeep (const juce::MemoryBlock& validBlock, int levels)
{
    auto xml =
        juce::String::fromUTF8 (static_cast<const char*> (validBlock.getData()) + 8, (int) validBlock.getSize() - 9);
    const int at = xml.lastIndexOf ("</");
    xml = xml.substring (0, at) + juce::String::repeatedString ("<EXTRA>", levels) +
        juce::String::repeatedString ("</EXTRA>", levels) + xml.substring (at);

    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) xml.getNumBytesAsUTF8());
    out << xml;
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace tarvolo::test
