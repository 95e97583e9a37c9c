#pragma once

#include "shared/Juce.h"

/** The licence text that an author may attach to an exported panel. */
class NuvraLicenseDialog : public juce::Component
{
public:
    /** For the author. Empty when no licence is wanted. */
    static std::optional<juce::String> askForLicense();

    /** For the user who opens the export. */
    static bool askToAgree(const juce::String& license);

    void resized() override;

private:
    /** The first button accepts. */
    NuvraLicenseDialog(const juce::String& message, const juce::StringArray& buttonTexts);

    bool run(const juce::String& title, int width, int height);

    juce::Label label;
    juce::TextEditor text;
    juce::OwnedArray<juce::TextButton> buttons;
};
