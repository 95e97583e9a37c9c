/*
 * Draws a combo box, its button and its popup menu according to properties of the owning
 * component. Two small helpers turn a property's text into a colour or a font whenever one is
 * needed, so this look keeps no copies that could go stale. The box's body, outline, arrows and
 * glass button take their colours from the box's colour ids instead. The label is placed
 * separately from the drawing, and both read the same button width override.
 */
#include "lookandfeel/NuvraComboLook.h"

#include "components/NuvraComponent.h"
#include "components/NuvraDrawingHelpers.h"
#include "plugin/NuvraFontManager.h"

NuvraComboLF::NuvraComboLF(NuvraComponent& comboOwner) : owner(comboOwner) {}

juce::Colour NuvraComboLF::colour(const juce::Identifier& property) const
{
    return colourFromText(owner.getProperty(property));
}

juce::Font NuvraComboLF::font(const juce::Identifier& property) const
{
    return owner.getFontManager().stringToFont(owner.getProperty(property).toString());
}

juce::Font NuvraComboLF::getComboBoxFont(juce::ComboBox&)
{
    return font(Ids::uiComboFont);
}

juce::Font NuvraComboLF::getPopupMenuFont()
{
    return font(Ids::uiComboMenuFont);
}

void NuvraComboLF::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // With the override, a box 120 wide and a button width of 30 give a label 90 wide. Without it
    // the button counts as about as wide as the box is high: 120 by 24 gives 120 + 3 - 24 = 99.
    const int width = (bool) owner.getProperty(Ids::uiComboButtonWidthOverride)
                          ? box.getWidth() - (int) owner.getProperty(Ids::uiComboButtonWidth)
                          : box.getWidth() + 3 - box.getHeight();
    label.setBounds(1, 1, width, box.getHeight() - 2);
    // The font is stored in the label, and the text for an empty selection is later measured and
    // drawn with the label's font.
    label.setFont(getComboBoxFont(box));
}

void NuvraComboLF::drawComboBoxTextWhenNothingSelected(juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    // As the framework draws it, but in the combo's text colour: the look's own is the dark scheme's white, which
    // vanishes on a light body.
    g.setColour(box.findColour(juce::ComboBox::textColourId).withMultipliedAlpha(0.5f));
    const auto labelFont = label.getLookAndFeel().getLabelFont(label);
    g.setFont(labelFont);
    const auto area = getLabelBorderSize(label).subtractedFrom(label.getLocalBounds());
    // As many lines as fit, but at least one: a height of 40 with a font of 16 allows two, and a
    // height of 10 still gets one.
    g.drawFittedText(box.getTextWhenNothingSelected(), area, label.getJustificationType(),
                     juce::jmax(1, (int) ((float) area.getHeight() / labelFont.getHeight())),
                     label.getMinimumHorizontalScale());
}

juce::Colour NuvraComboLF::comboButtonBaseColour(juce::Colour buttonColour, bool hasKeyboardFocus, bool,
                                                 bool isButtonDown)
{
    // Keyboard focus strengthens the colour and its absence dulls it: a saturation of 0.8 becomes
    // 1.0, capped from 1.04, or 0.72. Hovering has no effect, as that parameter is unused.
    const float saturation = juce::jmin(1.0f, buttonColour.getSaturation() * (hasKeyboardFocus ? 1.3f : 0.9f));
    const auto base =
        juce::Colour(buttonColour.getHue(), saturation, buttonColour.getBrightness(), buttonColour.getFloatAlpha());
    // Overlays a fifth of black on a bright colour or of white on a dark one, so the press shows
    // on either.
    return isButtonDown ? base.contrasting(0.2f) : base;
}

void NuvraComboLF::drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                                int buttonW, int buttonH, juce::ComboBox& box)
{
    // Serves as the button's inset on each side and as the lozenge's outline thickness. Pressing
    // therefore shrinks the button: 24 pixels leave 21.6 instead of 23.
    const float t = isButtonDown ? 1.2f : 0.5f;

    g.fillAll(box.findColour(juce::ComboBox::backgroundColourId));
    g.setColour(box.findColour(juce::ComboBox::outlineColourId));
    g.drawRect(0, 0, width, height);

    int bx = buttonX, bw = buttonW;
    // The lozenge and the arrows use these values. With the override they are measured from the
    // right edge: a box 120 wide and a button of 30 start it at 90.
    if ((bool) owner.getProperty(Ids::uiComboButtonWidthOverride))
    {
        bw = (int) owner.getProperty(Ids::uiComboButtonWidth);
        bx = width - bw;
    }

    const auto base = comboButtonBaseColour(box.findColour(juce::ComboBox::buttonColourId), box.hasKeyboardFocus(true),
                                            false, isButtonDown);

    if ((bool) owner.getProperty(Ids::uiComboButtonGradient))
    {
        const float x = (float) buttonX + t, y = (float) buttonY + t;
        // Both points share the same x, so the colours run straight from top to bottom.
        g.setGradientFill(juce::ColourGradient(colour(Ids::uiComboButtonGradientColour1), x, y,
                                               colour(Ids::uiComboButtonGradientColour2), x,
                                               (float) (buttonY + buttonH) - t, false));
        g.fillRect(x, y, (float) buttonW - 2.0f * t, (float) buttonH - 2.0f * t);
    }
    else
    {
        // The negative corner size leaves the radius to the framework, but the four flat sides
        // make the corners square anyway.
        juce::LookAndFeel_V2::drawGlassLozenge(g, (float) bx + t, (float) buttonY + t, (float) bw - 2.0f * t,
                                               (float) buttonH - 2.0f * t, base, t, -1.0f, true, true, true, true);
    }

    const float fx = (float) bx, fw = (float) bw, by = (float) buttonY, bh = (float) buttonH;
    juce::Path arrows;
    // The points are fractions of the button, so the arrows scale with it. For a button 20 wide
    // and 24 high, this one has its tip at y 6 and its base at 10.8; the second mirrors it, with
    // its base at 13.2 and its tip at 18.
    arrows.addTriangle(fx + 0.5f * fw, by + 0.25f * bh, fx + 0.7f * fw, by + 0.45f * bh, fx + 0.3f * fw,
                       by + 0.45f * bh);
    arrows.addTriangle(fx + 0.5f * fw, by + 0.75f * bh, fx + 0.7f * fw, by + 0.55f * bh, fx + 0.3f * fw,
                       by + 0.55f * bh);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    g.fillPath(arrows);
}

