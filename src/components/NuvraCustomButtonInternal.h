#pragma once

#include "shared/Juce.h"

class NuvraImageButton;

/** The button inside an image button: draws the frame that the owner's mode, value and the mouse choose, and the
    button text beside the image. It reads the owner's properties anew at every paint. */
class NuvraCustomButtonInternal : public juce::Button
{
public:
    explicit NuvraCustomButtonInternal(NuvraImageButton& owner);

    void setImage(juce::Image newImage, int newFrameWidth, int newFrameHeight);
    void setPlacement(int flags) noexcept { placement = flags; }
    void setVertical(bool shouldBeVertical) noexcept { vertical = shouldBeVertical; }

    /** The frame for the mode and mouse state; empty when the strip has no such frame. */
    juce::Rectangle<int> getCurrentFrame(bool isOver, bool isDown) const;
    juce::Rectangle<int> getImageArea() const;
    /** Where the text goes: what is left of the button beside the image, sized by the text width and height. */
    juce::Rectangle<int> getTextArea() const;
    bool isMouseOverMode() const;
    int getNumFrames() const noexcept { return frames.size(); }

    void paintButton(juce::Graphics& g, bool isOver, bool isDown) override;
    void resized() override {}

private:
    void drawButtonText(juce::Graphics& g);

    NuvraImageButton& owner;
    int frameHeight = 0;
    int frameWidth = 0;
    juce::Image image;
    juce::Array<juce::Rectangle<int>> frames;
    int placement = juce::RectanglePlacement::stretchToFit;
    bool vertical = true;
};
