#pragma once

#include "shared/LuaFwd.h"

// The Lua registrations of the system's own classes, one file each. LuaInterface.cpp calls them in order.

/** NuvraLuaObject, then NuvraLuaObjectWrapper. */
void registerLuaObjectWrapper(lua_State* state);

/** NuvraValueMap and NuvraValue. */
void registerValueMap(lua_State* state);
void registerModulator(lua_State* state);
void registerPanel(lua_State* state);
void registerMidiMessage(lua_State* state);
void registerPanelEditor(lua_State* state);
void registerPanelCanvas(lua_State* state);
void registerPanelCanvasLayer(lua_State* state);
void registerMultiTimer(lua_State* state);
void registerResources(lua_State* state);
void registerComponent(lua_State* state);

void registerDragDetails(lua_State* state);
void registerToggleButton(lua_State* state);
void registerButton(lua_State* state);
void registerImageButton(lua_State* state);
void registerLabels(lua_State* state);
void registerCombo(lua_State* state);
void registerSliders(lua_State* state);
void registerFileListBox(lua_State* state);
void registerListBox(lua_State* state);
void registerWaveform(lua_State* state);
void registerCustomComponent(lua_State* state);

/** NuvraMIDIDevice and NuvraMIDIDeviceManager. */
void registerMidiDevices(lua_State* state);
