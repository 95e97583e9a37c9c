#include "method_editor/NuvraLuaMethodCodeEditor.h"

#include "lua/NuvraLuaMethod.h"

NuvraLuaMethodCodeEditor::NuvraLuaMethodCodeEditor(NuvraLuaMethod& method) : juce::Component(method.getName())
{
    methodSlot.bind(&method);
    method.setCodeEditor(this);
    view.loadContent(method.getCode());
    addAndMakeVisible(view);
}

void NuvraLuaMethodCodeEditor::save(bool compileAfterSave)
{
    auto* method = methodSlot.getMethod();

    if (method != nullptr && method->saveMethodCode(compileAfterSave))
        document.setSavePoint();
}

void NuvraLuaMethodCodeEditor::handleAsyncUpdate()
{
    if (const auto* method = methodSlot.getMethod())
        setName(method->getName());
}
