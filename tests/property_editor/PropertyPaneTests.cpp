/*
 * Runs the property pane of a real panel editor against selections and reads back the rows,
 * sections and trees it shows. The fixture switches the panel to edit mode, adds knobs and hands a
 * selection to the sheet. With nothing selected the sheet shows the panel's own tree, with one
 * component the tree of its modulator, and with several a merged tree that takes its values from
 * the first member and passes edits on to the members. Since a new selection can replace the rows,
 * the tests collect them again instead of holding on to them.
 */
#include "components/NuvraComponent.h"
#include "midi/NuvraMidiMessage.h"
#include "panel/NuvraPanelResourceEditor.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "property_editor/NuvraPanelComponentProperties.h"
#include "property_editor/NuvraPanelFindProperty.h"
#include "property_editor/NuvraPanelProperties.h"
#include "property_editor/NuvraPropertyComponent.h"
#include "property_editor/TextEditors.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"
#include "windows/WindowTestSupport.h"

namespace
{
// Goes depth first and stops at a row, so the widgets inside one are not searched and the rows
// come in the order of the child components.
void collectRows(juce::Component& parent, juce::Array<NuvraPropertyComponent*>& rows)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* row = dynamic_cast<NuvraPropertyComponent*>(child))
            rows.add(row);
        else
            collectRows(*child, rows);
    }
}

struct PropertyPane : testing::Test, ModulatorRig
{
    // The pane shows in edit mode only; hidden with it, the sheet follows no selection.
    PropertyPane() { editor().setProperty(Ids::uiPanelEditMode, true); }

    // Adds a CC modulator with a slider and returns that component; getOwner() leads back to the
    // modulator, whose tree holds the name and the MIDI settings.
    NuvraComponent& knob(const juce::String& name, int number = 7)
    {
        auto& modulator = addModulator(name, CC, number);
        modulator.createComponent(juce::ValueTree::fromXml("<component uiType='uiSlider'/>"));
        return *modulator.getComponent();
    }

    NuvraPanelEditor& editor() { return *panel.getEditor(true); }
    NuvraPanelProperties& pane() { return *editor().getPropertyPane(); }
    NuvraPanelComponentProperties& sheet() { return pane().getSheet(); }

    // The selection tells its listeners through the message queue; calling the callback here
    // brings the sheet up to date before select() returns. An empty list selects the panel itself.
    void select(const std::vector<NuvraComponent*>& components)
    {
        auto& selection = editor().getSelection();
        selection.deselectAll();
        for (auto* component : components)
            selection.addToSelection(component);
        sheet().changeListenerCallback(&selection);
    }

    // The pointers hold only until the sheet makes its rows anew, so callers ask again after a
    // selection or a filter.
    juce::Array<NuvraPropertyComponent*> rows()
    {
        juce::Array<NuvraPropertyComponent*> found;
        collectRows(sheet().getPropertyPanel(), found);
        return found;
    }

    juce::StringArray rowNames()
    {
        juce::StringArray names;
        for (auto* row : rows())
            names.add(row->getName());
        return names;
    }

    // A ValueTree is a handle on shared data, so setting a property on the returned one edits the
    // sheet's merged tree.
    juce::ValueTree mergedComponent() { return sheet().getMergedTree().getChildWithName(Ids::component); }
};
} // namespace

TEST_F(PropertyPane, ThePanelIsShownInItsSectionsWhenNothingIsSelected)
{
    panel.setProperty(Ids::panelOSCEnabled, true);
    select({});

    // Comparing two ValueTrees asks whether they are the same object, not whether their content is
    // equal: the sheet works on the panel's tree itself.
    EXPECT_EQ(sheet().getTree(), panel.getObjectTree());
    const auto sections = sheet().getPropertyPanel().getSectionNames();
    EXPECT_EQ(sections, juce::StringArray({"Panel", "MIDI", "OSC", "Editor"}));

    const auto names = rowNames();
    EXPECT_TRUE(names.contains("panelMidiInputDevice"));
    EXPECT_TRUE(names.contains("uiPanelEditMode")); // the editor's own tree
    EXPECT_FALSE(names.contains("vstIndex"));
}

