/*
 * Tests the group component inside a real panel editor: its starting colours, how a chosen look
 * recolours it, and how components join, leave and return to it. Membership shows in two places
 * that must agree: the member's parent, which is the group's content or a canvas layer, and the
 * member's own properties for the group name and the grouped flag. Members enter through setOwned,
 * a drop of the selection, the flag, or a panel load. The picture tests render the group in
 * several colour schemes and sample pixels.
 */
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraGroup.h"
#include "lookandfeel/NuvraColourSchemes.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelCanvasLayer.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"

namespace
{
struct Group : testing::Test, ModulatorRig
{
    NuvraPanelEditor& editor() { return *panel.getEditor(true); }

    // Control has to be a class that the given type really creates, because the result of the cast
    // is dereferenced without a check. The position is the point on the canvas passed to
    // addComponentOfType.
    template <typename Control = NuvraComponent>
    Control& add(const juce::Identifier& type, juce::Point<int> position = {200, 150})
    {
        return *dynamic_cast<Control*>(editor().getCanvas()->addComponentOfType(type, position));
    }

    NuvraGroup& addGroup() { return add<NuvraGroup>(Ids::uiGroup, {10, 10}); }

    // A member's direct parent is the group's content component, so having a layer as the direct
    // parent means the component is in no group.
    static bool isOnALayer(const juce::Component& component)
    {
        return dynamic_cast<NuvraPanelCanvasLayer*>(component.getParentComponent()) != nullptr;
    }
};
} // namespace

TEST_F(Group, StartsWithTheLegacyColoursOnALegacyPanel)
{
    // The panel's look is set before the group is added, so the group is created on a panel that
    // is already a legacy one.
    editor().setProperty(Ids::uiPanelLookAndFeel, "V2");
    auto& group = addGroup();

    EXPECT_EQ(group.getWidth(), 128);
    EXPECT_EQ(group.getHeight(), 128);
    EXPECT_EQ(group.getProperty(Ids::uiGroupTextColour), juce::var("0xff000000"));
    EXPECT_EQ(group.getProperty(Ids::uiGroupBackgroundColour1), juce::var("0xffa3a3a3"));
    EXPECT_EQ(group.getProperty(Ids::uiGroupOutlineColour1), juce::var("0xffa3a3a3"));
    EXPECT_EQ((int) group.getProperty(Ids::uiGroupBackgroundGradientType), 1);
    EXPECT_EQ(group.getComponentText(), "Group Text");
    EXPECT_TRUE((bool) group.getOwner().getProperty(Ids::modulatorIsStatic));
    EXPECT_FALSE((bool) group.getOwner().getProperty(Ids::modulatorVstExported));

    // With the label hidden the text keeps 18 pixels free on each side: 128 - 2 * 18 = 92.
    group.setProperty(Ids::componentLabelVisible, false);
    EXPECT_EQ(group.getTextLabel().getBounds(), juce::Rectangle<int>(18, 18, 92, 92));
    group.setProperty(Ids::uiGroupOutlineThickness, 4.0);
    group.setProperty(Ids::componentLabelVisible, true);
    // The outline's path is drawn in by half its thickness, 4 / 2 = 2, so the outer edge of the
    // stroke falls on the edge of the usable area.
    const auto usable = group.getUsableRect();
    EXPECT_EQ(group.getOutlineArea(), usable.toFloat().reduced(2.0f));
    EXPECT_EQ(group.getContent().getBounds(), usable);

    // Setting 5 leaves the value at 1 and sends no MIDI: a group is a static modulator with
    // nothing to transmit.
    group.setComponentValue(5, true);
    deliverMessages();
    EXPECT_EQ(group.getComponentValue(), 1.0);
    EXPECT_EQ(sent(), "");

    auto& look = addGroup();
    look.setProperty(Ids::uiButtonLookAndFeel, "V4 Light");
    // The legacy defaults are stored with a 0x prefix, while a look's colours come from
    // Colour::toString(), which writes none. The prefix therefore tells which of the two set the
    // colour.
    EXPECT_FALSE(look.getProperty(Ids::uiGroupTextColour).toString().startsWith("0x"));
    EXPECT_EQ((int) look.getProperty(Ids::uiGroupBackgroundGradientType), 0) << "a chosen look fills it plainly";
}

