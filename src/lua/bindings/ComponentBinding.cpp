/*
 * Makes the general control, the toggle button, the list box and the waveform usable from Lua.
 * Methods that need nothing beyond the message-thread check are mostly bound through
 * NUVRA_GUARDED; the free functions also check sizes, repaint inner components, tell overloads
 * apart or reshape a result. Most list box calls go on to the framework list inside the control.
 * The last three classes name the general control as a base and inherit its methods, so
 * registerComponent has to run before their register functions on the same state.
 */
#include "components/NuvraComponent.h"
#include "components/NuvraListBox.h"
#include "components/NuvraToggleButton.h"
#include "components/NuvraWaveform.h"
#include "lua/NuvraLuaRectangle.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua/bindings/MessageThreadGuard.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LookAndFeelBinding.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaWidgets.h"
#include "midi/NuvraModulator.h"
#include "plugin/NuvraLog.h"
#include "shared/NuvraScriptLimits.h"
#include "shared/Threading.h"

namespace
{
using Control = NuvraComponent;

// The guard follows the owner's own lifetime and not the control's, so a script can go on using
// the modulator for as long as that exists.
LuaGuardedPointer<NuvraModulator> getOwner(Control& component)
{
    return guarded(&component.getOwner());
}

/** A control's inner component takes its size: a list box makes a row for each row that fits. */
int checkedSide(const char* call, int side)
{
    return NuvraScriptLimits::checkedComponentSide(call, side);
}

// Both sides pass through checkedSide while the arguments are evaluated, so setBounds sees just
// the values that it returned. x and y go through as they are.
void setBoundsOf(Control& component, int x, int y, int width, int height)
{
    requireMessageThread();
    component.setBounds(x, y, checkedSide("NuvraComponent:setBounds", width),
                        checkedSide("NuvraComponent:setBounds", height));
}

// Unpacks the rectangle so that both script forms of setBounds share the same checks: an area at
// 10, 20 of 300 by 40 becomes setBoundsOf(component, 10, 20, 300, 40).
void setBoundsTo(Control& component, const juce::Rectangle<int>& area)
{
    setBoundsOf(component, area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

void setControlSize(Control& control, int width, int height)
{
    requireMessageThread();
    control.setSize(checkedSide("NuvraComponent:setSize", width), checkedSide("NuvraComponent:setSize", height));
}

// Returned by value: a script that changes the rectangle it got has to hand it to setBounds before
// the control moves.
juce::Rectangle<int> getBounds(const Control& component)
{
    requireMessageThread();
    return component.getBounds();
}

NuvraLuaRectangle getLuaBounds(const Control& component)
{
    return getBounds(component);
}

void setVisible(Control& component, bool shouldBeVisible)
{
    requireMessageThread();
    component.setVisible(shouldBeVisible);
}

/** The inner controls too: a button keeps its picture until it is repainted itself, and a script that changed its
    look's functions means it to be drawn anew. */
void repaintWithChildren(juce::Component& component)
{
    component.repaint();

    // Goes down through every level, and takes plain framework components because the inner ones
    // need not be controls.
    for (auto* child : component.getChildren())
        repaintWithChildren(*child);
}

void repaint(Control& component)
{
    requireMessageThread();
    repaintWithChildren(component);
}

void setComponentText(Control& component, const juce::String& text)
{
    requireMessageThread();
    component.setComponentText(text);
}

/** Anything but a look and feel or nil is refused with a line in the log, and changes nothing. */
void setCustomLookAndFeel(Control& component, const luabind::object& look)
{
    requireMessageThread();
    juce::LookAndFeel* lookAndFeel = nullptr;

    if (lookAndFeelFromLua(look, lookAndFeel))
        component.setCustomLookAndFeel(lookAndFeel);
}

template <typename Widget>
NuvraValueMap* valueMapOf(Widget& widget)
{
    return &widget.getValueMap();
}

// --- the list box: its framework list does the work ---

template <auto method>
struct OnList
{
    // A static function whose first parameter is the control, which is a shape that luabind binds
    // as a method. The deduced return type serves list methods that return a value as well as
    // those that return nothing.
    template <typename... Arguments>
    static auto call(NuvraListBox& listBox, Arguments... arguments)
    {
        requireMessageThread();
        return (listBox.getList().*method)(arguments...);
    }
};

// The unnamed parameter is there for its type alone, from which the compiler reads the argument
// list. For selectRow that is int, bool, bool, so the result is a function that takes
// NuvraListBox&, int, bool, bool.
template <auto method, typename Result, typename... Arguments>
constexpr auto listMethod(Result (juce::ListBox::*)(Arguments...))
{
    return &OnList<method>::template call<Arguments...>;
}

// Constness is part of a member pointer's type, so const methods such as getNumSelectedRows need
// this second overload.
template <auto method, typename Result, typename... Arguments>
constexpr auto listMethod(Result (juce::ListBox::*)(Arguments...) const)
{
    return &OnList<method>::template call<Arguments...>;
}

// Names the method twice: the template argument is what gets called, and the function argument
// supplies the parameter types. The method must not be overloaded, or its address would be
// ambiguous.
#define NUVRA_LIST(method) listMethod<&juce::ListBox::method>(&juce::ListBox::method)

// --- the waveform ---

using Waveform = NuvraWaveform;

// Bound as loadFromFile next to the juce::File form below. luabind picks by argument type, so a
// Lua string comes here and a File object goes there.
bool loadFromPath(Waveform& waveform, const juce::String& path)
{
    requireMessageThread();
    return waveform.loadFromFile(path);
}

bool loadFromFile(Waveform& waveform, const juce::File& file)
{
    requireMessageThread();
    return waveform.loadFromFile(file);
}

/** Copies: a script may keep them after the control is gone. */
juce::File getCurrentFile(const Waveform& waveform)
{
    requireMessageThread();
    return waveform.getCurrentFile();
}

juce::AudioBuffer<float> getCurrentAudioBuffer(Waveform& waveform)
{
    requireMessageThread();
    return waveform.getCurrentAudioBuffer();
}

/** The two results come back as Lua's two return values: minimum, maximum. */
luabind::object getApproximateMinMax(const Waveform& waveform, double start, double end, int channel, lua_State* L)
{
    requireMessageThread();
    float minimum = 0, maximum = 0;
    waveform.getApproximateMinMax(start, end, channel, minimum, maximum);
    // Lua has no reference parameters, so the results travel in one new table: a minimum of -0.5
    // and a maximum of 0.75 arrive at its indexes 1 and 2. luabind fills in L itself; the script
    // passes start, end and channel.
    auto both = luabind::newtable(L);
    both[1] = minimum;
    both[2] = maximum;
    return both;
}
} // namespace

void registerComponent(lua_State* state)
{
    // Methods bound from juce::Component itself, such as getWidth, take a juce::Component as first
    // argument, and luabind gets there through the base named here. Some functions have two script
    // names, for instance getBounds and getRect, so a change to one function reaches both.
    // setBounds has two forms, told apart by one rectangle or four numbers.
    luabind::class_<Control, luabind::bases<NuvraLuaObject, juce::Component>> component("NuvraComponent");
    // The controls' classes inherit this in place of the framework component's constructor, which would make an
    // object that holds no control.
    component.def("__init", noConstructor)
        .def("repaint", repaint)
        .def("getWidth", NUVRA_GUARDED(juce::Component::getWidth))
        .def("getHeight", NUVRA_GUARDED(juce::Component::getHeight))
        .def("getX", NUVRA_GUARDED(juce::Component::getX))
        .def("getY", NUVRA_GUARDED(juce::Component::getY))
        .def("setSize", setControlSize)
        .def("isVisible", NUVRA_GUARDED(juce::Component::isVisible))
        .def("setVisible", setVisible)
        .def("mouseUp", NUVRA_GUARDED(Control::mouseUp))
        .def("mouseEnter", NUVRA_GUARDED(Control::mouseEnter))
        .def("mouseExit", NUVRA_GUARDED(Control::mouseExit))
        .def("isMouseButtonDown", NUVRA_GUARDED(juce::Component::isMouseButtonDown))
        .def("isMouseOver", NUVRA_GUARDED(juce::Component::isMouseOver))
        .def("isMouseOverOrDragging", NUVRA_GUARDED(juce::Component::isMouseOverOrDragging))
        .def("keyPressed",
             guardedMethod<static_cast<bool (juce::Component::*)(const juce::KeyPress&)>(&juce::Component::keyPressed)>(
                 static_cast<bool (juce::Component::*)(const juce::KeyPress&)>(&juce::Component::keyPressed)))
        .def("getBounds", getBounds)
        .def("getRect", getBounds)
        .def("setBounds", setBoundsTo)
        .def("setBounds", setBoundsOf)
        .def("getComponentText", NUVRA_GUARDED(Control::getComponentText))
        .def("setComponentText", setComponentText)
        .def("setTransform", NUVRA_GUARDED(juce::Component::setTransform))
        .def("getTransform", NUVRA_GUARDED(juce::Component::getTransform))
        .def("click", NUVRA_GUARDED(Control::click))
        .def("setComponentValue", NUVRA_GUARDED(Control::setComponentValue))
        .def("setValue", NUVRA_GUARDED(Control::setComponentValue))
        .def("getComponentValue", NUVRA_GUARDED(Control::getComponentValue))
        .def("getValue", NUVRA_GUARDED(Control::getComponentValue))
        .def("setComponentMidiValue", NUVRA_GUARDED(Control::setComponentMidiValue))
        .def("setMidiValue", NUVRA_GUARDED(Control::setComponentMidiValue))
        .def("getComponentMidiValue", NUVRA_GUARDED(Control::getComponentMidiValue))
        .def("getMidiValue", NUVRA_GUARDED(Control::getComponentMidiValue))
        .def("getMaximum", &Control::getMaximum)
        .def("getMinimum", &Control::getMinimum)
        .def("getTextForValue", NUVRA_GUARDED(Control::getTextForValue))
        .def("getOwner", getOwner)
        .def("setCustomLookAndFeel", setCustomLookAndFeel)
        .def("getLuaBounds", getLuaBounds);

    luabind::module(state)[component];
}

void registerToggleButton(lua_State* state)
{
    using Toggle = NuvraToggleButton;

    luabind::class_<Toggle, luabind::bases<Control, NuvraLuaObject>> toggle("NuvraToggleButton");
    toggle.def("getToggleState", NUVRA_GUARDED(Toggle::getToggleState))
        .def("setToggleState", NUVRA_GUARDED(Toggle::setToggleState))
        .def("getValueMap", &valueMapOf<Toggle>);

    luabind::module(state)[toggle];
}

void registerListBox(lua_State* state)
{
    using List = NuvraListBox;

    luabind::class_<List, luabind::bases<Control, NuvraLuaObject>> listBox("NuvraListBox");
    // getNumRows asks the control itself; the other calls go to the inner list. C++ default
    // arguments do not reach Lua, so a script passes every argument: selectRow(3, false, true)
    // scrolls to row 3, the fourth, and deselects the others first.
    listBox.def("getNumRows", NUVRA_GUARDED(List::getNumRows))
        .def("updateContent", NUVRA_LIST(updateContent))
        .def("deselectAllRows", NUVRA_LIST(deselectAllRows))
        .def("selectRow", NUVRA_LIST(selectRow))
        .def("selectRangeOfRows", NUVRA_LIST(selectRangeOfRows))
        .def("deselectRow", NUVRA_LIST(deselectRow))
        .def("flipRowSelection", NUVRA_LIST(flipRowSelection))
        .def("getNumSelectedRows", NUVRA_LIST(getNumSelectedRows))
        .def("getLastRowSelected", NUVRA_LIST(getLastRowSelected))
        .def("getSelectedRow", NUVRA_LIST(getSelectedRow))
        .def("isRowSelected", NUVRA_LIST(isRowSelected))
        .def("getSelectedRows", NUVRA_LIST(getSelectedRows))
        .def("setMultipleSelectionEnabled", NUVRA_LIST(setMultipleSelectionEnabled));

    luabind::module(state)[listBox];
}

void registerWaveform(lua_State* state)
{

    luabind::class_<Waveform, luabind::bases<Control, NuvraLuaObject>> waveform("NuvraWaveform");
    // Every method here runs behind the message-thread check, in NUVRA_GUARDED or in a function
    // above. That includes addBlock: a hook on another thread gets an error instead of adding
    // samples.
    waveform.def("setReader", NUVRA_GUARDED(Waveform::setReader))
        .def("reset", NUVRA_GUARDED(Waveform::reset))
        .def("addBlock", NUVRA_GUARDED(Waveform::addBlock))
        .def("loadFromFile", loadFromFile)
        .def("loadFromFile", loadFromPath)
        .def("getCurrentFile", getCurrentFile)
        .def("getCurrentAudioBuffer", getCurrentAudioBuffer)
        .def("setVerticalZoomFactor", NUVRA_GUARDED(Waveform::setVerticalZoomFactor))
        .def("setSourceSamplesPerThumbnailSample", NUVRA_GUARDED(Waveform::setSourceSamplesPerThumbnailSample))
        .def("setStart", NUVRA_GUARDED(Waveform::setStart))
        .def("setEnd", NUVRA_GUARDED(Waveform::setEnd))
        .def("clear", NUVRA_GUARDED(Waveform::clear))
        .def("getNumChannels", NUVRA_GUARDED(Waveform::getNumChannels))
        .def("getHashCode", NUVRA_GUARDED(Waveform::getHashCode))
        .def("getApproximateMinMax", getApproximateMinMax)
        .def("getApproximatePeak", NUVRA_GUARDED(Waveform::getApproximatePeak))
        .def("getNumSamplesFinished", NUVRA_GUARDED(Waveform::getNumSamplesFinished))
        .def("isFullyLoaded", NUVRA_GUARDED(Waveform::isFullyLoaded))
        .def("getTotalLength", NUVRA_GUARDED(Waveform::getTotalLength));

    luabind::module(state)[waveform];
}
