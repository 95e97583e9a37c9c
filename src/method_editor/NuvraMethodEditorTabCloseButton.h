#pragma once

#include "shared/Juce.h"

class NuvraLuaMethodEditor;

/** The cross on a method tab. It finds its tab when pressed, as indices shift when tabs close. */
class NuvraMethodEditorTabCloseButton : public juce::Button
{
public:
    explicit NuvraMethodEditorTabCloseButton(NuvraLuaMethodEditor& owner);

    /** The index of the tab that carries the button, -1 when none does. */
    int findTabIndex() const;

    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    const juce::Path& getBar(int look, int bar) const { return crosses[look][bar]; }

private:
    NuvraLuaMethodEditor& owner;
    juce::Path crosses[3][2]; // normal, highlighted, pressed
};
