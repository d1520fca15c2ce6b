/*
 * Builds a drop-down from plain buttons and keeps one selected index and text in step with them.
 * Mouse picks and setSelectedItemIndex meet in buttonClicked, which records the choice, closes the
 * list and queues handleAsyncUpdate to tell the listeners and then onChange. Whether the list is
 * open is not stored but read from the items' visibility. While it is open, a global mouse
 * listener feeds mouseDown.
 */
#include "editor/controls/MComboBox.h"

#include <cmath>

MComboBox::MComboBox()
{
    mainLook.textJustification = juce::Justification::centred;
    mainLook.indentForTick = false;
    mainLook.highlightOnHover = false;

    mainButton.setLookAndFeel (&mainLook);
    mainButton.addListener (this);
    mainButton.onClick = [this] { toggleList(); };
    addAndMakeVisible (mainButton);

    // No timer: the box has nothing to do between clicks (an idle tick would
    // only wake the message thread of an editor at rest).
    setInterceptsMouseClicks (false, true);
}

MComboBox::~MComboBox()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    cancelPendingUpdate();
    mainButton.setLookAndFeel (nullptr);
    for (auto* item : items)
        item->setLookAndFeel (nullptr);
}

// itemId is used as an insert position and is not stored: with three items, 1 inserts before the
// second and shifts the rest, while 3 or more appends.
void MComboBox::addItem (const juce::String& text, int itemId)
{
    auto* item = new juce::TextButton (text);
    item->addListener (this);
    item->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    item->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffff00));
    item->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffff00));
    itemLook.textJustification = juce::Justification::centredLeft;
    itemLook.indentForTick = true;
    item->setLookAndFeel (&itemLook);
    item->setRadioGroupId (1);
    item->setClickingTogglesState (true);
    if (itemId < items.size())
        items.insert (itemId, item);
    else
        items.add (item);
    addChildComponent (item);
    closeList();
    resized();
}

void MComboBox::setSelectedItemIndex (int index)
{
    auto* item = items[index];
    if (item == nullptr)
        return;
    // The click is only posted here and reaches buttonClicked later, so the text and index are
    // also set below for callers that read them at once.
    item->triggerClick();
    mainButton.setButtonText (item->getButtonText());
    currentText = item->getButtonText();
    selectedIndex = index;
}

void MComboBox::addListener (Listener* l)
{
    listeners.add (l);
}
void MComboBox::removeListener (Listener* l)
{
    listeners.remove (l);
}

bool MComboBox::isListOpen() const
{
    return ! items.isEmpty() && items.getFirst()->isVisible();
}

void MComboBox::closeList()
{
    // Tests each item instead of asking isListOpen, which looks at the first one alone: addItem
    // may just have put a hidden item in front of an open list.
    for (auto* item : items)
        if (item->isVisible())
            item->setVisible (false);
    // Clicks elsewhere matter only while the list is open: without a listener the
    // desktop stops polling the mouse.
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    repaint();
}

void MComboBox::toggleList()
{
    if (isListOpen())
    {
        closeList();
        return;
    }
    for (auto* item : items)
        if (! item->isVisible())
            item->setVisible (true);
    // A click anywhere else in the program closes the list.
    juce::Desktop::getInstance().addGlobalMouseListener (this);
    repaint();
}

void MComboBox::mouseDown (const juce::MouseEvent& e)
{
    // Heard for clicks anywhere in the program (global listener).
    auto* clicked = e.eventComponent;
    // A press on the main button is left to its onClick; closing here would make the click that
    // follows open the list again.
    if (clicked == &mainButton || mainButton.isParentOf (clicked))
        return;
    for (auto* item : items)
        if (clicked == item || item->isParentOf (clicked))
            return;
    closeList();
}

void MComboBox::paint (juce::Graphics& g)
{
    if (! isListOpen())
        return;
    const float n = (float) items.size();
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (listBackground);
    g.fillRect (juce::Rectangle<float> (0.0f, h * columns / (n + 1.0f), w, h));
}

// Nothing watches columns, so whoever changes it must call this afterwards.
void MComboBox::resized()
{
    const int n = items.size();
    const float W = (float) getWidth(), H = (float) getHeight(), c = columns;
    if (n == 0)
    {
        mainButton.setBounds (0, 0, (int) W, (int) std::ceil (H * 0.95f * c));
        return;
    }
    if (c == 1.0f)
    {
        mainButton.setBounds (0, 0, (int) W, (int) std::ceil (H * 0.95f * c / (float) (n + 1)));
        // Steps of 0.9 g with heights of 0.99 g let neighbours overlap slightly. Height 210 with 4
        // items: the main button is 40 high, g is 46, and the items start at 41, 82, 124 and 165,
        // each 45 high.
        const float g = std::ceil (H * 0.86f * c / (float) n);
        for (int i = 0; i < n; ++i)
            items[i]->setBounds (0, (int) (g * (float) (i + 1) * 0.9f), (int) W, (int) (g * 0.99f));
        return;
    }
    const int w = (int) (W / c);
    // Rounds up for whole column counts; items fill column by column. 6 items in 2 columns give 3
    // rows, so index 4 lands in the second column, second row.
    const int rows = (int) (((float) n + c - 1.0f) / c);
    const int m = (int) std::ceil (H * 0.86f * c / (float) (n + 1));
    mainButton.setBounds ((int) std::ceil (W / (2.0f * c)), 0, w, m);
    for (int i = 0; i < n; ++i)
        items[i]->setBounds (w * (i / rows), m * (i % rows + 1), w, m);
}

void MComboBox::buttonClicked (juce::Button* b)
{
    if (b == &mainButton)
        return;
    const int index = items.indexOf (static_cast<juce::TextButton*> (b));
    if (index < 0)
        return;
    auto* item = items[index];
    currentText = item->getButtonText();
    mainButton.setButtonText (currentText);
    selectedIndex = index;
    mainButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    mainButton.setColour (juce::TextButton::textColourOnId, item->findColour (juce::TextButton::textColourOnId));
    mainButton.setColour (juce::TextButton::textColourOffId, item->findColour (juce::TextButton::textColourOffId));
    // Several picks before the message loop runs give one notice, with the last index.
    triggerAsyncUpdate();
    closeList();
}

void MComboBox::handleAsyncUpdate()
{
    // A listener or onChange may delete this box, so members are touched after a callback only
    // once the checker allows it.
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.comboBoxChanged (this); });
    if (checker.shouldBailOut())
        return;
    if (onChange != nullptr)
        onChange();
    if (checker.shouldBailOut())
        return;
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}
