/*
 * Tests a tree view whose items mirror a juce::ValueTree, using a provider that answers from plain
 * fields and records what it was asked. The fixture opens a root with three methods and a group,
 * and child items exist only while that root is open. A rename runs from the F2 key through a
 * scripted dialog to the provider, and the node is written only if both agree. The provider's
 * update follows when messages are delivered, so tests deliver them before counting updates.
 */
#include "ids/NuvraIdentifiers.h"
#include "property_editor/NuvraValueTreeEditorItem.h"
#include "property_editor/NuvraValueTreeEditorTree.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace
{
/** Answers as a test sets it, and counts what the items asked of it. */
struct Provider : NuvraValueTreeEditorLookProvider
{
    // Counts itself in and out through a reference to the provider's `iconsAlive`, so a test can
    // tell whether icons outlive the paint that asked for them. The provider has to outlive its
    // icons.
    struct Icon : juce::DrawablePath
    {
        explicit Icon(int& alive) : count(alive) { ++count; }
        ~Icon() override { --count; }
        int& count;
    };

    // The method name comes first and "name" is the fallback, so a luaMethod gives "one" and the
    // group, which has no method name, gives "group".
    juce::String getUniqueName(juce::ValueTree& node) override
    {
        return node.getProperty(Ids::luaMethodName, node[Ids::name]).toString();
    }
    juce::AttributedString getItemText(juce::ValueTree& node) override
    {
        juce::AttributedString text;
        text.append(getUniqueName(node), font, juce::Colours::black);
        return text;
    }
    juce::Font getItemFont(juce::ValueTree&) override { return font; }
    int getItemHeight(juce::ValueTree&) override { return 24; }
    bool canBeSelected(juce::ValueTree&) override { return true; }
    // Makes a new icon on each call and hands over its ownership, so `iconsMade` counts requests
    // while `iconsAlive` counts icons not yet deleted.
    std::unique_ptr<juce::Drawable> getIconForItem(juce::ValueTree&) override
    {
        ++iconsMade;
        return std::make_unique<Icon>(iconsAlive);
    }
    void itemClicked(const juce::MouseEvent&, juce::ValueTree&) override {}
    void itemDoubleClicked(const juce::MouseEvent&, juce::ValueTree&) override {}
    // Records the proposed name even when it refuses it, and leaves the node alone. A changed
    // property in a test was therefore written by the code under test.
    bool renameItem(juce::ValueTree&, const juce::String& newName) override
    {
        renamedTo.add(newName);
        return acceptRename;
    }
    // Refuses only the type of the root node; methods and groups may be renamed.
    bool canBeRenamed(juce::ValueTree& node) override { return !node.hasType(Ids::luaManagerMethods); }
    bool isInterestedInDragSource(juce::ValueTree&, const DragDetails&) override { return true; }
    void itemDropped(juce::ValueTree&, const DragDetails&, int) override {}
    void itemOpennessChanged(bool isNowOpen) override { openings.add(isNowOpen); }
    juce::var getDragSourceDescription(juce::Array<juce::ValueTree>&) override { return description; }
    // Runs from the message loop, so renames made before the messages are delivered share one
    // call.
    void handleAsyncUpdate() override { ++updates; }

    juce::Font font{14.0f};
    bool acceptRename = true;
    // Void until a test sets it, which makes the items describe a drag by their node types.
    juce::var description;
    juce::StringArray renamedTo;
    juce::Array<bool> openings;
    int updates = 0, iconsMade = 0, iconsAlive = 0;
};

struct ValueTreeEditorTest : testing::Test
{
    ValueTreeEditorTest()
    {
        for (const auto* name : {"one", "two", "three"})
            methods.appendChild({Ids::luaMethod, {{Ids::luaMethodName, name}}}, nullptr);
        methods.appendChild({Ids::luaMethodGroup, {{Ids::name, "group"}}}, nullptr);

        view.setSize(300, 200);
        view.setMultiSelectEnabled(true);
        // The view does not take ownership of the root item; the fixture keeps it.
        view.setRootItem(root.get());
        // Opening creates the child items that item() returns, and is also the first entry in the
        // provider's `openings`.
        root->setOpen(true);
    }

    // The view is declared last and so destroyed first; the root is detached from it before either
    // goes.
    ~ValueTreeEditorTest() override { view.setRootItem(nullptr); }

    // Indexes 0 to 2 are the methods and 3 is the group. The root must be open and the index in
    // range, since the result of the cast is dereferenced unchecked. Closing the root ends the
    // references returned here.
    NuvraValueTreeEditorItem& item(int index)
    {
        return *dynamic_cast<NuvraValueTreeEditorItem*>(root->getSubItem(index));
    }

    bool pressF2() { return view.keyPressed(juce::KeyPress(juce::KeyPress::F2Key)); }

    juce::ValueTree methods{Ids::luaManagerMethods};
    Provider provider;
    // Built from `provider` and `methods`, so both must stay declared above it.
    std::unique_ptr<NuvraValueTreeEditorItem> root =
        std::make_unique<NuvraValueTreeEditorItem>(provider, methods, Ids::luaMethodName);
    NuvraValueTreeEditorTree view{"tree"};
};
} // namespace

