#include "lookandfeel/NuvraColourKeys.h"

namespace
{
/** The property name of the colour, or null for an id outside the table. */
const juce::Identifier* keyOf(int colourId)
{
    static const auto keys = []
    {
        const int ids[] = {
            juce::Slider::backgroundColourId,
            juce::Slider::thumbColourId,
            juce::Slider::trackColourId,
            juce::Slider::rotarySliderFillColourId,
            juce::Slider::rotarySliderOutlineColourId,
            juce::Slider::textBoxTextColourId,
            juce::Slider::textBoxBackgroundColourId,
            juce::Slider::textBoxHighlightColourId,
            juce::Slider::textBoxOutlineColourId,
            juce::Label::backgroundColourId,
            juce::Label::textColourId,
            juce::Label::outlineColourId,
            juce::TextEditor::backgroundColourId,
            juce::TextEditor::textColourId,
            juce::TextEditor::highlightColourId,
            juce::TextEditor::outlineColourId,
            juce::TooltipWindow::backgroundColourId,
            juce::TooltipWindow::textColourId,
            juce::TooltipWindow::outlineColourId,
        };

        // The framework's own name for each: the one property that a colour set on an empty component adds.
        std::vector<std::pair<int, juce::Identifier>> names;
        juce::Component probe;
        for (const int id : ids)
        {
            probe.setColour(id, {});
            names.emplace_back(id, probe.getProperties().getName(0));
            probe.removeColour(id);
        }
        return names;
    }();

    for (const auto& [id, name] : keys)
        if (id == colourId)
            return &name;

    return nullptr;
}
} // namespace

namespace NuvraColourKeys
{
void setColour(juce::Component& component, int colourId, juce::Colour colour)
{
    const auto* key = keyOf(colourId);
    if (key == nullptr)
        return component.setColour(colourId, colour);

    if (component.getProperties().set(*key, (int) colour.getARGB()))
        component.colourChanged();
}

juce::Colour findColour(const juce::Component& component, int colourId)
{
    const auto* key = keyOf(colourId);
    if (key == nullptr)
        return component.findColour(colourId);

    if (const auto* value = component.getProperties().getVarPointer(*key))
        return juce::Colour((juce::uint32) static_cast<int>(*value));

    return component.getLookAndFeel().findColour(colourId);
}

bool isColourSpecified(const juce::Component& component, int colourId)
{
    const auto* key = keyOf(colourId);
    return key != nullptr ? component.getProperties().contains(*key) : component.isColourSpecified(colourId);
}
} // namespace NuvraColourKeys
