/*
 * Checks the XML view that goes with a panel editor: which object it shows, when its text changes
 * and how it is drawn. The fixture makes both visible; select then changes the editor's selection
 * and lets pending messages run, after which getText gives what the view shows. New text comes
 * from a changed selection, from showing the view again or from a call of update.
 */
#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelUtilities.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/PanelTest.h"
#include "support/Pictures.h"

namespace
{
struct PanelUtilities : PanelTest
{
    PanelUtilities()
    {
        editor.setVisible(true);
        view.setVisible(true);
    }

    NuvraComponent& addControl(const juce::String& name)
    {
        auto& modulator = *panel.createNewModulator(Ids::uiSlider);
        modulator.setComponentType(Ids::uiSlider);
        modulator.setProperty(Ids::name, name);
        return *modulator.getComponent();
    }

    // An empty list leaves nothing selected. Messages are delivered only after the whole selection
    // is made, so a test reads the text for the final state.
    void select(std::initializer_list<NuvraComponent*> components)
    {
        auto& selection = editor.getSelection();
        selection.deselectAll();
        for (auto* component : components)
            selection.addToSelection(component);
        deliverMessages();
    }

    NuvraPanelEditor& editor = *panel.getEditor();
    // Built from editor, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    NuvraPanelUtilities view{editor};
};
} // namespace

TEST_F(PanelUtilities, ShowsThePanelOrTheOneSelectedModulator)
{
    auto &first = addControl("first"), &second = addControl("second");
    // The fixture showed the view before these controls existed; hiding it and showing it again
    // brings its text up to date.
    view.setVisible(false);
    view.setVisible(true);
    EXPECT_TRUE(view.getText().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(view.getText().contains("<panel ")) << view.getText().substring(0, 200);

    select({&first});
    EXPECT_TRUE(view.getText().contains("<modulator ")) << view.getText().substring(0, 200);
    EXPECT_FALSE(view.getText().contains("<panel "));
    EXPECT_TRUE(view.getText().contains("name=\"first\""));
    EXPECT_FALSE(view.getText().contains("name=\"second\""));

    // There is no text for a group: two selected modulators bring back the whole panel.
    select({&first, &second});
    EXPECT_TRUE(view.getText().contains("<panel "));

    // Deselecting keeps the text until the page is shown again.
    select({&first});
    select({});
    EXPECT_TRUE(view.getText().contains("name=\"first\""));
    EXPECT_FALSE(view.getText().contains("<panel "));
    view.setVisible(false);
    view.setVisible(true);
    EXPECT_TRUE(view.getText().contains("<panel "));
}

TEST_F(PanelUtilities, AVeryLongModulatorLeavesThePreviousTextAndTypingChangesNothing)
{
    auto &shortOne = addControl("short"), &longOne = addControl("long");
    // The 9000 characters of this name alone make the modulator's XML too long for the view to
    // show.
    longOne.getOwner().setProperty(Ids::modulatorCustomName, juce::String::repeatedString("x", 9000));

    select({&shortOne});
    const auto shown = view.getText();
    select({&longOne});
    EXPECT_EQ(view.getText(), shown);

    auto* preview = dynamic_cast<juce::CodeEditorComponent*>(view.getChildComponent(0));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getName(), "xmlPreview");
    const auto before = panel.getObjectTree().toXmlString();
    // Typed text must neither stay in the view nor find its way into the panel's tree.
    preview->insertTextAtCaret("<typed/>");
    EXPECT_EQ(view.getText(), shown);
    EXPECT_EQ(panel.getObjectTree().toXmlString(), before);
}

TEST_F(PanelUtilities, TheViewLooksTheSameInEveryScheme)
{
    view.setSize(216, 340);
    for (const auto& [name, scheme] : {std::pair{"light", juce::LookAndFeel_V4::getLightColourScheme()},
                                       std::pair{"dark", juce::LookAndFeel_V4::getDarkColourScheme()}})
    {
        juce::LookAndFeel_V4 look(scheme);
        view.setLookAndFeel(&look);
        view.update();
        deliverMessages(); // the editor lays its lines out asynchronously
        const auto picture = Pictures::save(view.createComponentSnapshot(view.getLocalBounds()),
                                            juce::String("panel-utilities-") + name);
        // look is destroyed at the end of each pass, so the view has to let go of it first.
        view.setLookAndFeel(nullptr);

        // Both passes expect the same fixed colours, which proves the view independent of the
        // scheme: white near the bottom of the text area and light grey in the strip at its left.
        EXPECT_EQ(picture.getPixelAt(150, 330), juce::Colour(0xffffffff)) << name;
        EXPECT_EQ(picture.getPixelAt(2, 330), juce::Colour(0xffd3d3d3)) << name << ": line numbers";

        // Some text is drawn, dark on white, in the first line.
        bool hasText = false;
        // The search starts at 40, to the right of the line numbers, and ends at the first pixel
        // darker than 0.6.
        for (int x = 40; x < 200 && !hasText; ++x)
            hasText = picture.getPixelAt(x, 8).getPerceivedBrightness() < 0.6f;
        EXPECT_TRUE(hasText) << name;
    }
}
