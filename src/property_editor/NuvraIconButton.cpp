#include "property_editor/NuvraIconButton.h"

#include "plugin/NuvraResources.h"

namespace
{
std::unique_ptr<juce::Drawable> parseSvg(const juce::String& text)
{
    const auto xml = juce::parseXML(text);
    return xml != nullptr && xml->hasTagName("svg") ? juce::Drawable::createFromSVG(*xml) : nullptr;
}
} // namespace

std::unique_ptr<juce::DrawableButton> createIconButton(const juce::String& name, const juce::String& normalSvg,
                                                       const juce::String& downSvg, juce::MouseCursor cursor)
{
    const auto normal = parseSvg(normalSvg);
    const auto down = parseSvg(downSvg);

    auto button = std::make_unique<juce::DrawableButton>(name, juce::DrawableButton::ImageFitted);
    button->setImages(normal.get(), nullptr, down.get());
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
