#pragma once

#include "shared/Juce.h"

/** Draws one frame of a film strip: an image of equally sized frames stacked from top to bottom (vertical) or laid
    side by side. Looks of image sliders derive from it; the widgets hand it the strip and set its placement. */
class NuvraFilmStripPainter
{
public:
    /** Cuts the image into whole frames in strip order; the rest of the image is never drawn. A null image or a
        frame size below 1 gives no frames. */
    static juce::Array<juce::Rectangle<int>> cutStrip(const juce::Image& image, int frameWidth, int frameHeight,
                                                      bool vertical);

    /** The frame image of one rectangle drawn into an area; nothing for an empty rectangle. */
    static void drawFrame(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> frame,
                          juce::Rectangle<int> area, int placement);

    void setImage(juce::Image newImage, int newFrameWidth, int newFrameHeight);
    void setPlacement(int flags) noexcept { placement = flags; }

    /** The frame of the slider's value, rounded to the nearest frame (a half to the even one); empty when the
        value lies outside the strip. */
    juce::Rectangle<int> getFrameForSlider(const juce::Slider& slider) const;
    void drawFrameForSlider(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider) const;

    /** Frame 1 when on, frame 0 when off; empty when that frame does not exist. */
    juce::Rectangle<int> getFrameForState(bool on) const;
    void drawFrameForButton(juce::Graphics& g, juce::Button& button) const;

    int getNumFrames() const noexcept { return frames.size(); }

    juce::Image image;
    juce::Array<juce::Rectangle<int>> frames;
    int frameWidth = 0;
    int frameHeight = 0;
    int lastFrameIndex = -1;
    int placement = juce::RectanglePlacement::stretchToFit;
    bool vertical = true;
};
