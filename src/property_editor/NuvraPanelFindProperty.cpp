#include "property_editor/NuvraPanelFindProperty.h"

#include "property_editor/NuvraPanelComponentProperties.h"

namespace
{
const char* magnifierIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><circle cx="10" cy="10" r="6.5" fill="none" )"
    R"(stroke="#404040" stroke-width="2"/><path stroke="#404040" stroke-width="3" stroke-linecap="round" )"
    R"(d="M15 15l6 6"/></svg>)";
} // namespace

NuvraPanelFindProperty::NuvraPanelFindProperty(NuvraPanelEditor& editor, NuvraPanelComponentProperties* filtered)
    : owner(editor), sheet(filtered)
{
    text.setFont(juce::Font(24.0f));
    text.setTextToShowWhenEmpty("Filter properties", juce::Colours::grey);
    text.setTooltip("Return shows only the properties whose name matches; Escape shows all");
    text.addListener(this);
    addAndMakeVisible(text);

    if (auto xml = juce::parseXML(juce::String(magnifierIcon)))
        if (auto image = juce::Drawable::createFromSVG(*xml))
            icon.setImages(image.get());
    icon.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(icon);
}

NuvraPanelFindProperty::~NuvraPanelFindProperty()
{
    text.removeListener(this);
}

void NuvraPanelFindProperty::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffffffff));
}

void NuvraPanelFindProperty::resized()
{
    icon.setBounds(0, 0, 32, 32);
    text.setBounds(32, 0, getWidth() - 32, 32);
}

void NuvraPanelFindProperty::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (sheet != nullptr)
        text.setText(sheet->setPropertyFilter(text.getText()), true);
}

void NuvraPanelFindProperty::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (sheet == nullptr)
        return;

    sheet->setPropertyFilter({});
    text.clear();
}
