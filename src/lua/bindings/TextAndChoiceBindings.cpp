/*
 * Exposes the text labels, buttons, combo box, sliders and file list to Lua. Each class is
 * registered with the component and the Lua object as its bases, directly or through the slider,
 * so scripts can also use what those register. Hand-written wrappers check for the message thread
 * before touching a control; the remaining methods go through the NUVRA_GUARDED macro. Controls
 * that differ in C++ may share one Lua name, so a script sees a single kind of button or slider.
 */
#include "components/NuvraButton.h"
#include "components/NuvraCombo.h"
#include "components/NuvraFileListBox.h"
#include "components/NuvraFixedImageSlider.h"
#include "components/NuvraFixedSlider.h"
#include "components/NuvraImageButton.h"
#include "components/NuvraImageSlider.h"
#include "components/NuvraLCDLabel.h"
#include "components/NuvraLabel.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua/bindings/MessageThreadGuard.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
/** setText and appendText give the label back, so that calls can be chained. */
template <typename Display, NuvraTextDisplay& (NuvraTextDisplay::*change)(const juce::String&)>
LuaGuardedPointer<Display> chained(Display& display, const juce::String& text)
{
    // Comes before the change, so on a wrong thread the label is left untouched.
    requireMessageThread();
    (display.*change)(text);
    // The reference returned by the change itself is of the base type and is dropped; this pointer
    // has the label's own type, so its full Lua class stays available in a chain.
    return guarded(&display);
}

template <typename Display>
juce::String getText(const Display& display)
{
    requireMessageThread();
    return display.getText();
}

// Builds the class shared by both label types but does not register it: the caller must still pass
// the result to a module, or Lua never sees it.
template <typename Display>
luabind::class_<Display, luabind::bases<NuvraComponent, NuvraLuaObject>> textDisplay(const char* name)
{
    luabind::class_<Display, luabind::bases<NuvraComponent, NuvraLuaObject>> display(name);
    // append is a second name for appendText.
    display.def("setText", &chained<Display, &NuvraTextDisplay::setText>)
        .def("appendText", &chained<Display, &NuvraTextDisplay::appendText>)
        .def("append", &chained<Display, &NuvraTextDisplay::appendText>)
        .def("getText", &getText<Display>);
    return display;
}
} // namespace

namespace
{
/** The button and the image button share their Lua name with the toggle button, and answer isToggleButton. */
template <typename Button>
void registerButtonClass(lua_State* state)
{
    // Each instantiation registers a separate C++ type, although the Lua name is the same for
    // both.
    luabind::class_<Button, luabind::bases<NuvraComponent, NuvraLuaObject>> button("NuvraToggleButton");
    button.def("isToggleButton", NUVRA_GUARDED(Button::isToggleButton))
        .def("getToggleState", NUVRA_GUARDED(Button::getToggleState))
        .def("setToggleState", NUVRA_GUARDED(Button::setToggleState))
        .def("getValueMap", NUVRA_GUARDED(Button::getValueMap));

    luabind::module(state)[button];
}
} // namespace

void registerButton(lua_State* state)
{
    registerButtonClass<NuvraButton>(state);
}

void registerImageButton(lua_State* state)
{
    registerButtonClass<NuvraImageButton>(state);
}

void registerLabels(lua_State* state)
{
    // Both labels offer the same four text methods, under different class names.
    luabind::module(state)[textDisplay<NuvraLabel>("NuvraLabel"), textDisplay<NuvraLCDLabel>("NuvraLCDLabel")];
}

namespace
{
/** Guarded as the control is: a script may keep the inner box longer than the control lives. */
LuaComponentPointer<juce::ComboBox> getOwnedComboBox(NuvraCombo& combo)
{
    requireMessageThread();
    return guardedComponent(combo.getOwnedComboBox());
}
} // namespace

void registerCombo(lua_State* state)
{
    using Combo = NuvraCombo;

    luabind::class_<Combo, luabind::bases<NuvraComponent, NuvraLuaObject>> combo("NuvraCombo");
    // Needs its own wrapper because the inner box must go out as a guarded pointer; the other
    // methods return their results through the macro.
    combo.def("getOwnedComboBox", getOwnedComboBox)
        .def("getSelectedId", NUVRA_GUARDED(Combo::getSelectedId))
        .def("getSelectedItemIndex", NUVRA_GUARDED(Combo::getSelectedItemIndex))
        .def("setSelectedId", NUVRA_GUARDED(Combo::setSelectedId))
        .def("setSelectedItemIndex", NUVRA_GUARDED(Combo::setSelectedItemIndex))
        .def("getText", NUVRA_GUARDED(Combo::getText))
        .def("setText", NUVRA_GUARDED(Combo::setText))
        .def("getValueMap", NUVRA_GUARDED(Combo::getValueMap));

    luabind::module(state)[combo];
}

namespace
{
LuaComponentPointer<juce::Slider> getOwnedSlider(NuvraSlider& slider)
{
    requireMessageThread();
    // The slider returns its inner control by reference, so the address taken here is not null.
    return guardedComponent(&slider.getOwnedSlider());
}

NuvraValueMap* getFixedValueMap(NuvraFixedSlider& slider)
{
    requireMessageThread();
    // A plain pointer, bound without an adopt policy: the map stays with the slider and Lua does
    // not delete it.
    return &slider.getValueMap();
}
} // namespace

void registerSliders(lua_State* state)
{
    // The binding library needs a base before its derived classes, so the slider comes first; all share the name.
    luabind::class_<NuvraSlider, luabind::bases<NuvraComponent, NuvraLuaObject>> slider("NuvraSlider");
    // Bound on the base class only; the three classes below inherit it.
    slider.def("getOwnedSlider", getOwnedSlider);

    luabind::class_<NuvraFixedSlider, NuvraSlider> fixedSlider("NuvraSlider");
    // Also reaches the fixed image slider, which derives from the fixed slider. The image slider
    // derives from the plain slider and does not get it.
    fixedSlider.def("getValueMap", getFixedValueMap);

    luabind::class_<NuvraImageSlider, NuvraSlider> imageSlider("NuvraSlider");
    luabind::class_<NuvraFixedImageSlider, NuvraFixedSlider> fixedImageSlider("NuvraSlider");

    // One statement per class keeps the order fixed: the fixed image slider comes last because it
    // needs the fixed slider already registered.
    luabind::module(state)[slider];
    luabind::module(state)[fixedSlider];
    luabind::module(state)[imageSlider];
    luabind::module(state)[fixedImageSlider];
}

void registerFileListBox(lua_State* state)
{
    using List = NuvraFileListBox;

    luabind::class_<List, luabind::bases<NuvraComponent, NuvraLuaObject>> list("NuvraFileListBox");
    // All of these act on the list control directly and need no guarded result, so the macro is
    // enough for each.
    list.def("getNumSelectedFiles", NUVRA_GUARDED(List::getNumSelectedFiles))
        .def("getSelectedFile", NUVRA_GUARDED(List::getSelectedFile))
        .def("deselectAllFiles", NUVRA_GUARDED(List::deselectAllFiles))
        .def("scrollToTop", NUVRA_GUARDED(List::scrollToTop))
        .def("setSelectedFile", NUVRA_GUARDED(List::setSelectedFile))
        .def("refresh", NUVRA_GUARDED(List::refresh));

    luabind::module(state)[list];
}