TEST_F(ValueTreeEditorTest, ItemsFollowTheTreeEachTimeTheyOpen)
{
    ASSERT_EQ(root->getNumSubItems(), 4);
    EXPECT_EQ(item(2).getUniqueName(), "three");
    EXPECT_FALSE(item(0).mightContainSubItems());
    EXPECT_TRUE(root->mightContainSubItems());

    methods.appendChild({Ids::luaMethod, {{Ids::luaMethodName, "late"}}}, nullptr);
    EXPECT_EQ(root->getNumSubItems(), 4) << "an open item is not rebuilt";

    // Closing drops the child items and opening builds them again from the tree, which is when the
    // fifth method shows up.
    root->setOpen(false);
    EXPECT_EQ(root->getNumSubItems(), 0);
    root->setOpen(true);
    EXPECT_EQ(root->getNumSubItems(), 5);
    EXPECT_EQ(item(4).getUniqueName(), "late");
    EXPECT_EQ(provider.openings, juce::Array<bool>(true, false, true));
}

TEST_F(ValueTreeEditorTest, WidthIsTheNamePlusRoomForTheIconAndNeverBelow128)
{
    EXPECT_EQ(item(0).getItemWidth(), 128);

    // The item already exists, so the new width shows that the name is read from the node when the
    // width is asked for.
    methods.getChild(1).setProperty(Ids::luaMethodName, juce::String::repeatedString("W", 30), nullptr);
    const auto measured = provider.font.getStringWidthFloat(juce::String::repeatedString("W", 30));
    // A text 80 wide would give exactly 128 with the 48 added, so beyond 100 the minimum cannot
    // decide the result.
    ASSERT_GT(measured, 100.0f);
    EXPECT_EQ(item(1).getItemWidth(), (int) std::ceil(measured) + 48);
}

TEST_F(ValueTreeEditorTest, F2RenamesTheNodesOwnNameProperty)
{
    item(1).setSelected(true, true);
    // The text and the button have to be set before the key is pressed, because the question is
    // asked and answered within pressF2().
    dialogs().typedTexts = {"renamed"};
    dialogs().answers = {"OK"};
    pressF2();

    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(dialogs().questions[0].title, "Rename item");
    EXPECT_EQ(dialogs().questions[0].text, "Rename current item type: luaMethod");
    EXPECT_EQ(methods.getChild(1)[Ids::luaMethodName], juce::var("renamed"));
    EXPECT_FALSE(methods.getChild(1).hasProperty(Ids::name)) << "no stray name";

    // A group has no method name, and keeps its name in "name".
    item(3).setSelected(true, true);
    dialogs().typedTexts = {"sounds"};
    dialogs().answers = {"OK"};
    pressF2();
    EXPECT_EQ(methods.getChild(3)[Ids::name], juce::var("sounds"));
    EXPECT_FALSE(methods.getChild(3).hasProperty(Ids::luaMethodName));

    deliverMessages();
    EXPECT_EQ(provider.updates, 1) << "one update for the two renames";
}

