/*
 * Gives scripts a popup menu whose show and showAt calls wait for a choice and return it. The
 * overloads only differ in the Options they build; all of them end in run, which checks the
 * thread, skips an empty menu, sets the look and opens the menu. The Lua state of the caller is
 * carried along so that run can find a component when the options name none.
 */
#include "lookandfeel/NuvraDefaultLooks.h"
#include "lua/bindings/MessageThreadGuard.h"
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LPopupMenu.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaScriptContext.h"

int LPopupMenu::run(lua_State* caller, const Options& options)
{
    // The wait is a nested message loop, which exists on the message thread only.
    requireMessageThread();

    // An empty menu has nothing to wait for. It gives 0, the same number as a menu that is closed
    // without a choice.
    if (getNumItems() == 0)
        return 0;

    // The look has to be set before the menu opens. It follows the target component if there is
    // one, otherwise what servedBy finds for the calling state.
    auto* target = options.getTargetComponent();
    NuvraDefaultLooks::giveLook(*this, target != nullptr ? target : LuaScriptContext::servedBy(caller));
    return showMenu(options);
}

int LPopupMenu::show(lua_State* caller, int itemIDThatMustBeVisible, int minimumWidth, int maximumNumColumns,
                     int standardItemHeight)
{
    return run(caller, Options()
                           .withItemThatMustBeVisible(itemIDThatMustBeVisible)
                           .withMinimumWidth(minimumWidth)
                           .withMaximumNumColumns(maximumNumColumns)
                           .withStandardItemHeight(standardItemHeight));
}

int LPopupMenu::show(lua_State* caller, int standardItemHeight)
{
    // Fills in -1 for the three settings this short form leaves out, the same values that both
    // showAt forms pass.
    return show(caller, -1, -1, -1, standardItemHeight);
}

// A null target is not an error here: run then falls back to the component found for the caller.
int LPopupMenu::showAt(lua_State* caller, juce::Component* target, int standardItemHeight)
{
    return run(caller, Options()
                           .withTargetComponent(target)
                           .withItemThatMustBeVisible(-1)
                           .withMinimumWidth(-1)
                           .withMaximumNumColumns(-1)
                           .withStandardItemHeight(standardItemHeight));
}

// A screen area names no component, so the look comes from the calling state in this form.
int LPopupMenu::showAt(lua_State* caller, juce::Rectangle<int> screenArea, int standardItemHeight)
{
    return run(caller, Options()
                           .withTargetScreenArea(screenArea)
                           .withItemThatMustBeVisible(-1)
                           .withMinimumWidth(-1)
                           .withMaximumNumColumns(-1)
                           .withStandardItemHeight(standardItemHeight));
}

// The call below is qualified on purpose: without the class name it would find this same function
// and recurse without end.
void LPopupMenu::addSubMenu(const juce::String& name, const LPopupMenu& subMenu, bool isEnabled,
                            const juce::Image& icon, bool isTicked, int itemResultID)
{
    // The parent keeps a copy: the script's menu stays its own.
    juce::PopupMenu::addSubMenu(name, subMenu, isEnabled, icon, isTicked, itemResultID);
}

void registerPopupMenu(lua_State* state)
{
    using juce::Colour;
    using juce::Image;
    using juce::String;
    using Menu = LPopupMenu;

    // The binding library fills in the lua_State parameter itself, so a script passes one number
    // or four to show. The casts pick one overload each, since the bare name of an overloaded
    // method has no single type.
    luabind::class_<LPopupMenu, juce::PopupMenu> menu("PopupMenu");
    menu.def(luabind::constructor<>())
        .def("clear", &Menu::clear)
        .def("addItem",
             static_cast<void (juce::PopupMenu::*)(int, String, bool, bool, const Image&)>(&juce::PopupMenu::addItem))
        .def("addItem", static_cast<void (juce::PopupMenu::*)(int, String, bool, bool)>(&juce::PopupMenu::addItem))
        .def("addColouredItem", static_cast<void (juce::PopupMenu::*)(int, String, Colour, bool, bool, const Image&)>(
                                    &juce::PopupMenu::addColouredItem))
        .def("addSubMenu", &Menu::addSubMenu)
        .def("addSeparator", &Menu::addSeparator)
        .def("addSectionHeader", &Menu::addSectionHeader)
        .def("getNumItems", bindable(&Menu::getNumItems))
        .def("show", static_cast<int (Menu::*)(lua_State*, int, int, int, int)>(&Menu::show))
        .def("show", static_cast<int (Menu::*)(lua_State*, int)>(&Menu::show))
        .def("showAt", static_cast<int (Menu::*)(lua_State*, juce::Component*, int)>(&Menu::showAt))
        .def("showAt", static_cast<int (Menu::*)(lua_State*, juce::Rectangle<int>, int)>(&Menu::showAt));

    // The framework's class goes in first, as the base of the other, and under a different name,
    // so that PopupMenu in a script means LPopupMenu.
    luabind::module(state)[luabind::class_<juce::PopupMenu>("JPopupMenu"), menu];
}
