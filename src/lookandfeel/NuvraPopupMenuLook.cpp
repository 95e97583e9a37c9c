/*
 * Draws and measures popup menu items with fixed sizes and the menu's own colours, and borrows the
 * V2 tick.
 */
#include "lookandfeel/NuvraPopupMenuLook.h"

juce::Path NuvraPopupMenuLook::getTickShape(float height)
{
    return juce::LookAndFeel_V2::getTickShape(height);
}

void NuvraPopupMenuLook::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
    // The cast picks the 8-bit overload of withAlpha, not the float one; 0xb2 is 178 of 255, about
    // 70 per cent.
    g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha((juce::uint8) 0xb2));
    g.drawRect(0, 0, width, height, 1);
}

void NuvraPopupMenuLook::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator,
                                                   int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    juce::Font font(14.0f);

    if (standardMenuItemHeight <= 0)
        idealHeight = juce::roundToInt(14.0f * 1.8f);
    else
    {
        idealHeight = standardMenuItemHeight;
        // Shrinks the font only for rows under 18.2 pixels: a height of 13 gives 10, while 20
        // allows 15.4 and keeps 14.
        if (14.0f > (float) standardMenuItemHeight / 1.3f)
            font.setHeight(juce::jlimit(0.1f, 10000.0f, (float) standardMenuItemHeight / 1.3f));
    }

    const auto firstLine = text.upToFirstOccurrenceOf("\n", false, false);
    const int w = (int) std::ceil(font.getStringWidthFloat(firstLine));
    idealWidth = 2 * (w + idealHeight);
}
