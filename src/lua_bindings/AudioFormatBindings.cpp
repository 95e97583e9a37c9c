#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LAudioFormatManager.h"
#include "lua_bindings/LuaBinding.h"

void registerAudioFormats(lua_State* state)
{
    using Formats = juce::AudioFormatManager;

    // Misspelled, but it is the name that scripts know.
    luabind::class_<juce::AudioThumbnailCache> cache("AudtioThumbnailCache");
    cache.def("clear", &juce::AudioThumbnailCache::clear);

    luabind::class_<LAudioFormatManager, Formats> manager("AudioFormatManager");
    manager.def("getNumKnownFormats", &Formats::getNumKnownFormats)
        .def("getWildcardForAllFormats", &Formats::getWildcardForAllFormats)
        .def("createReaderFor", &LAudioFormatManager::createReaderFor);

    luabind::module(state)[cache, luabind::class_<Formats>("JAudioFormatManager"), manager];
}
