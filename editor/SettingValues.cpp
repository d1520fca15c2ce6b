/*
 * Turns a stored setting into a number by strict parsing and a range check, with the integer
 * reader built on the floating-point one.
 */
#include "editor/SettingValues.h"

#include "engine/PluginProcessor.h"
#include "engine/StateBlock.h"
#include "shared/Identifiers.h"

namespace SettingValues
{
double number (const PluginProcessor& processor, const juce::String& key, double lowest, double highest,
               double fallback)
{
    const auto parsed = StateBlock::parseStrictly (processor.getSettingValue (key, settingsType));
    if (! parsed.has_value() || (double) *parsed < lowest || (double) *parsed > highest)
        return fallback;
    return (double) *parsed;
}

int wholeNumber (const PluginProcessor& processor, const juce::String& key, int lowest, int highest, int fallback)
{
    // With highest 10, 10.5 passes and truncates to 10, but 11 gives the fallback, which the clamp
    // below also forces into range.
    const auto v = number (processor, key, (double) lowest, (double) highest + 0.999, (double) fallback);
    return juce::jlimit (lowest, highest, (int) v);
}
} // namespace SettingValues
