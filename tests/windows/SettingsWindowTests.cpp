/*
 * Drives the settings window and single property rows as a user would, and compares the result
 * with the ValueTree behind them. The SettingsWindowTest cases edit the fixture manager's own
 * tree, while the PropertyRowTest cases build one row at a time on a separate tree. Controls pass
 * on many changes by message, so the cases deliver messages before they read such a result.
 */
#include "windows/WindowTestSupport.h"

#include "ids/NuvraIDManager.h"
#include "panel/NuvraPanelUndoManager.h"
#include "plugin/NuvraSettings.h"
#include "property_editor/NuvraPropertyComponent.h"
#include "support/PanelTest.h"
#include "support/UserActions.h"

namespace
{
using SettingsWindowTest = WindowTest;

template <typename Control>
Control& controlFor(juce::Component& view, const juce::Identifier& property)
{
    // Two steps, because many rows hold the same type of control: the row is found by its
    // property's name, then the first matching control inside it. Either step throws when nothing
    // matches.
    return childOf<Control>(childOf<NuvraPropertyComponent>(view, property.toString()));
}

struct PropertyRowTest : PanelTest
{
    std::unique_ptr<NuvraPropertyComponent> makeRow(const juce::Identifier& property)
    {
        return std::unique_ptr<NuvraPropertyComponent>(
            manager.getIDManager().createComponentForProperty(property, tree, &panel));
    }

    juce::ValueTree tree{"edited"};
};
} // namespace

TEST_F(SettingsWindowTest, ListsEverySettingAndChangesNoneByItself)
{
    // None of these fits its control.
    manager.setProperty(Ids::nuvraLogOptions, 800);
    manager.setProperty(Ids::nuvraColourScheme, "No such scheme");
    manager.setProperty(Ids::nuvraScrollbarThickness, 0);
    manager.setProperty("fromANewerVersion", 3);
    // A deep copy is needed: a second ValueTree handle would share the live data, and the
    // comparison below could then never fail.
    const auto before = manager.getManagerTree().createCopy();

    NuvraSettings settings(manager);
    deliverMessages();

    // childOf throws for a missing row, which turns a setting left out of the window into a
    // failure.
    for (int i = 0; i < before.getNumProperties(); ++i)
        EXPECT_NO_THROW(childOf<NuvraPropertyComponent>(settings, before.getPropertyName(i).toString()));

    EXPECT_EQ(manager.getManagerTree().toXmlString(), before.toXmlString());
    EXPECT_EQ(controlFor<juce::Label>(settings, "fromANewerVersion").getText(), "3");
    EXPECT_FALSE(controlFor<juce::Label>(settings, "fromANewerVersion").isEditable());
    EXPECT_GT(childOf<juce::Viewport>(settings).getScrollBarThickness(), 0);
}

TEST_F(SettingsWindowTest, EditsLandInTheManagersTree)
{
    NuvraSettings settings(manager);
    EXPECT_EQ(childOf<juce::Viewport>(settings).getScrollBarThickness(), 16);

    controlFor<juce::Slider>(settings, Ids::nuvraAutoSaveInterval).setValue(1234.4);
    controlFor<juce::ToggleButton>(settings, Ids::nuvraLuaDisabled).triggerClick();
    controlFor<juce::ComboBox>(settings, Ids::nuvraColourScheme).setSelectedItemIndex(2);
    typeInto(controlFor<juce::Label>(settings, Ids::nuvraVersionSeparator), "-v");
    // The slider, button and combo box notify asynchronously by default, so their edits cannot be
    // relied on in the tree before this.
    deliverMessages();

    EXPECT_EQ(static_cast<double>(manager.getProperty(Ids::nuvraAutoSaveInterval)), 1234.0);
    EXPECT_TRUE(manager.isLuaDisabled());
    EXPECT_EQ(manager.getProperty(Ids::nuvraColourScheme).toString(), "Dark");
    EXPECT_EQ(manager.getProperty(Ids::nuvraVersionSeparator).toString(), "-v");
}

TEST_F(SettingsWindowTest, BrowsingStoresThePathAndCancellingKeepsIt)
{
    NuvraSettings settings(manager);
    const auto file = tempFolder().getChildFile("key");
    // One file is queued for two clicks, so the second dialog ends without a choice and must leave
    // the stored path alone.
    dialogs().files.push_back(file);

    for (int click = 0; click < 2; ++click)
    {
        controlFor<juce::TextButton>(settings, Ids::nuvraPrivateKey).triggerClick();
        deliverMessages();
        EXPECT_EQ(manager.getProperty(Ids::nuvraPrivateKey).toString(), file.getFullPathName());
        EXPECT_EQ(controlFor<juce::Label>(settings, Ids::nuvraPrivateKey).getText(), file.getFullPathName());
    }

    EXPECT_EQ(dialogs().fileRequests.size(), 2u);
}

TEST_F(PropertyRowTest, ANumericChoiceStoresItsValueAndFollowsUndo)
{
    tree.setProperty(Ids::midiMessageType, 5, nullptr);
    const auto row = makeRow(Ids::midiMessageType);
    auto& choice = childOf<juce::ComboBox>(*row);
    EXPECT_EQ(choice.getText(), "SysEx");

    // A transaction of its own limits the undo below to this one choice, which brings back 5 and
    // with it "SysEx".
    panel.getUndoManager()->beginNewTransaction();
    choice.setSelectedItemIndex(1, juce::sendNotificationSync);
    EXPECT_EQ(static_cast<int>(tree[Ids::midiMessageType]), 1);

    panel.getUndoManager()->undo();
    deliverMessages();
    EXPECT_EQ(choice.getText(), "SysEx");
}

TEST_F(PropertyRowTest, TextRowsKeepTheirLimits)
{
    const std::pair<juce::Identifier, int> limits[] = {
        {Ids::panelAuthorName, 1024}, {Ids::panelAuthorDesc, 8192}, {Ids::uiComboContent, 32768}};

    for (const auto& [property, limit] : limits)
    {
        // The text is 8 characters too long each time: for 1024 it is 129 repeats of 8, or 1032
        // characters, and has to be cut to 1024.
        typeInto(childOf<juce::Label>(*makeRow(property)), juce::String::repeatedString("abc defg", limit / 8 + 1));
        EXPECT_EQ(tree[property].toString().length(), limit) << property.toString();
    }

    EXPECT_FALSE(childOf<juce::Label>(*makeRow(Ids::modulatorValue)).isEditable());
}

TEST_F(PropertyRowTest, LabelsComeFromTheDefinition)
{
    const auto row = makeRow(Ids::uiPanelLock);
    auto& toggle = childOf<juce::ToggleButton>(*row);
    EXPECT_EQ(toggle.getButtonText(), "Locked");
    toggle.triggerClick();
    deliverMessages();
    EXPECT_EQ(toggle.getButtonText(), "unlocked");

    EXPECT_EQ(makeRow(Ids::uiPanelZoom)->getLabelText(), "Canvas zoom ratio");
    panel.setProperty(Ids::panelPropertyDisplayIDs, true);
    // A row is built anew after the switch, so this checks the label a row gets when it is
    // created.
    EXPECT_EQ(makeRow(Ids::uiPanelZoom)->getLabelText(), "uiPanelZoom");
}
