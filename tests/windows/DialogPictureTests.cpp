/*
 * Draws tools, the about box and alerts into images, without a window on the screen, and judges
 * them by their pixels. picture() builds a component under a temporary default look and paints it
 * over that look's window background. The alert test makes its own looks and takes snapshots
 * instead. The default look is shared by the whole process, so it has to be set before a component
 * is built and cleared before the look is destroyed. The pictures are also saved, under names that
 * include the scheme or look.
 */
#include "windows/WindowTestSupport.h"

#include "dialogs/NuvraAbout.h"
#include "dialogs/NuvraMIDICalculator.h"
#include "dialogs/NuvraMIDIMon.h"
#include "dialogs/NuvraMIDISettingsDevices.h"
#include "dialogs/NuvraMIDISettingsDialog.h"
#include "dialogs/NuvraMIDISettingsRouting.h"
#include "lookandfeel/NuvraColourSchemes.h"
#include "panel/NuvraPanel.h"
#include "support/Pictures.h"

namespace
{
/** Builds each picture under the default look of a scheme, as the program does, and writes it as a PNG. */
struct DialogPictures : testing::Test
{
    // Clears the default look for the tests that follow, even if this one ended before it got to
    // do so.
    ~DialogPictures() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    juce::Image picture(const juce::String& name, const juce::String& scheme,
                        const std::function<std::unique_ptr<juce::Component>()>& make)
    {
        // Any scheme name other than "Dark" gives the light one. The look is declared first, so it
        // outlives the component that is drawn with it.
        juce::LookAndFeel_V4 look(scheme == "Dark" ? juce::LookAndFeel_V4::getDarkColourScheme()
                                                   : juce::LookAndFeel_V4::getLightColourScheme());
        juce::LookAndFeel::setDefaultLookAndFeel(&look);

        // Windows paint their background behind their content.
        juce::Component background;
        // Built only now that the default look is set, as a component may read its colours while
        // it is constructed. It must also have given itself a size, which the picture takes over.
        const auto content = make();
        background.setSize(content->getWidth(), content->getHeight());
        background.addAndMakeVisible(*content);
        background.setOpaque(true);
        auto image = juce::Image(juce::Image::ARGB, background.getWidth(), background.getHeight(), true);
        {
            // The inner block ends the drawing before the image is saved or read.
            juce::Graphics g(image);
            g.fillAll(look.findColour(juce::ResizableWindow::backgroundColourId));
            // A plain component paints nothing itself, so the fill above shows wherever the
            // content leaves its area bare.
            background.paintEntireComponent(g, true);
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);

        Pictures::save(image, name + "-" + scheme);
        return image;
    }

    // The order counts: each reference below is set from the member above it.
    NuvraProcessor processor;
    NuvraManager& manager = processor.getManager();
    NuvraPanel& panel = *manager.addPanel({});
};

float brightness(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getPerceivedBrightness();
}
} // namespace

