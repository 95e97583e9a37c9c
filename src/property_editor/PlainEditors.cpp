/*
 * Connects a slider, a combo box, a button and a toggle to a bound property value. Where a control
 * shows the value, refresh() loads it without a notification, and the control's callback writes
 * the user's input back. Numbers pass more checks on the way: typed text is parsed and tested with
 * a message on refusal, and then sliderMoved() limits and tests whatever the slider ended up with,
 * dragged or typed, before it is stored.
 */
#include "property_editor/PlainEditors.h"

#include "shared/NuvraDialogs.h"

#include <cmath>
#include <cstdlib>

// 5.0 becomes "5" and 2.5 stays "2.5". The size is tested first, so the cast to a 64-bit integer
// cannot overflow.
juce::String NuvraSliderPropertyComponent::numberText(double number)
{
    if (std::abs(number) < 1.0e15 && number == std::floor(number))
        return juce::String((juce::int64) number);

    return juce::String(number);
}

// A maximum below the minimum is raised to it: 10 and 5 give the range 10 to 10.
NuvraSliderPropertyComponent::NuvraSliderPropertyComponent(const juce::Value& boundValue, double minimum,
                                                           double maximum, double step, Rules givenRules)
    : NuvraPropertyChild(boundValue), definedRange(minimum, juce::jmax(minimum, maximum)), interval(step),
      rules(std::move(givenRules))
{
    slider.setSliderStyle(juce::Slider::LinearBar);
    slider.setRange(definedRange.getStart(), definedRange.getEnd(), sliderInterval(definedRange));

    // Or scrolling through the rows would change every number that passes under the mouse.
    slider.setScrollWheelEnabled(false);
    // The slider calls this for typed text without testing it, and an empty function would throw,
    // so it has to be set before the user can type.
    slider.fromText = [this](const juce::String& text) { return valueFromText(text); };
    slider.onValueChange = [this] { sliderMoved(); };
    // The rule may give another range than at the last refresh, so it is asked again as a drag
    // begins.
    slider.onDragStart = [this] { showRange(); };
    addAndMakeVisible(slider);
}

juce::Range<double> NuvraSliderPropertyComponent::allowedRange() const
{
    return rules.range != nullptr ? rules.range() : definedRange;
}

void NuvraSliderPropertyComponent::showRange()
{
    // The range is what may be written, widened to show a stored value outside it as it is.
    const double stored = value.getValue();
    // With an allowed range of 0 to 127 and a stored 200 the slider shows 0 to 200.
    const auto shown = allowedRange().getUnionWith(stored);
    if (shown != juce::Range<double>(slider.getMinimum(), slider.getMaximum()))
        slider.setRange(shown.getStart(), shown.getEnd(), sliderInterval(shown));
}

double NuvraSliderPropertyComponent::sliderInterval(juce::Range<double> range) const
{
    // The framework counts the steps of a range in an int: past that it snaps to nonsense, so the steps are left to
    // the value itself, which keeps what is typed.
    return interval > 0.0 && range.getLength() / interval < 2.0e9 ? interval : 0.0;
}

void NuvraSliderPropertyComponent::refresh()
{
    // The range has to be widened first, or the slider would clamp a stored value that lies
    // outside its old range.
    showRange();
    slider.setValue(value.getValue(), juce::dontSendNotification);
}

// With 0 to 127 allowed and 200 stored, a drag to 150 stores 127. A number that the rule refuses
// puts the slider back to the stored value without a message, since this runs repeatedly during a
// drag.
void NuvraSliderPropertyComponent::sliderMoved()
{
    const auto range = allowedRange();
    const double stored = value.getValue();
    auto wanted = slider.getValue();

    // Dragged past the end of what may be written (the slider shows more when the stored value lies outside): the
    // value stops at the end.
    if (wanted < range.getStart() || wanted > range.getEnd())
        wanted = juce::jlimit(range.getStart(), range.getEnd(), wanted);

    if (rules.refusal != nullptr && rules.refusal(wanted).isNotEmpty())
        wanted = stored;

    // Corrects the slider quietly, so that this method is not called again by its own change.
    if (wanted != slider.getValue())
        slider.setValue(wanted, juce::dontSendNotification);

    if (wanted != stored)
        value = wanted;
}

