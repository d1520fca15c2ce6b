#include "XmlNode.h"

namespace tarvolo::fuzz
{
namespace
{
void escapeInto (std::string& out, const std::string& s, bool attribute)
{
    for (const char c : s)
    {
        switch (c)
        {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (attribute)
                    out += "&quot;";
                else
                    out += c;
                break;
            default:
                if ((unsigned char) c < 32 && (attribute || (c != '\t' && c != '\n' && c != '\r')))
                    out += "&#" + std::to_string ((int) (unsigned char) c) + ";";
                else
                    out += c;
        }
    }
}

void write (std::string& out, const XmlNode& node)
{
    out += '<';
    out += node.tag;
    for (const auto& [name, value] : node.attributes)
    {
        out += ' ';
        out += name;
        out += "=\"";
        escapeInto (out, value, true);
        out += '"';
    }
    if (node.text.empty() && node.children.empty())
    {
        out += "/>";
        return;
    }
    out += '>';
    escapeInto (out, node.text, false);
    for (const auto& child : node.children)
        write (out, child);
    out += "</";
    out += node.tag;
    out += '>';
}

void collect (XmlNode& node, std::vector<XmlNode*>& into)
{
    into.push_back (&node);
    for (auto& child : node.children)
        collect (child, into);
}
} // namespace

const std::string* XmlNode::attribute (const std::string& name) const
{
    for (const auto& a : attributes)
        if (a.first == name)
            return &a.second;
    return nullptr;
}

XmlNode nodeOf (const juce::XmlElement& element)
{
    XmlNode node;
    node.tag = element.getTagName().toStdString();
    for (int i = 0; i < element.getNumAttributes(); ++i)
        node.attributes.emplace_back (element.getAttributeName (i).toStdString(),
                                      element.getAttributeValue (i).toStdString());
    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
            node.text += child->getText().toStdString();
        else
            node.children.push_back (nodeOf (*child));
    }
    return node;
}

std::string textOf (const XmlNode& root, bool declaration)
{
    std::string out;
    if (declaration)
        out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    write (out, root);
    return out;
}

std::vector<XmlNode*> allNodes (XmlNode& root)
{
    std::vector<XmlNode*> nodes;
    collect (root, nodes);
    return nodes;
}
} // namespace tarvolo::fuzz
