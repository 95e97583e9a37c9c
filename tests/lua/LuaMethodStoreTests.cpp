/*
 * Tests the tree of groups and methods that a NuvraLuaMethodManager keeps, along with its flat
 * list of methods. outline() prints the shape of the tree and getMethodNames() gives the list, so
 * comparing both shows when an add, a removal or a restore changed one without the other. Compiled
 * results are checked by running assertions in the manager's own Lua state.
 */
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

namespace
{
/** A store of its own, without the utilities that the panel's restore adds. */
struct LuaMethodStoreTest : PanelTest
{
    juce::ValueTree addGroup(const juce::String& name, const juce::ValueTree& parent = {})
    {
        // The identifier is chosen here so that a nested group can be fetched again, since the
        // lookup by name finds top-level groups only. Without a parent, the property reads as an
        // empty string and the group goes to the top level.
        const juce::Uuid uuid;
        methods.addMethodGroup(name, parent[Ids::uuid].toString(), uuid);
        return methods.getGroupByUuid(uuid);
    }

    // methods refers into lua, so lua has to be declared first.
    NuvraLuaManager lua{panel};
    NuvraLuaMethodManager& methods = lua.getMethodManager();
};

/** "group(method method) method" */
juce::String outline(const juce::ValueTree& parent)
{
    juce::StringArray parts;
    for (const auto& child : parent)
        parts.add(child.hasType(Ids::luaMethod) ? child[Ids::luaMethodName].toString()
                                                : child[Ids::name].toString() + "(" + outline(child) + ")");

    return parts.joinIntoString(" ");
}
} // namespace

TEST_F(LuaMethodStoreTest, FindsMethodsAndGroups)
{
    // The declarators are initialised from left to right, so each group exists before the next one
    // uses it as parent.
    const auto outer = addGroup("outer"), inner = addGroup("inner", outer), deepest = addGroup("deepest", inner);
    const juce::Uuid uuid;
    methods.addMethod(deepest, "deep", {}, {}, uuid);
    methods.addMethod({}, "top", {});
    // No group has this random parent identifier, so the group is not added at all.
    methods.addMethodGroup("orphan", juce::Uuid());

    EXPECT_EQ(outline(methods.getMethodsTree()), "outer(inner(deepest(deep))) top");
    // The list is flat and ignores nesting; deep was added first and has index 0.
    EXPECT_EQ(methods.getMethodNames(), juce::StringArray("deep", "top"));
    EXPECT_EQ(methods.getMethodByUuid(uuid), methods.getMethodByIndex(0));
    EXPECT_EQ(methods.getMethodByName("top"), methods.getMethodByIndex(1));
    EXPECT_EQ(methods.getGroupByName("outer"), outer);

    // Names are case-sensitive, and both ends of the index range give null.
    EXPECT_EQ(methods.getMethodByName("Top"), nullptr);
    EXPECT_EQ(methods.getMethodByUuid(juce::Uuid::null()), nullptr);
    EXPECT_EQ(methods.getMethodByIndex(-1), nullptr);
    EXPECT_EQ(methods.getMethodByIndex(2), nullptr);
    EXPECT_FALSE(methods.getGroupByName("inner").isValid());
    // The identifier belongs to a method, so the group lookup must not return that node.
    EXPECT_FALSE(methods.getGroupByUuid(uuid).isValid());
}

TEST_F(LuaMethodStoreTest, AddingMarksThePanelDirtyUnlessItIsRestoring)
{
    panel.setRestoreState(true);
    methods.addMethod({}, "first", {});
    panel.setRestoreState(false);
    EXPECT_FALSE(panel.isPanelDirty());

    methods.addMethod({}, "second", {});
    EXPECT_TRUE(panel.isPanelDirty());
}

TEST_F(LuaMethodStoreTest, MethodsThatShareAUuidAreKeptApart)
{
    const juce::Uuid uuid;
    methods.addMethod({}, "older", {}, {}, uuid);
    const auto group = addGroup("group");
    // The same identifier in another group adds a second method, and lookups keep finding the
    // older one.
    methods.addMethod(group, "newer", {}, {}, uuid);
    EXPECT_EQ(methods.getMethodByUuid(uuid)->getName(), "older");

    // With the last argument true, the method with this identifier in the same group is replaced;
    // the older one at the top level stays.
    methods.addMethod(group, "replacement", {}, {}, uuid, true);
    EXPECT_EQ(outline(methods.getMethodsTree()), "older group(replacement)");
    EXPECT_EQ(methods.getMethodNames(), juce::StringArray("older", "replacement"));

    // Removal has to go by the method itself: looking it up by identifier would find and delete
    // "older".
    methods.removeMethodGroup(group);
    EXPECT_EQ(methods.getMethodNames(), juce::StringArray("older"));
}

