/*
 * Draws a named panel resource over the whole usable area of the control. The picture is held in
 * image, which reloadImage() refreshes when the resource name changes or when a resource of that
 * name is reported as changed.
 */
#include "components/NuvraImage.h"

#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResource.h"
#include "panel/NuvraPanelResourceManager.h"

NuvraImage::NuvraImage(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    // The control's value is a constant 1, so its modulator is marked static and kept out of the
    // exported parameters.
    owner.setProperty(Ids::modulatorIsStatic, true);
    owner.setProperty(Ids::modulatorVstExported, false);
    setProperty(Ids::uiImageResource, "");
    setSize(128, 128);
}

NuvraImage::~NuvraImage()
{
    componentTree.removeListener(this);
}

void NuvraImage::paint(juce::Graphics& g)
{
    // The whole picture is mapped onto the area without keeping its proportions: 64 x 64 pixels in
    // a 128 x 64 area come out twice as wide.
    if (image.isValid())
    {
        const auto area = getUsableRect();
        g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight(), false);
    }
    else
    {
        g.setColour(juce::Colour(0xffff0000));
        g.setFont(
            juce::Font(juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain).withTypefaceStyle("Bold"));
        g.drawFittedText("Invalid Resource", 0, 0, getWidth(), getHeight(), juce::Justification::left, 2, 0.0f);
    }

    NuvraComponent::resized();
}

void NuvraImage::reloadImage()
{
    const auto* resource =
        owner.getOwnerPanel().getResourceManager().getResource(getProperty(Ids::uiImageResource).toString());
    // A missing resource leaves a null image, which makes paint() show the red note.
    image = resource != nullptr ? resource->asImage() : juce::Image();
    repaint();
}

void NuvraImage::reloadResources(const juce::Array<NuvraPanelResource*>& changedResources)
{
    const auto name = getProperty(Ids::uiImageResource).toString();

    for (const auto* resource : changedResources)
        if (resource != nullptr && resource->getName() == name)
            reloadImage();
}

void NuvraImage::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    if (property == Ids::uiImageResource)
        reloadImage();

    NuvraComponent::valueTreePropertyChanged(tree, property);
}