// A star is added at each end that lacks one: "midiinput" becomes "*midiinput*" and "*device"
// becomes "*device*", so a filter matches anywhere in the name or label, whatever the case of the
// letters. An empty filter stays empty and lets every row through.
TEST_F(PropertyPane, FiltersRowsByIdentifierOrLabelAndKeepsEmptySections)
{
    select({});

    struct Case
    {
        const char *text, *stored;
    };
    const Case cases[] = {
        {"midiinput", "*midiinput*"}, {"*device", "*device*"}, {"MIDI input*", "*MIDI input*"}, {"", ""}};

    for (const auto& [text, stored] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(sheet().setPropertyFilter(text), stored);

        for (auto* row : rows())
        {
            if (juce::String(stored).isNotEmpty())
            {
                EXPECT_TRUE(row->getName().matchesWildcard(stored, true) ||
                            row->getLabelText().matchesWildcard(stored, true))
                    << row->getName();
            }
        }
    }

    sheet().setPropertyFilter("panelMidiInputDevice");
    EXPECT_EQ(rowNames(), juce::StringArray({"panelMidiInputDevice"}));
    // The sections that had rows before filtering still show their titles.
    EXPECT_TRUE(sheet().getPropertyPanel().getSectionNames().contains("Editor"));

    sheet().setPropertyFilter({});
    EXPECT_GT(rows().size(), 20);
}

// Return applies the text and rewrites it in its starred form; Escape clears both the text and the
// filter. The two key handlers are called directly, without sending keys.
TEST_F(PropertyPane, TheFilterBoxFiltersOnReturnAndClearsOnEscape)
{
    auto& cutoff = knob("Cutoff");
    select({&cutoff});
    auto& filterBox = pane().getFilterBox();
    auto& box = filterBox.getTextBox();
    const int all = rows().size();
    EXPECT_EQ(box.getName(), "Filter Input");
    EXPECT_EQ(filterBox.getHeight(), 32);
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(32, 0, filterBox.getWidth() - 32, 32));

    struct Case
    {
        const char *typed, *shown;
        bool onlyMidiMessages;
    };
    const Case cases[] = {
        {"midimessage", "*midimessage*", true},
        {"MIDIMESSAGE", "*MIDIMESSAGE*", true},
        {"*midiMessageCh*", "*midiMessageCh*", true},
        {"", "", false},
    };
    for (const auto& [typed, shown, onlyMidiMessages] : cases)
    {
        SCOPED_TRACE(typed);
        box.setText(typed);
        filterBox.textEditorReturnKeyPressed(box);
        EXPECT_EQ(box.getText(), shown);
        if (onlyMidiMessages)
        {
            EXPECT_GT(rows().size(), 0);
            // A label can keep a row whose name does not begin with midiMessage, so both are
            // allowed.
            for (auto* row : rows())
                EXPECT_TRUE(row->getName().startsWith("midiMessage") ||
                            row->getLabelText().matchesWildcard(shown, true))
                    << row->getName();
        }
        else
        {
            EXPECT_EQ(rows().size(), all);
        }
    }

    // The filter holds for the next selection; typing alone, leaving the field or a click on the icon changes none.
    box.setText("midimessagetype");
    filterBox.textEditorReturnKeyPressed(box);
    select({&cutoff});
    EXPECT_EQ(rowNames(), juce::StringArray("midiMessageType"));
    // true sends the text change as typing does; the box then says "name" while the filter in
    // force is still the last one applied.
    box.setText("name", true);
    filterBox.getIcon().triggerClick();
    deliverMessages();
    EXPECT_EQ(rowNames(), juce::StringArray("midiMessageType"));

    filterBox.textEditorEscapeKeyPressed(box);
    EXPECT_EQ(box.getText(), "");
    EXPECT_EQ(rows().size(), all);

    const auto picture = Pictures::render(filterBox, "property-filter-box");
    EXPECT_THAT(picture.getPixelAt(1, 1), IsNearColour(juce::Colours::white));
    // The two bounds fit a small drawing on white: less than nine tenths of the icon's square may
    // differ from white, but more than a twentieth of its inner part must.
    EXPECT_LT(Pictures::shareDiffering(picture, {0, 0, 32, 32}, juce::Colours::white), 0.9f);
    EXPECT_GT(Pictures::shareDiffering(picture, {4, 4, 24, 24}, juce::Colours::white), 0.05f) << "the magnifier";
}