TEST_F(LuaMethodStoreTest, RemovingAGroupRemovesItsMethodsAtEveryDepth)
{
    const auto outer = addGroup("outer");
    methods.addMethod(outer, "a", {});
    methods.addMethod(outer, "b", {});
    methods.addMethod(addGroup("inner", outer), "nested", {});
    methods.addMethod({}, "kept", {});

    NuvraLuaMethodSlot slot;
    // The slot is bound to the most deeply nested method, and removing the outer group must cut it
    // off.
    slot.bind(methods.getMethodByName("nested"));
    methods.removeMethodGroup(outer);

    EXPECT_EQ(outline(methods.getMethodsTree()), "kept");
    EXPECT_EQ(methods.getMethodNames(), juce::StringArray("kept"));
    EXPECT_FALSE(slot.isCallable());
    // A removed method's global is set to 0, so a script can't keep calling the old function. A
    // method added without code still gets a function of its own name.
    EXPECT_TRUE(lua.runCode("assert(a == 0 and b == 0 and nested == 0 and type(kept) == 'function')"));
}

TEST_F(LuaMethodStoreTest, RestoreKeepsNestingAndUuidsAndCompilesInTheSavedOrder)
{
    // The saved flags contradict the code on purpose: "a" is marked invalid but compiles, and
    // "broken" is marked valid but does not. The restore has to set validity from the compile.
    const auto saved = juce::ValueTree::fromXml(R"xml(
        <luaManagerMethods>
          <luaMethod luaMethodName="a" luaMethodCode="order = order .. 'a'" luaMethodValid="0" stray="1"
                     uuid="0000000000000000000000000000000a"/>
          <luaMethodGroup name="outer" uuid="000000000000000000000000000000f1">
            <luaMethodGroup name="noUuid">
              <luaMethod luaMethodName="b" luaMethodCode="order = order .. 'b'"/>
            </luaMethodGroup>
            <luaMethod luaMethodName="broken" luaMethodCode="(" luaMethodValid="1"/>
          </luaMethodGroup>
          <luaMethod luaMethodName="c" luaMethodCode="order = order .. 'c'"/>
        </luaManagerMethods>)xml");

    // Each method appends to this global as it compiles, so it must be a string beforehand.
    lua.runCode("order = ''");
    methods.restoreMethods(saved);

    // The tree lists the group first, yet the methods ran as saved: a, b, c. Scripts that build on
    // earlier ones depend on that order.
    EXPECT_EQ(outline(methods.getMethodsTree()), "outer(noUuid(b) broken) a c");
    EXPECT_TRUE(lua.runCode("assert(order == 'abc')"));
    EXPECT_EQ(methods.getGroupByUuid(juce::String("000000000000000000000000000000f1")),
              methods.getGroupByName("outer"));
    EXPECT_FALSE(methods.getMethodByName("b")->getUuid().isNull());
    EXPECT_FALSE(methods.getMethodByName("broken")->isValid());

    const auto* first = methods.getMethodByUuid(juce::String("0000000000000000000000000000000a"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isValid());
    // Unknown attributes are dropped instead of being carried into the next save.
    EXPECT_FALSE(first->getMethodTree().hasProperty("stray"));

    // Restoring the restored tree must change nothing more: generated identifiers, validity and
    // order all have to match in the XML. The copy needs its own order string, or its methods
    // would fail to compile and differ.
    NuvraLuaManager copy(panel);
    copy.runCode("order = ''");
    copy.getMethodManager().restoreMethods(methods.getMethodsTree());
    EXPECT_EQ(copy.getManagerTree().toXmlString(), lua.getManagerTree().toXmlString());
}

TEST_F(LuaMethodStoreTest, EveryRestoreBringsTheSixUtilitiesUpToDate)
{
    LogCapture log;
    const auto builtIn = "Built-In(table_dump what how json4lua debugger.lua inspect)";

    // Even an empty state produces the group of utilities.
    lua.restoreState({});
    EXPECT_EQ(outline(methods.getMethodsTree()), builtIn);

    // The edit would make "what" a string. A restore that kept the saved code would fail the type
    // check below, and one that just added the utilities would show them twice in the outline.
    auto edited = methods.getMethodByName("what")->getMethodTree();
    edited.setProperty(Ids::luaMethodCode, "what = 'edited'", nullptr);

    NuvraLuaManager reopened(panel);
    reopened.restoreState(lua.getManagerTree());
    const auto& restored = reopened.getMethodManager();

    EXPECT_EQ(outline(restored.getMethodsTree()), builtIn);
    EXPECT_TRUE(reopened.runCode("assert(type(what) == 'function')"));
    ASSERT_EQ(restored.getNumMethods(), 6);

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(restored.getMethodByIndex(i)->isValid()) << i;
        // The identifiers are fixed, 1 to 6 padded with zeros to 32 digits, so a later restore can
        // recognise the utilities.
        EXPECT_EQ(restored.getMethodByIndex(i)->getUuid().toString(), juce::String(i + 1).paddedLeft('0', 32));
    }

    EXPECT_TRUE(log.texts(NuvraLog::LuaError).isEmpty());
}

TEST(LuaMethodNames, AreLuaIdentifiers)
{
    // The empty name is accepted as well.
    for (const auto* name : {"", "_x9", "onLoad"})
        EXPECT_TRUE(NuvraLuaMethodManager::isValidMethodName(name)) << name;

    // A leading digit, punctuation, a space and a letter outside ASCII are each refused.
    for (const auto* name : {"9lives", "a-b", "a b", "a.b", "é"})
        EXPECT_FALSE(NuvraLuaMethodManager::isValidMethodName(juce::String::fromUTF8(name))) << name;
}
