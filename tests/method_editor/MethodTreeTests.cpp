/*
 * Checks the tree of methods and groups beside the code: adding, renaming, removing, sorting and
 * dropping nodes, and the labels and menus they get. Tests call the editor's own operations and
 * then look at the panel's methods tree, which the fixture's helpers read and change directly.
 * Dialogs are answered from lists of answers, typed texts and files that must be filled before the
 * operation starts. Operations that remove a method must also close its tab, so some tests compare
 * the tree with the open tabs.
 */
#include "method_editor/MethodEditorTest.h"

#include "property_editor/NuvraValueTreeEditorItem.h"
#include "property_editor/NuvraValueTreeEditorTree.h"

namespace
{
struct MethodTreeTest : MethodEditorTest
{
    juce::ValueTree root() { return methods.getMethodsTree(); }

    // Without a parent the null uuid is passed, which puts the group at the top level. The new
    // group is then found by name, so the name should be unique in the tree.
    juce::ValueTree addGroup(const juce::String& name, juce::ValueTree parent = {})
    {
        methods.addMethodGroup(name, parent.isValid() ? juce::Uuid(parent[Ids::uuid].toString()) : juce::Uuid::null());
        return findGroup(root(), name);
    }

    // Searches depth first, testing a child before going into it, and gives an invalid tree when
    // nothing matches. A ValueTree is a handle on shared data, so changes through the result reach
    // the real node.
    static juce::ValueTree findGroup(const juce::ValueTree& parent, const juce::String& name)
    {
        for (const auto& child : parent)
        {
            if (child.hasType(Ids::luaMethodGroup) && child[Ids::name] == name)
                return child;
            if (auto found = findGroup(child, name); found.isValid())
                return found;
        }
        return {};
    }

    juce::StringArray topLevelNames()
    {
        juce::StringArray names;
        // getUniqueName takes a non-const reference, while the loop gives const children.
        for (const auto& child : root())
            names.add(editor.getUniqueName(const_cast<juce::ValueTree&>(child)));
        return names;
    }

    // Section headers and separators are listed too; a separator shows up as an empty text.
    juce::StringArray menuTexts(juce::ValueTree node)
    {
        juce::StringArray texts;
        const auto menu = editor.getTreeMenu(node);
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            texts.add(it.getItem().text);
        return texts;
    }

    // Messages go first, so that the tree has caught up with changes to the methods. Sub-items are
    // counted after an item is opened, because it may create them only then.
    void openWholeTree()
    {
        deliverMessages();
        std::function<void(juce::TreeViewItem*)> open = [&](juce::TreeViewItem* item)
        {
            item->setOpen(true);
            for (int i = 0; i < item->getNumSubItems(); ++i)
                open(item->getSubItem(i));
        };
        open(editor.getMethodTree().getRootItem());
    }

    // The description lists the paths of the dragged items, each ended by a semicolon, as in
    // "/LUA/m;". The source component only fills a place and lives as long as the call.
    void drop(juce::ValueTree target, const juce::String& description)
    {
        juce::Component source;
        editor.itemDropped(target, {description, &source, {}}, 0);
        deliverMessages();
    }
};
} // namespace

TEST_F(MethodTreeTest, AddingAMethodChecksItsNameAndFillsItsCode)
{
    struct Case
    {
        const char* name;
        bool added;
    };
    // Names with a leading digit, a hyphen, a space or a path are refused; a leading underscore is
    // accepted.
    const Case cases[] = {{"1abc", false},  {"my-method", false}, {"a b", false},
                          {"../up", false}, {"_x1", true},        {"foo", true}};

    for (const auto& c : cases)
    {
        dialogs().typedTexts.push_back(c.name);
        dialogs().answers.push_back("OK");
        dialogs().answers.push_back("OK"); // the warning, if any
        editor.addNewMethod(root());
        // A good name leaves the second OK unused, and it must not answer the next case's dialog.
        dialogs().answers.clear();

        EXPECT_EQ(methods.getMethodByName(c.name) != nullptr, c.added) << c.name;
        EXPECT_EQ(dialogs().questions.back().text == "Invalid method name, please correct", !c.added) << c.name;
    }

    // "-- None" gives the plain body; no linked property either way.
    const auto* foo = methods.getMethodByName("foo");
    // The chosen name is written into the body as the function's name.
    EXPECT_EQ(foo->getCode(), "function foo()\n\t-- Your method code here\nend");
    EXPECT_EQ(foo->getMethodTree()[Ids::luaMethodLinkedProperty].toString(), "");
    EXPECT_EQ(dialogs().textRequests.back().choices[0], "-- None");
    EXPECT_EQ(dialogs().textRequests.back().choiceLabel, "Initialize from template");

    // Cancel adds nothing.
    dialogs().typedTexts.push_back("cancelled");
    dialogs().answers.push_back("Cancel");
    editor.addNewMethod(root());
    EXPECT_EQ(methods.getMethodByName("cancelled"), nullptr);
}

