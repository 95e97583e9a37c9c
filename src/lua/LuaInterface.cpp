#include "lua/LuaInterface.h"

#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaManager.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/JuceClasses.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"

// The order in this file matters: a base class must come before its derived classes, and a later registration of
// a Lua name replaces the earlier one. A comment holds the place of each registration that is not there yet.

void registerCommonInterface(lua_State* state)
{
    registerGlobalFunctions(state);
    registerLuaObjectWrapper(state);
    registerJuceClasses(state);
}

void registerSystemClasses(lua_State* mainState)
{
    registerValueMap(mainState);
    registerModulator(mainState);
    registerPanel(mainState);
    registerMidiMessage(mainState);
    // NuvraLuaUtils
    // NuvraPanelEditor
    // NuvraPanelCanvas
    // NuvraLuaMultiTimer
    // NuvraPanelResourceManager, NuvraPanelResource
    // NuvraPanelCanvasLayer
    // NuvraLuaAudioConverter
    // NuvraLuaBigInteger
    // NuvraLuaMemoryBlock
    // NuvraLuaRectangle
    // NuvraLuaComponentAnimator
    registerComponent(mainState);
    registerMidiDevices(mainState);
    // NuvraCustomComponent, DragAndDropSourceDetails
    // NuvraToggleButton: toggle button, button, image button
    // NuvraLabel, NuvraLCDLabel, NuvraWaveform, NuvraCombo, NuvraListBox, NuvraFileListBox
    // NuvraSlider: fixed image slider, image slider, fixed slider, slider
    // GroupComponent
}

void setDefaultGlobals(NuvraLuaManager& luaManager)
{
    auto& panel = luaManager.getOwner();
    const auto globals = luabind::globals(luaManager.getLuaState());

    globals["panel"] = &panel;
    // utils
    // timer
    // afm
    // atc
    // converter
    // resources
    // native
    globals["devices"] = &panel.getManager().getMIDIDeviceManager();
}
