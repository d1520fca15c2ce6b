#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// The one reader of every XML text the product keeps on disk or gets from a
// host: state blocks, preset files, the Default preset and the favourites
// settings file. It is the parser itself (the framework's XML parser never sees
// these texts) and reads without recursion, so what it checks is exactly what
// it builds. It accepts what the framework's XML writer produces and refuses the
// rest of XML that a plug-in state never needs:
// - the text must be well-formed UTF-8 (no overlong forms, lone continuation
//   bytes, surrogates, code points above U+10FFFF or cut sequences) without
//   control characters other than tab, line feed and carriage return;
// - an optional UTF-8 byte order mark and an optional XML declaration
//   (version, encoding UTF-8, standalone) at the very start; comments outside
//   tags; then exactly one root element;
// - elements and attributes with ASCII names, attribute values in double or
//   single quotes without '<', no attribute twice on one element, matching end
//   tags;
// - the five predefined entities and numeric character references to code
//   points other than 0, surrogates and anything above U+10FFFF;
// - no DOCTYPE or other declaration, no entity declarations or references to
//   them, no CDATA sections and no processing instructions;
// - at most maxNesting levels of elements (the root is level 1, an empty element
//   counts as a level), maxAttributes attributes on one element and maxElements
//   elements in all.
// A NUL byte ends the text as it ends a framework string; only more NUL bytes
// may follow it.
//
// - no character data: between tags only white space (dropped, as the
//   framework's parser drops it) and comments.
//
// The tree is the one the framework's parser builds from the same text.
namespace strictxml
{
inline constexpr int maxNesting = 64;
inline constexpr int maxAttributes = 64;
inline constexpr int maxElements = 100000;

// The root element of text, or nullptr when the text is refused.
std::unique_ptr<juce::XmlElement> parse (const char* text, size_t length);
} // namespace strictxml
