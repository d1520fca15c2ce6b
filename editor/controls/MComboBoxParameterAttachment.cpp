/*
 * Translates between a parameter's value and a box's item index by spreading the items evenly over
 * the normalised range 0 to 1. Parameter changes enter through setValue, picks through
 * comboBoxChanged; the box must outlive the attachment.
 */
#include "editor/controls/MComboBoxParameterAttachment.h"

#include "editor/controls/ControlValueGuard.h"

#include <cmath>

MComboBoxParameterAttachment::MComboBoxParameterAttachment (juce::RangedAudioParameter& p, MComboBox& b,
                                                            juce::UndoManager* undoManager)
    : box (b),
      parameter (p),
      attachment (
          p, [this] (float v) { setValue (v); }, undoManager)
{
}

MComboBoxParameterAttachment::~MComboBoxParameterAttachment()
{
    box.removeListener (this);
}

// The box is heard only from here on, so construction alone binds one way. Add the items first:
// the index is computed from their number, and an empty box selects nothing.
void MComboBoxParameterAttachment::sendInitialUpdate()
{
    attachment.sendInitialUpdate();
    box.addListener (this);
}

void MComboBoxParameterAttachment::setValue (float newValue)
{
    const auto& range = parameter.getNormalisableRange();
    const auto shown = (float) ControlValueGuard::showable (parameter, newValue);
    const float p = range.convertTo0to1 (range.snapToLegalValue (shown));
    // With 5 items a normalised 0.5 gives 4 * 0.5 = index 2.
    const int index = (int) std::lround ((double) (box.getNumItems() - 1) * (double) p);
    if (index == box.getSelectedItemIndex())
        return;
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    box.setSelectedItemIndex (index);
}

void MComboBoxParameterAttachment::comboBoxChanged (MComboBox*)
{
    if (ignoreCallbacks)
        return;
    const int n = box.getNumItems();
    // The inverse of setValue: index 2 of 5 gives 0.5. Fewer than two items would divide by zero
    // or less, and the clamp turns the "nothing selected" index -1 into 0.
    const float p = n < 2 ? 0.0f : juce::jlimit (0.0f, 1.0f, (float) box.getSelectedItemIndex() / (float) (n - 1));
    const auto& range = parameter.getNormalisableRange();
    attachment.setValueAsCompleteGesture (range.snapToLegalValue (range.convertFrom0to1 (p)));
}

std::unique_ptr<MComboBoxParameterAttachment> makeComboBoxAttachment (juce::AudioProcessorValueTreeState& state,
                                                                      const juce::String& parameterId, MComboBox& box)
{
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
        return nullptr;
    auto result = std::make_unique<MComboBoxParameterAttachment> (*parameter, box, state.undoManager);
    result->sendInitialUpdate();
    return result;
}
