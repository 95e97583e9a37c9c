#pragma once

#include "dialogs/NuvraChildWindowContent.h"

#include <memory>

class NuvraChildWindowContainer;
class NuvraWindowManager;

/** A tool window. It starts hidden and reports its moves, resizes and its closing to the manager that owns it. */
class NuvraChildWindow : public juce::DocumentWindow, private juce::KeyListener
{
public:
    explicit NuvraChildWindow(NuvraWindowManager& owner);
    ~NuvraChildWindow() override;

    /** Called once, with a content that is not null. */
    void setContent(std::unique_ptr<NuvraChildWindowContent> newContent);
    NuvraChildWindowContent* getContent() const { return content.get(); }

    /** The content's kind, or 0 without a content. */
    int getType() const;

    void closeButtonPressed() override;
    void moved() override;
    void resized() override;

private:
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::DocumentWindow::keyPressed;

    NuvraWindowManager& owner;
    std::unique_ptr<NuvraChildWindowContent> content;
    std::unique_ptr<NuvraChildWindowContainer> container;
    juce::TooltipWindow tooltipWindow;
};