TEST_F(MethodTreeTest, GroupAndMethodNamesThatWouldLeaveTheLuaFolderAreRefused)
{
    struct Case
    {
        const char* name;
        bool safe;
    };
    // Spaces, brackets and even an empty name pass. Refused are "..", both kinds of slash, a
    // control character, a colon and a leading tilde.
    const Case cases[] = {{"New Group", true}, {"Synth (A)", true}, {"", true},      {"..", false},
                          {"../up", false},    {"a/b", false},      {"a\\b", false}, {"tab\there", false},
                          {"C:", false},       {"~home", false}};

    for (const auto& c : cases)
        EXPECT_EQ(NuvraLuaMethodEditor::isSafeGroupName(c.name), c.safe) << c.name;

    dialogs().typedTexts.push_back("../../outside");
    // The first OK confirms the typed name and the second dismisses the warning.
    dialogs().answers = {"OK", "OK"};
    editor.addNewGroup(root());
    EXPECT_FALSE(findGroup(root(), "../../outside").isValid());
    EXPECT_EQ(dialogs().questions.back().text, "Invalid group name, please correct");

    auto group = addGroup("Sounds");
    dialogs().typedTexts.push_back("a/b");
    dialogs().answers = {"OK", "OK"};
    editor.renameGroup(group);
    // A refused rename leaves the old name in place, and the same handle is then used for a rename
    // that succeeds.
    EXPECT_EQ(group[Ids::name].toString(), "Sounds");

    dialogs().typedTexts.push_back("Patches");
    dialogs().answers = {"OK"};
    editor.renameGroup(group);
    EXPECT_EQ(group[Ids::name].toString(), "Patches");

    // A rename in the tree (F2) goes through the same checks.
    auto node = method.getMethodTree();
    dialogs().answers = {"OK"};
    // The result tells whether the new name was accepted. Methods and groups are both covered:
    // "../m" fails for the one and "x\y" for the other.
    EXPECT_FALSE(editor.renameItem(node, "../m"));
    EXPECT_FALSE(editor.renameItem(group, "x\\y"));
    EXPECT_TRUE(editor.renameItem(node, "renamed"));
}

TEST_F(MethodTreeTest, RemovingAGroupClosesTheTabsOfItsMethods)
{
    auto group = addGroup("Sounds");
    auto inner = addGroup("Inner", group);
    // The method lies two levels down, so closing its tab means going through the subgroups as
    // well.
    methods.addMethod(inner, "deep", "function deep() end");
    open(*methods.getMethodByName("deep"));
    EXPECT_EQ(tabNames(), juce::StringArray("m", "deep"));

    dialogs().answers = {"No"};
    editor.removeGroup(group);
    EXPECT_TRUE(findGroup(root(), "Sounds").isValid()) << "No keeps it";

    dialogs().answers = {"Yes"};
    editor.removeGroup(group);
    EXPECT_FALSE(findGroup(root(), "Sounds").isValid());
    // The tab of m, which is outside the group, stays open.
    EXPECT_EQ(tabNames(), juce::StringArray("m"));
    EXPECT_EQ(dialogs().questions.back().text, "Remove group: Sounds ?");

    // An empty group goes without a question.
    const auto asked = dialogs().questions.size();
    editor.removeGroup(addGroup("Empty"));
    EXPECT_EQ(dialogs().questions.size(), asked);
    EXPECT_FALSE(findGroup(root(), "Empty").isValid());

    // Removing a method asks, then closes its tab.
    dialogs().answers = {"Yes"};
    editor.removeMethod(method.getMethodTree());
    EXPECT_EQ(editor.getMethodTabs().getNumTabs(), 0);
    EXPECT_EQ(methods.getMethodByName("m"), nullptr);
}

TEST_F(MethodTreeTest, SortingOrdersOnlyTheTopLevelGroupsFirstThenByNaturalName)
{
    // Natural order puts a9 before a10, because 9 is less than 10, and ignores case, so B1 comes
    // between the a names and m.
    for (const auto* name : {"a10", "B1", "a9"})
        methods.addMethod(root(), name, "-- " + juce::String(name));
    auto group = addGroup("Z group");
    methods.addMethod(group, "z", "x");
    methods.addMethod(group, "b", "x");

    editor.sortMethods(true);
    auto names = topLevelNames();
    // What stands before a9 is cut off further down, so the comparison covers the methods alone,
    // whichever groups the root holds.
    const auto firstMethod = names.indexOf("a9");
    EXPECT_EQ(names.indexOf("Z group") < firstMethod, true);
    names.removeRange(0, firstMethod);
    EXPECT_EQ(names, juce::StringArray("a9", "a10", "B1", "m"));
    EXPECT_EQ(group.getChild(0)[Ids::luaMethodName].toString(), "z") << "groups keep their own order";

    // False sorts by code size. The code of m has 26 characters, while "-- a10" has 6 and "-- a9"
    // has 5.
    editor.sortMethods(false);
    names = topLevelNames();
    EXPECT_EQ(names[0], "m") << "the largest code first";
    EXPECT_TRUE(names.indexOf("Z group") > names.indexOf("a10")) << "groups have no code";

    // Many of one size: an order that calls equal sizes both before and after each other would break the sort.
    for (int i = 0; i < 64; ++i)
        methods.addMethod(root(), "same" + juce::String(i), "-- 1234");
    const int count = root().getNumChildren();
    editor.sortMethods(false);
    EXPECT_EQ(root().getNumChildren(), count);
}

