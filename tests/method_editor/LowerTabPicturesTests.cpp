/*
 * Fills the lower tabs with known content through the editor's own calls, then renders the editor
 * once per tab and colour scheme. In each picture it counts the pixels close to a colour that the
 * tab in front is expected to draw. The content and its messages must be handled before the first
 * picture, because the loop only switches tabs and selects a stack row.
 */
#include "method_editor/MethodEditorTest.h"
#include "method_editor/NuvraLuaConsole.h"
#include "method_editor/NuvraLuaMethodDebuggerPrompt.h"
#include "method_editor/NuvraLuaMethodDebuggerViews.h"
#include "method_editor/NuvraLuaMethodFind.h"

#include "support/Pictures.h"

// The method editor as a user sees it, once with each lower tab in front.
TEST_F(MethodEditorTest, PicturesShowEachLowerTabInLightAndDarkSchemes)
{
    // Tall enough for the lower tabs' fifth to show the debugger's two views.
    editor.setSize(900, 1100);
    auto& area = editor.getEditArea();
    auto& lower = area.getLowerTabs();

    area.appendToOutput("Output line in red\n", juce::Colour(0xffff0000));
    area.getFindTab().getFindInput().setText("return");
    auto& prompt = *area.getDebuggerPrompt(false);
    prompt.processDebuggerOutput("Paused at file m line 2 (1)\n");
    // Debugger replies arrive as blocks from ::start to ::end, here one with the stack trace and
    // one with the variables.
    prompt.processDebuggerOutput("::start trace\n[1]***\tm in [string \"m\"]:2\n::end\n");
    prompt.processDebuggerOutput("::start dumpvar\nlocals {1\n  gain {\"number\": 10}\n}\n::end\n");
    area.getConsole().runCode("console('hello')");
    deliverMessages();

    struct Shot
    {
        int tab;
        const char* name;
        juce::uint32 colour; // drawn only by that tab's content
    };
    const Shot shots[] = {
        {0, "output", 0xffff0000}, {1, "find", 0xffcbf2aa}, {2, "debugger", 0xff5c5c5c}, {3, "console", 0xffffffff}};

    for (const auto& shot : shots)
    {
        lower.setCurrentTabIndex(shot.tab);
        if (shot.tab == 2)
            prompt.getStackTrace().getTable().selectRow(0);

        for (const auto& [scheme, picture] :
             Pictures::renderInSchemes(editor, juce::String("method-editor-tab-") + shot.name))
        {
            SCOPED_TRACE(scheme + " " + shot.name);
            // The lower tabs' bounds are relative to the edit area, so adding the area's position
            // turns them into a place in the editor's picture.
            const auto content = lower.getBoundsInParent().withTrimmedBottom(24) + area.getPosition();
            EXPECT_GT(Pictures::countNear(picture, content, juce::Colour(shot.colour), 40), 20);
        }
    }
}
