#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerCurrentPositionInfo(lua_State* state)
{
    using Position = juce::AudioPlayHead::CurrentPositionInfo;

    luabind::class_<Position> position("CurrentPositionInfo");
    position.def_readonly("bpm", &Position::bpm)
        .def_readonly("timeSigNumerator", &Position::timeSigNumerator)
        .def_readonly("timeSigDenominator", &Position::timeSigDenominator)
        .def_readonly("timeInSamples", &Position::timeInSamples)
        .def_readonly("timeInSeconds", &Position::timeInSeconds)
        .def_readonly("editOriginTime", &Position::editOriginTime)
        .def_readonly("ppqPosition", &Position::ppqPosition)
        .def_readonly("ppqPositionOfLastBarStart", &Position::ppqPositionOfLastBarStart)
        .def_readonly("ppqLoopStart", &Position::ppqLoopStart)
        .def_readonly("ppqLoopEnd", &Position::ppqLoopEnd)
        .def_readonly("isPlaying", &Position::isPlaying)
        .def_readonly("isRecording", &Position::isRecording)
        .def_readonly("isLooping", &Position::isLooping);

    luabind::module(state)[position];
}
