#include "lua/bindings/LuaGuardedPointer.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"

namespace
{
LuaComponentPointer<NuvraPanelCanvas> getCanvas(const NuvraPanelEditor& editor)
{
    return guardedComponent(editor.getCanvas());
}

int getWidth(const NuvraPanelEditor& editor)
{
    return editor.getWidth();
}

int getHeight(const NuvraPanelEditor& editor)
{
    return editor.getHeight();
}
} // namespace

void registerPanelEditor(lua_State* state)
{
    luabind::class_<NuvraPanelEditor, NuvraLuaObject> editor("NuvraPanelEditor");
    editor.def("getWidth", getWidth).def("getHeight", getHeight).def("getCanvas", getCanvas);

    luabind::module(state)[editor];
}

void registerPanelCanvas(lua_State* state)
{
    luabind::module(state)[luabind::class_<NuvraPanelCanvas, juce::Component>("NuvraPanelCanvas")];
}
