/*
 * Checks the tree view of the modulator list window, which shows the panel's tree of nodes and
 * lets one be edited. A test switches the window from list to tree, opens the root so that its
 * sub-items come into being, finds an item by its unique name and presses it. The press fills a
 * property sheet with rows and an XML text for that node, and edits there are checked against the
 * node itself. Items exist only while their parent is open, so a found item must not be used after
 * the parent is closed.
 */
#include "editor/ListsTest.h"

#include "panel_editor/NuvraPanelModulatorList.h"
#include "support/Pictures.h"
#include "support/UserActions.h"
#include "support/XInput.h"

namespace
{
struct ModulatorTree : ListsTest
{
    // The tree belongs to the list and shares its window, so the list is opened first and then
    // switched through the menu, as a user would do it.
    NuvraPanelModulatorListTree& openTree(NuvraPanel& panel)
    {
        auto& list = openWindow<NuvraPanelModulatorList>(panel, NuvraPanelWindowManager::ModulatorList);
        chooseMenuItem(*panel.getWindowManager().getWindow(NuvraPanelWindowManager::ModulatorList), "View",
                       "Switch to Tree");
        deliverMessages();
        return list.getTreeView();
    }

    // Dereferences the result of the cast, so the browser must already have a root item of this
    // type.
    static NuvraModulatorTreeViewItem& rootOf(NuvraPanelModulatorListTree& browser)
    {
        return *dynamic_cast<NuvraModulatorTreeViewItem*>(browser.getTreeView().getRootItem());
    }

    // Looks at direct children only, and these exist just while the parent is open. The names are
    // the node's type and name joined by a slash, such as "modulator/cutoff", or the type alone.
    // Without a match the result is null.
    static NuvraModulatorTreeViewItem* findItem(juce::TreeViewItem& parent, const juce::String& name)
    {
        for (int i = 0; i < parent.getNumSubItems(); ++i)
            if (parent.getSubItem(i)->getUniqueName() == name)
                return dynamic_cast<NuvraModulatorTreeViewItem*>(parent.getSubItem(i));
        return nullptr;
    }

    /** A press on the item's label, as its component hands it on. */
    static void press(NuvraModulatorTreeViewItem& item,
                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // An item has a component just while its row is laid out, so its parent must be open and
        // messages delivered. The assertion returns from this helper and not from the test, which
        // goes on with the failure recorded.
        auto* component = item.getItemComponent();
        ASSERT_NE(component, nullptr);
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        // A single left click without movement, at a point inside the label. The event is handed
        // straight to the item, so no real mouse or window focus is needed.
        const juce::MouseEvent event(source, {30.0f, 10.0f}, mods, 1.0f, 0, 0, 0, 0, &component->getLabel(),
                                     &component->getLabel(), juce::Time::getCurrentTime(), {30.0f, 10.0f},
                                     juce::Time::getCurrentTime(), 1, false);
        item.mouseDown(event);
    }
};
} // namespace

TEST_F(ModulatorTree, TheRootOpensOntoEveryChildOfThePanelTree)
{
    auto& panel = openPanel({savedSlider("cutoff"), savedSlider("resonance")});
    auto& browser = openTree(panel);
    auto& root = rootOf(browser);
    EXPECT_TRUE(browser.isVisible());
    EXPECT_EQ(root.getUniqueName(), "panel/Synth");
    EXPECT_FALSE(root.isOpen());

    root.setOpen(true);
    // Compared with the node's own child count, so the test still holds when a panel gets more
    // kinds of children.
    EXPECT_EQ(root.getNumSubItems(), panel.getObjectTree().getNumChildren());
    ASSERT_NE(findItem(root, "modulator/cutoff"), nullptr);
    ASSERT_NE(findItem(root, "modulator/resonance"), nullptr);
    juce::StringArray names;
    for (int i = 0; i < root.getNumSubItems(); ++i)
        names.add(root.getSubItem(i)->getUniqueName());
    EXPECT_TRUE(names.contains("luaManager")) << names.joinIntoString(", ") << ": a node without a name shows its type";
    EXPECT_EQ(root.getItemHeight(), 24);

    auto& cutoff = *findItem(root, "modulator/cutoff");
    cutoff.setOpen(true);
    // The component node has no name to show, so it is found by its type alone.
    EXPECT_NE(findItem(cutoff, "component"), nullptr);
    cutoff.setOpen(false);
    EXPECT_EQ(cutoff.getNumSubItems(), 0) << "closing drops the sub-items";

    chooseMenuItem(*panel.getWindowManager().getWindow(NuvraPanelWindowManager::ModulatorList), "View",
                   "Switch to List");
    EXPECT_FALSE(browser.isVisible());
}

