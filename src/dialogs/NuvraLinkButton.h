#pragma once

#include "shared/NuvraLauncher.h"

/** A hyperlink that opens its target through our launcher: the framework's own opener builds a shell command. */
class NuvraLinkButton : public juce::HyperlinkButton
{
public:
    using juce::HyperlinkButton::HyperlinkButton;

    /** Sets the target and shows it as the tooltip, so the user sees where a click leads. */
    void setTarget(const juce::String& address)
    {
        target = address;
        setURL(juce::URL(address));
        setTooltip(address);
    }

    const juce::String& getTarget() const { return target; }

    void clicked() override
    {
        if (getTarget().isNotEmpty())
            NuvraLauncher::openAddress(getTarget());
    }

private:
    juce::String target;
};
