/*
 * Covers moving method code out of the panel's state tree into .lua files and back. The fixture
 * sets the panel path, from which the lua folder follows; convert() writes the files and replaces
 * each node's code with a path, and restoreLuaMethodsFromFiles puts the code back. The remaining
 * tests feed in awkward names, folders and stored paths, and check where they resolve and what is
 * left unchanged after a refusal.
 */
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
struct LuaMethodFilesTest : PanelTest
{
    LuaMethodFilesTest()
    {
        // The members are initialised before this body runs, so root is ready. Synth.panel in root
        // gives the lua folder root/Synth/lua.
        panel.setProperty(Ids::panelFilePath, root.getChildFile("Synth.panel").getFullPathName());
        // Without the built-in methods, filesWritten() lists just what a test added or wrote.
        methods.removeMethodGroup(methods.getGroupByName("Built-In"));
    }

    juce::ValueTree addGroup(const juce::String& name)
    {
        methods.addMethodGroup(name);
        return methods.getGroupByName(name);
    }

    // Returns the error text, which is empty on success.
    juce::String convert() { return panel.convertLuaMethodsToFiles(luaFolder.getFullPathName()); }

    void write(const juce::File& file, const juce::String& text)
    {
        // create() also makes the parent folders. A failed ASSERT here leaves this helper but not
        // the calling test.
        ASSERT_TRUE(file.create());
        ASSERT_TRUE(file.replaceWithText(text));
    }

    juce::StringArray filesWritten() const
    {
        juce::StringArray paths;
        // The search starts at root and not at the lua folder, so a file that landed elsewhere
        // under root is listed too, with a path that climbs out through "..".
        for (const auto& file : root.findChildFiles(juce::File::findFiles, true))
            paths.add(file.getRelativePathFrom(luaFolder));

        // Directory order is not fixed. The sort is case-sensitive, so Init comes before a.lua.
        paths.sort(false);
        return paths;
    }

    static juce::ValueTree fileNode(const juce::String& path)
    {
        // Builds a stored node by hand, so that its path can be one that a conversion would not
        // write.
        return {Ids::luaMethod,
                {{Ids::luaMethodName, "m"}, {Ids::luaMethodSource, 1}, {Ids::luaMethodSourcePath, path}}};
    }

    NuvraLuaMethodManager& methods = panel.getMethodManager();
    const juce::File root = tempFolder().getChildFile("panels.v2");
    const juce::File luaFolder = root.getChildFile("Synth/lua");
};
} // namespace

TEST_F(LuaMethodFilesTest, ThePanelFolderIsTheFileWithoutItsExtension)
{
    // Just the last extension is dropped, and a dot in a folder name doesn't count as one:
    // /my.panels/Synth stays whole. An empty path and a Windows path give no folder.
    const std::pair<const char*, const char*> cases[] = {
        {"/panels/Synth.panel", "/panels/Synth"}, {"/panels/Synth.v2.bpanelz", "/panels/Synth.v2"},
        {"/my.panels/Synth", "/my.panels/Synth"}, {"", ""},
        {"C:\\Panels\\Synth.panel", ""},
    };

    for (const auto& [path, folder] : cases)
    {
        panel.setProperty(Ids::panelFilePath, path);
        EXPECT_EQ(panel.getPanelDirectory().getFullPathName(), folder);
    }

    // The last row left the panel with a path that yields no folder, so there is no lua folder and
    // nowhere to convert to.
    EXPECT_EQ(panel.getPanelLuaDirectory(), juce::File());
    EXPECT_NE(panel.convertLuaMethodsToFiles({}), "");
}

