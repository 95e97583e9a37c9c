#pragma once

#include "shared/Juce.h"

/** A tree view that lets a single selected value-tree item see the keys first (F2 renames). */
class NuvraValueTreeEditorTree : public juce::TreeView
{
public:
    using juce::TreeView::TreeView;

    bool keyPressed(const juce::KeyPress& key) override;
};