TEST_F(DialogPictures, EachToolInALightAndADarkScheme)
{
    struct Tool
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component>()> make;
        // A point where the tool draws nothing. Its colour serves as the ground against which the
        // control's pixels are counted.
        juce::Point<int> background;
        juce::Rectangle<int> content; // where a control is drawn over the background
    };
    // Each entry holds a function rather than a component, because the tool is built anew for each
    // scheme.
    const Tool tools[] = {
        {"midi-settings-devices",
         [&] { return std::make_unique<NuvraMIDISettingsDevices>(panel); },
         {10, 10},
         {32, 56, 240, 28}},
        {"midi-settings-routing",
         [&] { return std::make_unique<NuvraMIDISettingsRouting>(panel); },
         {5, 250},
         {40, 125, 200, 20}},
        {"midi-settings",
         [&] { return std::make_unique<NuvraMIDISettingsDialog>(panel); },
         {490, 15},
         {40, 80, 200, 25}},
        {"midi-calculator",
         [&] { return std::make_unique<NuvraMIDICalculator>(manager); },
         {390, 30},
         {8, 40, 384, 32}},
        {"midi-monitor", [&] { return std::make_unique<NuvraMIDIMon>(manager); }, {250, 198}, {100, 50, 300, 100}},
    };

    for (const auto& tool : tools)
    {
        const auto light = picture(tool.name, "Light", tool.make);
        const auto dark = picture(tool.name, "Dark", tool.make);

        // The gap between the two limits makes a mid-grey background, say 0.5, fail in both
        // schemes.
        EXPECT_GT(brightness(light, tool.background.x, tool.background.y), 0.6f) << tool.name;
        EXPECT_LT(brightness(dark, tool.background.x, tool.background.y), 0.4f) << tool.name;
        for (const auto& image : {light, dark})
        {
            int drawn = 0;
            const auto ground = image.getPixelAt(tool.background.x, tool.background.y);
            for (int x = tool.content.getX(); x < tool.content.getRight(); ++x)
                for (int y = tool.content.getY(); y < tool.content.getBottom(); ++y)
                    drawn += image.getPixelAt(x, y) != ground ? 1 : 0;
            // More than a tenth of the area must differ from the ground. For 240 by 28 pixels that
            // is more than 672, so a blank control or a few stray pixels do not pass.
            EXPECT_GT(drawn, tool.content.getWidth() * tool.content.getHeight() / 10) << tool.name;
        }
    }
}

TEST_F(DialogPictures, TheAboutBoxHasItsLogoTitleAndSeparator)
{
    for (const auto* scheme : {"Light", "Dark"})
    {
        const auto image = picture("about", scheme, [&] { return std::make_unique<NuvraAbout>(manager); });
        // Stops the test on another size, since all the coordinates below are meant for this one.
        ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(600, 96));
        const auto ground = image.getPixelAt(300, 90);

        // The title's letters lie right of the logo, and stand out from the window.
        int letterPixels = 0;
        // The absolute difference serves both schemes, dark letters on light and light on dark.
        // More than 200 of the 112 * 44 = 4928 pixels have to stand out.
        for (int x = 68; x < 180; ++x)
            for (int y = 10; y < 54; ++y)
                letterPixels += std::abs(brightness(image, x, y) - ground.getPerceivedBrightness()) > 0.4f ? 1 : 0;
        EXPECT_GT(letterPixels, 200) << scheme;

        // Compared by colour rather than brightness, so that a coloured pixel as bright as the
        // window still counts.
        int logoPixels = 0;
        for (int x = 12; x < 60; ++x)
            for (int y = 8; y < 56; ++y)
                logoPixels += !Pictures::isNear(image.getPixelAt(x, y), ground, 20) ? 1 : 0;
        EXPECT_GT(logoPixels, 300) << scheme;
        // Column 64 lies in the gap between the logo's area, which ends before 60, and the
        // title's, which starts at 68. It has to stay bare over the logo's full height.
        for (int y = 8; y < 56; ++y)
            EXPECT_THAT(image.getPixelAt(64, y), IsNearColour(ground)) << scheme << ": between logo and title, " << y;
    }
}

namespace
{
/** The smallest rectangle around the pixels of the area that pass the test; empty when none does. */
juce::Rectangle<int> boundsOf(const juce::Image& image, juce::Rectangle<int> area,
                              const std::function<bool(juce::Colour)>& passes)
{
    // Grows by one-pixel rectangles, so right and bottom lie one past the last match. Matches at
    // (3, 5) and (7, 6) give x 3, y 5, width 5 and height 2. The first match replaces the empty
    // start, which would otherwise pull the origin in.
    juce::Rectangle<int> found;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (passes(image.getPixelAt(x, y)))
                found = found.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : found.getUnion({x, y, 1, 1});
    return found;
}
} // namespace