// Returning the current value is how a refusal leaves the slider as it was.
double NuvraSliderPropertyComponent::valueFromText(const juce::String& text)
{
    const double current = slider.getValue();
    const auto trimmed = text.trim();
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double typed = utf8.empty() ? 0.0 : std::strtod(utf8.c_str(), &end);

    // The whole text must be used up: "12abc" stops at the "a" and is refused. An overflow such as
    // "1e999" gives infinity and is refused as well. For an empty text the end pointer is still
    // null, so that test comes first.
    if (utf8.empty() || end != utf8.c_str() + utf8.size() || !std::isfinite(typed))
    {
        refuse("\"" + trimmed + "\" is not a number.");
        return current;
    }

    const auto range = allowedRange();
    if (typed < range.getStart() || typed > range.getEnd())
    {
        refuse(numberText(typed) + " is outside the range " + numberText(range.getStart()) + " to " +
               numberText(range.getEnd()) + ".");
        return current;
    }

    // The rule is asked after the range test, so it sees numbers within the range.
    if (rules.refusal != nullptr)
        if (const auto reason = rules.refusal(typed); reason.isNotEmpty())
        {
            refuse(reason);
            return current;
        }

    return typed;
}

// Joins the reason and the stored value, for example "300 is outside the range 0 to 127. Volume
// stays 64."
void NuvraSliderPropertyComponent::refuse(const juce::String& reason)
{
    const auto name = rules.name.isNotEmpty() ? rules.name : juce::String("The value");
    NuvraDialogs::get().showAlert({name,
                                   reason + " " + name + " stays " + numberText(value.getValue()) + ".",
                                   {"OK"},
                                   juce::MessageBoxIconType::WarningIcon,
                                   this});
}

NuvraChoicePropertyComponent::NuvraChoicePropertyComponent(const juce::Value& boundValue,
                                                           const juce::StringArray& texts,
                                                           const juce::StringArray& values, bool isNumeric)
    : NuvraPropertyChild(boundValue), numeric(isNumeric)
{
    for (int i = 0; i < texts.size(); ++i)
    {
        // An entry is added for empty texts too, which keeps position i and id i + 1 in step. The
        // texts "A", "" and "C" give the ids 1 and 3; id 0 means that nothing is selected.
        choiceValues.add(values.isEmpty() ? juce::var(i) : juce::var(values[i]));

        if (texts[i].isNotEmpty())
            comboBox.addItem(texts[i], i + 1);
    }

    comboBox.setJustificationType(juce::Justification::centredLeft);
    comboBox.setTextWhenNothingSelected(texts[0]);
    comboBox.setTextWhenNoChoicesAvailable("(no choices)");
    comboBox.onChange = [this] { storeChoice(); };
    addAndMakeVisible(comboBox);
}

void NuvraChoicePropertyComponent::refresh()
{
    // A stored value that is not among the choices gives index -1 and so id 0, and the box then
    // shows the first text as its placeholder.
    if (numeric)
        comboBox.setSelectedId(choiceValues.indexOf(value.getValue()) + 1, juce::dontSendNotification);
    else
        comboBox.setText(value.toString(), juce::dontSendNotification);
}

void NuvraChoicePropertyComponent::storeChoice()
{
    // Without a selection the id is 0, which would lead to index -1, so nothing is stored.
    if (!numeric)
        value = comboBox.getText();
    else if (comboBox.getSelectedId() != 0)
        value = choiceValues[comboBox.getSelectedId() - 1];
}

NuvraButtonPropertyComponent::NuvraButtonPropertyComponent(const juce::Value& boundValue, const juce::String& text)
    : NuvraPropertyChild(boundValue), button(text)
{
    // Nothing in this class sets the value back to false.
    button.onClick = [this] { value = true; };
    addAndMakeVisible(button);
}

// "On/Off" gives "On" and "Off". A text without a slash serves both states; it needs its own case
// because taking the part after a missing slash would give an empty text.
NuvraBooleanPropertyComponent::NuvraBooleanPropertyComponent(const juce::Value& boundValue, const juce::String& labels)
    : NuvraPropertyChild(boundValue), onText(labels.upToFirstOccurrenceOf("/", false, false)),
      offText(labels.containsChar('/') ? labels.fromFirstOccurrenceOf("/", false, false) : labels)
{
    toggle.onClick = [this] { value = toggle.getToggleState(); };
    addAndMakeVisible(toggle);
}

void NuvraBooleanPropertyComponent::refresh()
{
    const bool on = value.getValue();
    toggle.setToggleState(on, juce::dontSendNotification);
    toggle.setButtonText(on ? onText : offText);
}

void NuvraBooleanPropertyComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ComboBox::backgroundColourId));
    g.setColour(findColour(juce::ComboBox::outlineColourId));
    g.drawRect(getLocalBounds());
}
