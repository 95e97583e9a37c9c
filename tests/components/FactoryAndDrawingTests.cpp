/*
 * Checks how controls are made from type names and how drawing settings are read from property
 * text. The factory tests build controls through a modulator, compare the menu flattened by
 * itemsOf() with a fixed list, and feed the types found in that menu back into the factory. The
 * drawing tests cover justification names, colour text and gradient fills, the last by painting
 * into an image and reading pixels.
 */
#include "components/NuvraComponentFactory.h"
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraListBox.h"
#include "components/NuvraToggleButton.h"
#include "components/NuvraWaveform.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
struct Factory : testing::Test, ModulatorRig
{
    // Goes through a new modulator for its control, and gives null when the tree led to no
    // control.
    NuvraComponent* create(const juce::ValueTree& tree)
    {
        auto& modulator = addModulator("control");
        modulator.createComponent(tree);
        return modulator.getComponent();
    }

    // The tree holds the type and nothing else, so the control starts from its defaults.
    NuvraComponent* create(const juce::String& type) { return create({Ids::component, {{Ids::uiType, type}}}); }
};

/** Every item of the menu, "submenu/type=id", disabled ones marked with a "-". */
juce::StringArray itemsOf(const juce::PopupMenu& menu)
{
    juce::StringArray items;

    // The outer level gives section headers and submenus, and the types sit one level down. A
    // header is listed as "[Add component]", and an item without a submenu adds nothing more.
    for (juce::PopupMenu::MenuItemIterator outer(menu); outer.next();)
    {
        const auto& submenu = outer.getItem();
        if (submenu.isSectionHeader)
            items.add("[" + submenu.text + "]");

        if (submenu.subMenu == nullptr)
            continue;

        for (juce::PopupMenu::MenuItemIterator inner(*submenu.subMenu); inner.next();)
        {
            const auto& item = inner.getItem();
            // An enabled list box item becomes "Misc/uiListBox=33", and a disabled one
            // "Misc/uiListBox=33-".
            items.add(submenu.text + "/" + item.text + "=" + juce::String(item.itemID) + (item.isEnabled ? "" : "-"));
        }
    }

    return items;
}
} // namespace

TEST_F(Factory, MakesTheClassOfEachTypeAndKnowsItBack)
{
    EXPECT_NE(dynamic_cast<NuvraToggleButton*>(create("uiToggleButton")), nullptr);
    EXPECT_NE(dynamic_cast<NuvraListBox*>(create("uiListBox")), nullptr);
    EXPECT_NE(dynamic_cast<NuvraWaveform*>(create("uiWaveform")), nullptr);

    // Taking the types from the menu means that a type added there is tested here without a change
    // to this loop.
    for (const auto& line : itemsOf(NuvraComponentFactory::getAddComponentMenu(true)))
    {
        if (line.startsWith("["))
            continue;

        // Cuts the type out of the line: "Groups and views/uiTabs=27" gives "uiTabs".
        const auto type = line.fromFirstOccurrenceOf("/", false, false).upToFirstOccurrenceOf("=", false, false);
        auto* control = create(type);
        ASSERT_NE(control, nullptr) << type;
        // The round trip: the class made for a type must report that same type.
        EXPECT_EQ(NuvraComponentFactory::getComponentType(control).toString(), type);
        EXPECT_EQ(NuvraComponentFactory::isContainerComponent(control), type == "uiGroup" || type == "uiTabs") << type;
    }
}

TEST_F(Factory, AnUnknownTypeGivesACustomComponentThatKeepsItsText)
{
    // An empty type text still makes a control, unlike the tree further down that has no type
    // property.
    for (const juce::String type : {"uiNone", "uiFuture", ""})
    {
        SCOPED_TRACE(type);
        auto* control = create(type);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(NuvraComponentFactory::getComponentType(control), Ids::uiCustomComponent);
        // The property keeps the text it was given although the class reports uiCustomComponent,
        // so a type unknown here is not lost from the tree.
        EXPECT_EQ(control->getProperty(Ids::uiType), juce::var(type));
    }

    EXPECT_EQ(create(juce::ValueTree(Ids::component)), nullptr) << "no type, no control";
    EXPECT_EQ(NuvraComponentFactory::createComponent({}, addModulator("none")), nullptr) << "no tree";
    EXPECT_EQ(NuvraComponentFactory::getComponentType(nullptr), Ids::uiNone);
}

