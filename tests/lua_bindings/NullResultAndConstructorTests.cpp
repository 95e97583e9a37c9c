#include "lua_bindings/ScriptTable.h"
#include "midi/NuvraModulator.h"

// Where a script would get something that looks like an answer and is none: a quietly made value, no value at all
// for a null result, an object that holds no control.

namespace
{
struct ScriptAnswers : ScriptTest
{
    ScriptAnswers()
    {
        addModulator("knob").createComponent(
            juce::ValueTree::fromXml("<component uiType='uiSlider' componentRectangle='10 20 60 30'/>"));
        run("c = Component() knob = panel:getComponent('knob')");
    }
};

constexpr const char* noConstructor = "attempt to call a class that has no constructor";
} // namespace

TEST_F(ScriptAnswers, AValueFromAValueIsAmbiguousAndFromAPlainValueHoldsIt)
{
    expectErrors({{"Value(Value(5))", ambiguous}});
    expectValues({{"Value(5):getValue()", "5"}, {"Value('saw'):toString()", "saw"}, {"Value():getValue()", "nil"}});
}

TEST_F(ScriptAnswers, ANullResultIsNil)
{
    // tostring needs a value: with none at all it fails with "value expected".
    expectValues({{"tostring(c:getComponentEffect())", "nil"},
                  {"select('#', c:getComponentEffect())", "1"},
                  {"select('#', c:getPositioner())", "1"},
                  {"select('#', c:getCachedComponentImage())", "1"},
                  {"tostring(knob:getComponentEffect())", "nil"},
                  {"tostring(c:getParentComponent())", "nil"},
                  {"tostring(c:getPeer())", "nil"},
                  {"tostring(panel:getComponent('nobody'))", "nil"},
                  {"tostring(DragAndDropSourceDetails():getSourceComponent())", "nil"}});
}

TEST_F(ScriptAnswers, TheControlClassesHaveNoConstructor)
{
    expectErrors({{"NuvraComponent()", noConstructor},
                  {"NuvraSlider()", noConstructor},
                  {"NuvraCombo()", noConstructor},
                  {"NuvraToggleButton()", noConstructor},
                  {"NuvraLabel()", noConstructor},
                  {"NuvraLCDLabel()", noConstructor},
                  {"NuvraListBox()", noConstructor},
                  {"NuvraFileListBox()", noConstructor},
                  {"NuvraWaveform()", noConstructor},
                  {"NuvraCustomComponent()", noConstructor},
                  {"NuvraPanelCanvas()", noConstructor},
                  {"NuvraPanelCanvasLayer()", noConstructor},
                  {"NuvraSlider('knob')", noMatch}});

    // The framework component keeps its constructors, and the record its own.
    expectValues({{"Component('box'):getWidth()", "0"},
                  {"DragAndDropSourceDetails('d', c, 3, 4):getLocalPositionX()", "3"},
                  {"knob:getOwner():getName()", "knob"}});
}
