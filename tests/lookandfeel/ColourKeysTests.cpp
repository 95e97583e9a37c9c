/*
 * Checks that the NuvraColourKeys functions and the framework's own colour calls work on the same
 * stored colour. For each id a fresh component is written through one side and read through the
 * other, in both directions, while its count of colourChanged calls shows whether changes are told
 * as the framework tells them.
 */
#include "lookandfeel/NuvraColourKeys.h"

#include <gtest/gtest.h>

namespace
{
// The framework calls colourChanged when a component's colours change; counting the calls shows
// both a notification left out and one too many.
struct CountingComponent : juce::Component
{
    void colourChanged() override { ++changes; }
    int changes = 0;
};
} // namespace

TEST(ColourKeys, KeepEachColourWhereTheFrameworkKeepsItAndTellOfChangesAsItDoes)
{
    // Declared outside the loop, so it outlives the components that use it.
    juce::LookAndFeel_V4 look;
    // A colour set by hand shows that the fallback asks this very look.
    look.setColour(juce::Slider::thumbColourId, juce::Colour(0xff102030));

    struct Case
    {
        const char* name;
        int colourId;
    };
    // Every id of the table, and one outside it that goes to the framework.
    const Case cases[] = {
        {"slider background", juce::Slider::backgroundColourId},
        {"slider thumb", juce::Slider::thumbColourId},
        {"slider track", juce::Slider::trackColourId},
        {"slider rotary fill", juce::Slider::rotarySliderFillColourId},
        {"slider rotary outline", juce::Slider::rotarySliderOutlineColourId},
        {"slider value text", juce::Slider::textBoxTextColourId},
        {"slider value background", juce::Slider::textBoxBackgroundColourId},
        {"slider value highlight", juce::Slider::textBoxHighlightColourId},
        {"slider value outline", juce::Slider::textBoxOutlineColourId},
        {"label background", juce::Label::backgroundColourId},
        {"label text", juce::Label::textColourId},
        {"label outline", juce::Label::outlineColourId},
        {"text editor background", juce::TextEditor::backgroundColourId},
        {"text editor text", juce::TextEditor::textColourId},
        {"text editor highlight", juce::TextEditor::highlightColourId},
        {"text editor outline", juce::TextEditor::outlineColourId},
        {"tooltip background", juce::TooltipWindow::backgroundColourId},
        {"tooltip text", juce::TooltipWindow::textColourId},
        {"tooltip outline", juce::TooltipWindow::outlineColourId},
        {"combo box arrow", juce::ComboBox::arrowColourId},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CountingComponent component;
        component.setLookAndFeel(&look);
        component.changes = 0; // a new look tells of its colours too

        // With nothing set on the component, the colour has to come from its look.
        EXPECT_FALSE(NuvraColourKeys::isColourSpecified(component, c.colourId));
        EXPECT_EQ(NuvraColourKeys::findColour(component, c.colourId), look.findColour(c.colourId)) << "the look's";

        // Written through the table, read back through the framework.
        NuvraColourKeys::setColour(component, c.colourId, juce::Colours::red);
        EXPECT_TRUE(component.isColourSpecified(c.colourId));
        EXPECT_EQ(component.findColour(c.colourId), juce::Colours::red);
        // The framework keeps a component's colours among its properties. A key spelt differently
        // would leave the framework's own lookup without the colour.
        EXPECT_EQ(component.getProperties().size(), 1) << "the framework's own property, not one beside it";
        EXPECT_EQ(component.changes, 1);

        NuvraColourKeys::setColour(component, c.colourId, juce::Colours::red);
        EXPECT_EQ(component.changes, 1) << "the same colour again is no change";

        // Now the other way round: the framework writes and the table's functions read. Blue
        // replaces red, so a value left from before would show.
        component.setColour(c.colourId, juce::Colours::blue);
        EXPECT_EQ(NuvraColourKeys::findColour(component, c.colourId), juce::Colours::blue);
        EXPECT_TRUE(NuvraColourKeys::isColourSpecified(component, c.colourId));

        // Once the framework removes the colour, the table must fall back to the look again and
        // not remember blue.
        component.removeColour(c.colourId);
        EXPECT_FALSE(NuvraColourKeys::isColourSpecified(component, c.colourId));
        EXPECT_EQ(NuvraColourKeys::findColour(component, c.colourId), look.findColour(c.colourId));

        component.setLookAndFeel(nullptr);
    }
}
