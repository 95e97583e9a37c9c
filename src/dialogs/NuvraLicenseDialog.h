#pragma once

#include "shared/Juce.h"

/** The licence text that an author may attach to an exported panel. */
class NuvraLicenseDialog : public juce::Component
{
public:
    /** For the author, without waiting: onAnswer gets none when no licence is wanted. */
    static void askForLicense(std::function<void(const std::optional<juce::String>&)> onAnswer);

    /** For the user who opens the export. It waits: only for a caller that needs the answer before it returns. */
    static bool askToAgree(const juce::String& license);

    /** The same window without waiting: onAnswer gets whether the user agreed. */
    static void askToAgreeAsync(const juce::String& license, std::function<void(bool agreed)> onAnswer);

    void paint(juce::Graphics& g) override;
    void lookAndFeelChanged() override;
    void resized() override;

    juce::MessageBoxIconType getIcon() const { return icon; }

private:
    /** The first button accepts. */
    NuvraLicenseDialog(const juce::String& message, juce::MessageBoxIconType iconType,
                       const juce::StringArray& buttonTexts);

    static std::unique_ptr<NuvraLicenseDialog> createAgreement(const juce::String& license);

    void setDialogSize(int width, int height);

    juce::MessageBoxIconType icon;
    juce::Label label;
    juce::TextEditor text;
    juce::OwnedArray<juce::TextButton> buttons;
};
