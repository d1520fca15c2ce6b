/*
 * Gives a slider the parameter's range, texts and default, then passes values both ways. Changes
 * from the parameter go through setValue and are kept from echoing by ignoreCallbacks; changes
 * from the slider go through sliderValueChanged, inside the gesture that the drag callbacks open
 * and close.
 */
#include "editor/controls/MSliderAttachment.h"

#include "editor/controls/ControlValueGuard.h"

namespace
{
juce::RangedAudioParameter& parameterOf (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);
    jassert (parameter != nullptr); // callers bind only parameters that exist
    return *parameter;
}
} // namespace

MSliderAttachment::MSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                      juce::Slider& s)
    : MSliderAttachment (parameterOf (state, parameterId), s, state.undoManager)
{
}

MSliderAttachment::MSliderAttachment (juce::RangedAudioParameter& param, juce::Slider& s, juce::UndoManager* um)
    : slider (s),
      parameter (param),
      attachment (
          param, [this] (float f) { setValue (f); }, um)
{
    // These functions stay in the slider after the attachment is gone and refer to the parameter,
    // so the parameter must outlive their use. Parameters parse and print normalised values while
    // the slider holds real ones, hence the conversions.
    slider.valueFromTextFunction = [&param] (const juce::String& text)
    { return (double) param.convertFrom0to1 (param.getValueForText (text)); };
    slider.textFromValueFunction = [&param] (double value)
    { return param.getText (param.convertTo0to1 ((float) ControlValueGuard::showable (param, value)), 0); };
    slider.setDoubleClickReturnValue (true, param.convertFrom0to1 (param.getDefaultValue()));

    // The parameter's own mapping, over whatever start and end the slider asks
    // for; the slider passes every value it is given through the snap, which is
    // where a value it could not show becomes the default.
    auto range = param.getNormalisableRange();
    auto from0To1 = [range] (double start, double end, double normalised) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.convertFrom0to1 ((float) normalised);
    };
    auto to0To1 = [range] (double start, double end, double mapped) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.convertTo0to1 ((float) mapped);
    };
    auto snap = [range, &param] (double start, double end, double mapped) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.snapToLegalValue ((float) ControlValueGuard::showable (param, mapped));
    };

    juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end, std::move (from0To1),
                                                  std::move (to0To1), std::move (snap) };
    // The functions above already do the mapping, but a range built from functions has interval 0
    // and skew 1, and the slider reads the interval itself, for example to choose its decimal
    // places.
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    // Runs after the range and text functions are set, so that the first value is already snapped
    // and printed by the parameter's rules.
    sendInitialUpdate();
    // Called by hand because setting a value the slider already holds does not trigger it.
    slider.valueChanged();
    slider.addListener (this);
}

MSliderAttachment::~MSliderAttachment()
{
    slider.removeListener (this);
}

void MSliderAttachment::sendInitialUpdate()
{
    attachment.sendInitialUpdate();
}

void MSliderAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    // Must be synchronous: a later notification would arrive after the flag is reset and be
    // written back to the parameter.
    slider.setValue (ControlValueGuard::showable (parameter, newValue), juce::sendNotificationSync);
}

void MSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
}