TEST_F(PropertyPane, OneSelectedKnobShowsItsModulatorMessageAndComponent)
{
    auto& cutoff = knob("Cutoff");
    select({&cutoff});

    // The sheet follows the component's owner: the tree is the modulator's, and the component's
    // own properties come as further sections.
    EXPECT_EQ(sheet().getTree(), cutoff.getOwner().getObjectTree());
    EXPECT_EQ(sheet().getPropertyPanel().getSectionNames(),
              juce::StringArray({"Modulator", "MIDI", "Component generic", "Component"}));

    // The message type's names write the type numbers.
    for (auto* row : rows())
        if (row->getName() == "midiMessageType")
        {
            // The row's first child is its editor, and that editor's first child is the JUCE
            // widget.
            auto* combo = dynamic_cast<juce::ComboBox*>(row->getChildComponent(0)->getChildComponent(0));
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->getNumItems(), 15);
            // The choices stand in the order of the type numbers, so the eleventh item, index 10,
            // writes 10.
            combo->setSelectedItemIndex(10, juce::sendNotificationSync);
        }
    EXPECT_EQ(cutoff.getOwner().getMainMidiMessage().getMidiTree()[Ids::midiMessageType], juce::var(10));

    // Rows edit through the panel's undo manager.
    const auto thumb = cutoff.getObjectTree()[Ids::uiSliderThumbColour];
    for (auto* row : rows())
        if (row->getName() == "uiSliderThumbColour")
            cutoff.getObjectTree().getPropertyAsValue(Ids::uiSliderThumbColour, panel.getUndoManager()) = "ff00ff00";
    panel.getUndoManager()->undo();
    EXPECT_EQ(cutoff.getObjectTree()[Ids::uiSliderThumbColour], thumb);
}

// Edits of the merged tree are passed on to the three members within the same transaction, so one
// undo() takes all of them back. A property that only the first member has set is shown as well,
// as "onlyInA" proves.
TEST_F(PropertyPane, AnEditOfTheMergedViewReachesEverySelectedObjectAndUndoesAsOne)
{
    auto& a = knob("A", 1);
    auto& b = knob("B", 2);
    auto& c = knob("C", 3);
    a.getOwner().setProperty(Ids::luaModulatorValueChange, "onlyInA");
    select({&a, &b, &c});

    const auto merged = sheet().getMergedTree();
    EXPECT_EQ(sheet().getTree(), merged);
    EXPECT_FALSE(merged.hasProperty(Ids::vstIndex));
    EXPECT_FALSE(rowNames().contains("vstIndex"));
    EXPECT_EQ(merged[Ids::luaModulatorValueChange], "onlyInA");
    EXPECT_EQ(merged[Ids::name], "A");
    EXPECT_EQ(mergedComponent()[Ids::uiType], "uiMultipleSelection");

    auto* undo = panel.getUndoManager();
    undo->beginNewTransaction();
    mergedComponent().setProperty(Ids::uiSliderThumbColour, "ffff0000", undo);
    for (auto* knob : {&a, &b, &c})
        EXPECT_EQ(knob->getObjectTree()[Ids::uiSliderThumbColour], "ffff0000");

    undo->undo();
    for (auto* knob : {&a, &b, &c})
        EXPECT_NE(knob->getObjectTree()[Ids::uiSliderThumbColour], "ffff0000");

    // MIDI edits skip a static modulator.
    b.getOwner().setProperty(Ids::modulatorIsStatic, true);
    // B turned static after the selection was made, and the edit must respect that without a new
    // selection.
    sheet().getMergedTree().getChildWithName(Ids::midi).setProperty(Ids::midiMessageChannel, 9, undo);
    EXPECT_EQ(a.getOwner().getMainMidiMessage().getMidiTree()[Ids::midiMessageChannel], juce::var(9));
    EXPECT_EQ(c.getOwner().getMainMidiMessage().getMidiTree()[Ids::midiMessageChannel], juce::var(9));
    EXPECT_NE(b.getOwner().getObjectTree().getChildWithName(Ids::midi)[Ids::midiMessageChannel], juce::var(9));
}