TEST_F(LuaMethodFilesTest, MethodsGoToFilesAndComeBack)
{
    const auto group = addGroup("Init");
    // The code mixes \n and \r\n on purpose; the file must hold \r\n throughout.
    methods.addMethod(group, "onLoad", juce::String::fromUTF8("-- é\nloaded = true\r\n\n"));
    methods.addMethod({}, "a", "a = 1");
    // a.lua is already taken, so the method is written to a2.lua and renamed to match, and the
    // other file keeps its place.
    write(luaFolder.getChildFile("a.lua"), "somebody else's");

    EXPECT_EQ(convert(), "");
    // Converting again must neither fail nor write second copies, as the list of files then shows.
    EXPECT_EQ(convert(), "");
    EXPECT_EQ(filesWritten(), juce::StringArray("Init/onLoad.lua", "a.lua", "a2.lua"));
    EXPECT_EQ(methods.getMethodNames(), juce::StringArray("onLoad", "a2"));
    EXPECT_EQ(panel.getLuaMethodGroupDirectory(group), luaFolder.getChildFile("Init"));

    // Raw bytes are compared, so neither line ends nor the encoding can be altered by reading as
    // text.
    juce::MemoryBlock bytes;
    luaFolder.getChildFile("Init/onLoad.lua").loadFileAsData(bytes);
    const std::string code = "-- é\r\nloaded = true\r\n\r\n";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), code);

    const auto node = group.getChild(0);
    EXPECT_EQ(node[Ids::luaMethodSourcePath].toString(), "Init/onLoad.lua");
    EXPECT_FALSE(node.hasProperty(Ids::luaMethodCode));

    // A second manager sees only paths in the tree, so the globals can exist only if it read and
    // ran both files.
    NuvraLuaManager reopened(panel);
    reopened.restoreState(panel.getLuaManager()->getManagerTree());
    EXPECT_TRUE(reopened.runCode("assert(loaded and a == 1)"));

    LogCapture log;
    // With its file gone, a2 must still turn back into a stored method, with a warning, and must
    // not stop onLoad from getting its code.
    ASSERT_TRUE(luaFolder.getChildFile("a2.lua").deleteFile());
    NuvraPanel::restoreLuaMethodsFromFiles(luaFolder, methods.getMethodsTree());

    EXPECT_EQ(node[Ids::luaMethodCode].toString().toStdString(), code);
    EXPECT_FALSE(node.hasProperty(Ids::luaMethodSourcePath));
    EXPECT_FALSE(methods.getMethodByName("onLoad")->isSourceFile());
    EXPECT_FALSE(methods.getMethodByName("a2")->isSourceFile());
    EXPECT_TRUE(log.contains("a2.lua", NuvraLog::Warning));
}

TEST_F(LuaMethodFilesTest, HostileNamesStayInsideTheLuaFolder)
{
    // Each name serves as both group and method. Separators, the newline and leading dots become
    // underscores, so "." and "~" both end up as "_"; they share a folder, and the second file
    // there becomes _2.lua.
    for (const auto* name : {"..", ".", "../up", "/abs", "~", "a\\b\n"})
        methods.addMethod(addGroup(name), name, "x = 1");

    EXPECT_EQ(convert(), "");
    EXPECT_EQ(filesWritten(), juce::StringArray("_/_.lua", "_/_2.lua", "__/__.lua", "___up/___up.lua", "_abs/_abs.lua",
                                                "a_b_/a_b_.lua"));

    // Methods whose names collided must still point to their own files, and each group to the
    // folder that holds them.
    for (const auto& group : methods.getMethodsTree())
    {
        const auto file = panel.getLuaMethodSourceFile(group.getChild(0));
        EXPECT_EQ(file.loadFileAsString(), "x = 1");
        EXPECT_EQ(file.getParentDirectory(), panel.getLuaMethodGroupDirectory(group));
    }
}

TEST_F(LuaMethodFilesTest, ConversionRefusesAnUnusableFolder)
{
    addLuaMethod(panel, "m", "x = 1");

    // The paths are judged after ".." is resolved: Synth/lua/.. is Synth, the parent of the
    // allowed folder, and is refused.
    for (const auto* path : {"elsewhere", "Synth/lua/..", "Synth/lua/../../elsewhere"})
        EXPECT_TRUE(panel.convertLuaMethodsToFiles(root.getFullPathName() + "/" + path).contains("outside")) << path;

    // A refusal comes before anything is created, even the root folder.
    EXPECT_FALSE(root.exists());

    write(luaFolder, "a file");
    EXPECT_EQ(convert(), "Convert to files can't create directory (a file with that name already exists): " +
                             luaFolder.getFullPathName());
}

