#include "components/NuvraFilmStripPainter.h"

#include <cmath>

juce::Array<juce::Rectangle<int>> NuvraFilmStripPainter::cutStrip(const juce::Image& image, int frameWidth,
                                                                  int frameHeight, bool vertical)
{
    juce::Array<juce::Rectangle<int>> cut;

    // A frame size below 1 would divide by zero, and a frame of no width or height draws nothing anyway.
    if (image.isNull() || frameWidth < 1 || frameHeight < 1)
        return cut;

    const int count = vertical ? image.getHeight() / frameHeight : image.getWidth() / frameWidth;

    for (int i = 0; i < count; ++i)
        cut.add(vertical ? juce::Rectangle<int>(0, i * frameHeight, frameWidth, frameHeight)
                         : juce::Rectangle<int>(i * frameWidth, 0, frameWidth, frameHeight));

    return cut;
}

void NuvraFilmStripPainter::drawFrame(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> frame,
                                      juce::Rectangle<int> area, int placement)
{
    const auto clipped = frame.getIntersection(image.getBounds());

    if (image.isNull() || clipped.isEmpty())
        return;

    g.drawImageWithin(image.getClippedImage(clipped), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                      juce::RectanglePlacement(placement), false);
}

void NuvraFilmStripPainter::setImage(juce::Image newImage, int newFrameWidth, int newFrameHeight)
{
    frames = cutStrip(newImage, newFrameWidth, newFrameHeight, vertical);

    if (newImage.isNull())
    {
        image = {};
        frameWidth = frameHeight = 0;
    }
    else
    {
        image = newImage;
        frameWidth = newFrameWidth;
        frameHeight = newFrameHeight;
    }

    lastFrameIndex = frames.size() - 1;
}

juce::Rectangle<int> NuvraFilmStripPainter::getFrameForSlider(const juce::Slider& slider) const
{
    if (frames.isEmpty())
        return {};

    const double minimum = slider.getMinimum();
    const double maximum = slider.getMaximum();
    double index = 0.0;

    if (lastFrameIndex > 0 && maximum != minimum)
        // The default rounding mode takes a half to the even neighbour.
        index = std::nearbyint((slider.getValue() - minimum) / ((maximum - minimum) / lastFrameIndex));

    if (!(index >= 0.0 && index < (double) frames.size()))
        return {};

    return frames.getReference((int) index);
}

void NuvraFilmStripPainter::drawFrameForSlider(juce::Graphics& g, int x, int y, int width, int height,
                                               juce::Slider& slider) const
{
    drawFrame(g, image, getFrameForSlider(slider), {x, y, width, height}, placement);
}

juce::Rectangle<int> NuvraFilmStripPainter::getFrameForState(bool on) const
{
    const int index = on ? 1 : 0;
    return index < frames.size() ? frames.getReference(index) : juce::Rectangle<int>();
}

void NuvraFilmStripPainter::drawFrameForButton(juce::Graphics& g, juce::Button& button) const
{
    drawFrame(g, image, getFrameForState(button.getToggleState()), button.getLocalBounds(), placement);
}