// Two pairs follow each other, so a sheet that compared only the number of members would keep
// showing A and B, and the edit meant for C and D would land in A.
TEST_F(PropertyPane, TheMergedViewFollowsEverySelectionOfTheSameCount)
{
    auto& a = knob("A");
    auto& b = knob("B");
    auto& c = knob("C");
    auto& d = knob("D");

    select({&a, &b});
    select({&c});
    EXPECT_EQ(sheet().getTree(), c.getOwner().getObjectTree());

    select({&c, &d});
    EXPECT_EQ(sheet().getMergedTree()[Ids::name], "C");
    mergedComponent().setProperty(Ids::componentVisibleName, "both", panel.getUndoManager());
    EXPECT_EQ(c.getProperty(Ids::componentVisibleName), "both");
    EXPECT_EQ(d.getProperty(Ids::componentVisibleName), "both");
    EXPECT_NE(a.getProperty(Ids::componentVisibleName), "both");

    select({&a, &b});
    EXPECT_EQ(sheet().getMergedTree()[Ids::name], "A");
}

// The sheet has to tell two updates apart: the same members with new values, where it keeps the
// rows, and other members in the same number, where it makes new ones. Keeping them matters during
// a drag, which repeats the notice as it goes.
TEST_F(PropertyPane, TheSameMembersKeepTheirRowsAndTakeTheirValuesInPlace)
{
    auto& a = knob("A");
    auto& b = knob("B");
    auto& c = knob("C");
    a.setBounds(10, 10, 40, 40);
    b.setBounds(60, 10, 40, 40);

    select({&a, &b});
    const auto rowOf = [&](const juce::String& name) -> NuvraPropertyComponent*
    {
        for (auto* row : rows())
            if (row->getName() == name)
                return row;
        return nullptr;
    };
    // A SafePointer turns null when its component is deleted, which is how the test tells kept
    // rows from new ones.
    const juce::Component::SafePointer<NuvraPropertyComponent> rectangleRow(rowOf("componentRectangle"));
    ASSERT_NE(rectangleRow, nullptr);

    // A drag step: both move, and the selection tells its listeners again.
    struct Changes : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { ++count; }
        int count = 0;
    } bChanges;
    a.setTopLeftPosition(18, 26);
    b.setTopLeftPosition(68, 26);
    // JUCE ties a listener to the ValueTree handle it was added to, so the handle is kept in a
    // variable; a temporary would take the listener with it.
    auto bTree = b.getObjectTree();
    // Added after both moves, so only what the sheet writes is counted.
    bTree.addListener(&bChanges);
    sheet().changeListenerCallback(&editor().getSelection());
    deliverMessages();

    EXPECT_NE(rectangleRow, nullptr) << "the rows stay";
    EXPECT_EQ(mergedComponent()[Ids::componentRectangle].toString(), "18 26 40 40") << "the first member's";
    EXPECT_EQ(childOf<juce::Label>(*rectangleRow).getText(), "18 26 40 40");
    EXPECT_EQ(mergedComponent()[Ids::uiType], "uiMultipleSelection");
    // Taking A's "18 26 40 40" into the merged tree is a change like an edit; if it were passed
    // on, B would jump from 68 to 18.
    EXPECT_EQ(b.getProperty(Ids::componentRectangle).toString(), "68 26 40 40") << "nothing written back";
    EXPECT_EQ(bChanges.count, 0);
    bTree.removeListener(&bChanges);

    // The same count of other members: made anew, and an edit reaches only them.
    select({&a, &c});
    EXPECT_EQ(rectangleRow, nullptr);
    mergedComponent().setProperty(Ids::componentVisibleName, "two", panel.getUndoManager());
    EXPECT_EQ(c.getProperty(Ids::componentVisibleName), "two");
    EXPECT_NE(b.getProperty(Ids::componentVisibleName), "two");
}