TEST_F(LuaMethodFilesTest, ConversionStopsAtTheFirstFailureAndLosesNoCode)
{
    const auto& before = addLuaMethod(panel, "before", "x = 1");
    // 300 characters exceed the usual file name limit of 255 bytes, so this write fails on the
    // file system and not on a check of the name.
    auto failing = addLuaMethod(panel, juce::String::repeatedString("n", 300), "x = 2").getMethodTree();
    auto group = addGroup("blocked");
    const auto& after = addLuaMethod(panel, "after", "x = 3");

    // The method already written stays converted, the failing one keeps its code, and the one
    // after it is not reached.
    EXPECT_EQ(convert(), "saveLuaMethod: could not save lua method.");
    EXPECT_EQ(failing[Ids::luaMethodCode].toString(), "x = 2");
    EXPECT_EQ(filesWritten(), juce::StringArray("before.lua"));

    failing.setProperty(Ids::luaMethodName, "", nullptr);
    EXPECT_EQ(convert(), "Method name is empty");

    failing.setProperty(Ids::luaMethodName, "mended", nullptr);
    // A plain file now stands where the group's folder would have to be created.
    write(luaFolder.getChildFile("blocked"), "a file");
    EXPECT_NE(convert(), "");

    group.setProperty(Ids::name, "", nullptr);
    EXPECT_EQ(convert(), "Method group is empty");

    EXPECT_TRUE(before.isSourceFile());
    EXPECT_FALSE(after.isSourceFile());

    const auto alerts = dialogs().getAlerts();
    // The two failures to write raise an alert each. The empty names are reported through the
    // returned text alone.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].title, "Could not save lua method");
    EXPECT_EQ(alerts[1].title, "Could not save lua method group");
}

TEST_F(LuaMethodFilesTest, StoredPathsResolveOnlyInsideTheLuaFolderUnlessAbsolute)
{
    LogCapture log;
    const auto resolve = [&](const juce::String& path) { return panel.getLuaMethodSourceFile(fileNode(path)); };

    for (const auto* path : {"Init/m.lua", "Init\\m.lua", "./other/../Init/m.lua"})
        EXPECT_EQ(resolve(path), luaFolder.getChildFile("Init/m.lua")) << path;

    // The tilde is taken as an ordinary folder name and not as the home folder.
    EXPECT_TRUE(resolve("~/m.lua").isAChildOf(luaFolder));
    EXPECT_TRUE(log.texts().isEmpty());

    // ../lua2/m.lua would pass a plain text comparison, because its full path also begins with
    // that of the lua folder.
    const juce::StringArray refused("../m.lua", "..\\..\\m.lua", "Init/../../m.lua", "../lua2/m.lua", "C:\\m.lua", "");
    for (const auto& path : refused)
        EXPECT_EQ(resolve(path), juce::File()) << path;

    EXPECT_EQ(log.texts(NuvraLog::Warning).size(), refused.size());
    // An absolute path may lead outside the folder, but its use is logged.
    EXPECT_EQ(resolve("/shared/m.lua"), juce::File("/shared/m.lua"));
    EXPECT_TRUE(log.contains("/shared/m.lua", NuvraLog::Info));
}

TEST_F(LuaMethodFilesTest, ARefusedPathIsNeitherReadNorExported)
{
    // From root/Synth/lua the stored path leads exactly to this existing file, so the nil below
    // comes from the refusal and not from a file that can't be found.
    write(root.getChildFile("secret.lua"), "leaked = true");
    methods.restoreMethods({Ids::luaManagerMethods, {}, {fileNode("../../secret.lua")}});
    EXPECT_EQ(evalLua(panel, "leaked"), "nil");

    NuvraPanel::restoreLuaMethodsFromFiles(luaFolder, methods.getMethodsTree());
    EXPECT_EQ(methods.getMethodsTree().getChild(0)[Ids::luaMethodCode].toString(), "");
}

TEST_F(LuaMethodFilesTest, FileMethodsAreNamedAfterTheirFilesAndKeepPortablePaths)
{
    // The lua folder is absent, as when a host project is opened on another machine.
    methods.restoreMethods({Ids::luaManagerMethods, {}, {fileNode("Init\\windows.lua"), fileNode("C:\\x\\drive.lua")}});

    const auto inside = luaFolder.getChildFile("sub/in.side.txt"), outside = root.getChildFile("outside");
    write(inside, "found = true");
    // Adding a method whose file does not exist is allowed: outside was never written, yet the
    // method is listed.
    methods.addMethodFromFile({}, inside);
    methods.addMethodFromFile({}, outside);

    juce::StringArray paths;
    for (const auto& node : methods.getMethodsTree())
        paths.add(node[Ids::luaMethodSourcePath]);

    // The names come from the paths and replace the stored "m", even where the path uses
    // backslashes. Just the last extension is dropped, so in.side.txt gives in.side.
    EXPECT_EQ(methods.getMethodNames(), juce::StringArray("windows", "drive", "in.side", "outside"));
    // Restored paths that can't be resolved here are kept as they were, so they still work where
    // they came from. A new path inside the folder becomes relative, and one outside stays
    // absolute.
    EXPECT_EQ(paths,
              juce::StringArray("Init\\windows.lua", "C:\\x\\drive.lua", "sub/in.side.txt", outside.getFullPathName()));
    EXPECT_EQ(evalLua(panel, "found"), "true");
}