TEST_F(ModulatorTree, AClickedNodeIsEditedInRowsAndSavedBackFromItsXml)
{
    // Set up before the panel opens, and so in place when the bad XML is saved further down.
    LogCapture log;
    auto& panel = openPanel({savedSlider("cutoff")});
    auto& browser = openTree(panel);
    browser.getTreeView().getRootItem()->setOpen(true);
    deliverMessages();
    auto& item = *findItem(*browser.getTreeView().getRootItem(), "modulator/cutoff");
    // A ValueTree is a handle to shared data, so this sees the changes made through the sheet
    // without being fetched again.
    auto node = panel.getModulatorByName("cutoff")->getObjectTree();

    press(item);
    EXPECT_TRUE(item.isSelected());
    auto& sheet = browser.getPropertyPanel();
    EXPECT_EQ(sheet.getProperties().getTotalContentHeight() > 0, true);
    auto* nameRow = searchChildren<juce::TextPropertyComponent>(sheet.getProperties(), "name");
    ASSERT_NE(nameRow, nullptr);
    int rows = 0;
    // The rows may be nested in other components, so the count goes down through the children. It
    // is a std::function because a lambda held by auto cannot call itself by name.
    std::function<void(juce::Component&)> count = [&](juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            rows += dynamic_cast<juce::TextPropertyComponent*>(child) != nullptr ? 1 : 0;
            count(*child);
        }
    };
    count(sheet.getProperties());
    EXPECT_EQ(rows, node.getNumProperties());
    nameRow->setText("filter");
    EXPECT_EQ(node[Ids::name], juce::var("filter")) << "a row writes at once";

    auto& xml = sheet.getXmlEditor();
    EXPECT_TRUE(xml.getDocument().getAllContent().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(xml.getDocument().getAllContent().contains("name=\"cutoff\"")) << "the text is of the click";

    // Two attributes out, one in; type and children stay as they are.
    node.setProperty("first", 1, nullptr).setProperty("second", 2, nullptr).setProperty("third", 3, nullptr);
    // Edited as a copy, so the node can change only through the Save button. It is taken after the
    // row edit and therefore carries the name "filter".
    auto edited = node.createCopy();
    edited.removeProperty("first", nullptr);
    edited.removeProperty("second", nullptr);
    edited.setProperty("addedByHand", "yes", nullptr);
    const int children = node.getNumChildren();
    // Counted with first, second and third already added. Saving takes two properties out and puts
    // one in, hence before - 1 below.
    const int before = node.getNumProperties();
    xml.getDocument().replaceAllContent(edited.createXml()->toString());
    xml.getSaveButton().triggerClick();
    deliverMessages();
    EXPECT_FALSE(node.hasProperty("first"));
    EXPECT_FALSE(node.hasProperty("second"));
    EXPECT_EQ(node["third"], juce::var(3));
    EXPECT_EQ(node["addedByHand"], juce::var("yes"));
    EXPECT_EQ(node.getNumProperties(), before - 1);
    EXPECT_EQ(node.getNumChildren(), children);
    EXPECT_TRUE(node.hasType(Ids::modulator));

    // A real copy is needed here: a second handle would share the node's data and be equal to it
    // whatever the save did.
    const auto kept = node.createCopy();
    xml.getDocument().replaceAllContent("this is <not xml");
    xml.getSaveButton().triggerClick();
    deliverMessages();
    EXPECT_TRUE(node.isEquivalentTo(kept));
    EXPECT_TRUE(log.contains("XML is invalid, can't use it", NuvraLog::Warning));

    // A second click deselects it and still shows it.
    press(item);
    EXPECT_FALSE(item.isSelected());
    // The editor last held the broken text, so finding the attribute shows that the second press
    // loaded the node's XML again.
    EXPECT_TRUE(xml.getDocument().getAllContent().contains("addedByHand"));
}

