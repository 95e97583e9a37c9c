/*
 * Tests the row that edits a font stored as one semicolon-separated text. The controls each show
 * one part of that text, and changing any one tested here writes the whole font back through the
 * panel's undo manager. Reading goes the other way: a new text moves the controls but must not
 * cause a write, even when its values lie outside their ranges. The fixture reads the result from
 * the tree rather than from the controls, so a display that is right over a wrong store does not
 * pass.
 */
#include "property_editor/PropertyEditorTest.h"

#include "panel/NuvraPanelUndoManager.h"
#include "plugin/NuvraFontManager.h"
#include "property_editor/NuvraFontPropertyComponent.h"

namespace
{
struct FontPropertyTest : PropertyEditorTest
{
    // Parses the property anew on each call with the font manager's own reader, so the checks see
    // what was really written.
    juce::Font stored() { return manager.getFontManager().stringToFont(tree[Ids::componentLabelFont]); }

    // Looks among the children of the row's first child and tells the sliders apart by tooltip. It
    // throws when none matches, which fails the test instead of handing back a null slider.
    juce::Slider& knob(juce::Component& row, const juce::String& tooltip)
    {
        for (auto* slider : row.getChildren()[0]->getChildren())
            if (auto* knob = dynamic_cast<juce::Slider*>(slider); knob != nullptr && knob->getTooltip() == tooltip)
                return *knob;
        throw std::runtime_error("no knob " + tooltip.toStdString());
    }
};
} // namespace

TEST_F(FontPropertyTest, ShowsTheStoredFontAndWritesNothingForIt)
{
    // After the typeface come the height, three style flags, the kerning and the horizontal scale,
    // which the knobs below must show as 20, 0.5 and 1.5.
    tree.setProperty(Ids::componentLabelFont, "DejaVu Sans;20;1;1;1;0.5;1.5;0", nullptr);
    PropertyChanges changes(tree);
    const auto row = makeRow(Ids::componentLabelFont);
    deliverMessages();

    EXPECT_EQ(childOf<juce::ComboBox>(*row).getText(), "DejaVu Sans");
    EXPECT_EQ(knob(*row, "Size").getValue(), 20.0);
    EXPECT_EQ(knob(*row, "Extra Kerning").getValue(), 0.5);
    EXPECT_EQ(knob(*row, "Horizontal Scale").getValue(), 1.5);
    for (const auto* toggle : {"Bold", "Italic", "Underline"})
        EXPECT_TRUE(childOf<juce::DrawableButton>(*row, toggle).getToggleState()) << toggle;

    // Showing the font changes nothing, also when the text is not as the controls would write it, or does not fit them.
    tree.setProperty(Ids::componentLabelFont, "DejaVu Sans;1500;0;0;0;0;12;0", nullptr);
    deliverMessages();
    EXPECT_EQ(knob(*row, "Size").getValue(), 999.0);
    EXPECT_EQ(knob(*row, "Horizontal Scale").getValue(), 10.0);
    EXPECT_FALSE(childOf<juce::DrawableButton>(*row, "Bold").getToggleState());
    EXPECT_EQ(tree[Ids::componentLabelFont].toString(), "DejaVu Sans;1500;0;0;0;0;12;0");
    // The single change is the one this test made itself by setting the second text.
    EXPECT_EQ(changes.count, 1);
}

TEST_F(FontPropertyTest, EveryChangeWritesTheWholeFontUndoably)
{
    tree.setProperty(Ids::componentLabelFont, "DejaVu Sans;12;0;0;0;0;1;0", nullptr);
    const auto row = makeRow(Ids::componentLabelFont);
    auto& size = knob(*row, "Size");

    for (const double height : {13.0, 14.0})
    {
        // Each height gets its own transaction, so that one undo steps from 14 back to 13 and not
        // to 12.
        panel.getUndoManager()->beginNewTransaction();
        size.setValue(height, juce::sendNotificationSync);
        EXPECT_EQ(stored().getHeight(), static_cast<float>(height));
    }

    panel.getUndoManager()->beginNewTransaction();
    childOf<juce::DrawableButton>(*row, "Bold").triggerClick();
    deliverMessages();
    EXPECT_TRUE(stored().isBold());
    // Typeface and height must survive a change of style, as the whole text is rewritten for it.
    EXPECT_EQ(stored().getTypefaceName(), "DejaVu Sans");
    EXPECT_EQ(stored().getHeight(), 14.0f);

    // The history holds 13, 14 and bold: the first undo removes bold, the second returns the
    // height to 13.
    panel.getUndoManager()->undo();
    panel.getUndoManager()->undo();
    EXPECT_FALSE(stored().isBold());
    EXPECT_EQ(stored().getHeight(), 13.0f);
}

TEST_F(FontPropertyTest, OffersTheFontManagersTypefaces)
{
    const auto row = makeRow(Ids::componentLabelFont);
    auto& box = childOf<juce::ComboBox>(*row);
    // More items than the built-in fonts means that other typefaces are offered as well.
    EXPECT_GT(box.getNumItems(), NuvraFontManager::numBuiltInFonts);
    // The property is not set in this test, so nothing is selected and the box shows its
    // placeholder.
    EXPECT_EQ(box.getTextWhenNothingSelected(), "<Sans-Serif>");

    chooseItem(box, box.getItemText(box.getNumItems() - 1));
    EXPECT_EQ(stored().getTypefaceName(), box.getItemText(box.getNumItems() - 1));
}
