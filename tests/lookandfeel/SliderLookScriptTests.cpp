/*
 * Takes the inner juce::Slider of a NuvraSlider away from it by script, then checks that it can
 * still change style and be painted. The fixture makes a knob on a panel's canvas and leaves Lua
 * globals for the knob, its slider and its parent, which the scripts of both tests use. One test
 * runs a table of scripts and compares where the slider ended up; the other compares the moved
 * slider pixel by pixel with a plain JUCE slider under LookAndFeel_V2.
 */
#include "components/NuvraSlider.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/ChildRun.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"
#include "support/Pictures.h"

namespace
{
/** A knob on the canvas of a panel, and scripts that take its inner slider away from it. */
struct SliderLookScripts : PanelTest, LuaScripts
{
    SliderLookScripts() : LuaScripts(panel) { ChildRun::useFreshChildren(); }

    // Sets the panel's mode before making the knob, so the knob is created under the mode being
    // tested. The returned reference and the Lua globals knob, s and away all lead to the same
    // component, away being the parent that receives the moved slider.
    NuvraSlider& knob(bool legacyPanel)
    {
        auto& editor = *panel.getEditor(true);
        editor.setProperty(Ids::uiPanelLegacyMode, legacyPanel);
        auto& made = *dynamic_cast<NuvraSlider*>(editor.getCanvas()->addComponentOfType(Ids::uiSlider, {10, 10}));
        made.setSize(120, 60);
        run("knob = panel:getSlider('" + made.getOwner().getName() +
            "') s = knob:getOwnedSlider()"
            " away = knob:getParentComponent()");
        return made;
    }
};

// The trailing space matters: a case's script is appended directly, and Lua needs the gap between
// the two statements.
constexpr const char* moveAway = "away:addAndMakeVisible(s, -1) s:setBounds(0, 0, 150, 40) ";
} // namespace

TEST_F(SliderLookScripts, AnInnerSliderMovedOutOfItsKnobIsDrawnAndRemadeWithoutTheKnob)
{
    struct Case
    {
        bool legacyPanel;
        const char* script;
    };
    // The cases pair the panel's mode with a change made after the move. Linear styles and
    // IncDecButtons have different parts, so a change of style makes the slider build its children
    // again while it sits outside the knob.
    const Case cases[] = {
        // As a script did it: the next change of style remade the value box through the shared look.
        {true, "s:setSliderStyle(Slider.LinearHorizontal)"},
        {true, "s:setSliderStyle(Slider.LinearVertical)"},
        {true, "s:setSliderStyle(Slider.IncDecButtons)"},
        {false, "s:setSliderStyle(Slider.LinearHorizontal)"},
        {false, "s:setSliderStyle(Slider.IncDecButtons)"},
        // Clearing the knob's own look gives the slider the shared one again, wherever it sits.
        {true, "knob:setCustomLookAndFeel(LookAndFeel()) knob:setCustomLookAndFeel(nil)"
               " s:setSliderStyle(Slider.LinearHorizontal)"},
        {false, "knob:setCustomLookAndFeel(LookAndFeel()) knob:setCustomLookAndFeel(nil)"},
        // Put back, it is the knob's again.
        {true, "knob:addAndMakeVisible(s, -1) s:setSliderStyle(Slider.LinearHorizontal)"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        EXPECT_CHILD_OUTCOME(
            [&]
            {
                auto& widget = knob(c.legacyPanel);
                run(juce::String(moveAway) + c.script);
                auto& inner = widget.getOwnedSlider();
                // Painting is part of the test: the snapshot makes the slider's new parent draw
                // the area it covers, so a look that still needs the knob as parent would be used
                // here. The image itself is not needed.
                inner.getParentComponent()->createComponentSnapshot(inner.getBounds());
                // Lua's "and ... or" picks the text. Only the script that adds s back to the knob
                // expects "in the knob"; the others expect "moved".
                return evalLua(panel, "s:getParentComponent() == knob and 'in the knob' or 'moved'").toStdString();
            },
            juce::String(c.script).startsWith("knob:addAndMakeVisible") ? "in the knob" : "moved");
    }
}

TEST_F(SliderLookScripts, AMovedInnerSliderDrawsAsTheFrameworksLook)
{
    auto& widget = knob(true);
    run(juce::String(moveAway) + "s:setSliderStyle(Slider.LinearHorizontal)");
    auto& inner = widget.getOwnedSlider();
    inner.setValue(40, juce::dontSendNotification);

    // The framework's own slider, in the same place and with the same colours and parts.
    juce::LookAndFeel_V2 frameworkLook;
    juce::Slider plain(juce::Slider::LinearHorizontal, inner.getTextBoxPosition());
    plain.setLookAndFeel(&frameworkLook);
    plain.setTextBoxStyle(inner.getTextBoxPosition(), false, inner.getTextBoxWidth(), inner.getTextBoxHeight());
    // The range goes before the value because JUCE clamps a value to the current range: with the
    // default 0 to 10, a value of 40 would end as 10 and the pictures would differ.
    plain.setRange(inner.getMinimum(), inner.getMaximum(), inner.getInterval());
    plain.setValue(inner.getValue(), juce::dontSendNotification);
    for (const auto id : {juce::Slider::thumbColourId, juce::Slider::trackColourId, juce::Slider::backgroundColourId,
                          juce::Slider::textBoxTextColourId, juce::Slider::textBoxBackgroundColourId,
                          juce::Slider::textBoxOutlineColourId, juce::Slider::textBoxHighlightColourId})
        plain.setColour(id, inner.findColour(id));
    plain.setBounds(inner.getBounds());

    const auto background = Pictures::backgroundOf("Light");
    const auto moved = Pictures::render(inner, "moved-inner-slider", background);
    const auto expected = Pictures::render(plain, "framework-slider", background);
    EXPECT_EQ(Pictures::countDiffering(moved, expected), 0);
    // Two empty pictures would also be equal, so more than 5% of the moved slider's picture must
    // differ from the background.
    EXPECT_GT(Pictures::shareDiffering(moved, moved.getBounds(), background), 0.05f) << "the slider is drawn";
    plain.setLookAndFeel(nullptr);
}
