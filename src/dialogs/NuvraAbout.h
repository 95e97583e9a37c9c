/*
 * Holds the widgets of a panel with a logo, captions, links and version text. The labels, links
 * and logo sit behind pointers that start null, while the two text editors exist from
 * construction. The name and version pairs are kept in their own array, apart from the editor's
 * text. The manager is held by reference, so it must outlive this component.
 */
#pragma once

#include "dialogs/NuvraLinkButton.h"

#include <memory>

class NuvraManager;

/** The logo and the versions; in an exported instance also what its panel says about itself. */
class NuvraAbout : public juce::Component, private juce::Button::Listener
{
public:
    explicit NuvraAbout(NuvraManager& manager);
    ~NuvraAbout() override;

    void updateVersionInfo();
    void addVersionInfo(const juce::String& name, const juce::String& version);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button*) override {}

    juce::Label& addLabel(std::unique_ptr<juce::Label>& label, const juce::String& text, const juce::Font& font,
                          juce::Justification justification);
    NuvraLinkButton& addLink(std::unique_ptr<NuvraLinkButton>& link, const juce::String& text,
                             const juce::String& target);

    NuvraManager& owner;
    /* Keys compare without regard to case, so "Core" and "core" share one entry. */
    juce::StringPairArray versionInformation{true};

    std::unique_ptr<juce::Label> title;
    std::unique_ptr<juce::DrawableButton> logo;
    juce::TextEditor versionText;
    std::unique_ptr<juce::Label> instanceCaption, donateCaption, authorCaption, contactCaption, versionCaption,
        urlCaption;
    std::unique_ptr<NuvraLinkButton> webLink, emailLink, donateLink;
    std::unique_ptr<juce::Label> panelVersion, panelAuthor, instanceName;
    juce::TextEditor description;
};
