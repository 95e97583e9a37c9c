/*
 * Keeps component colours as plain properties, under names learned once from the framework. keyOf
 * turns a colour id into such a name by way of indexOf and a static table filled on first use. The
 * public functions then work directly on the component's property set, and hand ids outside the
 * table to the component's own methods.
 */
#include "lookandfeel/NuvraColourKeys.h"

namespace
{
/** Where the colour's name sits in the table of names, or -1 for an id outside it. A switch, as a knob looks its
    colours up thousands of times while a panel opens. */
int indexOf(int colourId)
{
    switch (colourId)
    {
    case juce::Slider::backgroundColourId: return 0;
    case juce::Slider::thumbColourId: return 1;
    case juce::Slider::trackColourId: return 2;
    case juce::Slider::rotarySliderFillColourId: return 3;
    case juce::Slider::rotarySliderOutlineColourId: return 4;
    case juce::Slider::textBoxTextColourId: return 5;
    case juce::Slider::textBoxBackgroundColourId: return 6;
    case juce::Slider::textBoxHighlightColourId: return 7;
    case juce::Slider::textBoxOutlineColourId: return 8;
    case juce::Label::backgroundColourId: return 9;
    case juce::Label::textColourId: return 10;
    case juce::Label::outlineColourId: return 11;
    case juce::TextEditor::backgroundColourId: return 12;
    case juce::TextEditor::textColourId: return 13;
    case juce::TextEditor::highlightColourId: return 14;
    case juce::TextEditor::outlineColourId: return 15;
    case juce::TooltipWindow::backgroundColourId: return 16;
    case juce::TooltipWindow::textColourId: return 17;
    case juce::TooltipWindow::outlineColourId: return 18;
    default: return -1;
    }
}

// Must match the cases of the switch and the entries of the array below; a larger index from the
// switch would read past the table.
constexpr int numKeys = 19;

/** The property name of the colour, or null for an id outside the table. */
const juce::Identifier* keyOf(int colourId)
{
    const int index = indexOf(colourId);
    if (index < 0)
        return nullptr;

    // Filled by the first lookup of a known id and only read afterwards, so the pointers handed
    // out stay valid until the program's statics are destroyed.
    static const auto keys = []
    {
        const int ids[numKeys] = {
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
        std::array<juce::Identifier, numKeys> names;
        juce::Component probe;
        for (int i = 0; i < numKeys; ++i)
        {
            // Catches, in debug builds, a switch and an array whose orders differ; a colour would
            // then be stored under another colour's name.
            jassert(indexOf(ids[i]) == i);
            probe.setColour(ids[i], {});
            // Position 0 is the right one only because the probe holds a single property. Removing
            // the colour again keeps that true for the next id.
            names[(size_t) i] = probe.getProperties().getName(0);
            probe.removeColour(ids[i]);
        }
        return names;
    }();

    return &keys[(size_t) index];
}
} // namespace

namespace NuvraColourKeys
{
void setColour(juce::Component& component, int colourId, juce::Colour colour)
{
    const auto* key = keyOf(colourId);
    if (key == nullptr)
        return component.setColour(colourId, colour);

    // The colour is stored as a signed int, as the framework does: opaque white becomes -1, and
    // the cast in findColour brings back 0xffffffff. set returns false for an unchanged value,
    // which skips the notification.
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

    // This look is the nearest one set on the component or its parents, else the default look.
    return component.getLookAndFeel().findColour(colourId);
}

bool isColourSpecified(const juce::Component& component, int colourId)
{
    const auto* key = keyOf(colourId);
    return key != nullptr ? component.getProperties().contains(*key) : component.isColourSpecified(colourId);
}

const juce::Identifier* propertyName(int colourId)
{
    return keyOf(colourId);
}
} // namespace NuvraColourKeys
