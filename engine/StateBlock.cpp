/*
 * Walks the direct PARAM children of a state tree, tests each value as a float and, on failure,
 * writes the default of the parameter with the same id back into the tree.
 */
#include "engine/StateBlock.h"

#include <cmath>

namespace StateBlock
{
namespace
{
bool isFiniteFloat (const juce::var& value)
{
    if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.containsIgnoreCase ("nan") || text.containsIgnoreCase ("inf"))
            return false;
        // The cast to float comes before the test: 1e39 is finite as a double but becomes infinity
        // here, so it is rejected.
        return std::isfinite ((float) text.getDoubleValue());
    }
    return std::isfinite ((float) (double) value);
}
} // namespace

void replaceNonFiniteParameterValues (juce::ValueTree& state, juce::AudioProcessor& processor)
{
    for (auto child : state)
    {
        if (! child.hasType ("PARAM"))
            continue;

        const auto value = child.getProperty ("value");
        if (value.isVoid() || isFiniteFloat (value))
            continue;

        const auto id = child.getProperty ("id").toString();
        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            if (ranged != nullptr && ranged->getParameterID() == id)
            {
                // getDefaultValue is normalised to 0..1, so it is converted to the parameter's own
                // range first.
                child.setProperty ("value", ranged->convertFrom0to1 (ranged->getDefaultValue()), nullptr);
                break;
            }
        }
    }
}
} // namespace StateBlock
