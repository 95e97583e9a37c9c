/*
 * Checks the sizes that NuvraPopupMenuLook asks for menu items and the pixels it draws for a menu
 * background and its tick. The size test compares the look's answers with widths measured
 * independently in a plain juce::Font. The drawing test paints into an off-screen image, saves it,
 * and then samples single points and counts red pixels.
 */
#include "lookandfeel/NuvraPopupMenuLook.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

TEST(PopupMenuLook, MeasuresItemsInAFixedFont)
{
    NuvraPopupMenuLook look;
    const auto widthOf = [](const juce::String& text, float height)
    { return (int) std::ceil(juce::Font(height).getStringWidthFloat(text)); };

    struct Case
    {
        const char* text;
        bool separator;
        int standard, width, height;
    };
    // A separator takes half the standard height, so 24 gives 12, or 10 when no height is given.
    // Text without a standard height uses a 14 point font and 25 pixels; a height of 13 shrinks
    // the font to 13 / 1.3 = 10. Only the first line counts towards the width.
    const Case cases[] = {
        {"", true, 24, 50, 12},
        {"", true, 0, 50, 10},
        {"Copy", false, 0, 2 * (widthOf("Copy", 14.0f) + 25), 25},
        {"Copy", false, 13, 2 * (widthOf("Copy", 10.0f) + 13), 13},
        {"Copy\nthe rest is longer", false, 0, 2 * (widthOf("Copy", 14.0f) + 25), 25},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.text) + " " + juce::String(c.standard));
        // No case expects -1, so a size the look leaves unset fails.
        int width = -1, height = -1;
        look.getIdealPopupMenuItemSize(c.text, c.separator, c.standard, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(PopupMenuLook, DrawsAFramedBackgroundAndTheOlderTick)
{
    NuvraPopupMenuLook look;
    juce::Image picture(juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g(picture);
        look.drawPopupMenuBackground(g, 60, 40);
        g.setColour(juce::Colours::red);
        g.fillPath(look.getTickShape(16.0f), juce::AffineTransform::translation(10, 12));
    }
    Pictures::save(picture, "popup-menu-look");

    const auto background = look.findColour(juce::PopupMenu::backgroundColourId);
    const auto frame =
        background.overlaidWith(look.findColour(juce::PopupMenu::textColourId).withAlpha((juce::uint8) 0xb2));
    EXPECT_THAT(picture.getPixelAt(0, 20), IsNearColour(frame));
    EXPECT_THAT(picture.getPixelAt(30, 0), IsNearColour(frame));
    EXPECT_THAT(picture.getPixelAt(50, 35), IsNearColour(background));

    const auto tick = look.getTickShape(16.0f).getBounds();
    EXPECT_LE(tick.getRight(), 32.01f);
    EXPECT_TRUE(std::abs(tick.getHeight() - 16.0f) < 0.01f || std::abs(tick.getWidth() - 32.0f) < 0.01f)
        << "fits 2h by h, proportions kept";
    EXPECT_GT(Pictures::countNear(picture, {10, 12, 32, 16}, juce::Colours::red), 20);
}