TEST_F(Group, AChosenLookGivesItsWindowColoursAndLabelColourUnlessTheyAreTheUsers)
{
    // A new group's outline comes from the look's window text; a chosen look's from its window background.
    auto& group = addGroup();
    // The group starts with gradient type 1, so the 0 expected in the loop proves that the look
    // changed it.
    EXPECT_EQ((int) group.getProperty(Ids::uiGroupBackgroundGradientType), 1);
    // A label colour set by hand does not raise the custom flag, so the first look chosen below
    // replaces it.
    group.setProperty(Ids::componentLabelColour, "ff123456");

    // Light comes last because the check after the loop relies on its label colour still being in
    // place.
    for (const juce::String scheme : {"Dark", "Midnight", "Light"})
    {
        SCOPED_TRACE(scheme);
        group.setProperty(Ids::uiButtonLookAndFeel, "V4 " + scheme);

        // The expected colours are computed from a separate JUCE look built on the same scheme, so
        // a change to a scheme needs no new numbers here.
        const juce::LookAndFeel_V4 expected(*findColourScheme(scheme));
        const auto window = expected.findColour(juce::ResizableWindow::backgroundColourId);
        const auto text = expected.findColour(juce::Label::textColourId);
        const std::pair<const juce::Identifier*, juce::var> colours[] = {
            {&Ids::componentLabelColour, text.toString()},
            {&Ids::uiGroupTextColour, text.toString()},
            {&Ids::uiGroupBackgroundGradientType, 0},
            {&Ids::uiGroupBackgroundColour1, window.darker(0.1f).toString()},
            {&Ids::uiGroupBackgroundColour2, window.toString()},
            {&Ids::uiGroupOutlineGradientType, "SolidColour"},
            {&Ids::uiGroupOutlineColour1, window.darker(0.2f).toString()},
            {&Ids::uiGroupOutlineColour2, window.toString()},
        };
        for (const auto& [property, value] : colours)
            EXPECT_EQ(group.getProperty(*property).toString(), value.toString()) << property->toString();
        // Applying a look must leave this flag off. If it were raised, the next scheme in the loop
        // would no longer recolour the group.
        EXPECT_FALSE((bool) group.getProperty(Ids::uiButtonLookAndFeelIsCustom));
        // The label itself has to follow as well, since the property could change without the
        // visible text changing.
        EXPECT_EQ(group.getNameLabel().findColour(juce::Label::textColourId), text);
    }

    EXPECT_EQ(group.getProperty(Ids::componentLabelColour).toString(), "ff000000") << "the Light look's";

    // The user's colours stay once the flag says so.
    group.setProperty(Ids::uiGroupBackgroundColour1, "ff3050a0");
    // The flag is raised before the look is chosen, because choosing a look writes its colours at
    // once.
    group.setProperty(Ids::uiButtonLookAndFeelIsCustom, true);
    group.setProperty(Ids::uiButtonLookAndFeel, "V4 Dark");
    EXPECT_EQ(group.getProperty(Ids::uiGroupBackgroundColour1).toString(), "ff3050a0");
}

TEST_F(Group, PicturedAfterALookChange)
{
    auto& group = addGroup();
    group.setSize(160, 120);
    // Handed to renderInSchemes so that the group's own look follows the scheme each picture is
    // made in; the expected colours are worked out from the picture's scheme.
    const auto choose = [&](const juce::String& scheme)
    { group.setProperty(Ids::uiButtonLookAndFeel, "V4 " + scheme); };

    for (const auto& picture : Pictures::renderInSchemes(group, "group-look-changed", choose))
    {
        SCOPED_TRACE(picture.scheme);
        const juce::LookAndFeel_V4 expected(*findColourScheme(picture.scheme));
        const auto window = expected.findColour(juce::ResizableWindow::backgroundColourId);
        const auto usable = group.getUsableRect();
        // This point is near the bottom and the next one near the top. A leftover gradient would
        // run from the darkened window colour to the plain one, so one of the two samples would
        // miss.
        EXPECT_THAT(picture.image.getPixelAt(usable.getX() + 30, usable.getBottom() - 20),
                    IsNearColour(window.darker(0.1f)))
            << "the background, one colour top to bottom";
        EXPECT_THAT(picture.image.getPixelAt(usable.getX() + 30, usable.getY() + 30),
                    IsNearColour(window.darker(0.1f)));
        EXPECT_THAT(picture.image.getPixelAt(usable.getX() + 60, usable.getY()), IsNearColour(window.darker(0.2f)))
            << "the outline, outside the background that covers its inner half";
        const auto text = expected.findColour(juce::Label::textColourId);
        // Text edges are blended with the background, so the check accepts a tolerance of 40 and
        // asks for a few matching pixels instead of a full area.
        EXPECT_GT(Pictures::countNear(picture.image, group.getNameLabel().getBounds(), text, 40), 5)
            << "the name in the look's label colour";
    }
}

