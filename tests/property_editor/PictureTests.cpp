/*
 * Renders rows and dialogs in two colour schemes and checks chosen pixels of the pictures. Each
 * test fills the tree first, then gives pictureInSchemes a name, a size, a factory for the
 * component and mostly a check that receives the scheme, the picture and the component shown. The
 * checks take areas from the live component's layout and count pixels near a colour within a
 * tolerance, since smoothed text and icons have few pixels of the exact colour. The minimum counts
 * are there to tell drawn content from an empty area.
 */
#include "property_editor/PropertyEditorTest.h"

#include "dialogs/NuvraSysExEditor.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethodManager.h"
#include "property_editor/NuvraMultiMidiPropertyComponent.h"
#include "property_editor/TextEditors.h"
#include "support/Pictures.h"

namespace
{
/** One row of each kind, as a property sheet shows them. */
struct Sheet : juce::Component
{
    // The rows are created for the test's tree and panel and then handed to the property panel,
    // which owns and deletes them.
    Sheet(PropertyEditorTest& test, const juce::Array<juce::Identifier>& properties)
    {
        juce::Array<juce::PropertyComponent*> rows;
        for (const auto& property : properties)
            rows.add(test.manager.getIDManager().createComponentForProperty(property, test.tree, &test.panel));
        panel.addSection("Properties", rows);
        addAndMakeVisible(panel);
    }

    void resized() override { panel.setBounds(getLocalBounds()); }

    // A row is found by its property's identifier, which serves as its component name.
    juce::PropertyComponent& row(const juce::Identifier& property)
    {
        return childOf<juce::PropertyComponent>(*this, property.toString());
    }

    // Converts a part's area to the sheet's coordinates, which the checks use as pixel positions
    // in the picture.
    juce::Rectangle<int> boundsOf(juce::Component& part) { return getLocalArea(&part, part.getLocalBounds()); }

    juce::PropertyPanel panel;
};

juce::Array<juce::Identifier> getSheetProperties()
{
    // The last entry is a plain string without a constant in Ids, so the sheet also has to cope
    // with a property it does not know.
    return {
        Ids::name,
        Ids::uiSliderMax,
        Ids::midiMessageType,
        Ids::uiPanelLock,
        Ids::uiTabsAddTab,
        Ids::uiPanelBackgroundColour1,
        Ids::componentLabelFont,
        Ids::midiMessageSysExFormula,
        Ids::midiMessageMultiList,
        Ids::luaModulatorValueChange,
        Ids::uiXYSurfaceDestinationX,
        Ids::modulatorValueExpression,
        Ids::nuvraPrivateKey,
        Ids::time,
        Ids::modulatorValue,
        Ids::panelAuthorDesc,
        "fromANewerVersion",
    };
}
} // namespace

