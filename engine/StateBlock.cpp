/*
 * Rewrites the parameter children of a state tree so that saving and restoring both deal with one
 * legal value per parameter. Both public functions go through rebuild and differ only in the
 * callback that supplies the value: cleaning parses it from the child found in the tree, writing
 * asks the live parameter. rebuild first records where each parameter occurs, then assembles a
 * complete new child list and swaps it in. Nothing is kept between calls, and the edits bypass any
 * undo manager.
 */
#include "engine/StateBlock.h"

#include <cmath>
#include <functional>
#include <map>

namespace StateBlock
{
namespace
{
const juce::Identifier parameterType ("PARAM"), idProperty ("id"), valueProperty ("value");

// Checks the whole text because getDoubleValue would accept a numeric prefix, reading "12abc" as
// 12. Digits may stand on either side of the point, so ".5" and "5." pass while "." and "1e" fail.
bool isDecimalNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    while (p.isDigit())
    {
        ++p;
        ++digits;
    }
    if (*p == '.')
    {
        ++p;
        while (p.isDigit())
        {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (! p.isDigit())
            return false;
        while (p.isDigit())
            ++p;
    }
    return p.isEmpty();
}

using ValueFor = std::function<float (const juce::RangedAudioParameter&, const juce::ValueTree& lastChild)>;

// Replaces every child that carries a parameter's identifier by one PARAM child
// per parameter, in the place of the first; parameters without any such child
// get theirs at the end. lastChild is the one the framework would read (invalid
// when there is none).
void rebuild (juce::ValueTree& state, const juce::AudioProcessor& processor, const ValueFor& valueFor)
{
    juce::HashMap<juce::String, juce::RangedAudioParameter*> byId;
    juce::Array<juce::RangedAudioParameter*> parameters;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            byId.set (ranged->getParameterID(), ranged);
            parameters.add (ranged);
        }

    // The framework compares identifiers with their case.
    auto parameterOf = [&] (const juce::ValueTree& child) -> juce::RangedAudioParameter*
    {
        const auto* id = child.getPropertyPointer (idProperty);
        // An unknown key gives a null pointer, which marks the child as a settings entry to be
        // kept.
        return id != nullptr ? byId[id->toString()] : nullptr;
    };

    std::map<juce::RangedAudioParameter*, juce::ValueTree> lastChild;
    std::map<juce::RangedAudioParameter*, int> firstIndex;
    for (int i = 0; i < state.getNumChildren(); ++i)
        if (auto* p = parameterOf (state.getChild (i)))
        {
            lastChild[p] = state.getChild (i);
            // emplace never overwrites, whereas the assignment above does: with children 2 and 5
            // naming one parameter, the new child takes position 2 and its value comes from child
            // 5.
            firstIndex.emplace (p, i);
        }

    auto makeChild = [&] (juce::RangedAudioParameter& p)
    {
        juce::ValueTree child (parameterType);
        child.setProperty (idProperty, p.getParameterID(), nullptr);
        const auto found = lastChild.find (&p);
        child.setProperty (valueProperty,
                           (double) valueFor (p, found != lastChild.end() ? found->second : juce::ValueTree()),
                           nullptr);
        return child;
    };

    juce::Array<juce::ValueTree> children;
    for (int i = 0; i < state.getNumChildren(); ++i)
    {
        auto child = state.getChild (i);
        if (auto* p = parameterOf (child))
        {
            if (firstIndex[p] == i)
                children.add (makeChild (*p));
        }
        else
        {
            children.add (child);
        }
    }
    for (auto* p : parameters)
        if (firstIndex.count (p) == 0)
            children.add (makeChild (*p));

    // The array's references keep the collected children alive while the tree is emptied.
    state.removeAllChildren (nullptr);
    for (auto& child : children)
        state.appendChild (child, nullptr);
}

// The plain value the parameter ends up holding when it is set to v.
float held (const juce::RangedAudioParameter& p, float v)
{
    // The trip through the normalised range clamps and snaps: in a range of 0 to 10 with step 1,
    // 12.3 becomes 10.
    return p.convertFrom0to1 (p.convertTo0to1 (v));
}
} // namespace

std::optional<float> parseStrictly (const juce::var& value)
{
    double number = 0.0;
    if (value.isString())
    {
        const auto text = value.toString().trim();
        if (! isDecimalNumber (text))
            return std::nullopt;
        number = text.getDoubleValue();
    }
    else if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        number = (double) value;
    }
    else
    {
        return std::nullopt;
    }

    // Finiteness is tested after narrowing, since 1e39 fits a double but overflows a float.
    const auto asFloat = (float) number;
    if (! std::isfinite (asFloat))
        return std::nullopt;
    return asFloat == 0.0f ? 0.0f : asFloat; // no -0
}

void cleanParameterValues (juce::ValueTree& state, const juce::AudioProcessor& processor)
{
    rebuild (state, processor,
             [] (const juce::RangedAudioParameter& p, const juce::ValueTree& child)
             {
                 const auto defaultValue = p.convertFrom0to1 (p.getDefaultValue());
                 const auto* value = child.isValid() ? child.getPropertyPointer (valueProperty) : nullptr;
                 const auto parsed = value != nullptr ? parseStrictly (*value) : std::nullopt;
                 // A missing child, a missing value and a failed parse all end here with the
                 // default.
                 return held (p, parsed.value_or (defaultValue));
             });
}

void writeHeldParameterValues (juce::ValueTree& state, const juce::AudioProcessor& processor)
{
    // The tree's own value is ignored; getValue is normalised, so it is converted to plain units.
    rebuild (state, processor,
             [] (const juce::RangedAudioParameter& p, const juce::ValueTree&)
             { return p.convertFrom0to1 (p.getValue()); });
}
} // namespace StateBlock
