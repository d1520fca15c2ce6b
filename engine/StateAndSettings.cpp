// The state block the host stores (and every preset file holds), and the
// "EXTRA" settings entries kept inside the state tree. Message thread only.

#include "engine/PluginProcessor.h"
#include "engine/StateBlock.h"

#include <cmath>

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = valueTreeState.copyState();
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (productCode))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    StateBlock::replaceNonFiniteParameterValues (tree, *this);
    valueTreeState.replaceState (tree);
}

juce::var PluginProcessor::getSettingValue (const juce::String& key, const juce::String& type) const
{
    const auto& state = valueTreeState.state;
    if (! state.getChildWithName (type).isValid())
        return invalidSettingText;

    for (const auto& child : state)
        if (child.getType().toString().equalsIgnoreCase (type)
            && child.getProperty ("id").toString().equalsIgnoreCase (key))
            return child.getProperty ("value");

    return invalidSettingText;
}

void PluginProcessor::setSettingValue (const juce::var& value, const juce::String& key, const juce::String& type)
{
    auto state = valueTreeState.state;
    bool matched = false;

    for (auto child : state)
    {
        if (child.getType().toString().equalsIgnoreCase (type)
            && child.getProperty ("id").toString().equalsIgnoreCase (key))
        {
            child.setProperty ("value", value, &undoManager);
            matched = true;
        }
    }

    if (matched)
        return;

    juce::ValueTree entry (type);
    entry.setProperty ("id", key, &undoManager);
    entry.setProperty ("value", value, &undoManager);
    state.appendChild (entry, &undoManager);
}
