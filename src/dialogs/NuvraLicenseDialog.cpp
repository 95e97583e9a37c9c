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

void NuvraLicenseDialog::askForLicense(std::function<void(const std::optional<juce::String>&)> onAnswer)
{
    NuvraDialogs::get().askAsync(
        {"License question",
         "Would you like to attach a license to this panel?",
         {"Yes", "No"},
         juce::MessageBoxIconType::QuestionIcon},
        [onAnswer](int button)
        {
            if (button != 0)
                return onAnswer(std::nullopt);

            std::unique_ptr<NuvraLicenseDialog> dialog(new NuvraLicenseDialog("Paste your license below", {"OK"}));
            dialog->text.setMultiLine(true, false);
            dialog->text.setReturnKeyStartsNewLine(true);
            dialog->setDialogSize(400, 300);
            NuvraWindowManager::showDialog(
                "License content", std::move(dialog), false, nullptr,
                [onAnswer](int result, juce::Component* content)
                {
                    auto* shown = dynamic_cast<NuvraLicenseDialog*>(content);
                    onAnswer(result == 1 && shown != nullptr ? std::optional(shown->text.getText()) : std::nullopt);
                });
        });
}

std::unique_ptr<NuvraLicenseDialog> NuvraLicenseDialog::createAgreement(const juce::String& license)
{
    std::unique_ptr<NuvraLicenseDialog> dialog(
        new NuvraLicenseDialog("You must agree to the below license", {"Yes", "No"}));
    dialog->text.setMultiLine(true, true);
    dialog->text.setReadOnly(true);
    dialog->text.setText(license);
    dialog->setDialogSize(500, 400);
    return dialog;
}

bool NuvraLicenseDialog::askToAgree(const juce::String& license)
{
    const auto dialog = createAgreement(license);
    return NuvraWindowManager::showModalDialog("License agreement", dialog.get(), false, nullptr) == 1;
}

void NuvraLicenseDialog::askToAgreeAsync(const juce::String& license, std::function<void(bool)> onAnswer)
{
    NuvraWindowManager::showDialog("License agreement", createAgreement(license), false, nullptr,
                                   [onAnswer](int result, juce::Component*)
                                   { juce::NullCheckedInvocation::invoke(onAnswer, result == 1); });
}

void NuvraLicenseDialog::setDialogSize(int width, int height)
{
    setSize(width + 2 * margin, height + 2 * (rowHeight + margin));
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
