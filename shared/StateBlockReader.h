#pragma once

#include "shared/StrictXmlReader.h"

#include <juce_core/juce_core.h>

#include <memory>

// Reading a state block (what a host stores and every preset file holds): the
// bytes "VC2!", a little-endian 32-bit length, the XML text. Every reader of
// state blocks and preset files goes through here.
namespace stateblock
{
// Deepest element nesting accepted (the root is level 1). The state itself is
// two levels deep; a damaged or hostile file nested thousands deep is refused.
inline constexpr int maxNesting = strictxml::maxNesting;

// The XML of a state block, or nullptr. The header is taken as the framework
// takes it (more than 8 bytes, the magic, a length above 0; the text cut to the
// bytes present); the text is read by the strict reader, which refuses anything
// a state never holds (see StrictXmlReader.h).
std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);
} // namespace stateblock
