#pragma once

#include "editor/browser/MListBoxModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset list component. It has no keyboard navigation of its own: every
// key goes to onKeyPress (the preset manager's list keys) and stops here.
class MListBox : public juce::ListBox
{
public:
    MListBox();
    ~MListBox() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // Set by the preset manager; its result is ignored. Message thread.
    std::function<bool (juce::KeyPress&)> onKeyPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MListBox)
};
