/*
 * Holds the steps that several editor tests share: filling the clipboard, picking a combo box item
 * by its text and drawing an editor in each colour scheme.
 */
#include "property_editor/PropertyEditorTest.h"

#include "lookandfeel/NuvraColourSchemes.h"
#include "support/Pictures.h"

void setClipboard(const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard(text);
    deliverMessages();
}

void chooseItem(juce::ComboBox& box, const juce::String& text)
{
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText(i) == text)
            return box.setSelectedId(box.getItemId(i), juce::sendNotificationSync);

    // FAIL() records the failure and leaves only this helper; the calling test goes on.
    FAIL() << "no item " << text;
}

std::vector<juce::Image> pictureInSchemes(const juce::String& name, int width, int height,
                                          const std::function<std::unique_ptr<juce::Component>()>& make,
                                          const PictureCheck& check)
{
    std::vector<juce::Image> pictures;

    for (const auto& scheme : Pictures::schemes)
    {
        const auto look = createLookAndFeelForScheme("V4 " + scheme, false);
        juce::LookAndFeel::setDefaultLookAndFeel(look.get());
        {
            // The editor must be made after the default look is set and destroyed, at the end of
            // this block, before that look is taken away.
            const auto editor = make();
            if (width > 0)
                editor->setSize(width, height);
            pictures.push_back(
                Pictures::render(*editor, "property-" + name + "-" + scheme, Pictures::backgroundOf(scheme)));
            if (check)
                check(scheme, pictures.back(), *editor);
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    return pictures;
}