TEST_F(DialogPictures, AnAlertKeepsItsIconBesideItsTitleAndText)
{
    // The looks that a panel or the editor window make the default, which draws the boxes.
    struct Box
    {
        const char* name;
        std::function<std::unique_ptr<juce::AlertWindow>(juce::LookAndFeel&)> make;
    };
    const Box boxes[] = {
        {"callback-error",
         [](juce::LookAndFeel& look)
         {
             return std::unique_ptr<juce::AlertWindow>(look.createAlertWindow(
                 "Callback error: turned",
                 "\nAt line [1]: [string \"turned\"]\n\nError message: [string \"turned\"]:1: too far\n\nMethod "
                 "disabled",
                 "OK", {}, {}, juce::MessageBoxIconType::WarningIcon, 1, nullptr));
         }},
        {"add-new-method",
         [](juce::LookAndFeel&)
         {
             // The look passed in is not used here. A component without a look of its own takes
             // the default one, which the loop sets before it calls this.
             NuvraDialogs::TextRequest request{
                 {"Add new method", {}, {"OK", "Cancel"}, juce::MessageBoxIconType::InfoIcon}, "", "Name"};
             return NuvraDialogs::createTextInputWindow(request);
         }},
    };

    for (const auto* lookName : {"V4 Light", "V4 Dark", "V3"})
        for (const auto& box : boxes)
        {
            // Owned here and declared before the alert, so that the alert is destroyed first.
            const auto look = createLookAndFeelForScheme(lookName, true);
            juce::LookAndFeel::setDefaultLookAndFeel(look.get());
            const auto alert = box.make(*look);
            // The callback box under "V4 Light" is saved as "alert-callback-error-V4-Light".
            const auto name = juce::String("alert-") + box.name + "-" + juce::String(lookName).replace(" ", "-");
            const auto image = Pictures::save(alert->createComponentSnapshot(alert->getLocalBounds()), name);
            const auto background = alert->findColour(juce::AlertWindow::backgroundColourId);
            const auto text = alert->findColour(juce::AlertWindow::textColourId);

            // Above the first button and any text box: the title and the message.
            auto textRows = image.getBounds().reduced(2);
            // Each visible button or text box can only pull the lower edge up, so the highest one
            // decides. With a text box at 90 and a button at 140 the rows end at 90.
            for (auto* child : alert->getChildren())
                if (child->isVisible() && (dynamic_cast<juce::Button*>(child) != nullptr ||
                                           dynamic_cast<juce::TextEditor*>(child) != nullptr))
                    textRows.setBottom(juce::jmin(textRows.getBottom(), child->getY()));

            // The icon is the only strongly coloured thing in the box; the text and its edges are grey.
            const auto iconSaturation = juce::jmax(0.2f, background.getSaturation() + 0.2f);
            // The limit moves with the background: at a saturation of 0.15 a pixel has to exceed
            // 0.35, so a tinted box is not taken for the icon.
            const auto icon =
                boundsOf(image, textRows, [&](juce::Colour pixel) { return pixel.getSaturation() > iconSaturation; });
            // A pixel near both colours tells nothing, so ink has to be near the text colour and
            // away from the background.
            const auto isInk = [&](juce::Colour pixel)
            { return Pictures::isNear(pixel, text, 60) && !Pictures::isNear(pixel, background, 60); };
            const auto ink = boundsOf(image, textRows, isInk);
            // Two pixels of margin also catch text that just touches the icon. Without an icon
            // this searches a corner of the image, and the first assertion below reports the real
            // cause.
            const auto inkOnIcon = boundsOf(image, icon.expanded(2).getIntersection(image.getBounds()), isInk);
            // Has to come before the assertions: a failed ASSERT leaves the test at once, and the
            // look is destroyed with it.
            juce::LookAndFeel::setDefaultLookAndFeel(nullptr);

            ASSERT_FALSE(icon.isEmpty()) << name;
            ASSERT_FALSE(ink.isEmpty()) << name;
            EXPECT_GT(icon.getWidth(), 30) << name;
            // The right edge is one past the icon's last column, so that column is 79 at most.
            EXPECT_LE(icon.getRight(), 80) << name << ": in the column left of the title, " << icon.toString();
            EXPECT_TRUE(inkOnIcon.isEmpty())
                << name << ": text over the icon " << icon.toString() << " at " << inkOnIcon.toString();
            // The icon has to reach below the first row of ink. One that ends at 20 above text
            // that starts at 30 fails.
            EXPECT_GT(icon.getBottom(), ink.getY()) << name << ": level with the title";
        }
}
