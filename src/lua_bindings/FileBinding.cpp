#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using juce::File;

File getChildFile(const File& file, const juce::String& path)
{
    return file.getChildFile(path);
}

File getSiblingFile(const File& file, const juce::String& name)
{
    return file.getSiblingFile(name);
}

bool isValid(const File& file)
{
    return file != File();
}
} // namespace

void registerFile(lua_State* state)
{
    luabind::class_<File> file("File");
    file.def(luabind::constructor<const juce::String&>())
        .def(luabind::constructor<const File&>())
        .def("exists", &File::exists)
        .def("existsAsFile", &File::existsAsFile)
        .def("isDirectory", &File::isDirectory)
        .def("getFullPathName", bindable(&File::getFullPathName))
        .def("getFileName", &File::getFileName)
        .def("getFileExtension", &File::getFileExtension)
        .def("getFileNameWithoutExtension", &File::getFileNameWithoutExtension)
        .def("getParentDirectory", &File::getParentDirectory)
        .def("getChildFile", getChildFile)
        .def("getSiblingFile", getSiblingFile)
        .def("loadFileAsString", &File::loadFileAsString)
        .def("getSize", &File::getSize)
        .def("isValid", isValid);

    luabind::module(state)[file];
}