TEST_F(ValueTreeEditorTest, ARenameThatIsRefusedOrCancelledWritesNothing)
{
    item(0).setSelected(true, true);

    provider.acceptRename = false;
    dialogs().typedTexts = {"refused"};
    dialogs().answers = {"OK"};
    pressF2();
    deliverMessages();
    EXPECT_EQ(methods.getChild(0)[Ids::luaMethodName], juce::var("one"));
    // The provider was asked after OK, and its refusal alone kept "one" in the node.
    EXPECT_EQ(provider.renamedTo, juce::StringArray("refused"));
    EXPECT_EQ(provider.updates, 1) << "the update comes after OK, whatever the provider said";

    dialogs().typedTexts = {"cancelled"};
    dialogs().answers = {"Cancel"};
    pressF2();
    deliverMessages();
    // Cancel ends the rename before the provider is asked: its list still holds only "refused",
    // and no further update follows.
    EXPECT_EQ(provider.renamedTo.size(), 1);
    EXPECT_EQ(provider.updates, 1);
}

TEST_F(ValueTreeEditorTest, F2NeedsOneRenamableItemAndOtherKeysReachTheView)
{
    pressF2();
    item(0).setSelected(true, true);
    // False keeps the first item selected, which makes two.
    item(1).setSelected(true, false);
    pressF2();
    // The root is a single selection, but its type is the one the provider will not have renamed.
    root->setSelected(true, true);
    pressF2();
    EXPECT_TRUE(dialogs().questions.empty()) << "none, two, and one that may not be renamed";

    item(0).setSelected(true, true);
    // A key other than F2 still gets the tree view's usual handling: down moves the selection from
    // the first item to the second.
    EXPECT_TRUE(view.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(item(1).isSelected());
    EXPECT_TRUE(dialogs().questions.empty());
}

TEST_F(ValueTreeEditorTest, ADragCarriesTheProvidersTextOrElseTheTypesOfTheSelection)
{
    item(0).setSelected(true, true);
    item(3).setSelected(true, false);

    // Each selected node adds its type and a semicolon. The text covers the whole selection,
    // although only the first item is asked.
    EXPECT_EQ(item(0).getDragSourceDescription(), juce::var("luaMethod;luaMethodGroup;"));

    // A description from the provider replaces the list of types entirely.
    provider.description = "two methods";
    EXPECT_EQ(item(3).getDragSourceDescription(), juce::var("two methods"));
}

TEST_F(ValueTreeEditorTest, PaintsTheSelectionTheTextAndAnIconItDeletesAfterEachPaint)
{
    item(1).setSelected(true, true);

    for (const auto& [scheme, picture] : Pictures::renderInSchemes(view, "value-tree-editor"))
    {
        SCOPED_TRACE(scheme);
        // The pictures are already painted here, so a count of 0 means no icon was kept after
        // painting.
        EXPECT_EQ(provider.iconsAlive, 0);

        // The second row is selected: blue, brighter at the top than at the bottom.
        const auto row = item(1).getItemPosition(true);
        // Both samples lie 3 pixels inside the row; at the provider's height of 24 they are 18
        // pixels apart, enough to show the gradient.
        const auto top = picture.getPixelAt(100, row.getY() + 3), bottom = picture.getPixelAt(100, row.getBottom() - 3);
        EXPECT_GT(top.getBlue(), 200) << top.toString();
        EXPECT_LT(top.getRed(), top.getBlue());
        EXPECT_GT(top.getBrightness(), bottom.getBrightness());

        // Black text after the icon's room, in each row.
        EXPECT_GT(
            Pictures::countNear(picture, item(2).getItemPosition(true).withTrimmedLeft(24), juce::Colours::black, 60),
            10);
    }
    // One icon for each row would make 4, or 5 with the root. More than 8 shows that they are made
    // afresh for later paints.
    EXPECT_GT(provider.iconsMade, 8);
}