TEST_F(ModulatorTree, F2OpensTheNameButLeavesTheNodeAsItIs)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "no display";

    auto& panel = openPanel({savedSlider("cutoff")});
    auto& browser = openTree(panel);
    auto& window = *panel.getWindowManager().getWindow(NuvraPanelWindowManager::ModulatorList);
    browser.getTreeView().getRootItem()->setOpen(true);
    deliverMessages();
    auto& item = *findItem(*browser.getTreeView().getRootItem(), "modulator/cutoff");

    XInput input;
    ASSERT_TRUE(input.waitForWindow(window));
    ASSERT_NE(item.getItemComponent(), nullptr);
    // A real click, so selection is waited for instead of being read at once.
    input.click(settledCentre(input, item.getItemComponent()->getLabel()));
    ASSERT_TRUE(waitWhileSettling(input, [&] { return item.isSelected(); }));
    EXPECT_TRUE(browser.getPropertyPanel().getXmlEditor().getDocument().getAllContent().contains("cutoff"));

    // The key press goes to whichever component has the keyboard focus, so the item must take it
    // before F2 is sent.
    item.getItemComponent()->grabKeyboardFocus();
    input.pressKey(juce::KeyPress(juce::KeyPress::F2Key));
    auto& label = item.getItemComponent()->getLabel();
    ASSERT_TRUE(waitWhileSettling(input, [&] { return label.isBeingEdited(); }));
    input.typeText("renamed");
    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    // The edit must have ended before the text is compared; until then the typed text is in the
    // label's editor.
    ASSERT_TRUE(waitWhileSettling(input, [&] { return !label.isBeingEdited(); }));
    EXPECT_EQ(label.getText(), "renamed");
    // The label keeps the typed text while the node keeps its name, so the modulator is still
    // found under the old one.
    EXPECT_EQ(panel.getModulatorByName("cutoff")->getProperty(Ids::name), juce::var("cutoff"));

    Pictures::save(input.grabScreen(window.getScreenBounds()), "modulator-tree-window");
}

TEST_F(ModulatorTree, EachKnownTypeHasItsIconAndOthersNone)
{
    const std::pair<juce::Identifier, bool> types[] = {{Ids::panel, true},
                                                       {Ids::component, true},
                                                       {Ids::modulator, true},
                                                       {Ids::midi, true},
                                                       {Ids::uiPanelEditor, false}};
    for (const auto& [type, hasIcon] : types)
    {
        // The image starts fully transparent, so a pixel with some alpha must have been painted by
        // the icon.
        juce::Image image(juce::Image::ARGB, 24, 24, true);
        juce::Graphics g(image);
        NuvraPanelModulatorListTree::paintItemTypeIcon(g, juce::ValueTree(type));
        int drawn = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                drawn += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        // More than 20 of the 576 pixels count as an icon, which leaves the exact shape open. A
        // type without an icon has to stay at or below that.
        EXPECT_EQ(drawn > 20, hasIcon) << type.toString();
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << "inside (2, 2, 20, 20)";
    }
    EXPECT_EQ(NuvraPanelModulatorListTree::createDrawableFromSvg("not a drawing"), nullptr);
}

TEST_F(ModulatorTree, PicturesInBothSchemes)
{
    auto& panel = openPanel({savedSlider("cutoff"), savedSlider("resonance")});
    auto& browser = openTree(panel);
    browser.getTreeView().getRootItem()->setOpen(true);
    deliverMessages();
    auto& item = *findItem(*browser.getTreeView().getRootItem(), "modulator/cutoff");
    press(item);

    for (const auto& picture : Pictures::renderInSchemes(browser, "modulator-tree"))
    {
        auto& label = item.getItemComponent()->getLabel();
        // Near the right end of the label and halfway down the item's height of 24, where the
        // short name does not cover the selection colour.
        const auto centre = browser.getLocalPoint(&label, juce::Point<int>(label.getWidth() - 4, 12));
        EXPECT_THAT(picture.image.getPixelAt(centre.x, centre.y), IsNearColour(juce::Colour(0xff048cf5)))
            << picture.scheme << " the selected item";
    }
}