TEST_F(Group, AdoptsADroppedSelectionButNotItselfLockedOrPresentMembers)
{
    auto& group = addGroup();
    auto& member = add(Ids::uiButton, {0, 0});
    group.setOwned(&member, 0, true);
    auto& locked = add(Ids::uiButton, {200, 150});
    locked.setProperty(Ids::componentIsLocked, true);
    auto& free = add(Ids::uiButton, {220, 170});

    // The bounds are noted before the drops, because adoption moves a component into the group's
    // coordinates.
    const auto memberBounds = member.getBounds();
    const auto freeBounds = free.getBounds();
    for (auto* selected : {(NuvraComponent*) &group, &member, &locked, &free})
        editor().getSelection().addToSelection(selected);

    // A drag with another description must change nothing, even though the selection holds a
    // component the group could adopt.
    const juce::DragAndDropTarget::SourceDetails other("something else", nullptr, {10, 10});
    EXPECT_FALSE(group.isInterestedInDragSource(other));
    group.itemDropped(other);
    EXPECT_NE(free.getParentComponent(), &group.getContent());

    // With the group and its member deselected, the selection's box spans only the locked and the
    // free button. Its corner is the locked button's, (200, 150), and moving that to the drop
    // point (10, 10) gives the shift of (-190, -140). The locked button thus counts towards the
    // box although it stays where it is, and the free one goes from (220, 170) to (30, 30).
    editor().getSelection().deselect(&group);
    editor().getSelection().deselect(&member);
    const juce::DragAndDropTarget::SourceDetails drop(NuvraGroup::selectionDragDescription, nullptr, {10, 10});
    ASSERT_TRUE(group.isInterestedInDragSource(drop));
    group.itemDropped(drop);

    EXPECT_EQ(free.getParentComponent(), &group.getContent());
    EXPECT_EQ(free.getBounds(), freeBounds.translated(-190, -140)) << "the selection's box starts at the drop";
    EXPECT_EQ(free.getProperty(Ids::componentGroupName), juce::var(group.getOwner().getName()));
    EXPECT_TRUE((bool) free.getProperty(Ids::componentGroupped));
    EXPECT_TRUE(isOnALayer(locked));
    EXPECT_EQ(member.getBounds(), memberBounds);
    // The second drop runs with the group itself selected. It must skip the group and must not
    // list the present members twice.
    editor().getSelection().addToSelection(&group);
    group.itemDropped(drop);
    EXPECT_NE(group.getParentComponent(), &group.getContent()) << "never adopts itself";
    // The children are listed in the order they joined.
    EXPECT_EQ(group.getOwnedChildren(), (juce::Array<NuvraComponent*>{&member, &free}));
}

TEST_F(Group, ALeavingMemberKeepsOrLosesTheGroupsNameByThePanelScheme)
{
    // Scheme 0 clears the group name when a member leaves; scheme 1 keeps it.
    for (const int scheme : {0, 1})
    {
        panel.setProperty(Ids::panelScheme, scheme);
        auto& group = addGroup();
        auto& member = add(Ids::uiLabel);
        // The name is set before the flag, so that switching the flag on already finds a group to
        // join.
        member.setProperty(Ids::componentGroupName, group.getOwner().getName());
        member.setProperty(Ids::componentGroupped, true);
        ASSERT_EQ(member.getParentComponent(), &group.getContent()) << "switched on, it joins";

        member.setProperty(Ids::componentGroupped, false);
        EXPECT_TRUE(isOnALayer(member));
        EXPECT_EQ(member.getProperty(Ids::componentGroupName).toString().isEmpty(), scheme == 0) << scheme;

        // Under scheme 1 the name still matches the group, so only the flag that is off keeps the
        // member from being collected again.
        group.reattachChildren();
        EXPECT_TRUE(isOnALayer(member)) << "a member that left is not taken back";
    }
}

TEST_F(Group, AMemberWhoseLayerIsGoneLeavesWholeForTheTopLayer)
{
    auto& group = addGroup();
    auto& member = add(Ids::uiLabel);
    // The new layer is added after the member and lies on top, so ending up there cannot be
    // confused with staying on the layer the member started on.
    auto* second = editor().getCanvas()->addLayer();
    // The uid names no layer, so leaving the group cannot put the member back where it came from.
    // It must fall back to the top layer and take over that layer's uid, or the stored uid would
    // still point nowhere.
    member.setProperty(Ids::componentLayerUid, "no-such-layer");
    group.setOwned(&member, 0, true);

    member.setProperty(Ids::componentGroupped, false);
    EXPECT_EQ(member.getParentComponent(), second) << "not left in the group while marked as out of it";
    EXPECT_EQ(member.getProperty(Ids::componentLayerUid), juce::var(second->getUid()));
    EXPECT_FALSE(group.getOwnedChildren().contains(&member));
}

