#include "lua/LuaInterface.h"

// The order in this file matters: a base class must come before its derived classes, and a later registration of
// a Lua name replaces the earlier one. A comment holds the place of each registration that is not there yet.

void registerCommonInterface(lua_State*)
{
    // registerGlobalFunctions
    // registerLuaObjectWrapper: NuvraLuaObject, NuvraLuaObjectWrapper
    // registerJuceClasses
}

void registerSystemClasses(lua_State*)
{
    // NuvraValueMap, NuvraValue
    // NuvraModulator
    // NuvraPanel
    // NuvraMidiMessage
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
    // NuvraComponent
    // NuvraMIDIDevice
    // NuvraMIDIDeviceManager
    // NuvraCustomComponent, DragAndDropSourceDetails
    // NuvraToggleButton: toggle button, button, image button
    // NuvraLabel, NuvraLCDLabel, NuvraWaveform, NuvraCombo, NuvraListBox, NuvraFileListBox
    // NuvraSlider: fixed image slider, image slider, fixed slider, slider
    // GroupComponent
}

void setDefaultGlobals(NuvraLuaManager&)
{
    // panel
    // utils
    // timer
    // afm
    // atc
    // converter
    // resources
    // native
    // devices
}
