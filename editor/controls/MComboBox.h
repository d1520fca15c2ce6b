#pragma once

#include "editor/controls/MComboBoxLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The program's selector: a main text button showing the current choice and one
// text button per item, laid out inside the box below the main button and shown
// or hidden as the open list. A click anywhere else in the program closes the
// list. Message thread only.
class MComboBox : public juce::Component,
                  public juce::Slider::Listener,
                  public juce::Button::Listener,
                  public juce::MultiTimer,
                  public juce::Value::Listener,
                  public juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void comboBoxChanged (MComboBox*) = 0;
    };

    MComboBox();
    ~MComboBox() override;

    void addItem (const juce::String& text, int itemId);
    // Selects an item: the main button shows it at once, listeners hear of it
    // asynchronously. An index outside the item list is ignored.
    void setSelectedItemIndex (int index);
    int getSelectedItemIndex() const noexcept { return selectedIndex; }
    int getNumItems() const noexcept { return items.size(); }
    juce::String getCurrentText() const { return currentText; }

    void addListener (Listener*);
    void removeListener (Listener*);

    bool isListOpen() const;
    void closeList();
    juce::TextButton& getMainButton() noexcept { return mainButton; }
    juce::TextButton* getItem (int index) const noexcept { return items[index]; }

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override {}
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int) override {}
    void valueChanged (juce::Value&) override {}
    void handleAsyncUpdate() override;

    MComboBoxLAF itemLook, mainLook;
    juce::Colour listBackground { juce::Colours::black.withAlpha ((juce::uint8) 0x99) };
    float columns = 1.0f;
    std::function<void()> onChange;

private:
    void toggleList();

    juce::OwnedArray<juce::TextButton> items;
    juce::TextButton mainButton { "1" };
    juce::String currentText { "No ID" };
    int selectedIndex = -1;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MComboBox)
};