void NuvraComboLF::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    const auto background = colour(Ids::uiComboMenuBackgroundColour);
    g.fillAll(background);

    // A menu without ribs ends here, so it gets neither the stripes nor the frame.
    if (!(bool) owner.getProperty(Ids::uiComboMenuBackgroundRibbed))
        return;

    g.setColour(background.overlaidWith(juce::Colours::lightblue.withAlpha((juce::uint8) 0x2b)));
    // One line in every three rows: a height of 10 has them at 0, 3, 6 and 9.
    for (int i = 0; i < height; i += 3)
        g.fillRect(0, i, width, 1);

    g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha((juce::uint8) 0x99));
    g.drawRect(0, 0, width, height, 1);
}

void NuvraComboLF::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Only the size of the area is used; the drawing assumes that it begins at 0, 0.
    const int w = area.getWidth(), h = area.getHeight();

    // A separator is a faint line with a stronger one just below, and needs none of the item's
    // text, icon or font.
    if (isSeparator)
    {
        const auto separator = findColour(juce::ComboBox::textColourId);
        const float y = (float) h / 2.0f;
        g.setColour(separator.withAlpha((juce::uint8) 0x4c));
        g.drawLine(5.5f, y, (float) w - 5.5f, y);
        g.setColour(separator.withAlpha((juce::uint8) 0x99));
        g.drawLine(5.5f, y + 1.0f, (float) w - 5.5f, y + 1.0f);
        return;
    }

    // An item's own colour takes precedence over the property, but a highlighted item uses the
    // highlight's font colour in either case.
    const auto itemText = textColour != nullptr ? *textColour : colour(Ids::uiComboMenuFontColour);

    if (isHighlighted)
    {
        g.setColour(colour(Ids::uiComboMenuHighlightColour));
        g.fillRect(1, 1, w - 2, h - 2);
        g.setColour(colour(Ids::uiComboMenuFontHighlightedColour));
    }
    else
    {
        g.setColour(itemText);
    }

    // Has to follow the setColour calls, which would reset it. The text, tick, shortcut and
    // submenu arrow are drawn in the current colour and fade together.
    if (!isActive)
        g.setOpacity(0.3f);

    auto menuFont = font(Ids::uiComboMenuFont);
    // Keeps the text within the row: a row 26 high allows a font of at most 20.
    if (menuFont.getHeight() > (float) h / 1.3f)
        menuFont.setHeight((float) h / 1.3f);
    g.setFont(menuFont);

    // The column for an icon or tick, 30 pixels for a row 24 high. It is reserved even when empty,
    // so the texts of all rows of one height line up.
    const int iw = (h * 5) / 4;

    // An icon takes the tick's place, so a ticked item with an icon shows only the icon.
    if (icon != nullptr)
    {
        icon->drawWithin(
            g, juce::Rectangle<float>(2.0f, 1.0f, (float) iw - 4.0f, (float) h - 2.0f),
            juce::RectanglePlacement(juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize),
            1.0f);
    }
    else if (isTicked)
    {
        const float f = menuFont.getHeight();
        const auto tick = getTickShape(1.0f);
        // Scaled to the font's height with its proportions kept, and centred in the row: a row of
        // 26 and a font of 20 start it at y 3.
        g.fillPath(tick, tick.getTransformToScaleToFit(2.0f, (float) h / 2.0f - f / 2.0f, (float) iw - 4.0f, f, true));
    }

    g.drawFittedText(text, iw, 0, w - iw - 4, h, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto small = menuFont;
        small.setHeight(juce::jlimit(0.1f, 10000.0f, menuFont.getHeight() * 0.75f));
        small.setHorizontalScale(0.95f);
        g.setFont(small);
        // Ends 8 pixels before the right edge, in a font three quarters as high as the item's,
        // such as 15 beside 20.
        g.drawText(shortcutKeyText, iw, 0, w - iw - 8, h, juce::Justification::centredRight, true);
    }

    if (hasSubMenu)
    {
        // In a row 200 by 20 with a menu font of 15, the arrow is 9 high, starts at x 188 and has
        // its tip at 193.4.
        const float a = 0.6f * getPopupMenuFont().getHeight();
        const float x = (float) w - 0.6f * (float) h;
        juce::Path arrow;
        arrow.addTriangle(x, (float) h / 2.0f - a / 2.0f, x, (float) h / 2.0f + a / 2.0f, x + 0.6f * a,
                          (float) h / 2.0f);
        g.fillPath(arrow);
    }
}
