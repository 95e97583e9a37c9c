/*
 * Drives an XY surface on a live panel and checks the values its point stands for, the MIDI it
 * sends, its assignment menu and its painting. The fixture joins a googletest fixture with a
 * modulator rig, so a test adds modulators, names them as the surface's destinations and reads the
 * outgoing bytes as hex text. Control runs both ways: moving the point sends controller values,
 * and changed modulator values place the point again through updateDestinations.
 */
#include "components/NuvraXYSurface.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
struct XYSurface : testing::Test, ModulatorRig
{
    NuvraXYSurface& create()
    {
        auto& canvas = *panel.getEditor(true)->getCanvas();
        // The cast to a reference throws std::bad_cast if the canvas makes another type, so a test
        // cannot go on with a wrong component.
        auto& surface = dynamic_cast<NuvraXYSurface&>(*canvas.addComponentOfType(Ids::uiXYSurface, {0, 0}));
        surface.setProperty(Ids::componentLabelVisible, false);
        return surface;
    }

    /** A surface driving cutoff (controller 74) across and resonance (controller 71) down. */
    NuvraXYSurface& createWithDestinations()
    {
        addModulator("cutoff", 0, 74);
        addModulator("resonance", 0, 71);
        auto& surface = create();
        surface.setProperty(Ids::uiXYSurfaceDestinationX, "cutoff");
        surface.setProperty(Ids::uiXYSurfaceDestinationY, "resonance");
        processBlock();
        return surface;
    }

    // Writes each entry as text=id, with a star when ticked, so a ticked cutoff with id 4 reads
    // cutoff=4*. The iterator does not descend, so a submenu shows up only as its own entry with
    // id 0.
    static juce::StringArray itemsOf(const juce::PopupMenu& menu)
    {
        juce::StringArray items;
        for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
            items.add(item.getItem().text + "=" + juce::String(item.getItem().itemID) +
                      (item.getItem().isTicked ? "*" : ""));
        return items;
    }
};
} // namespace

TEST_F(XYSurface, ANewSurfaceCentresItsPointAndShowsTheValuesItWouldSend)
{
    auto& surface = create();
    EXPECT_EQ(surface.getBounds().getWidth(), 256);
    EXPECT_EQ(surface.getBounds().getHeight(), 256);
    // The value is taken at the point's centre, not its corner: 128 + 8 = 136, which gives 67.
    EXPECT_EQ(surface.getPoint().getBounds(), juce::Rectangle<int>(128, 128, 16, 16));
    EXPECT_EQ(surface.getValueForPosition(true), 67) << "127 / 256 * 136, rounded";
    EXPECT_EQ(surface.getValueForPosition(false), 67);
    EXPECT_EQ(surface.getComponentValue(), 1.0);
    EXPECT_EQ(surface.getDestination(true), nullptr);

    // A corner at -8 puts the centre of the 16 pixel point at 0, the lowest end of the range.
    surface.getPoint().setTopLeftPosition(-8, 100);
    EXPECT_EQ(surface.getValueForPosition(true), 0);
    surface.setProperty(Ids::uiXYSuraceXFlip, true);
    EXPECT_EQ(surface.getValueForPosition(true), 127) << "flipped, the left edge gives the maximum";
}

TEST_F(XYSurface, MovingThePointSendsBothDestinationsAndTheirValuesPlaceIt)
{
    auto& surface = createWithDestinations();
    ASSERT_NE(surface.getDestination(true), nullptr);
    ASSERT_NE(surface.getDestination(false), nullptr);

    // The centre lands on (64, 248). 127 / 256 * 64 = 31.75 rounds to 32, hex 20, and 248 gives
    // 123, hex 7b; 4a and 47 are controllers 74 and 71.
    surface.getPoint().setTopLeftPosition(56, 248 - 8);
    EXPECT_EQ(sent(), "b0 4a 20, b0 47 7b") << "x 64 gives 32; y 248 gives 123";

    auto& cutoff = *panel.getModulatorByName("cutoff");
    auto& resonance = *panel.getModulatorByName("resonance");
    move(cutoff, 127);
    move(resonance, 0);
    surface.setProperty(Ids::uiXYSuraceYFlip, true);
    surface.updateDestinations();
    EXPECT_EQ(surface.getPoint().getBounds().getCentre(), juce::Point<int>(256, 256))
        << "the flipped Y value 0 sits at the bottom";

    // A deleted destination drops out.
    panel.removeModulator(&resonance);
    // Takes what the moves above have sent, so the next reading holds only the message caused by
    // the point.
    sent();
    surface.getPoint().setTopLeftPosition(120, 10);
    // Centre 128 gives 63.5, which rounds up to 64, hex 40. With resonance gone only the X message
    // remains.
    EXPECT_EQ(sent(), "b0 4a 40");
}

