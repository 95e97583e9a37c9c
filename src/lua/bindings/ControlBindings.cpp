/*
 * Binds the toggle button, the list box and the waveform to Lua as classes derived from the
 * general control, each in a single module statement. Methods that fit as they are go in as member
 * pointers; the small functions at the top adapt others, by reaching the inner list, by giving two
 * overloads names of their own or by turning a reference into a pointer. NuvraComponent must be
 * registered in the state first, since luabind looks up the base while it registers each class.
 */
#include "components/NuvraListBox.h"
#include "components/NuvraToggleButton.h"
#include "components/NuvraWaveform.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
// A raw pointer returned without luabind's adopt policy leaves ownership in C++, so Lua's garbage
// collector does not delete the map.
NuvraValueMap* getValueMap(NuvraToggleButton& toggle)
{
    return &toggle.getValueMap();
}

// Makes a method of the inner list look like one of the control: the method is fixed at compile
// time, and the control is the first parameter.
template <auto method, typename... Arguments>
auto onList(NuvraListBox& list, Arguments... arguments)
{
    return (list.getList().*method)(arguments...);
}

// This and the next function have different names, so that each address is unambiguous when both
// are bound as loadFromFile.
bool loadFromPath(NuvraWaveform& waveform, const juce::String& path)
{
    return waveform.loadFromFile(path);
}

bool loadFromFile(NuvraWaveform& waveform, const juce::File& file)
{
    return waveform.loadFromFile(file);
}

juce::File getCurrentFile(const NuvraWaveform& waveform)
{
    return waveform.getCurrentFile();
}
} // namespace

void registerToggleButton(lua_State* state)
{
    luabind::module(state)[luabind::class_<NuvraToggleButton, NuvraComponent>("NuvraToggleButton")
                               .def("getToggleState", &NuvraToggleButton::getToggleState)
                               .def("setToggleState", &NuvraToggleButton::setToggleState)
                               .def("getValueMap", getValueMap)];
}

void registerListBox(lua_State* state)
{
    using List = juce::ListBox;

    // The types after a method are its full parameter list, since a call through a member pointer
    // gets no default arguments. They fix what a script has to pass: selectRangeOfRows takes int,
    // int, bool, so a call with 2, 4, true matches and one with just two numbers does not.
    luabind::module(state)[luabind::class_<NuvraListBox, NuvraComponent>("NuvraListBox")
                               .def("getNumRows", &NuvraListBox::getNumRows)
                               .def("updateContent", &onList<&List::updateContent>)
                               .def("selectRow", &onList<&List::selectRow, int, bool, bool>)
                               .def("selectRangeOfRows", &onList<&List::selectRangeOfRows, int, int, bool>)
                               .def("deselectRow", &onList<&List::deselectRow, int>)
                               .def("deselectAllRows", &onList<&List::deselectAllRows>)
                               .def("flipRowSelection", &onList<&List::flipRowSelection, int>)
                               .def("getNumSelectedRows", &onList<&List::getNumSelectedRows>)
                               .def("getSelectedRow", &onList<&List::getSelectedRow, int>)
                               .def("getLastRowSelected", &onList<&List::getLastRowSelected>)
                               .def("isRowSelected", &onList<&List::isRowSelected, int>)
                               .def("setMultipleSelectionEnabled", &onList<&List::setMultipleSelectionEnabled, bool>)];
}

void registerWaveform(lua_State* state)
{
    using Waveform = NuvraWaveform;

    luabind::module(state)[luabind::class_<Waveform, NuvraComponent>("NuvraWaveform")
                               .def("loadFromFile", loadFromPath)
                               .def("loadFromFile", loadFromFile)
                               .def("reset", &Waveform::reset)
                               .def("addBlock", &Waveform::addBlock)
                               .def("clear", &Waveform::clear)
                               .def("getCurrentFile", getCurrentFile)
                               .def("setVerticalZoomFactor", &Waveform::setVerticalZoomFactor)
                               .def("setSourceSamplesPerThumbnailSample", &Waveform::setSourceSamplesPerThumbnailSample)
                               .def("setStart", &Waveform::setStart)
                               .def("setEnd", &Waveform::setEnd)
                               .def("getTotalLength", &Waveform::getTotalLength)
                               .def("isFullyLoaded", &Waveform::isFullyLoaded)
                               .def("getNumSamplesFinished", &Waveform::getNumSamplesFinished)
                               .def("getApproximatePeak", &Waveform::getApproximatePeak)
                               .def("getHashCode", &Waveform::getHashCode)
                               .def("getNumChannels", &Waveform::getNumChannels)];
}