TEST(ComponentFactory, OffersEveryTypeInItsMenu)
{
    // The ids are fixed numbers and do not follow the order of the menu: uiCombo is 14 but comes
    // after 17. A new type needs its own line here, at its place in the menu.
    const juce::StringArray expected{"[Add component]",
                                     "Sliders/uiSlider=11",
                                     "Sliders/uiImageSlider=12",
                                     "Sliders/uiFixedSlider=13",
                                     "Sliders/uiFixedImageSlider=24",
                                     "Buttons/uiToggleButton=15",
                                     "Buttons/uiButton=16",
                                     "Buttons/uiImageButton=17",
                                     "Buttons/uiCombo=14",
                                     "Buttons/uiHyperlink=31",
                                     "Statics/uiLabel=18",
                                     "Statics/uiLCDLabel=26",
                                     "Statics/uiImage=20",
                                     "Statics/uiArrow=28",
                                     "Groups and views/uiGroup=19",
                                     "Groups and views/uiTabs=27",
                                     "Misc/uiMidiKeyboard=21",
                                     "Misc/uiCustomComponent=29",
                                     "Misc/uiWaveform=30",
                                     "Misc/uiXYSurface=32",
                                     "Misc/uiListBox=33",
                                     "Misc/uiFileListBox=34",
                                     "Misc/uiProgressBar=35"};

    EXPECT_EQ(itemsOf(NuvraComponentFactory::getAddComponentMenu(true)), expected);

    auto disabled = expected;
    // Starts at 1 because entry 0 is the section header, which itemsOf() lists without a mark.
    for (int i = 1; i < disabled.size(); ++i)
        disabled.set(i, disabled[i] + "-");
    EXPECT_EQ(itemsOf(NuvraComponentFactory::getAddComponentMenu(false)), disabled);

    EXPECT_EQ(*NuvraComponentFactory::menuIdToType(33), Ids::uiListBox);
    // 22 is not among the ids above, and an id without a type gives null, so a caller has to check
    // before it dereferences.
    EXPECT_EQ(NuvraComponentFactory::menuIdToType(22), nullptr);
}

TEST(ComponentFactory, ReadsStyleAndOrientationNames)
{
    // A name that is not matched gives 6, which is also the value of RotaryVerticalDrag. The last
    // three rows show this fallback for two real juce style names that are not read and for a
    // wrong case.
    const std::pair<const char*, int> styles[] = {{"LinearHorizontal", juce::Slider::LinearHorizontal},
                                                  {"LinearVertical", juce::Slider::LinearVertical},
                                                  {"LinearBar", juce::Slider::LinearBar},
                                                  {"Rotary", juce::Slider::Rotary},
                                                  {"RotaryHorizontalDrag", 5},
                                                  {"RotaryVerticalDrag", 6},
                                                  {"IncDecButtons", 8},
                                                  {"LinearBarVertical", 6},
                                                  {"TwoValueHorizontal", 6},
                                                  {"rotary", 6}};
    for (const auto& [name, style] : styles)
        EXPECT_EQ(NuvraComponentFactory::sliderStyleFromString(name), style) << name;

    // An empty name falls back to 0, the same as the horizontal keyboard.
    const std::pair<const char*, int> orientations[] = {
        {"horizontalKeyboard", 0}, {"verticalKeyboardFacingLeft", 1}, {"verticalKeyboardFacingRight", 2}, {"", 0}};
    for (const auto& [name, orientation] : orientations)
        EXPECT_EQ(NuvraComponentFactory::keyboardOrientationFromString(name), orientation) << name;
}

TEST(DrawingHelpers, ReadJustificationNamesWholeAndCaseSensitive)
{
    // The values are juce flags added together: centred is 4 + 32 = 36, centredLeft 1 + 32 = 33
    // and topRight 2 + 8 = 10. Text that is not a whole, exact name gives 36, and so does the
    // number 33, which is not taken as flags.
    const std::pair<juce::var, int> cases[] = {{"left", 1},
                                               {"right", 2},
                                               {"horizontallyCentred", 4},
                                               {"top", 8},
                                               {"bottom", 16},
                                               {"verticallyCentred", 32},
                                               {"horizontallyJustified", 64},
                                               {"centred", 36},
                                               {"centredLeft", 33},
                                               {"centredRight", 34},
                                               {"centredTop", 12},
                                               {"centredBottom", 20},
                                               {"topLeft", 9},
                                               {"topRight", 10},
                                               {"bottomLeft", 17},
                                               {"bottomRight", 18},
                                               {"CentredLeft", 36},
                                               {"centred Left", 36},
                                               {"", 36},
                                               {33, 36}};

    for (const auto& [name, flags] : cases)
        EXPECT_EQ(justificationFromString(name).getFlags(), flags) << name.toString();
}

