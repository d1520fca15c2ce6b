#include "XmlMutations.h"

#include <algorithm>
#include <cmath>

namespace tarvolo::fuzz
{
namespace
{
std::string longDigits (juce::Random& r)
{
    switch (r.nextInt (4))
    {
        case 0: return std::string ((size_t) between (r, 40, 400), '9');
        case 1: return "0." + std::string ((size_t) between (r, 300, 5000), '1');
        case 2: return "1" + std::string ((size_t) between (r, 39, 400), '0');
        default: return "-" + std::string ((size_t) between (r, 1000, 20000), '7');
    }
}

std::string randomName (juce::Random& r)
{
    static const char* const names[] { "T596", "t596", "PARAM", "EXTRA", "VALUE", "param", "Param", "X", "a", "T5960" };
    if (r.nextBool())
        return pick (r, names);
    std::string s (1, (char) ('A' + r.nextInt (26)));
    for (int n = r.nextInt (12); --n >= 0;)
        s += (char) ("abcdefghijklmnopqrstuvwxyz0123456789_-."[r.nextInt (39)]);
    return s;
}

const std::string& someParameterId (juce::Random& r, const Vocabulary& words)
{
    return words.parameterIds[(size_t) r.nextInt ((int) words.parameterIds.size())];
}

bool carriesParameterId (const XmlNode& node, const Vocabulary& words)
{
    for (const auto& [name, value] : node.attributes)
        if (name == "id" &&
            std::find (words.parameterIds.begin(), words.parameterIds.end(), value) != words.parameterIds.end())
            return true;
    return false;
}

// A node other than the root, or nullptr.
XmlNode* someInnerNode (XmlNode& root, juce::Random& r)
{
    auto nodes = allNodes (root);
    return nodes.size() < 2 ? nullptr : nodes[(size_t) between (r, 1, (int) nodes.size() - 1)];
}

// The node and its parent; the parent is null for the root.
std::pair<XmlNode*, XmlNode*> someNodeWithParent (XmlNode& root, juce::Random& r)
{
    std::vector<std::pair<XmlNode*, XmlNode*>> all;
    std::vector<std::pair<XmlNode*, XmlNode*>> stack { { &root, nullptr } };
    while (! stack.empty())
    {
        auto entry = stack.back();
        stack.pop_back();
        all.push_back (entry);
        for (auto& child : entry.first->children)
            stack.push_back ({ &child, entry.first });
    }
    return all[(size_t) r.nextInt ((int) all.size())];
}

void markIfNonFinite (const XmlNode& node, const Vocabulary& words, FuzzCase& c)
{
    if (! carriesParameterId (node, words))
        return;
    for (const auto& [name, value] : node.attributes)
        if (name == "value" && isNonFiniteText (value))
            c.nonFiniteParameter = true;
}

std::string settingsValue (juce::Random& r, const Vocabulary& words, const std::string& key)
{
    if (key.find ("presetname") != std::string::npos && r.nextBool())
        return nastyPath (r, words);
    return nastyValue (r);
}
} // namespace

bool isNonFiniteText (const std::string& text)
{
    const juce::String t (text);
    if (t.containsIgnoreCase ("nan") || t.containsIgnoreCase ("inf"))
        return true;
    return ! std::isfinite ((float) t.getDoubleValue());
}

std::string nastyValue (juce::Random& r)
{
    static const char* const texts[] {
        "nan",   "NaN",  "-nan", "inf",    "-inf",   "Infinity",     "1e30", "-1e30",  "1e39", "-1e39", "1e308", "-0",
        "0x10",  "",     " 1 ",  "1e-45",  "1e-320", "abc",          "1,5",  "--1",    "+",    ".",     "1e",    "\t2",
        "0.5.5", "true", "null", "1.#INF", "4e38",   "3.4028236e38", " nan", "0.5nan", "+inf", "-0.0",  "1e+",   "0 1",
    };
    switch (r.nextInt (6))
    {
        case 0: return longDigits (r);
        case 1:
            return juce::String (r.nextDouble() * std::pow (10.0, r.nextInt (60) - 20) * (r.nextBool() ? 1 : -1))
                .toStdString();
        case 2: return juce::String (r.nextFloat()).toStdString(); // a value that looks right
        default: return pick (r, texts);
    }
}

std::string nastyPath (juce::Random& r, const Vocabulary& words)
{
    const std::string names[] {
        "../../outside/x",
        "..",
        ".",
        "/",
        "\\",
        "..\\..\\x",
        words.outside + "/x",
        words.outside,
        "C:\\Windows\\x",
        "~/x",
        "FAV/../../x",
        "a/b/../../../../x",
        std::string (400, 'L'),
        "Default",
        "x.T596Preset",
        "sub/",
        "//",
        "*?<>|:",
        "FAV",
        "Sub/Deeper/Preset",
        "",
        "/dev/zero",
        "/proc/self/mem",
    };
    return names[(size_t) r.nextInt ((int) std::size (names))];
}

std::string mutateStateModel (XmlNode& root, juce::Random& r, const Vocabulary& words, FuzzCase& c)
{
    static const char* const tags[] { "PARAM", "EXTRA", "T596", "param", "extra", "VALUE", "PROPERTIES" };
    const int choice = r.nextInt (100);

    if (choice < 22)
    {
        // A parameter's id on an element that is not (only) its PARAM entry, at any depth.
        XmlNode node;
        node.tag = r.nextInt (4) == 0 ? randomName (r) : std::string (pick (r, tags));
        const auto name = "parameter id on " + node.tag;
        const auto& id = someParameterId (r, words);
        const auto value = nastyValue (r);
        if (r.nextInt (5) == 0)
            node.attributes = { { "value", value }, { "id", id } };
        else
            node.attributes = { { "id", id }, { "value", value } };
        if (r.nextInt (6) == 0)
            node.attributes.emplace_back ("value", nastyValue (r));
        markIfNonFinite (node, words, c);

        XmlNode* parent = &root;
        if (r.nextInt (3) == 0)
            if (auto* inner = someInnerNode (root, r))
                parent = inner;
        for (int wrap = r.nextInt (3) == 0 ? between (r, 1, 6) : 0; --wrap >= 0;)
        {
            XmlNode outer;
            outer.tag = r.nextBool() ? "EXTRA" : randomName (r);
            outer.children.push_back (std::move (node));
            node = std::move (outer);
        }
        // Often ahead of the real entry, where a reader that takes the first
        // element carrying the id finds it.
        const auto at = r.nextBool() ? 0 : r.nextInt ((int) parent->children.size() + 1);
        parent->children.insert (parent->children.begin() + at, std::move (node));
        return name;
    }
    if (choice < 40)
    {
        // A parameter entry's value.
        std::vector<XmlNode*> entries;
        for (auto* n : allNodes (root))
            if (carriesParameterId (*n, words))
                entries.push_back (n);
        if (entries.empty())
            return "no parameter entry";
        for (int k = r.nextInt (4) == 0 ? between (r, 2, 81) : 1; --k >= 0;)
        {
            auto* n = entries[(size_t) r.nextInt ((int) entries.size())];
            const auto value = nastyValue (r);
            bool set = false;
            for (auto& a : n->attributes)
                if (a.first == "value" && ! set)
                {
                    a.second = value;
                    set = true;
                }
            if (! set)
                n->attributes.emplace_back ("value", value);
            markIfNonFinite (*n, words, c);
        }
        return "parameter value";
    }
    if (choice < 52)
    {
        // The same attribute twice (a good value first, a bad one after, or the other way).
        auto* n = someInnerNode (root, r);
        if (n == nullptr || n->attributes.empty())
            return "no attribute to repeat";
        const auto name = r.nextInt (4) == 0 ? n->attributes[(size_t) r.nextInt ((int) n->attributes.size())].first
                                             : std::string ("value");
        const auto value = name == "id" ? someParameterId (r, words) : nastyValue (r);
        if (r.nextBool())
            n->attributes.emplace_back (name, value);
        else
            n->attributes.insert (n->attributes.begin(), { name, value });
        if (name == "value" || name == "id")
            for (const auto& a : n->attributes)
                if (a.first == "value" && isNonFiniteText (a.second) && carriesParameterId (*n, words))
                    c.nonFiniteParameter = true;
        return "attribute repeated";
    }
    if (choice < 58)
    {
        for (int k = between (r, 1, r.nextBool() ? 3 : 40); --k >= 0;)
        {
            auto [node, parent] = someNodeWithParent (root, r);
            if (parent == nullptr)
                continue;
            for (size_t i = 0; i < parent->children.size(); ++i)
                if (&parent->children[i] == node)
                {
                    parent->children.erase (parent->children.begin() + (long) i);
                    break;
                }
        }
        return "elements removed";
    }
    if (choice < 65)
    {
        auto [node, parent] = someNodeWithParent (root, r);
        if (parent == nullptr)
            return "root not duplicated";
        auto copy = *node;
        if (r.nextBool())
            for (auto& a : copy.attributes)
                if (a.first == "value")
                    a.second = nastyValue (r);
        markIfNonFinite (copy, words, c);
        const int copies = r.nextInt (8) == 0 ? between (r, 10, 400) : 1;
        auto* target = r.nextInt (4) == 0 ? someInnerNode (root, r) : parent;
        if (target == nullptr)
            target = parent;
        for (int k = 0; k < copies; ++k)
            target->children.insert (target->children.begin() + r.nextInt ((int) target->children.size() + 1), copy);
        return "element duplicated";
    }
    if (choice < 70)
    {
        auto& children = root.children;
        switch (r.nextInt (3))
        {
            case 0:
                for (size_t i = children.size(); i > 1; --i)
                    std::swap (children[i - 1], children[(size_t) r.nextInt ((int) i)]);
                return "elements shuffled";
            case 1: std::reverse (children.begin(), children.end()); return "elements reversed";
            default:
            {
                if (children.size() < 2)
                    return "nothing to move";
                auto moved = children[(size_t) r.nextInt ((int) children.size())];
                children.insert (children.begin() + r.nextInt ((int) children.size()), moved);
                return "element moved ahead";
            }
        }
    }
    if (choice < 78)
    {
        auto* n = someInnerNode (root, r);
        if (n == nullptr)
            return "no element";
        switch (r.nextInt (6))
        {
            case 0: n->attributes.emplace_back (randomName (r), nastyValue (r)); return "attribute added";
            case 1:
                n->attributes.erase (std::remove_if (n->attributes.begin(), n->attributes.end(),
                                                     [] (const auto& a) { return a.first == "id"; }),
                                     n->attributes.end());
                return "id removed";
            case 2:
                n->attributes.erase (std::remove_if (n->attributes.begin(), n->attributes.end(),
                                                     [] (const auto& a) { return a.first == "value"; }),
                                     n->attributes.end());
                return "value removed";
            case 3: std::reverse (n->attributes.begin(), n->attributes.end()); return "attributes reordered";
            case 4:
                for (auto& a : n->attributes)
                    if (a.first == "value")
                        a.first = r.nextBool() ? "Value" : "VALUE";
                return "value renamed";
            default:
                for (auto& a : n->attributes)
                    if (a.first == "id")
                    {
                        juce::String id (a.second);
                        a.second = (r.nextBool() ? id.toUpperCase() : " " + id + " ").toStdString();
                    }
                return "id altered";
        }
    }
    if (choice < 81)
    {
        static const char* const roots[] { "t596", "T5960", "PARAM", "EXTRA", "T59", "x:T596", "PROPERTIES", "t596 " };
        root.tag = pick (r, roots);
        return "root tag";
    }
    if (choice < 84)
    {
        auto* n = r.nextInt (3) == 0 ? &root : someInnerNode (root, r);
        if (n == nullptr)
            n = &root;
        if (r.nextBool())
            for (int k = between (r, 200, 3000); --k >= 0;)
                n->attributes.emplace_back ("a" + std::to_string (k), nastyValue (r));
        else
            for (int k = between (r, 200, 8000); --k >= 0;)
                n->attributes.emplace_back ("value", k % 2 == 0 ? "0.5" : "nan");
        markIfNonFinite (*n, words, c);
        return "huge attribute count";
    }
    if (choice < 95)
    {
        for (int k = between (r, 1, 4); --k >= 0;)
        {
            XmlNode entry;
            entry.tag = r.nextInt (8) == 0 ? "extra" : "EXTRA";
            auto key = words.settingsKeys[(size_t) r.nextInt ((int) words.settingsKeys.size())];
            if (r.nextInt (6) == 0)
                key = juce::String (key).toUpperCase().toStdString();
            entry.attributes = { { "id", key }, { "value", settingsValue (r, words, key) } };
            root.children.insert (root.children.begin() + r.nextInt ((int) root.children.size() + 1), entry);
        }
        return "settings entries";
    }
    auto* n = r.nextBool() ? &root : someInnerNode (root, r);
    if (n == nullptr)
        n = &root;
    n->text = nastyValue (r);
    return "text inside";
}

std::string mutateFavouritesModel (XmlNode& root, juce::Random& r, const Vocabulary& words)
{
    const int choice = r.nextInt (100);
    auto paths = [&]
    {
        std::string s;
        for (int k = between (r, 1, r.nextInt (10) == 0 ? 500 : 6); --k >= 0;)
            s += (r.nextBool() ? nastyPath (r, words) : nastyValue (r)) + (r.nextBool() ? "\n" : "\r\n");
        return s;
    };
    if (choice < 25)
    {
        XmlNode value;
        value.tag = r.nextInt (4) == 0 ? randomName (r) : "VALUE";
        value.attributes = { { "name", r.nextInt (4) == 0 ? randomName (r) : "favoritePresets" }, { "val", paths() } };
        auto* parent = r.nextInt (3) == 0 ? someInnerNode (root, r) : &root;
        if (parent == nullptr)
            parent = &root;
        parent->children.insert (parent->children.begin() + r.nextInt ((int) parent->children.size() + 1), value);
        return "entry added";
    }
    if (choice < 45)
    {
        for (auto* n : allNodes (root))
            for (auto& a : n->attributes)
                if (a.first == "val")
                    a.second = paths();
        return "favourites damaged";
    }
    if (choice < 55)
    {
        auto* n = someInnerNode (root, r);
        if (n == nullptr || n->attributes.empty())
            return "no attribute to repeat";
        const auto name = n->attributes[(size_t) r.nextInt ((int) n->attributes.size())].first;
        n->attributes.emplace_back (name, paths());
        return "attribute repeated";
    }
    if (choice < 65)
    {
        auto [node, parent] = someNodeWithParent (root, r);
        if (parent != nullptr)
        {
            // A copy: node points into the very vector that grows.
            const XmlNode copy = *node;
            for (int k = r.nextInt (6) == 0 ? between (r, 10, 400) : 1; --k >= 0;)
                parent->children.push_back (copy);
        }
        return "entry duplicated";
    }
    if (choice < 72)
    {
        root.children.clear();
        return "entries removed";
    }
    if (choice < 80)
    {
        static const char* const roots[] { "properties", "PROPERTIE", "VALUE", "T596", "x" };
        root.tag = pick (r, roots);
        return "root tag";
    }
    if (choice < 88)
    {
        auto* n = r.nextBool() ? &root : someInnerNode (root, r);
        if (n == nullptr)
            n = &root;
        for (int k = between (r, 200, 3000); --k >= 0;)
            n->attributes.emplace_back (r.nextBool() ? "val" : "a" + std::to_string (k), nastyPath (r, words));
        return "huge attribute count";
    }
    if (choice < 94)
    {
        for (auto* n : allNodes (root))
            for (auto& a : n->attributes)
                if (r.nextBool())
                    a.first = randomName (r);
        return "attributes renamed";
    }
    root.text = paths();
    return "text inside";
}
} // namespace tarvolo::fuzz
