#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading a state block (what a host stores and every preset file holds): the
// bytes "VC2!", a little-endian 32-bit length, the XML text. Every reader of
// state blocks and preset files goes through here.
namespace stateblock
{
// Deepest element nesting accepted. The state itself is two levels deep; the
// framework's XML parser and tree builder recurse once per level, so a damaged
// or hostile file nested thousands deep would exhaust the stack.
inline constexpr int maxNesting = 64;

// The XML of a state block, or nullptr. Accepted as the framework accepts it
// (more than 8 bytes, the magic, a length above 0; the text cut to the bytes
// present, read as UTF-8), and only when its elements nest no deeper than
// maxNesting: that is checked on the raw text before anything parses it.
std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);

// The deepest element nesting of an XML text, counted without parsing it
// (comments, processing instructions, declarations and CDATA sections skipped;
// quoted attribute values honoured). Stops counting once beyond limit.
int nestingDepth (const char* text, size_t length, int limit);
} // namespace stateblock
