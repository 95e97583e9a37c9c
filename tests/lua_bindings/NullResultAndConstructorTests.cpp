/*
 * Checks how the script bindings behave when there is no good answer: ambiguous constructors, null
 * results, classes that scripts may not create, and arguments out of range. The fixture prepares
 * one bare component and one real panel control as Lua globals, and the tests compare result texts
 * or error messages. State made by one list of expressions can carry over into the next list of
 * the same test.
 */
#include "lua_bindings/ScriptTable.h"
#include "midi/NuvraModulator.h"

// Where a script would get something that looks like an answer and is none: a quietly made value, no value at all
// for a null result, an object that holds no control.

namespace
{
struct ScriptAnswers : ScriptTest
{
    // c has no parent, window or effect, which makes its getters return null. knob is a slider
    // that belongs to the panel, so the same getters are also tried on a control.
    ScriptAnswers()
    {
        addModulator("knob").createComponent(
            juce::ValueTree::fromXml("<component uiType='uiSlider' componentRectangle='10 20 60 30'/>"));
        run("c = Component() knob = panel:getComponent('knob')");
    }
};

constexpr const char* noConstructor = "attempt to call a class that has no constructor";
} // namespace

// A Value argument fits more than one constructor equally well, and luabind reports that instead
// of choosing. An empty Value reads as nil.
TEST_F(ScriptAnswers, AValueFromAValueIsAmbiguousAndFromAPlainValueHoldsIt)
{
    expectErrors({{"Value(Value(5))", ambiguous}});
    expectValues({{"Value(5):getValue()", "5"}, {"Value('saw'):toString()", "saw"}, {"Value():getValue()", "nil"}});
}

// select('#', ...) counts results, so 1 proves that a real nil came back. A call returning nothing
// would count 0, yet still look like nil when assigned to a variable.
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
    // The dedicated message appears for a call without arguments; with an argument the same class
    // reports that no overload matched.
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

// Each of these crashed, hung or wrote garbage before the binding checked its arguments.
TEST_F(ScriptAnswers, HostileArgumentsThatTheBindingRefuses)
{
    // long has 9000 characters, above the limit of 8192 for an alert window's text. The three
    // objects are shared by both lists below.
    run("g = Graphics(Image(Image.ARGB, 8, 8, true)) n = BigInteger(5) w = AlertWindow('t', 'm', 0) "
        "long = string.rep('x', 9000)");

    // 2^31 does not fit an int and arrives as -2147483648, which the bit number check then
    // refuses. As a character it is reported unwrapped, as 2147483648. The layer row fails on
    // purpose with a layer and a saved state still open on g, so its place before the second list
    // matters.
    expectErrors(
        {{"n:findNextSetBit(-1)", "BigInteger: bit numbers start at 0, not -1"},
         {"n:findNextClearBit(2^31)", "BigInteger: bit numbers start at 0, not -2147483648"},
         {"n:getBitRange(-1, 2)", "BigInteger: bit numbers start at 0, not -1"},
         {"n:getBitRangeAsInt(-1, 2)", "BigInteger: bit numbers start at 0, not -1"},
         {"Typeface.setTypefaceCacheSize(0)", "setTypefaceCacheSize: the cache holds from 1 to 1024 "
                                              "typefaces, not 0"},
         {"Font.setFallbackFontName(string.rep('x', 2000))",
          "setFallbackFontName: a font name has at most 1024 characters, not 2000"},
         {"w:addTextBlock(long)", "addTextBlock: an alert window's text has at most 8192 characters, not 9000"},
         {"w:setMessage(long)", "setMessage: an alert window's text has at most 8192 characters, not 9000"},
         {"AlertWindow('t', long, 0)", "AlertWindow: an alert window's text has at most 8192 characters"},
         {"String('a'):paddedLeft(2^31, 4)", "paddedLeft: 2147483648 is no character"},
         {"String('a'):paddedRight(32, 2^31 - 1)",
          "paddedRight: a padded text has at most 16777216 characters, not 2147483647"},
         {"String('a'):quoted(0)", "quoted: 0 is no character"},
         {"g:endTransparencyLayer()", "endTransparencyLayer: no layer was begun on this graphics context"},
         {"(function() g:beginTransparencyLayer(0.5) g:saveState() return g:endTransparencyLayer() end)()",
          "endTransparencyLayer: restore the states saved in the layer first"},
         {"Colour.__init(nil)", "Colour.__init only sets up a new object: call Colour(...) instead"},
         {"Colour(1).__init(Colour(2), 3)", "Colour.__init only sets up a new object"}});

    // The restoreState row closes what the refused layer row left open, saved state first and
    // layer second, so it depends on the list above. A negative padding length leaves the text
    // alone, and 0 / 0 acts as a count of zero or a key that finds nothing. The Knob row shows
    // that calling __init on a new object from a derived class's own constructor remains allowed.
    expectValues({{"String('a'):paddedLeft(32, 3)", "  a"},
                  {"String('a'):paddedRight(32, -2^31)", "a"},
                  {"(function() g:restoreState() g:endTransparencyLayer() return 'ended' end)()", "ended"},
                  {"Image():multiplyAllAlphas(0.5)", "nil"},
                  {"MidiMessage.getMidiNoteInHertz(69, 440)", "440"},
                  {"MidiMessage.getMidiNoteInHertz(-2^31, 440) < 1", "true"},
                  {"Typeface.setTypefaceCacheSize(10)", "nil"},
                  {"#string.rep('x', 0 / 0)", "0"},
                  {"({})[0 / 0]", "nil"},
                  {"(function() class 'Knob' (Component) function Knob:__init() Component.__init(self, 'k') end "
                   "return Knob():getWidth() end)()",
                   "0"}});
}