TEST_F(PropertyEditorTest, PicturesOfEveryKindOfRow)
{
    // All values are in place before a sheet is built, because the factory below creates rows that
    // read them from the tree.
    tree.setProperty(Ids::name, "Cutoff", nullptr);
    tree.setProperty(Ids::uiSliderMax, 100, nullptr);
    tree.setProperty(Ids::midiMessageType, 5, nullptr);
    tree.setProperty(Ids::uiPanelLock, true, nullptr);
    tree.setProperty(Ids::uiPanelBackgroundColour1, "ff336699", nullptr);
    tree.setProperty(Ids::componentLabelFont, "DejaVu Sans;14;1;0;0;0;1;0", nullptr);
    tree.setProperty(Ids::midiMessageSysExFormula, "F0 41 10 42 12 xx yy z5 F7", nullptr);
    tree.setProperty(Ids::midiMessageMultiList,
                     "CC,ByteValue,MSB7bitValue,99,-2:CC,ByteValue,LSB7bitValue,98,-2:"
                     "CC,ByteValue,MSB7bitValue,6,-1",
                     nullptr);
    // Neither this method nor the modulator set next exists in the panel, so the rows have to show
    // names that lead nowhere.
    tree.setProperty(Ids::luaModulatorValueChange, "notAMethod", nullptr);
    tree.setProperty(Ids::uiXYSurfaceDestinationX, "Gone", nullptr);
    tree.setProperty(Ids::modulatorValueExpression, "modulatorValue * 2", nullptr);
    tree.setProperty(Ids::nuvraPrivateKey, "/home/user/key.pem", nullptr);
    // Too large for 32 bits, hence the explicit 64-bit type.
    tree.setProperty(Ids::time, juce::int64(1766966400000), nullptr);
    tree.setProperty(Ids::modulatorValue, 64, nullptr);
    tree.setProperty(Ids::panelAuthorDesc, "Two lines\nof description", nullptr);
    tree.setProperty("fromANewerVersion", 3, nullptr);

    const auto check = [](const juce::String& scheme, const juce::Image& picture, juce::Component& shown)
    {
        auto& sheet = dynamic_cast<Sheet&>(shown);
        const auto areaOf = [&](const juce::Identifier& property, const juce::String& child)
        { return sheet.boundsOf(childOf<juce::Component>(sheet.row(property), child)); };

        // The colour is shown on itself, with light digits on a dark colour.
        const auto colourArea = sheet.boundsOf(childOf<juce::Label>(sheet.row(Ids::uiPanelBackgroundColour1)));
        // Samples four pixels in from the left edge, at mid height, to meet the background and not
        // the digits.
        EXPECT_THAT(picture.getPixelAt(colourArea.getX() + 4, colourArea.getCentreY()),
                    IsNearColour(juce::Colour(0xff336699)));
        EXPECT_GT(Pictures::countNear(picture, colourArea, juce::Colour(0xffcccccc), 30), 20);

        // Icons show in both schemes: on the rows they take the text colour, on the list's light bar they stay black.
        const juce::Colour schemeText = Pictures::backgroundOf(scheme).getPerceivedBrightness() < 0.5f
                                            ? juce::Colours::white
                                            : juce::Colours::black;
        for (const auto& [property, icon] :
             {std::pair{Ids::midiMessageSysExFormula, "Copy"}, std::pair{Ids::luaModulatorValueChange, "Edit Metod"},
              std::pair{Ids::modulatorValueExpression, "Apply"}})
            EXPECT_GT(Pictures::countNear(picture, areaOf(property, icon), schemeText, 60), 8) << scheme << icon;
        EXPECT_GT(Pictures::countNear(picture, areaOf(Ids::midiMessageMultiList, "Add"), juce::Colours::black, 60), 8)
            << scheme;

        // The list's rows are light and their text dark in every scheme.
        const auto list = areaOf(Ids::midiMessageMultiList, "list");
        // Looks at the top 14 pixels of the list alone. Both conditions must hold together: enough
        // white for the row and enough dark pixels for its text.
        EXPECT_GT(Pictures::countNear(picture, list.withHeight(14), juce::Colours::white, 10), 100) << scheme;
        EXPECT_GT(Pictures::countNear(picture, list.withHeight(14), juce::Colours::black, 80), 20) << scheme;

        // A modulator that is gone is named in red.
        EXPECT_TRUE(Pictures::find(picture.getClippedImage(sheet.boundsOf(sheet.row(Ids::uiXYSurfaceDestinationX))),
                                   juce::Colours::red, 40)
                        .has_value());
    };

    // The factory builds a new sheet on each call, so no sheet has to change its scheme after it
    // was made.
    const auto pictures = pictureInSchemes(
        "rows", 560, 800, [&] { return std::make_unique<Sheet>(*this, getSheetProperties()); }, check);
    ASSERT_EQ(pictures.size(), 2u);
}

