/*
 * Follows a Lua method from compiling through renaming, editing and saving to removal. The fixture
 * adds one method, m, and binds a slot to it; calling through the slot shows which function is
 * really in force, while the method's tree holds the valid flag, name and code. Editors are opened
 * on the same method where the text on screen and the stored code have to agree.
 */
#include "method_editor/NuvraLuaMethodCodeEditor.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
struct LuaMethodTest : PanelTest
{
    int callMethod() { return methods.callForValue(slot, nullptr, -1); }

    NuvraLuaMethodManager& methods = panel.getMethodManager();
    NuvraLuaMethod& method = addLuaMethod(panel, "m", "function m() return 1 end");
    juce::ValueTree node = method.getMethodTree();
    NuvraLuaMethodSlot slot;
    NuvraLuaMethodEditor methodEditor{panel};

    void SetUp() override { slot.bind(&method); }
};
} // namespace

TEST_F(LuaMethodTest, CompilingSetsTheStatusTheValidFlagAndTheFunction)
{
    EXPECT_EQ(method.getStatus().getText(), "Compile: m - OK\n");
    EXPECT_TRUE(node[Ids::luaMethodValid]);

    // A failed compile clears the flag, and the flag alone is enough to make the slot uncallable,
    // as setting it again by hand shows below.
    EXPECT_FALSE(method.compile("function m("));
    EXPECT_FALSE(node[Ids::luaMethodValid]);
    EXPECT_FALSE(slot.isCallable());

    const auto status = method.getStatus();
    EXPECT_EQ(status.getText(),
              "Compile: m - FAILED\nERROR: [string \"m\"]:1: <name> or '...' expected near '<eof>'\n");
    // The status text is coloured in three runs, with the middle one bold and the last one dark
    // red.
    ASSERT_EQ(status.getNumAttributes(), 3);
    EXPECT_EQ(status.getAttribute(0).colour.getARGB(), 0xff000000u);
    EXPECT_EQ(status.getAttribute(2).colour.getARGB(), 0xff8b0000u);
    EXPECT_TRUE(status.getAttribute(1).font.isBold());

    // The function of the last good compile is still there.
    node.setProperty(Ids::luaMethodValid, true, nullptr);
    EXPECT_EQ(callMethod(), 1);

    EXPECT_TRUE(method.compile("function m() return 2 end"));
    EXPECT_EQ(callMethod(), 2);
}

TEST_F(LuaMethodTest, CompilingWhileLuaIsDisabledLeavesTheValidFlagAlone)
{
    // With Lua disabled nothing is compiled, so m keeps the flag from its earlier success, while a
    // method added now never gets one.
    manager.setProperty(Ids::nuvraLuaDisabled, true);

    EXPECT_FALSE(method.compile("function m() end"));
    EXPECT_EQ(method.getStatus().getText(), "Compile: m - FAILED lua is disabled\n");
    EXPECT_TRUE(method.isValid());
    EXPECT_FALSE(addLuaMethod(panel, "late", "function late() end").isValid());
}

TEST_F(LuaMethodTest, RenamingKeepsTheFunctionAndRefreshesTheEditor)
{
    NuvraLuaMethodCodeEditor editor(methodEditor, &method);
    // Only the tree property changes here. The Lua function is still the one compiled as m, and
    // the slot goes on returning 1 until new code is compiled.
    node.setProperty(Ids::luaMethodName, "renamed", nullptr);
    deliverMessages();

    EXPECT_EQ(methods.getMethodByName("renamed"), &method);
    EXPECT_EQ(editor.getName(), "renamed");
    EXPECT_EQ(callMethod(), 1);

    // Empty code is replaced by the default body, which has to carry the new name.
    node.setProperty(Ids::luaMethodCode, "", nullptr);
    EXPECT_EQ(method.getCode(), "function renamed()\n\t-- Your method code here\nend");
    EXPECT_TRUE(method.compile("function renamed() return 3 end"));
    EXPECT_EQ(callMethod(), 3);
}

TEST_F(LuaMethodTest, SavingStoresTheEditorsTextAndCompilesOnlyWhenAsked)
{
    {
        NuvraLuaMethodCodeEditor editor(methodEditor, &method);
        editor.getDocument().replaceAllContent("function m() return 2 end");

        // Saving alone leaves the old function running, so the call still returns 1 although the
        // stored code already says 2.
        editor.save();
        EXPECT_EQ(node[Ids::luaMethodCode].toString(), "function m() return 2 end");
        EXPECT_FALSE(editor.getDocument().hasChangedSinceSavePoint());
        EXPECT_THAT(method.getStatus().getText().toStdString(),
                    testing::MatchesRegex("m saved at [0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\n"));
        EXPECT_EQ(callMethod(), 1);

        editor.saveAndCompile();
        EXPECT_EQ(callMethod(), 2);
    }
    // The editor went out of scope with the block above, so there is no text left to save and the
    // call reports false.
    EXPECT_FALSE(method.saveMethodCode(true));
}

TEST_F(LuaMethodTest, AFailedSaveToAFileIsReportedAndLeavesTheTextUnsaved)
{
    // The folder does not exist yet, which makes the first write fail. The method takes its name,
    // stored, from the file name.
    const auto file = tempFolder().getChildFile("absent/stored.lua");
    methods.addMethodFromFile({}, file);
    auto& stored = *methods.getMethodByName("stored");
    EXPECT_EQ(stored.getStatus().getText(), "Compile: stored - OK\n");

    LogCapture log;
    NuvraLuaMethodCodeEditor editor(methodEditor, &stored);
    editor.getDocument().insertText(0, "saved = true\n");

    // The file lies outside the panel's lua folder, which the user is asked about each time.
    dialogs().answers = {"Overwrite", "Overwrite"};
    editor.saveAndCompile();
    EXPECT_TRUE(editor.getDocument().hasChangedSinceSavePoint());
    EXPECT_TRUE(stored.getStatus().getText().startsWith("Could not save lua method stored"));
    EXPECT_TRUE(log.contains(file.getFullPathName(), NuvraLog::Error));

    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    editor.saveAndCompile();
    EXPECT_FALSE(editor.getDocument().hasChangedSinceSavePoint());
    // The document writes its line ends as CR LF, so the inserted \n comes back as \r\n.
    EXPECT_EQ(file.loadFileAsString(), "saved = true\r\n");
    EXPECT_EQ(evalLua(panel, "saved"), "true");
}

TEST_F(LuaMethodTest, AMetatableOnTheGlobalsCannotEndTheProcess)
{
    // From here on, reading a missing global or creating a new one raises a Lua error. The script
    // defines no function called strict, so even looking up its own name would raise one, and
    // outside a protected call that ends the process.
    auto& strict = addLuaMethod(panel, "strict", R"(
        local function refuse(_, name) error("undeclared " .. name) end
        setmetatable(_G, { __index = refuse, __newindex = refuse }))");

    EXPECT_TRUE(strict.isValid());
    methods.removeMethod(strict.getUuid());
    EXPECT_EQ(methods.getMethodByName("strict"), nullptr);
    EXPECT_EQ(callMethod(), 1);
}
