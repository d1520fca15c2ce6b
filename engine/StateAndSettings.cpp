// The state block the host stores (and every preset file holds), and the
// "EXTRA" settings entries kept inside the state tree. The settings helpers run
// on the message thread; a host may save or restore on any thread. All of them
// hold the state lock while they touch the live tree.

#include "engine/PluginProcessor.h"
#include "engine/StateBlock.h"
#include "shared/StateBlockReader.h"
#include "shared/platform/Platform.h"

#include <cmath>

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state;
    {
        const juce::ScopedLock lock (stateLock);
        state = valueTreeState.copyState();
    }
    // The values the parameters hold, not the text a restore brought: a state
    // saved and read back then gives exactly what plays.
    StateBlock::writeHeldParameterValues (state, *this);
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = stateblock::readXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (productCode))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    // Cleaned before the framework sees it: one strictly parsed, legal value per
    // parameter, and no other child (of whatever type) that names a parameter.
    StateBlock::cleanParameterValues (tree, *this);

    // The lock is held while the framework sets every parameter from the new
    // tree. VST3 restores on the message thread, where the editor's settings
    // writes that those parameter changes cause take the same lock again.
    stateReplaceDepth->fetch_add (1);
    {
        const juce::ScopedLock lock (stateLock);
        valueTreeState.replaceState (tree);
    }

    // On the message thread the attachments have already applied every value.
    // From any other thread their updates are queued messages; a release queued
    // behind them keeps the flag up until they have been delivered (the message
    // queue is first in, first out).
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        stateReplaceDepth->fetch_sub (1);
        return;
    }
    auto depth = stateReplaceDepth;
    if (! juce::MessageManager::callAsync ([depth] { depth->fetch_sub (1); }))
        depth->fetch_sub (1);
}

juce::var PluginProcessor::getSettingValue (const juce::String& key, const juce::String& type) const
{
    const juce::ScopedLock lock (stateLock);
    const auto& state = valueTreeState.state;
    if (! state.getChildWithName (type).isValid())
        return invalidSettingText;

    for (const auto& child : state)
        if (child.getType().toString().equalsIgnoreCase (type) &&
            child.getProperty ("id").toString().equalsIgnoreCase (key))
            return child.getProperty ("value");

    return invalidSettingText;
}

void PluginProcessor::setSettingValue (const juce::var& value, const juce::String& key, const juce::String& type)
{
    const juce::ScopedLock lock (stateLock);
    auto state = valueTreeState.state;
    bool matched = false;

    for (auto child : state)
    {
        if (child.getType().toString().equalsIgnoreCase (type) &&
            child.getProperty ("id").toString().equalsIgnoreCase (key))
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

void PluginProcessor::writeDefaultPresetSetting (const juce::var& value, const juce::String& key,
                                                 const juce::String& type)
{
    juce::Array<juce::File> defaults;
    for (const auto& file : listPresetFiles (presetFolder))
        if (isDefaultPresetFileName (platform::fileNameOf (file.getFullPathName())))
            defaults.add (file);

    if (defaults.isEmpty())
        return;

    juce::MemoryBlock data;
    if (! readPresetFile (defaults.getLast(), data))
        return;

    auto xml = stateblock::readXml (data.getData(), (int) data.getSize());
    if (xml == nullptr)
        return;

    if (xml->getTagName().equalsIgnoreCase (productCode))
    {
        bool matched = false;
        for (auto* child : xml->getChildIterator())
        {
            if (child->getTagName().equalsIgnoreCase (type) && child->getNumAttributes() > 0 &&
                child->getAttributeValue (0) == key)
            {
                child->setAttribute ("value", value.toString());
                matched = true;
            }
        }

        if (! matched)
        {
            auto* entry = xml->createNewChildElement (type);
            entry->setAttribute ("id", key);
            entry->setAttribute ("value", value.toString());
        }
    }

    juce::MemoryBlock block;
    copyXmlToBinary (*xml, block);
    for (const auto& file : defaults)
        file.replaceWithData (block.getData(), block.getSize());
}
