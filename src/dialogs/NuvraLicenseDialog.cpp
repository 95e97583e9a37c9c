#include "dialogs/NuvraLicenseDialog.h"

#include "plugin/NuvraWindowManager.h"
#include "shared/NuvraDialogs.h"

namespace
{
constexpr int rowHeight = 32, margin = 8;
}

NuvraLicenseDialog::NuvraLicenseDialog(const juce::String& message, const juce::StringArray& buttonTexts)
    : label({}, message)
{
    addAndMakeVisible(label);
    addAndMakeVisible(text);

    for (const auto& buttonText : buttonTexts)
    {
        auto* button = buttons.add(new juce::TextButton(buttonText));
        button->onClick = [this, accepts = buttons.size() == 1] { getTopLevelComponent()->exitModalState(accepts); };
        addAndMakeVisible(button);
    }
}

std::optional<juce::String> NuvraLicenseDialog::askForLicense()
{
    if (NuvraDialogs::get().ask({"License question",
                                 "Would you like to attach a license to this panel?",
                                 {"Yes", "No"},
                                 juce::MessageBoxIconType::QuestionIcon}) != 0)
        return std::nullopt;

    NuvraLicenseDialog dialog("Paste your license below", {"OK"});
    dialog.text.setMultiLine(true, false);
    dialog.text.setReturnKeyStartsNewLine(true);
    return dialog.run("License content", 400, 300) ? std::optional(dialog.text.getText()) : std::nullopt;
}

bool NuvraLicenseDialog::askToAgree(const juce::String& license)
{
    NuvraLicenseDialog dialog("You must agree to the below license", {"Yes", "No"});
    dialog.text.setMultiLine(true, true);
    dialog.text.setReadOnly(true);
    dialog.text.setText(license);
    return dialog.run("License agreement", 500, 400);
}

bool NuvraLicenseDialog::run(const juce::String& title, int width, int height)
{
    setSize(width + 2 * margin, height + 2 * (rowHeight + margin));
    return NuvraWindowManager::showModalDialog(title, this, false, nullptr) == 1;
}

void NuvraLicenseDialog::resized()
{
    auto area = getLocalBounds().reduced(margin);
    label.setBounds(area.removeFromTop(rowHeight));

    auto buttonRow = area.removeFromBottom(rowHeight).withSizeKeepingCentre(buttons.size() * 96, rowHeight);
    for (auto* button : buttons)
        button->setBounds(buttonRow.removeFromLeft(96).reduced(4, 0).withTrimmedTop(6));

    text.setBounds(area);
}
