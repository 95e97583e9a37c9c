#include "dialogs/NuvraAbout.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/LuaIncludes.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraResources.h"

namespace
{
constexpr int headerHeight = 96;

juce::String describeVersions()
{
    const auto juceVersion = juce::SystemStats::getJUCEVersion().fromFirstOccurrenceOf("JUCE v", false, true);
    return "Version = " NUVRA_VERSION ", Juce = " + juceVersion + ", lua = " LUA_RELEASE;
}

juce::String describePanel(const NuvraPanel& panel)
{
    juce::String text;
    const auto addLine = [&text](const char* caption, const juce::String& value)
    {
        if (value.isNotEmpty())
            text << caption << ": " << value << "\n";
    };

    addLine("Instance name", panel.getProperty(Ids::name));
    addLine("Donate", panel.getProperty(Ids::panelAuthorDonateUrl));
    addLine("Author", panel.getProperty(Ids::panelAuthorName));
    addLine("Contact", panel.getProperty(Ids::panelAuthorEmail));
    addLine("Version", panel.getVersionString(false, false, "."));
    addLine("URL", panel.getProperty(Ids::panelAuthorUrl));
    return text + "\n" + panel.getProperty(Ids::panelAuthorDesc).toString();
}
} // namespace

NuvraAbout::NuvraAbout(NuvraManager& manager)
    : logo(juce::Drawable::createFromImageData(NuvraResources::nuvra_logo_svg.data,
                                               static_cast<size_t>(NuvraResources::nuvra_logo_svg.size)))
{
    const auto* panel = manager.isSingleInstance() ? manager.getActivePanel() : nullptr;

    addTextView(versions, {manager.getFontManager().getDefaultMonospacedFontName(), 14.0f, juce::Font::plain},
                describeVersions());

    if (panel != nullptr)
        addTextView(panelDetails, juce::Font(16.0f), describePanel(*panel));

    setSize(600, panel != nullptr ? 380 : headerHeight);
}

void NuvraAbout::paint(juce::Graphics& g)
{
    logo->drawWithin(g, {12.0f, 8.0f, 48.0f, 48.0f}, juce::RectanglePlacement::centred, 1.0f);

    g.setColour(juce::Colour(0xd6000000));
    g.setFont(juce::Font(48.0f, juce::Font::bold));
    g.drawFittedText("Nuvra", 68, 8, 120, 48, juce::Justification::centredLeft, 1);
}

void NuvraAbout::resized()
{
    versions.setBounds(196, 8, getWidth() - 208, 76);
    panelDetails.setBounds(getLocalBounds().withTrimmedTop(headerHeight).reduced(12));
}

void NuvraAbout::addTextView(juce::TextEditor& view, const juce::Font& font, const juce::String& text)
{
    view.setMultiLine(true);
    view.setReadOnly(true);
    view.setCaretVisible(false);
    view.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    view.setColour(juce::TextEditor::outlineColourId, juce::Colour(0x9c000000));
    view.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    view.setFont(font);
    view.setText(text, false);
    addAndMakeVisible(view);
}
