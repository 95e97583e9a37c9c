#include "lua_bindings/JuceClasses.h"

namespace
{
void registerCoreJuceClasses(lua_State* state)
{
    registerFile(state);
    registerMemoryBlock(state);
    registerJuceMidiMessage(state);
    registerMidiBuffer(state);
    registerStringArray(state);
    registerResult(state);
    registerAudioBuffers(state);
    registerAudioFormats(state);
    registerCurrentPositionInfo(state);
}
} // namespace

void registerJuceClasses(lua_State* state)
{
    registerCoreJuceClasses(state);
    registerColour(state);
    registerJuceComponent(state);
    registerRectangle(state);
    registerGraphics(state);
    registerMouseEvent(state);
    registerValueTree(state);
    registerKeyPress(state);
}
