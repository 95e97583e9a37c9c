#include "lookandfeel/NuvraAlertLook.h"

namespace
{
// The width that juce::AlertWindow keeps left of its text when it has an icon.
constexpr int iconColumnWidth = 80;
constexpr float cornerSize = 4.0f;
constexpr float iconTop = 16.0f, iconSize = 56.0f, minIconSize = 24.0f;
// The height of the name that juce::AlertWindow::paint writes above each text box and list.
constexpr int boxNameHeight = 14;

/** The icon's outline with its sign cut out, inside the area. */
juce::Path makeIcon(juce::MessageBoxIconType type, juce::Rectangle<float> area)
{
    juce::Path icon;
    char sign = '!';

    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        icon.addTriangle(area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                         area.getBottom());
        icon = icon.createPathWithRoundedCorners(5.0f);
    }
    else
    {
        sign = type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
        icon.addEllipse(area);
    }

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText({area.getHeight() * 0.9f, juce::Font::bold},
                         juce::String::charToString((juce::juce_wchar) sign), area.getX(), area.getY(), area.getWidth(),
                         area.getHeight(), juce::Justification::centred, false);
    glyphs.createPath(icon);
    icon.setUsingNonZeroWinding(false);
    return icon;
}

/** The framework's colours for each kind of icon, in its V4 look and in the older ones. */
juce::Colour iconColour(juce::MessageBoxIconType type, bool v4)
{
    if (type == juce::MessageBoxIconType::WarningIcon)
        return juce::Colour(v4 ? 0x66ff2a00 : 0x55ff5555);
    if (v4)
        return juce::Colour(0xff00b0b9).withAlpha(0.4f);
    return juce::Colour(type == juce::MessageBoxIconType::InfoIcon ? 0x605555ff : 0x40b69900);
}
} // namespace

void drawAlertIcon(juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area, bool v4)
{
    if (type == juce::MessageBoxIconType::NoIcon)
        return;

    g.setColour(iconColour(type, v4));
    g.fillPath(makeIcon(type, area));
}

void drawAlertBoxWithIconBeside(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& textLayout, bool roundedFrame, int buttonHeight)
{
    auto bounds = alert.getLocalBounds();

    if (roundedFrame)
    {
        g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
        g.drawRoundedRectangle(bounds.toFloat(), cornerSize, 2.0f);
        bounds = bounds.reduced(1);
        g.reduceClipRegion(bounds);
        g.setColour(alert.findColour(juce::AlertWindow::backgroundColourId));
        g.fillRoundedRectangle(bounds.toFloat(), cornerSize);
    }
    else
    {
        g.fillAll(alert.findColour(juce::AlertWindow::backgroundColourId));
    }

    const auto type = alert.getAlertType();
    const int iconSpace = type != juce::MessageBoxIconType::NoIcon ? iconColumnWidth : 0;

    if (iconSpace > 0)
    {
        // Level with the title, short of the column's right edge where the text begins, and above the name that the
        // box writes over its first text box or list, which starts inside the column.
        float bottom = iconTop + iconSize;
        for (auto* child : alert.getChildren())
            if (child->isVisible() &&
                (dynamic_cast<juce::TextEditor*>(child) != nullptr || dynamic_cast<juce::ComboBox*>(child) != nullptr))
                bottom = juce::jmin(bottom, (float) (child->getY() - boxNameHeight - 2));

        const auto size = juce::jlimit(minIconSize, iconSize, bottom - iconTop);
        drawAlertIcon(g, type, {(float) iconColumnWidth - 10.0f - size, iconTop, size, size}, roundedFrame);
    }

    g.setColour(alert.findColour(juce::AlertWindow::textColourId));

    // Where each framework look puts the text.
    if (roundedFrame)
        textLayout.draw(g, juce::Rectangle<int>(bounds.getX() + iconSpace, 30, bounds.getWidth(),
                                                bounds.getHeight() - buttonHeight - 20)
                               .toFloat());
    else
    {
        textLayout.draw(g, juce::Rectangle<int>(textArea.getX() + iconSpace, textArea.getY(),
                                                textArea.getWidth() - iconSpace, textArea.getHeight())
                               .toFloat());
        g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
        g.drawRect(alert.getLocalBounds());
    }
}
