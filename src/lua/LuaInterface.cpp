#include "lua/LuaInterface.h"

#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaAudioConverter.h"
#include "lua/NuvraLuaBigInteger.h"
#include "lua/NuvraLuaComponentAnimator.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMemoryBlock.h"
#include "lua/NuvraLuaMultiTimer.h"
#include "lua/NuvraLuaRectangle.h"
#include "lua/NuvraLuaUtils.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LAudioFormatManager.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraNative.h"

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
    registerLuaUtils(mainState);
    registerPanelEditor(mainState);
    registerPanelCanvas(mainState);
    registerMultiTimer(mainState);
    registerResources(mainState);
    registerPanelCanvasLayer(mainState);
    registerLuaAudioConverter(mainState);
    registerLuaBigInteger(mainState);
    registerLuaMemoryBlock(mainState);
    registerLuaRectangle(mainState);
    registerLuaComponentAnimator(mainState);
    registerComponent(mainState);
    registerMidiDevices(mainState);
    // NuvraCustomComponent
    registerDragDetails(mainState);
    registerToggleButton(mainState); // NuvraToggleButton: toggle button, button, image button
    registerButton(mainState);
    registerImageButton(mainState);
    registerLabels(mainState);
    registerWaveform(mainState);
    registerCustomComponent(mainState);
    registerCombo(mainState);
    registerListBox(mainState);
    registerFileListBox(mainState);
    registerSliders(mainState); // NuvraSlider: slider, fixed slider, image slider, fixed image slider
    registerGroupComponent(mainState);
}

void setDefaultGlobals(NuvraLuaManager& luaManager)
{
    auto& panel = luaManager.getOwner();
    auto& manager = panel.getManager();
    const auto globals = luabind::globals(luaManager.getLuaState());

    globals["panel"] = &panel;
    globals["utils"] = luaManager.getUtils();
    globals["timer"] = luaManager.getMultiTimer();
    globals["afm"] = luaManager.getAudioFormatManager();
    globals["atc"] = &manager.getAudioThumbnailCache();
    globals["converter"] = luaManager.getAudioConverter();
    globals["resources"] = &panel.getResourceManager();
    globals["native"] = &manager.getNative();
    globals["devices"] = &manager.getMIDIDeviceManager();
}
