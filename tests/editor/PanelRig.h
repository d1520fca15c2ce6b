#pragma once

// A main panel in a desktop window on a fresh home folder, with a prepared
// processor, for the panel's GUI tests. Message thread only.

#include "GuiHarness.h"

#include "editor/PluginGUI.h"
#include "engine/EngineTestSupport.h"
#include "engine/PluginProcessor.h"
#include "support/TestEnvironment.h"

#include <memory>

namespace tarvolo::test
{
struct PanelRig
{
    explicit PanelRig (int width = 931, int height = 489, int channels = 2)
        : processor (makePreparedProcessor (44100.0, 512, channels)),
          window (width, height)
    {
        build (width, height);
    }

    void build (int width, int height)
    {
        panel = std::make_unique<PluginGUI> (*processor);
        window.show (*panel, { 0, 0, width, height });
        pump (80);
    }

    void rebuild()
    {
        const auto b = panel->getBounds();
        panel.reset();
        build (b.getWidth(), b.getHeight());
    }

    ~PanelRig()
    {
        juce::ModifierKeys::currentModifiers = {};
        panel.reset();
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        return *processor->getValueTreeState().getParameter (id);
    }
    float value (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    void setHost (const juce::String& id, float v)
    {
        setParameter (*processor, id, v);
        pump (40);
    }
    // The read-out ignores updates for a second after the panel is built.
    void waitForReadOut() { pump (panel->readOut.blockTime + 100); }

    double number (const juce::String& key) { return (double) processor->getSettingValue (key, settingsType); }
    juce::String setting (const juce::String& key) { return processor->getSettingValue (key, settingsType).toString(); }

    ScopedFreshHome home { "panel" };
    std::unique_ptr<PluginProcessor> processor;
    TestWindow window;
    std::unique_ptr<PluginGUI> panel;
    Mouse mouse;
};
} // namespace tarvolo::test
