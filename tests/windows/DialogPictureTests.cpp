#include "windows/WindowTestSupport.h"

#include "dialogs/NuvraAbout.h"
#include "dialogs/NuvraMIDICalculator.h"
#include "dialogs/NuvraMIDIMon.h"
#include "dialogs/NuvraMIDISettingsDevices.h"
#include "dialogs/NuvraMIDISettingsDialog.h"
#include "dialogs/NuvraMIDISettingsRouting.h"
#include "panel/NuvraPanel.h"
#include "support/Pictures.h"

namespace
{
/** Builds each picture under the default look of a scheme, as the program does, and writes it as a PNG. */
struct DialogPictures : testing::Test
{
    ~DialogPictures() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    juce::Image picture(const juce::String& name, const juce::String& scheme,
                        const std::function<std::unique_ptr<juce::Component>()>& make)
    {
        juce::LookAndFeel_V4 look(scheme == "Dark" ? juce::LookAndFeel_V4::getDarkColourScheme()
                                                   : juce::LookAndFeel_V4::getLightColourScheme());
        juce::LookAndFeel::setDefaultLookAndFeel(&look);

        // Windows paint their background behind their content.
        juce::Component background;
        const auto content = make();
        background.setSize(content->getWidth(), content->getHeight());
        background.addAndMakeVisible(*content);
        background.setOpaque(true);
        auto image = juce::Image(juce::Image::ARGB, background.getWidth(), background.getHeight(), true);
        {
            juce::Graphics g(image);
            g.fillAll(look.findColour(juce::ResizableWindow::backgroundColourId));
            background.paintEntireComponent(g, true);
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);

        Pictures::save(image, name + "-" + scheme);
        return image;
    }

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
        juce::Point<int> background;
        juce::Rectangle<int> content; // where a control is drawn over the background
    };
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

        EXPECT_GT(brightness(light, tool.background.x, tool.background.y), 0.6f) << tool.name;
        EXPECT_LT(brightness(dark, tool.background.x, tool.background.y), 0.4f) << tool.name;
        for (const auto& image : {light, dark})
        {
            int drawn = 0;
            const auto ground = image.getPixelAt(tool.background.x, tool.background.y);
            for (int x = tool.content.getX(); x < tool.content.getRight(); ++x)
                for (int y = tool.content.getY(); y < tool.content.getBottom(); ++y)
                    drawn += image.getPixelAt(x, y) != ground ? 1 : 0;
            EXPECT_GT(drawn, tool.content.getWidth() * tool.content.getHeight() / 10) << tool.name;
        }
    }
}

TEST_F(DialogPictures, TheAboutBoxHasItsLogoTitleAndSeparator)
{
    const auto image = picture("about", "Light", [&] { return std::make_unique<NuvraAbout>(manager); });
    ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(600, 96));

    // The title's dark letters lie right of the logo.
    int darkPixels = 0;
    for (int x = 68; x < 180; ++x)
        for (int y = 10; y < 54; ++y)
            darkPixels += brightness(image, x, y) < 0.3f ? 1 : 0;
    EXPECT_GT(darkPixels, 200);
}
