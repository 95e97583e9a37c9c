/*
 * Lets Lua scripts walk from the panel editor to its canvas and on to the canvas's layers, restyle
 * a canvas or a layer and change the layer order. Components go out as guarded pointers, so a
 * value that a script keeps after the component is deleted stops matching arguments. Layer
 * lookups, moves and changes of look check for the message thread before they touch a component.
 * Each register function builds one class and puts it into the Lua state in its last statement.
 */
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua/bindings/MessageThreadGuard.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LookAndFeelBinding.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaWidgets.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelCanvasLayer.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraLog.h"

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

using Canvas = NuvraPanelCanvas;
using Layer = NuvraPanelCanvasLayer;

// The three lookups wrap their results here. A lookup that returns null reaches the script as nil.
LuaComponentPointer<Layer> layerPointer(Layer* layer)
{
    return guardedComponent(layer);
}

LuaComponentPointer<Layer> getLayerByName(const Canvas& canvas, const juce::String& name)
{
    requireMessageThread();
    return layerPointer(canvas.getLayerByName(name));
}

LuaComponentPointer<Layer> getLayer(const Canvas& canvas, const juce::String& uid)
{
    requireMessageThread();
    return layerPointer(canvas.getLayer(uid));
}

LuaComponentPointer<Layer> getLayerFromArray(const Canvas& canvas, int index)
{
    requireMessageThread();
    return layerPointer(canvas.getLayerFromArray(index));
}

/** Anything but a look and feel or nil is refused with a line in the log, and changes nothing. */
template <typename Target>
void setCustomLookAndFeel(Target& target, const luabind::object& look)
{
    requireMessageThread();
    juce::LookAndFeel* lookAndFeel = nullptr;

    // The returned flag decides and not the pointer, because nil is accepted too.
    if (lookAndFeelFromLua(look, lookAndFeel))
        target.applyLookAndFeel(lookAndFeel);
}

void moveLayer(Layer& layer, bool up)
{
    requireMessageThread();
    // The canvas does the moving, so the layer's parents are searched for one. A layer that sits
    // in no canvas stays as it is, and the script gets no error.
    if (auto* canvas = layer.findParentComponentOfClass<Canvas>())
        canvas->moveLayer(&layer, up);
}

void moveUp(Layer& layer)
{
    moveLayer(layer, true);
}

void moveDown(Layer& layer)
{
    moveLayer(layer, false);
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
    luabind::class_<Canvas, juce::Component> canvas("NuvraPanelCanvas");
    canvas.def("__init", noConstructor)
        .def("getLayerByName", getLayerByName)
        .def("getLayer", getLayer)
        .def("getLayerFromArray", getLayerFromArray)
        .def("getNumLayers", NUVRA_GUARDED_OF(Canvas, getNumLayers))
        .def("getLayerName", NUVRA_GUARDED_OF(Canvas, getLayerName))
        .def("setCustomLookAndFeel", &setCustomLookAndFeel<Canvas>);

    luabind::module(state)[canvas];
}

void registerPanelCanvasLayer(lua_State* state)
{
    // luabind looks up the bases while it registers a class, so both must already be registered in
    // this state.
    luabind::class_<Layer, luabind::bases<juce::Component, NuvraLuaObject>> layer("NuvraPanelCanvasLayer");
    layer.def("__init", noConstructor)
        .def("moveUp", moveUp)
        .def("moveDown", moveDown)
        .def("setCustomLookAndFeel", &setCustomLookAndFeel<Layer>);

    luabind::module(state)[layer];
}