// Parts are matched by kind as well as by place: C's first child sits at the same index and has
// the same property, but its type is "other".
TEST_F(PropertyPane, AnEditOfAComponentPartReachesTheSamePartOfEachSelectedComponent)
{
    auto& a = knob("A");
    auto& b = knob("B");
    auto& c = knob("C");
    for (auto* knob : {&a, &b})
        knob->getObjectTree().appendChild(juce::ValueTree("uiTabsTab", {{"uiTabsTabName", "one"}}), nullptr);
    c.getObjectTree().appendChild(juce::ValueTree("other", {{"uiTabsTabName", "one"}}), nullptr);
    select({&a, &b, &c});

    EXPECT_TRUE(rowNames().contains("uiTabsTabName"));
    mergedComponent().getChild(0).setProperty("uiTabsTabName", "two", panel.getUndoManager());
    EXPECT_EQ(a.getObjectTree().getChild(0)["uiTabsTabName"], "two");
    EXPECT_EQ(b.getObjectTree().getChild(0)["uiTabsTabName"], "two");
    EXPECT_EQ(c.getObjectTree().getChild(0)["uiTabsTabName"], "one"); // not the same kind of part
}

// A value of 1 lists component properties of the modulator linked by name, while 2 brings in its
// MIDI ones. "-- None" comes first, and a name that no modulator has leaves the last list
// standing.
TEST_F(PropertyPane, LinkChoicesListTheLinkedObjectsProperties)
{
    auto& source = knob("Source");
    auto& target = knob("Target");
    auto& tree = source.getOwner().getObjectTree();
    tree.setProperty(Ids::modulatorLinkedToModulator, "Target", nullptr);

    tree.setProperty(Ids::modulatorLinkedToComponent, 1, nullptr);
    sheet().updateLinkChoices(tree);
    EXPECT_EQ(sheet().getLinkChoices()[0], "-- None");
    EXPECT_TRUE(sheet().getLinkChoices().contains("uiSliderThumbColour"));

    tree.setProperty(Ids::modulatorLinkedToComponent, 2, nullptr);
    sheet().updateLinkChoices(tree);
    EXPECT_TRUE(sheet().getLinkChoices().contains("midiMessageChannel"));

    tree.setProperty(Ids::modulatorLinkedToModulator, "nobody", nullptr);
    sheet().updateLinkChoices(tree);
    EXPECT_TRUE(sheet().getLinkChoices().contains("midiMessageChannel")); // left as it was
    juce::ignoreUnused(target);
}

