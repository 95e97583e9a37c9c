/*
 * Gives tests a panel, a three-line method m and an editor with m already open, plus shortcuts
 * that read the selection and the tab names. Everything is built by the field initialisers, so
 * derived fixtures can open further methods in their constructors.
 */
#pragma once

#include "lua/NuvraLuaMethod.h"
#include "lua/NuvraLuaMethodManager.h"
#include "method_editor/NuvraLuaMethodCodeEditor.h"
#include "method_editor/NuvraLuaMethodEditArea.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "method_editor/NuvraLuaMethodEditorTabs.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

/** A panel's method editor, not in a window, with one method open in it. */
struct MethodEditorTest : PanelTest
{
    MethodEditorTest() { editor.setSize(900, 600); }

    NuvraLuaMethodCodeEditor& open(NuvraLuaMethod& method)
    {
        editor.openMethod(method.getUuid());
        /* Dereferenced at once: the method must have its code editor by the time openMethod
           returns. */
        return *method.getCodeEditor();
    }

    GenericCodeEditorComponent& codeOf(NuvraLuaMethodCodeEditor& codeEditor) { return codeEditor.getCodeComponent(); }

    juce::String selected(NuvraLuaMethodCodeEditor& codeEditor)
    {
        auto& code = codeEditor.getCodeComponent();
        return code.getTextInRange(code.getHighlightedRegion());
    }

    juce::Range<int> selection(NuvraLuaMethodCodeEditor& codeEditor)
    {
        return codeEditor.getCodeComponent().getHighlightedRegion();
    }

    juce::StringArray tabNames() { return editor.getMethodTabs().getTabNames(); }

    /* Declaration order matters here: open() needs both the editor and the method to exist. */
    NuvraLuaMethodManager& methods = panel.getMethodManager();
    NuvraLuaMethod& method = addLuaMethod(panel, "m", "function m()\n\treturn 1\nend");
    NuvraLuaMethodEditor editor{panel};
    NuvraLuaMethodCodeEditor& code = open(method);
};