TEST_F(XYSurface, TheMenuFlipsAndAssignsModulators)
{
    auto& surface = createWithDestinations();
    panel.getEditor(true)->getCanvas()->addComponentOfType(Ids::uiLabel, {300, 0}); // static: not offered

    const auto menu = surface.getModulatorMenu();
    EXPECT_EQ(itemsOf(menu), juce::StringArray({"Flip min/max for X axis=1", "Flip min/max for Y axis=2",
                                                "Assign modulators=0", "X Axis=0", "Y Axis=0"}));

    juce::StringArray x, y;
    // The first submenu fills x because x is still empty, and the second then goes to y. This
    // relies on the X submenu coming first and having entries.
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        if (item.getItem().subMenu != nullptr)
            (x.isEmpty() ? x : y) = itemsOf(*item.getItem().subMenu);
    // Ids run on from the two flips: 3 clears X, 4 and 5 are the modulators, and Y starts again at
    // 6. One more modulator would shift the Y ids.
    EXPECT_EQ(x, juce::StringArray({"-- None=3", "cutoff=4*", "resonance=5"}));
    EXPECT_EQ(y, juce::StringArray({"-- None=6", "cutoff=7", "resonance=8*"}));

    surface.handleModulatorMenu(1);
    EXPECT_EQ(surface.getProperty(Ids::uiXYSuraceXFlip), juce::var(true));
    surface.handleModulatorMenu(7);
    EXPECT_EQ(surface.getProperty(Ids::uiXYSurfaceDestinationY), juce::var("cutoff"));
    EXPECT_EQ(surface.getDestination(false), panel.getModulatorByName("cutoff"));
    surface.handleModulatorMenu(3);
    EXPECT_EQ(surface.getProperty(Ids::uiXYSurfaceDestinationX), juce::var(""));
    EXPECT_EQ(surface.getDestination(true), nullptr);
    surface.handleModulatorMenu(0);
    EXPECT_EQ(surface.getProperty(Ids::uiXYSurfaceDestinationY), juce::var("cutoff")) << "dismissed";
}

TEST_F(XYSurface, PaintsBackgroundGridAxesAndPoint)
{
    auto& surface = create();
    surface.setProperty(Ids::uiXYSurfaceInfoLabelVisible, false);

    for (const auto& picture : Pictures::renderInSchemes(surface, "xy-surface"))
    {
        SCOPED_TRACE(picture.scheme);
        const auto& image = picture.image;
        EXPECT_THAT(image.getPixelAt(41, 42), IsNearColour(juce::Colour(0xff222222))) << "background";
        EXPECT_THAT(image.getPixelAt(136, 60), IsNearColour(juce::Colours::white)) << "vertical axis";
        EXPECT_THAT(image.getPixelAt(60, 136), IsNearColour(juce::Colours::white)) << "horizontal axis";
        // Inside the point's box, which starts at 128, but off both axes at 136, so white lines
        // cannot be hit here.
        EXPECT_THAT(image.getPixelAt(131, 140), IsNearColour(juce::Colours::red)) << "the point";
        // A grid line is the background moved 16/255 towards white, about 34 to 48 per channel.
        // The tolerance of 3 keeps plain background out of the count.
        EXPECT_GT(Pictures::countNear(image, {16, 16, 64, 64},
                                      juce::Colour(0xff222222).interpolatedWith(juce::Colours::white, 16.0f / 255.0f),
                                      3),
                  50)
            << "grid lines";
    }

    // With either grain the grid disappears, so the whole 64 by 64 patch must be plain background.
    for (const int grain : {2, 0})
    {
        surface.setProperty(Ids::uiXYSurfaceGradientGrain, grain);
        const auto image = Pictures::render(surface, "xy-surface-grain-" + juce::String(grain));
        EXPECT_EQ(Pictures::countNear(image, {16, 16, 64, 64}, juce::Colour(0xff222222), 2), 64 * 64) << grain;
    }
}
