/*
 * Turns SVG text into buttons whose images are recoloured to suit the current look. Both factory
 * functions end in the same place: the text is parsed into drawables, and the button keeps these
 * untouched and hands tinted copies to its base class. The copies are made again when the look, a
 * colour or the parent changes, since each can change the text colours that the tint is taken
 * from.
 */
#include "property_editor/NuvraIconButton.h"

#include "plugin/NuvraResources.h"

namespace
{
std::unique_ptr<juce::Drawable> parseSvg(const juce::String& text)
{
    const auto xml = juce::parseXML(text);
    return xml != nullptr && xml->hasTagName("svg") ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

/** The icons are drawn in black, which a dark scheme would swallow: the black takes the look's button text colour, as
    the button finds it where it sits.
*/
class IconButton final : public juce::DrawableButton
{
public:
    IconButton(const juce::String& name, std::unique_ptr<juce::Drawable> normalIcon,
               std::unique_ptr<juce::Drawable> downIcon)
        : juce::DrawableButton(name, ImageFitted), normal(std::move(normalIcon)), down(std::move(downIcon))
    {
        updateImages();
    }

    void lookAndFeelChanged() override
    {
        juce::DrawableButton::lookAndFeelChanged();
        updateImages();
    }

    void colourChanged() override { updateImages(); }

    // A button without a look of its own takes its parent's, so being added to or moved between
    // parents can change the colours found.
    void parentHierarchyChanged() override
    {
        juce::DrawableButton::parentHierarchyChanged();
        updateImages();
    }

private:
    void updateImages()
    {
        const auto tinted = [](const std::unique_ptr<juce::Drawable>& icon, juce::Colour colour)
        {
            // The stored icon must stay black: once tinted it would have no black left for the
            // next call to replace. A missing icon stays null.
            auto copy = icon != nullptr ? icon->createCopy() : nullptr;
            if (copy != nullptr)
                copy->replaceColour(juce::Colours::black, colour);
            return copy;
        };

        const auto off = findColour(textColourId), on = findColour(textColourOnId);
        const auto normalOff = tinted(normal, off), downOff = tinted(down, off);
        const auto normalOn = tinted(normal, on), downOn = tinted(down, on);
        // setImages copies what it is given, so the tinted drawables may go at the end of this
        // method.
        setImages(normalOff.get(), nullptr, downOff.get(), nullptr, normalOn.get(), nullptr, downOn.get());
    }

    const std::unique_ptr<juce::Drawable> normal, down;
};
} // namespace

std::unique_ptr<juce::DrawableButton> createIconButton(const juce::String& name, const juce::String& normalSvg,
                                                       const juce::String& downSvg, juce::MouseCursor cursor)
{
    auto button = std::make_unique<IconButton>(name, parseSvg(normalSvg), parseSvg(downSvg));
    button->setMouseCursor(cursor);
    return button;
}

std::unique_ptr<juce::DrawableButton> createIconButton(const juce::String& name, const char* iconName,
                                                       const juce::String& tooltip)
{
    int size = 0;
    const auto* data = NuvraResources::getNamedResource((juce::String(iconName) + "_svg").toRawUTF8(), size);
    jassert(data != nullptr);

    auto button = createIconButton(name, juce::String::fromUTF8(data, size), {}, juce::MouseCursor::PointingHandCursor);
    button->setTooltip(tooltip);
    return button;
}