TEST(DrawingHelpers, ReadColourTextByItsHexadecimalDigits)
{
    // The last eight hexadecimal digits count: "12ff000000" has ten, so its leading 12 drops out
    // and 0xff000000 is left. The "0x" and "#" prefixes make no difference, and an empty text
    // gives 0, which is fully transparent.
    const std::pair<const char*, juce::uint32> cases[] = {{"0xff42a2c8", 0xff42a2c8}, {"ff42a2c8", 0xff42a2c8},
                                                          {"#FF42A2C8", 0xff42a2c8},  {"", 0},
                                                          {"12ff000000", 0xff000000}, {"80ffffff", 0x80ffffff}};
    for (const auto& [text, argb] : cases)
        EXPECT_EQ(colourFromText(text).getARGB(), argb) << text;

    EXPECT_EQ(colourToText(juce::Colour(0xff42a2c8)), "ff42a2c8");
    EXPECT_EQ(colourToText(juce::Colour(0x00000000)), "0");
    // Leading zeros are not written, so the text can be shorter than eight digits; reading "ff00"
    // as a number gives the same colour again.
    EXPECT_EQ(colourToText(juce::Colour(0x0000ff00)), "ff00");
}

TEST(DrawingHelpers, FillWithAGradientAnchoredAtTheOrigin)
{
    const auto red = juce::Colour(0xffff0000), blue = juce::Colour(0xff0000ff);
    const auto paint = [&](const juce::var& type)
    {
        // The two colours are written with and without "0x", so both forms pass through the
        // gradient code.
        const juce::ValueTree tree("t", {{"type", type}, {"one", "0xffff0000"}, {"two", "ff0000ff"}});
        juce::Image image(juce::Image::RGB, 100, 50, true);
        juce::Graphics g(image);
        // The area's position does not move the gradient.
        gradientFromProperties(g, {10, 20, 100, 50}, tree, "type", "one", "two");
        g.fillAll();
        return image;
    };

    const auto vertical = paint(1);
    EXPECT_THAT(vertical.getPixelAt(50, 0), IsNearColour(red));
    EXPECT_THAT(vertical.getPixelAt(50, 49), IsNearColour(blue));
    // Both ends of a row match, so the colour changes from top to bottom only.
    EXPECT_EQ(vertical.getPixelAt(0, 25), vertical.getPixelAt(99, 25));

    // The type may be a number or its text, as a value read from XML would be.
    for (const auto& horizontalType : {juce::var(2), juce::var("2")})
    {
        const auto horizontal = paint(horizontalType);
        EXPECT_THAT(horizontal.getPixelAt(0, 25), IsNearColour(red));
        EXPECT_THAT(horizontal.getPixelAt(99, 25), IsNearColour(blue));
    }

    const auto radial = paint(3);
    // The first colour is at the middle of the 100 by 50 area and the second is reached at the
    // corners.
    EXPECT_THAT(radial.getPixelAt(50, 25), IsNearColour(red));
    EXPECT_THAT(radial.getPixelAt(0, 0), IsNearColour(blue));
    EXPECT_TRUE(Pictures::isNear(radial.getPixelAt(99, 49), blue, 12));

    // Types outside 1 to 3 fill with the first colour alone. "SolidColour" has no digits and so
    // counts as 0 when read as a number. Two opposite corners are compared to rule out a gradient.
    for (const auto& solidType : {juce::var(0), juce::var(4), juce::var(-1), juce::var("SolidColour")})
    {
        const auto solid = paint(solidType);
        EXPECT_THAT(solid.getPixelAt(0, 0), IsNearColour(red)) << solidType.toString();
        EXPECT_THAT(solid.getPixelAt(99, 49), IsNearColour(red)) << solidType.toString();
    }
}