TEST_F(Group, RenamingTheGroupRenamesItsMembersLinks)
{
    auto& group = addGroup();
    auto& first = add(Ids::uiLabel);
    auto& second = add(Ids::uiButton);
    group.setOwned(&first, 0, true);
    group.setOwned(&second, 0, true);

    // The name belongs to the group's modulator, while its members link to it by that text. A
    // rename that did not reach them would cut them off at the next lookup by name.
    group.getOwner().setProperty(Ids::name, "G2");
    EXPECT_EQ(first.getProperty(Ids::componentGroupName), juce::var("G2"));
    EXPECT_EQ(second.getProperty(Ids::componentGroupName), juce::var("G2"));
}

TEST_F(Group, TakesItsMembersBackAfterAPanelLoad)
{
    auto saved = makeSavedPanel("Grouped", 3);
    // The group is appended behind the knobs, so a member appears in the saved state before the
    // group it refers to.
    saved.appendChild({Ids::modulator,
                       {{Ids::name, "box"}},
                       {{Ids::component, {{Ids::uiType, "uiGroup"}, {Ids::componentRectangle, "100 100 200 200"}}}}},
                      nullptr);
    // knob-0 is a full member, knob-1 only carries the group's name, and knob-2 has neither, which
    // covers the three states a load can meet.
    for (const auto& [index, groupped] : {std::pair{0, true}, {1, false}})
        saved.getChildWithProperty(Ids::name, "knob-" + juce::String(index))
            .getChildWithName(Ids::component)
            .setProperty(Ids::componentGroupName, "box", nullptr)
            .setProperty(Ids::componentGroupped, groupped, nullptr);
    saved.setProperty(Ids::panelScheme, 1, nullptr);

    auto& loaded = addPanel();
    // restoreState gives an error text, which is empty on success.
    ASSERT_EQ(loaded.restoreState(saved), "");
    auto& group = dynamic_cast<NuvraGroup&>(*loaded.getModulatorByName("box")->getComponent());

    auto* inGroup = loaded.getModulatorByName("knob-0")->getComponent();
    EXPECT_EQ(inGroup->getParentComponent(), &group.getContent());
    EXPECT_EQ(inGroup->getBounds().getPosition(), juce::Point<int>(8, 8)) << "kept in the group's coordinates";
    EXPECT_NE(loaded.getModulatorByName("knob-1")->getComponent()->getParentComponent(), &group.getContent())
        << "marked as out of the group on a panel that keeps names";
    EXPECT_NE(loaded.getModulatorByName("knob-2")->getComponent()->getParentComponent(), &group.getContent());
}

TEST_F(Group, PicturedWithItsMembers)
{
    auto& group = addGroup();
    group.setSize(200, 140);
    group.setProperty(Ids::uiGroupBackgroundColour1, "ff3050a0");
    // Both ends of the gradient get the same colour, so the background can be sampled at any
    // height.
    group.setProperty(Ids::uiGroupBackgroundColour2, "ff3050a0");
    group.setProperty(Ids::uiGroupOutlineColour1, "ffe0a000");
    group.setProperty(Ids::uiGroupOutlineThickness, 4.0);
    // Marks the colours as the user's own, so a look does not replace them.
    group.setProperty(Ids::uiButtonLookAndFeelIsCustom, true);
    auto& member = add(Ids::uiButton, {0, 0});
    group.setOwned(&member, 0, true);
    // Set after joining, so these are coordinates within the group's content. The member check
    // below adds the usable area's corner to turn them into picture coordinates.
    member.setBounds(100, 60, 88, 40);

    for (const auto& picture : Pictures::renderInSchemes(group, "group-with-member"))
    {
        SCOPED_TRACE(picture.scheme);
        const auto usable = group.getUsableRect();
        EXPECT_THAT(picture.image.getPixelAt(usable.getX() + 30, usable.getBottom() - 20),
                    IsNearColour(juce::Colour(0xff3050a0)));
        // The 4 pixel outline covers rows 0 to 3 of the usable area and the background hides its
        // inner half, so row 1 lies in the part that stays visible.
        EXPECT_THAT(picture.image.getPixelAt(usable.getX() + 60, usable.getY() + 1),
                    IsNearColour(juce::Colour(0xffe0a000)))
            << "the outline";
        EXPECT_GT(Pictures::shareDiffering(picture.image, member.getBounds() + usable.getPosition(),
                                           juce::Colour(0xff3050a0), 20),
                  0.5f)
            << "the member is drawn over the background";
    }
}
