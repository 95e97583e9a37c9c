#pragma once

#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraManager.h"
#include "support/TestSupport.h"

/** A film strip of solid frames, one colour each, stacked from top to bottom (or laid left to right), added to the
    panel as an image resource of this name. */
inline juce::Image addStripResource(NuvraPanel& panel, const juce::String& name,
                                    const juce::Array<juce::Colour>& colours, int frameWidth, int frameHeight,
                                    bool vertical = true)
{
    const int count = colours.size();
    juce::Image image(juce::Image::ARGB, vertical ? frameWidth : frameWidth * count,
                      vertical ? frameHeight * count : frameHeight, true);

    for (int i = 0; i < count; ++i)
        image.clear(vertical ? juce::Rectangle<int>(0, i * frameHeight, frameWidth, frameHeight)
                             : juce::Rectangle<int>(i * frameWidth, 0, frameWidth, frameHeight),
                    colours[i]);

    const auto file = tempFolder().getChildFile("strips").getChildFile(name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    {
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat().writeImageToStream(image, stream);
    }

    panel.getManager().setProperty(Ids::nuvraOverwriteResources, true);
    EXPECT_EQ(panel.getResourceManager().addResource(file, name), "");
    return image;
}