// With a tab bar 24 deep, the filter box gets 216 - 24 = 192 of the width and 32 of the height;
// the tabs start below it at full width with 364 - 32 = 332.
TEST_F(PropertyPane, LaysOutTheFilterBoxBesideTheTabBarAndTurnsTheTabs)
{
    manager.setProperty(Ids::nuvraTabBarDepth, 24);
    auto& properties = pane();
    properties.setBounds(0, 0, 216, 364);
    EXPECT_EQ(properties.getFilterBox().getBounds(), juce::Rectangle<int>(0, 0, 192, 32));
    EXPECT_EQ(properties.getTabs().getBounds(), juce::Rectangle<int>(0, 32, 216, 332));

    const juce::StringArray tabs{"General", "Resources", "Utility"};
    EXPECT_EQ(properties.getTabs().getTabNames(), tabs);

    // The tab bar lies on the side opposite to the pane's: a pane on the right has its tabs at the
    // left, and the change takes effect without a new layout call.
    EXPECT_EQ(properties.getTabs().getOrientation(), juce::TabbedButtonBar::TabsAtRight);
    editor().setProperty(Ids::uiPanelPropertiesOnRight, true);
    EXPECT_EQ(properties.getTabs().getOrientation(), juce::TabbedButtonBar::TabsAtLeft);
    editor().setProperty(Ids::uiPanelPropertiesOnRight, false);
    EXPECT_EQ(properties.getTabs().getOrientation(), juce::TabbedButtonBar::TabsAtRight);
}

TEST_F(PropertyPane, RefreshingThePanesFollowsNewModulators)
{
    auto& first = knob("First");
    auto& tree = first.getOwner().getObjectTree();
    tree.setProperty(Ids::modulatorLinkedToModulator, "-- None", nullptr);
    select({&first});
    knob("Second");
    // The selection is still the same knob, so it is this call that has to bring "Second" into the
    // choices.
    pane().refreshAllPanes();

    for (auto* row : rows())
        if (row->getName() == "modulatorLinkedToModulator")
        {
            auto* combo = dynamic_cast<juce::ComboBox*>(row->getChildComponent(0)->getChildComponent(0));
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->getItemText(2), "Second");
        }
}

TEST_F(PropertyPane, InRunModeTheSheetWaitsForThePaneToShowTheSelection)
{
    auto& first = knob("First");
    editor().setProperty(Ids::uiPanelEditMode, false);
    ASSERT_FALSE(pane().isVisible());

    // A panel's opening tells its selection; hidden, nothing is made of it.
    sheet().changeListenerCallback(&editor().getSelection());
    EXPECT_FALSE(sheet().getTree().isValid());
    EXPECT_TRUE(rows().isEmpty());

    // Showing the pane makes the sheet read the selection by itself; the callback is not called
    // again here.
    editor().setProperty(Ids::uiPanelEditMode, true);
    EXPECT_EQ(sheet().getTree(), panel.getObjectTree());
    EXPECT_FALSE(rows().isEmpty());

    // Selected in edit mode, shown at once.
    editor().getSelection().addToSelection(&first);
    sheet().changeListenerCallback(&editor().getSelection());
    EXPECT_EQ(sheet().getTree(), first.getOwner().getObjectTree());
}

TEST_F(PropertyPane, AHiddenSheetShowsNothingAndGathersThePanelAnewWhenShownAgain)
{
    auto& first = knob("First");
    first.getOwner().getObjectTree().setProperty(Ids::modulatorLinkedToModulator, "-- None", nullptr);
    select({&first});
    ASSERT_TRUE(sheet().isVisible());
    ASSERT_FALSE(rows().isEmpty());

    // Hiding drops the rows at once, so they need no update for what changes meanwhile; showing
    // the sheet gathers the choices again.
    sheet().setVisible(false);
    EXPECT_TRUE(rows().isEmpty());

    // Made while the sheet was hidden: showing it again must list it.
    knob("Second");
    sheet().setVisible(true);
    EXPECT_TRUE(rowNames().contains("modulatorLinkedToModulator"));

    // The flag stays false when the row is missing, so that fails the test too.
    bool listed = false;
    for (auto* row : rows())
        if (row->getName() == "modulatorLinkedToModulator")
            if (auto* combo = dynamic_cast<juce::ComboBox*>(row->getChildComponent(0)->getChildComponent(0)))
                listed = combo->getItemText(2) == "Second";
    EXPECT_TRUE(listed);
}