TEST_F(MethodTreeTest, DroppedMethodsMoveIntoAGroupButAGroupNeverIntoItself)
{
    auto group = addGroup("Sounds");
    auto inner = addGroup("Inner", group);
    openWholeTree();

    drop(group, "/LUA/m;");
    // A move makes the method afresh under its new parent: look it up again.
    ASSERT_NE(methods.getMethodByName("m"), nullptr);
    // The parent is compared as a handle, so it must be this very group and not one with the same
    // name.
    EXPECT_EQ(methods.getMethodByName("m")->getMethodTree().getParent(), group);

    openWholeTree();
    // Accepting this drop would make Sounds a child of its own child and cut both off from the
    // root.
    drop(inner, "/LUA/Sounds;");
    EXPECT_EQ(group.getParent(), root()) << "not into its own subgroup";

    // The path of m now leads through its group. A path that matches no item is skipped and does
    // not stop the rest of the move.
    drop(root(), "/LUA/Sounds/m;/LUA/nothing;");
    EXPECT_EQ(methods.getMethodByName("m")->getMethodTree().getParent(), root());

    // Only the middle of a group takes a drop.
    openWholeTree();
    juce::Component source;
    // The same call as in drop(), but with insert index 1 instead of 0, so m stays at the top
    // level.
    editor.itemDropped(group, {"/LUA/m;", &source, {}}, 1);
    EXPECT_EQ(methods.getMethodByName("m")->getMethodTree().getParent(), root());
}

TEST_F(MethodTreeTest, LabelsAndMenusSayWhatEachNodeIs)
{
    auto group = addGroup("Sounds");
    for (const auto* name : {"a", "b", "c"})
        methods.addMethod(group, name, "x");

    // The number in brackets counts the group's methods.
    EXPECT_EQ(editor.getItemText(group).getText(), "Sounds [3]");
    auto node = method.getMethodTree();
    // The second line is the size of the code: 26 characters are shown as "26 bytes".
    EXPECT_EQ(editor.getItemText(node).getText(),
              "m\n" + juce::File::descriptionOfSizeInBytes(method.getCode().length()));

    // Sets the flag directly, without compiling. The first and last parts of the label, its name
    // and its size, then take two different reds.
    node.setProperty(Ids::luaMethodValid, false, nullptr);
    const auto label = editor.getItemText(node);
    EXPECT_EQ(label.getAttribute(0).colour, juce::Colour(0xffff0000));
    EXPECT_EQ(label.getAttribute(label.getNumAttributes() - 1).colour, juce::Colour(0xffff2a2a));

    EXPECT_EQ(menuTexts(root()), juce::StringArray("Group operations", "Add method", "Add files", "Add group", "",
                                                   "Convert to files...", "", "Sort by name", "Sort by size"));
    // A group can be removed and renamed, which the root does not offer; converting to files is
    // offered on the root and not here.
    EXPECT_EQ(menuTexts(group), juce::StringArray("Group operations", "Add method", "Add files", "Add group", "",
                                                  "Remove group", "Rename group", "", "Sort by name", "Sort by size"));
    EXPECT_EQ(menuTexts(node), juce::StringArray("Method m", "", "Remove method"));

    // A method kept in a file that is missing can be located.
    node.setProperty(Ids::luaMethodSource, 1, nullptr);
    node.setProperty(Ids::luaMethodSourcePath, "missing.lua", nullptr);
    EXPECT_EQ(menuTexts(node), juce::StringArray("Method m", "Locate file on disk", "", "Remove method"));
}

TEST_F(MethodTreeTest, AddingFilesSkipsNamesTakenInTheSameGroup)
{
    auto group = addGroup("Sounds");
    // The name "taken" is in use inside the group, while m exists only at the top level, so one of
    // the three files clashes.
    methods.addMethod(group, "taken", "x");
    const auto folder = tempFolder().getChildFile("picked");
    ASSERT_TRUE(folder.createDirectory());
    for (const auto* name : {"taken", "fresh", "m"})
        ASSERT_TRUE(folder.getChildFile(juce::String(name) + ".lua").replaceWithText("-- " + juce::String(name)));

    for (const auto* name : {"taken", "fresh", "m"})
        dialogs().files.push_back(folder.getChildFile(juce::String(name) + ".lua"));
    // A single OK is enough, for the one warning about the clash.
    dialogs().answers = {"OK"};
    editor.addMethodFiles(group);

    EXPECT_EQ(dialogs().fileRequests.back().title, "Select LUA files");
    EXPECT_EQ(dialogs().questions.back().text,
              "A method named 'taken' already exists in this group, file will be ignored.");
    // Looks at the group's direct children, since a search by name through the whole panel could
    // find the other m.
    EXPECT_TRUE(group.getChildWithProperty(Ids::luaMethodName, "fresh").isValid());
    EXPECT_TRUE(group.getChildWithProperty(Ids::luaMethodName, "m").isValid()) << "the same name in another group";
}
