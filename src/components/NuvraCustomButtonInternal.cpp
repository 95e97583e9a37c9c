/*
 * Chooses one frame of a film strip from the owner's mode and value and the mouse state, and lays
 * the text into the part of the button that the image leaves free. setImage cuts the strip into
 * rectangles once; each paint then picks one of them by index and splits the bounds between image
 * and text. setVertical only stores a flag that the cutting reads, so it has to be called before
 * setImage to affect that image.
 */
#include "components/NuvraCustomButtonInternal.h"

#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraFilmStripPainter.h"
#include "components/NuvraImageButton.h"
#include "plugin/NuvraFontManager.h"

NuvraCustomButtonInternal::NuvraCustomButtonInternal(NuvraImageButton& ownerButton)
    : juce::Button({}), owner(ownerButton)
{
    setSize(128, 32);
}

void NuvraCustomButtonInternal::setImage(juce::Image newImage, int newFrameWidth, int newFrameHeight)
{
    // A null image also resets the stored frame size to 0.
    frames = NuvraFilmStripPainter::cutStrip(newImage, newFrameWidth, newFrameHeight, vertical);
    image = newImage;
    frameWidth = newImage.isNull() ? 0 : newFrameWidth;
    frameHeight = newImage.isNull() ? 0 : newFrameHeight;
}

bool NuvraCustomButtonInternal::isMouseOverMode() const
{
    const int mode = owner.getProperty(Ids::uiImageButtonMode);
    return mode == 2 || mode == 3;
}

juce::Rectangle<int> NuvraCustomButtonInternal::getCurrentFrame(bool isOver, bool isDown) const
{
    // Mode 1 shows frame 1 while pressed, else 0. Mode 2 keeps frame 0 for hovering and shifts the
    // values up by one, so value 1 gives frame 2 when the mouse is away or pressed. Mode 3 ignores
    // the value, and any other mode uses it directly as the index.
    const int value = (int) owner.getComponentValue();
    int index = value;

    switch ((int) owner.getProperty(Ids::uiImageButtonMode))
    {
    case 1: index = isDown ? 1 : 0; break;
    case 2: index = isOver && !isDown ? 0 : value + 1; break;
    case 3: index = isDown ? 2 : (isOver ? 0 : 1); break;
    default: break;
    }

    return juce::isPositiveAndBelow(index, frames.size()) ? frames.getReference(index) : juce::Rectangle<int>();
}

juce::Rectangle<int> NuvraCustomButtonInternal::getImageArea() const
{
    const auto position = owner.getProperty(Ids::uiImageButtonTextPosition).toString();
    const int textWidth = owner.getProperty(Ids::uiImageButtonTextWidth);
    const int textHeight = owner.getProperty(Ids::uiImageButtonTextHeight);
    const int w = getWidth();
    const int h = getHeight();

    if (position == "top")
        return {0, textHeight, w, h - textHeight};
    if (position == "bottom")
        return {0, 0, w, h - textHeight};
    if (position == "left")
        return {textWidth, 0, w - textWidth, h};
    if (position == "right")
        return {0, 0, w - textWidth, h};

    return getLocalBounds();
}

juce::Rectangle<int> NuvraCustomButtonInternal::getTextArea() const
{
    // With "right", a text width of 40 and a 128 x 32 button, the image takes x 0 to 88 and the
    // text starts at 88. When the position is none of the four names, nothing is left over, so the
    // text area starts at 0, 0 with just the sizes set below.
    juce::RectangleList<int> left(getLocalBounds());
    left.subtract(getImageArea());
    auto area = left.getBounds();

    const int textWidth = owner.getProperty(Ids::uiImageButtonTextWidth);
    const int textHeight = owner.getProperty(Ids::uiImageButtonTextHeight);

    if (textWidth != 0)
        area.setWidth(textWidth);
    if (textHeight != 0)
        area.setHeight(textHeight);

    return area;
}

void NuvraCustomButtonInternal::paintButton(juce::Graphics& g, bool isOver, bool isDown)
{
    NuvraFilmStripPainter::drawFrame(g, image, getCurrentFrame(isOver, isDown), getImageArea(),
                                     owner.getProperty(Ids::resourceImagePaintMode));
    drawButtonText(g);
}

void NuvraCustomButtonInternal::drawButtonText(juce::Graphics& g)
{
    g.setColour(colourFromText(owner.getProperty(Ids::uiImageButtonTextColour)));
    g.setFont(owner.getFontManager().stringToFont(owner.getProperty(Ids::uiButtonTextFont).toString()));
    g.drawFittedText(getButtonText(), getTextArea(),
                     justificationFromString(owner.getProperty(Ids::uiButtonTextJustification)), 2, 0.0f);
}