TEST_F(PropertyPane, PicturesOfThePanelAKnobAndASelection)
{
    auto& a = knob("A", 1);
    auto& b = knob("B", 2);
    auto& properties = pane();
    properties.setBounds(0, 0, 300, 600);

    // The empty list shows the panel, one knob its modulator, two knobs the merged tree; the
    // strings also name the pictures.
    const std::pair<const char*, std::vector<NuvraComponent*>> shots[] = {
        {"property-pane-panel", {}}, {"property-pane-knob", {&a}}, {"property-pane-selection", {&a, &b}}};

    for (const auto& [name, selected] : shots)
    {
        select(selected);
        for (const auto& picture : Pictures::renderInSchemes(properties, name))
        {
            // Rows are drawn: the label column is not the window background everywhere.
            const auto background = Pictures::backgroundOf(picture.scheme);
            int differing = 0;
            // Samples one pixel column from below the 32 pixel filter box downwards, 56 points in
            // all; more than ten must differ from the background.
            for (int y = 40; y < 600; y += 10)
                differing += picture.image.getPixelAt(20, y) != background ? 1 : 0;
            EXPECT_GT(differing, 10) << name << " " << picture.scheme;
        }
    }
}

// Builds rows directly from a definition, without the ID manager. Its type picks the editor and
// the height; a number without limits falls back to 0 to 127 in steps of 1.
TEST_F(PropertyPane, RowsTakeTheirEditorRangeAndLabelFromTheDefinition)
{
    struct Case
    {
        const char* definition;
        int height;
        const char* kind; // a framework widget the editor holds
    };
    const Case cases[] = {
        {"<id name='p' text='P' type='ReadOnly'/>", 36, "TextEditor"},
        {"<id name='p' text='P' type='Readonly'/>", 36, "TextEditor"},
        {"<id name='p' text='P' type='MultiLine'/>", 96, "TextEditor"},
        {"<id name='p' text='P' type='Numeric' min='-65536' max='65536' int='0.0001'/>", 36, "Slider"},
        {"<id name='p' text='P' type='Numeric'/>", 36, "Slider"},
        {"<id name='p' text='P' type='Colour'/>", 36, ""},
    };

    juce::ValueTree tree("edited", {{"p", "1"}});
    for (const auto& [xml, height, kind] : cases)
    {
        SCOPED_TRACE(xml);
        const auto definition = juce::ValueTree::fromXml(xml);
        NuvraPropertyComponent row("p", tree, definition, &panel, {}, {});
        EXPECT_EQ(row.getPreferredHeight(), height);
        EXPECT_EQ(row.getLabelText(), "P");

        if (juce::String(kind) == "Slider")
        {
            auto* slider = dynamic_cast<juce::Slider*>(row.getChildComponent(0)->getChildComponent(0));
            ASSERT_NE(slider, nullptr);
            const bool ranged = definition.hasProperty("min");
            EXPECT_EQ(slider->getMinimum(), ranged ? -65536.0 : 0.0);
            EXPECT_EQ(slider->getMaximum(), ranged ? 65536.0 : 127.0);
            EXPECT_DOUBLE_EQ(slider->getInterval(), ranged ? 0.0001 : 1.0);
        }
        else if (juce::String(kind) == "TextEditor")
        {
            EXPECT_NE(dynamic_cast<NuvraTextPropertyComponent*>(row.getChildComponent(0)), nullptr);
        }
    }

    // No definition: the unknown-value row at the default height, labelled with the identifier; with the panel's
    // identifiers shown, every row is labelled so.
    NuvraPropertyComponent unknown("p", tree, {}, &panel, {}, {});
    EXPECT_EQ(unknown.getPreferredHeight(), 25);
    EXPECT_EQ(unknown.getLabelText(), "p");
    // Set before the next row is made; its definition says "P", yet the label becomes the
    // identifier "p".
    panel.setProperty(Ids::panelPropertyDisplayIDs, true);
    NuvraPropertyComponent shown("p", tree, juce::ValueTree::fromXml(cases[0].definition), &panel, {}, {});
    EXPECT_EQ(shown.getLabelText(), "p");
}
