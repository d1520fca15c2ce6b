#pragma once

#include "editor/controls/ButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset browser panel. This header so far declares its two inline panels;
// the panel's own members and operations join them here.
class MPresetManager
{
public:
    // A one-line message with one button (message mode) or with a confirm and
    // a cancel button (confirmation mode). Starts hidden. Message thread only.
    class WarningInlinePanel : public juce::Component
    {
    public:
        WarningInlinePanel();
        ~WarningInlinePanel() override;

        void setMode (bool messageOnly);
        void showMessage (const juce::String& text);

        void paint (juce::Graphics&) override;
        void resized() override;

        LAFs::ButtonLAF confirmLook { 37, false }, cancelLook { 37, false };
        juce::ToggleButton confirmButton, cancelButton;
        std::function<void()> action;
        std::function<void()> cancelAction;
        juce::String message;
        bool messageOnly = false;
    };

    // Asks for a preset name, with a confirm and a cancel button. Starts hidden.
    // It never hides itself on save: the owner's action does. Message thread only.
    class SaveAsInlinePanel : public juce::Component,
                              public juce::TextEditor::Listener
    {
    public:
        SaveAsInlinePanel();
        ~SaveAsInlinePanel() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        juce::TextEditor editor;
        LAFs::ButtonLAF confirmLook { 37, false }, cancelLook { 37, false };
        juce::ToggleButton confirmButton, cancelButton;
        std::function<void (juce::String)> action;
        std::function<void()> cancelAction;

    private:
        void save();
        void cancel();
    };
};
