#include "lua_bindings/JuceClasses.h"

#include "lua_bindings/LookAndFeelBinding.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/MessageThreadCalls.h"

// The order is fixed: scripts may rely on a later registration of a name replacing an earlier one, and a Lua base
// class must come before the classes derived from it. A comment holds the place of each step not registered yet;
// fill it in where it stands.

namespace
{
template <typename Type>
void registerBare(lua_State* state, const char* name)
{
    luabind::module(state)[luabind::class_<Type>(name)];
}
} // namespace

void registerCoreJuceClasses(lua_State* state)
{
    registerBigInteger(state);
    registerXml(state);
    registerFile(state);
    registerMemoryBlock(state);
    registerJuceMidiMessage(state);
    registerMidiBuffer(state);
    registerStringArray(state);
    registerStrings(state);
    registerResult(state);
    registerTime(state);
    registerUrl(state);
    registerValue(state);
    registerTimer(state);
    registerTypeface(state);
    registerFont(state);
    registerZipFile(state);
    registerBare<juce::MemoryInputStream>(state, "MemoryInputStream");
    registerBare<juce::InputStream>(state, "InputStream");
    registerRange(state);
    registerSparseSet(state);
    registerAudioFileFormats(state); // AudioFormat, FlacAudioFormat, OggVorbisAudioFormat, WavAudioFormat, ...
    registerAudioFormats(state);     // int64, AudioFormatReader, AudioFormatWriter, AudioFormatManager, ...
    registerAudioBuffers(state);     // AudioSampleBuffer
    registerBare<juce::BorderSize<int>>(state, "BorderSize");
}

void registerJuceClasses(lua_State* state)
{
    registerCoreJuceClasses(state);
    registerAffineTransform(state);
    registerFillTypes(state);
    registerColour(state);
    registerJuceComponent(state); // Component, LComponent, DropShadower, DropShadow
    registerGraphics(state);
    registerImages(state); // ImageFileFormat, Image, ImageType
    registerJustification(state);
    registerLine(state);
    registerModifierKeys(state);
    registerMouseEvent(state);
    registerMouseCursor(state);
    registerPaths(state);
    registerPoint(state);
    registerJuceButton(state); // SettableTooltipClient, ButtonState, Button
    registerJuceTextButton(state);
    registerJuceToggleButton(state);
    registerPopupMenu(state); // JPopupMenu, PopupMenu
    registerRandom(state);
    registerRectangle(state); // RectangleFloat, LRectangle, RectanglePlacement, Rectangle
    registerValueTree(state); // ValueTree, var, Identifier
    registerLookAndFeel(state);
    registerJuceLabel(state);
    registerJuceSlider(state); // NotificationType, Slider
    registerBubbleMessage(state);
    registerAttributedString(state); // Attribute, AttributedString
    registerComponentPeer(state);
    registerGlyphArrangement(state);
    registerDrawables(state);
    registerRelativeCoordinates(state); // JRelativeCoordinate, RelativeCoordinate, RelativePoint, RelativeParallelogram
    registerAlertWindow(state);         // JAlertWindow, AlertWindow
    registerJuceComboBox(state);
    registerJuceTextEditor(state);
    registerKeyPress(state);
    registerThreads(state);               // CriticalSection, ScopedLock, ScopedUnlock, ScopedTryLock, Thread
    registerProgressWindowThreads(state); // JThread, JThreadWithProgressWindow, ThreadWithProgressWindow

    // Not among the framework's classes, and replaced nowhere: kept last.
    registerCurrentPositionInfo(state);

    // Last, so that every class of a live component is there to be checked.
    guardFrameworkComponents(state);
}
