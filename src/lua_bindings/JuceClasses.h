/*
 * Declares the calls that give a Lua state the framework's classes. registerJuceClasses fills a
 * state completely: it runs registerCoreJuceClasses first and then its other steps one after
 * another. The core group has files, text, MIDI, fonts and audio types but no components, and can
 * be run alone. The order is set by the bodies of these two functions, so a new step needs a
 * declaration here and a call at its place there.
 */
#pragma once

#include "shared/LuaFwd.h"

// Neither group function makes this call, so it has to be made separately.
void registerGlobalFunctions(lua_State* state);

/** Registers the framework's classes in their fixed order, beginning with the core group. */
void registerJuceClasses(lua_State* state);
// registerJuceClasses already begins with this group; calling both on one state would register the
// core classes twice.
void registerCoreJuceClasses(lua_State* state);

// The steps, in JuceClasses.cpp's order.
void registerAffineTransform(lua_State* state);
void registerAttributedString(lua_State* state);
void registerAudioBuffers(lua_State* state);
void registerAudioFileFormats(lua_State* state);
void registerAudioFormats(lua_State* state);
void registerBigInteger(lua_State* state);
void registerColour(lua_State* state);
void registerCurrentPositionInfo(lua_State* state);
void registerDrawables(lua_State* state);
void registerFile(lua_State* state);
void registerFillTypes(lua_State* state);
void registerFont(lua_State* state);
void registerGlyphArrangement(lua_State* state);
void registerGraphics(lua_State* state);
void registerImages(lua_State* state);
// Runs ahead of the button, label, slider, combo box and text editor steps, whose classes derive
// from the component.
void registerJuceComponent(lua_State* state);
void registerJuceMidiMessage(lua_State* state);
void registerJustification(lua_State* state);
void registerKeyPress(lua_State* state);
void registerLine(lua_State* state);
void registerMemoryBlock(lua_State* state);
void registerMidiBuffer(lua_State* state);
void registerMouseEvent(lua_State* state);
void registerPaths(lua_State* state);
void registerPoint(lua_State* state);
void registerProgressWindowThreads(lua_State* state);
void registerRandom(lua_State* state);
void registerRange(lua_State* state);
void registerRectangle(lua_State* state);
void registerRectanglePlacement(lua_State* state);
void registerRelativeCoordinates(lua_State* state);
void registerResult(lua_State* state);
void registerSparseSet(lua_State* state);
void registerStringArray(lua_State* state);
void registerStrings(lua_State* state);
void registerThreads(lua_State* state);
void registerTime(lua_State* state);
void registerTimer(lua_State* state);
void registerTypeface(lua_State* state);
void registerUrl(lua_State* state);
void registerValue(lua_State* state);
void registerValueTree(lua_State* state);
void registerXml(lua_State* state);
void registerZipFile(lua_State* state);

/** The framework's group box, on the main state only, after the program's own classes. */
void registerGroupComponent(lua_State* state);
// From here on the declarations are steps of registerJuceClasses again.
void registerJuceTextEditor(lua_State* state);
void registerJuceComboBox(lua_State* state);
void registerAlertWindow(lua_State* state);
void registerComponentPeer(lua_State* state);
void registerBubbleMessage(lua_State* state);
void registerJuceSlider(lua_State* state);
void registerJuceLabel(lua_State* state);
void registerPopupMenu(lua_State* state);
void registerJuceToggleButton(lua_State* state);
void registerJuceTextButton(lua_State* state);
void registerJuceButton(lua_State* state);
void registerMouseCursor(lua_State* state);
void registerModifierKeys(lua_State* state);
