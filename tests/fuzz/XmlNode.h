#pragma once

// A plain model of an XML document that, unlike juce::XmlElement, can hold what
// a hostile file holds: the same attribute twice, attributes in any order, any
// tag. Written out on one line as the framework writes a state.

#include <juce_core/juce_core.h>

#include <string>
#include <utility>
#include <vector>

namespace tarvolo::fuzz
{
struct XmlNode
{
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text; // written (escaped) before the children
    std::vector<XmlNode> children;

    const std::string* attribute (const std::string& name) const;
};

XmlNode nodeOf (const juce::XmlElement& element);

// The document as UTF-8 text: optionally the standard declaration and one blank,
// then the root element, all on one line.
std::string textOf (const XmlNode& root, bool declaration);

// Every node of the tree, the root first (pointers stay valid until the tree changes).
std::vector<XmlNode*> allNodes (XmlNode& root);
} // namespace tarvolo::fuzz
