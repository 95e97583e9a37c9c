/*
 * Builds the licence dialogs: a message beside an icon, a text editor and a row of buttons. An
 * author first gets a yes or no question and then an editor to paste into; a user gets the same
 * layout with the text read-only. Each button ends the modal state of the window around the
 * dialog, and the static functions turn that result, where 1 means accepted, into the caller's
 * answer.
 */
#include "dialogs/NuvraLicenseDialog.h"

#include "lookandfeel/NuvraAlertLook.h"
#include "plugin/NuvraWindowManager.h"
#include "shared/NuvraDialogs.h"

namespace
{
constexpr int rowHeight = 32, margin = 8, iconSize = 48;
}

NuvraLicenseDialog::NuvraLicenseDialog(const juce::String& message, juce::MessageBoxIconType iconType,
                                       const juce::StringArray& buttonTexts)
    : icon(iconType), label({}, message)
{
    addAndMakeVisible(label);
    addAndMakeVisible(text);

    for (const auto& buttonText : buttonTexts)
    {
        auto* button = buttons.add(new juce::TextButton(buttonText));
        // The size is taken when the button is made, after it was added, so it is 1 for the first
        // button alone. That one ends with 1, the others with 0.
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
            // Button 0 is the "Yes"; any other answer means that no licence is wanted.
            if (button != 0)
                return onAnswer(std::nullopt);

            std::unique_ptr<NuvraLicenseDialog> dialog(
                new NuvraLicenseDialog("Paste your license below", juce::MessageBoxIconType::InfoIcon, {"OK"}));
            dialog->text.setMultiLine(true, false);
            dialog->text.setReturnKeyStartsNewLine(true);
            dialog->setDialogSize(400, 300);
            NuvraWindowManager::showDialog(
                "License content", std::move(dialog), false, nullptr,
                [onAnswer](int result, juce::Component* content)
                {
                    auto* shown = dynamic_cast<NuvraLicenseDialog*>(content);
                    // An OK with an empty editor gives an empty string, not none.
                    onAnswer(result == 1 && shown != nullptr ? std::optional(shown->text.getText()) : std::nullopt);
                });
        });
}

std::unique_ptr<NuvraLicenseDialog> NuvraLicenseDialog::createAgreement(const juce::String& license)
{
    std::unique_ptr<NuvraLicenseDialog> dialog(new NuvraLicenseDialog(
        "You must agree to the below license", juce::MessageBoxIconType::QuestionIcon, {"Yes", "No"}));
    dialog->text.setMultiLine(true, true);
    dialog->text.setReadOnly(true);
    dialog->text.setText(license);
    dialog->setDialogSize(500, 400);
    return dialog;
}

bool NuvraLicenseDialog::askToAgree(const juce::String& license)
{
    const auto dialog = createAgreement(license);
    // The dialog stays owned here, as the call gets a bare pointer. A result other than 1 counts
    // as a refusal.
    return NuvraWindowManager::showModalDialog("License agreement", dialog.get(), false, nullptr) == 1;
}

void NuvraLicenseDialog::askToAgreeAsync(const juce::String& license, std::function<void(bool)> onAnswer)
{
    // onAnswer may be empty here, unlike in askForLicense, which calls it directly.
    NuvraWindowManager::showDialog("License agreement", createAgreement(license), false, nullptr,
                                   [onAnswer](int result, juce::Component*)
                                   { juce::NullCheckedInvocation::invoke(onAnswer, result == 1); });
}

void NuvraLicenseDialog::setDialogSize(int width, int height)
{
    // Sized from the text area outwards, so it must add what resized() takes away: 400 by 300
    // gives 416 by 412.
    setSize(width + 2 * margin, iconSize + height + rowHeight + 4 * margin);
}

void NuvraLicenseDialog::paint(juce::Graphics& g)
{
    // As an alert box shows it, beside the message.
    const bool v4 = dynamic_cast<juce::LookAndFeel_V4*>(&getLookAndFeel()) != nullptr;
    drawAlertIcon(g, icon, juce::Rectangle<int>(margin, margin, iconSize, iconSize).toFloat(), v4);
}

void NuvraLicenseDialog::lookAndFeelChanged()
{
    // A text editor keeps the colour that its text had when it was put in.
    text.applyColourToAllText(text.findColour(juce::TextEditor::textColourId));
}

void NuvraLicenseDialog::resized()
{
    auto area = getLocalBounds().reduced(margin);
    // Leaves the square at the left free for the icon that paint() draws.
    label.setBounds(area.removeFromTop(iconSize).withTrimmedLeft(iconSize + margin));
    area.removeFromTop(margin);

    // Two buttons take a centred strip 192 wide.
    auto buttonRow = area.removeFromBottom(rowHeight).withSizeKeepingCentre(buttons.size() * 96, rowHeight);
    for (auto* button : buttons)
        button->setBounds(buttonRow.removeFromLeft(96).reduced(4, 0).withTrimmedTop(6));
    area.removeFromBottom(margin);

    text.setBounds(area);
}