TEST_F(PropertyEditorTest, PicturesOfTheFileRow)
{
    tree.setProperty(Ids::nuvraPrivateKey, "/home/user/keys/panel-signing-key.pem", nullptr);

    const auto check = [](const juce::String& scheme, const juce::Image& picture, juce::Component& shown)
    {
        auto& row = dynamic_cast<NuvraPropertyComponent&>(shown);
        auto& browse = childOf<juce::TextButton>(row, "Browse");
        auto& path = childOf<juce::Label>(row);
        const auto areaOf = [&](juce::Component& part) { return row.getLocalArea(&part, part.getLocalBounds()); };
        const auto button = areaOf(browse), label = areaOf(path);

        // The button has a fixed width and the path's label starts exactly at its right edge,
        // without gap or overlap.
        EXPECT_EQ(button.getWidth(), 48) << scheme;
        EXPECT_EQ(label.getX(), button.getRight()) << scheme;

        // The word fills the button from side to side (cut short, it would end a third of the way early), and the
        // path shows in its field.
        const auto face = picture.getPixelAt(button.getX() + 4, button.getCentreY());
        // Scans the button column by column and keeps the first and last column that hold
        // something other than the face colour. A column in a button 36 high has 28 pixels, and it
        // counts as drawn once at most 27 of them match the face.
        int first = -1, last = -1;
        for (int x = button.getX() + 2; x < button.getRight() - 2; ++x)
            if (Pictures::countNear(picture, {x, button.getY() + 4, 1, button.getHeight() - 8}, face, 60) <
                button.getHeight() - 8)
            {
                first = first < 0 ? x : first;
                last = x;
            }
        // The scan covers 44 of the 48 columns, so the span can reach 43 at most and must exceed
        // 34.
        EXPECT_GT(last - first, 34) << scheme << ": Browse";
        // The right end of the field serves as its background colour. Over four percent of the
        // area at the left must differ from it for the path to count as visible.
        const auto field = picture.getPixelAt(label.getRight() - 3, label.getCentreY());
        EXPECT_GT(Pictures::shareDiffering(picture, label.withWidth(120).reduced(2, 8), field, 40), 0.04f)
            << scheme << ": the path";
    };

    const auto pictures = pictureInSchemes(
        "file", 380, 36, [&] { return makeRow(Ids::nuvraPrivateKey); }, check);
    ASSERT_EQ(pictures.size(), 2u);
}

TEST_F(PropertyEditorTest, PicturesOfTheSysExEditor)
{
    // Eighteen bytes, plain hexadecimal values mixed with symbolic ones, so the editor has both
    // kinds of cell to draw.
    tree.setProperty(Ids::midiMessageSysExFormula, "F0 41 10 42 12 40 00 7F 00 41 yy LS MS z5 ii k0 o1 F7", nullptr);
    const auto pictures = pictureInSchemes(
        "sysex-editor", 612, 256,
        [&] { return std::make_unique<NuvraSysExEditor>(valueOf(Ids::midiMessageSysExFormula), &panel); });

    // Indexed by scheme, so the order must match that of the pictures and of Pictures::schemes.
    const juce::Colour outlines[] = {juce::Colours::white.contrasting(0.35f), juce::Colours::white};
    for (int scheme = 0; scheme < 2; ++scheme)
    {
        const auto& picture = pictures[scheme];

        // The bevel under the length control, the cells' outlines, the numbers above them.
        for (const int y : {30, 31})
        {
            const auto bevel = picture.getPixelAt(306, y);
            // Accepts any nearly colourless grey between 76 and d6, as the bevel's shade may
            // differ between the two lines and schemes.
            EXPECT_TRUE(bevel.getRed() <= 0xd6 && bevel.getRed() >= 0x76 && bevel.getSaturation() < 0.05f)
                << Pictures::schemes[scheme] << " " << bevel.toString();
        }
        // A one-pixel outline around a 32 by 32 cell has 124 pixels, so more than 100 means that
        // it is nearly complete.
        EXPECT_GT(Pictures::countNear(picture, {16, 48, 32, 32}, outlines[scheme], 8), 100)
            << Pictures::schemes[scheme];
        // The strip just above the cell must differ from the empty background, sampled at a
        // distant point, in over two percent of its pixels.
        EXPECT_GT(Pictures::shareDiffering(picture, {16, 40, 32, 7}, picture.getPixelAt(300, 200), 40), 0.02f);
    }
}

TEST_F(PropertyEditorTest, PicturesOfTheAddMessageDialog)
{
    // The size is given as 0 by 0, so the width and height checked below are not dictated by the
    // test.
    for (const auto& picture :
         pictureInSchemes("multi-midi-alert", 0, 0, [] { return std::make_unique<MultiMidiAlert>(); }))
    {
        // The whole message fits: the right edge is the alert's own background.
        EXPECT_GE(picture.getWidth(), 400);
        EXPECT_GE(picture.getHeight(), 400);
    }
}
