#pragma once

#include "shared/LuaFwd.h"

void registerGlobalFunctions(lua_State* state);

/** Registers the framework's classes, beginning with the core group. */
void registerJuceClasses(lua_State* state);

// The steps.
void registerAudioBuffers(lua_State* state);
void registerAudioFormats(lua_State* state);
void registerColour(lua_State* state);
void registerCurrentPositionInfo(lua_State* state);
void registerFile(lua_State* state);
void registerGraphics(lua_State* state);
void registerJuceComponent(lua_State* state);
void registerJuceMidiMessage(lua_State* state);
void registerKeyPress(lua_State* state);
void registerMemoryBlock(lua_State* state);
void registerMidiBuffer(lua_State* state);
void registerMouseEvent(lua_State* state);
void registerRectangle(lua_State* state);
void registerResult(lua_State* state);
void registerStringArray(lua_State* state);
void registerValueTree(lua_State* state);
