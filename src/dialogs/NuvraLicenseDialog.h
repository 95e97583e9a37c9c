#pragma once

#include "shared/Juce.h"

/** The licence text that an author may attach to an exported panel. */
class NuvraLicenseDialog : public juce::Component
{
public:
    /** For the author, without waiting: onAnswer gets none when no licence is wanted. */
    static void askForLicense(std::function<void(const std::optional<juce::String>&)> onAnswer);

    /** For the user who opens the export. It waits: the import that asks cannot go on without the answer. */
    static bool askToAgree(const juce::String& license);

    void resized() override;

private:
    /** The first button accepts. */
    NuvraLicenseDialog(const juce::String& message, const juce::StringArray& buttonTexts);

    void setDialogSize(int width, int height);
    bool run(const juce::String& title, int width, int height);

    juce::Label label;
    juce::TextEditor text;
    juce::OwnedArray<juce::TextButton> buttons;
};
