/*
 * Hands a key to the selected item if exactly one is selected, then to the base tree view whatever
 * the item answered.
 */
#include "property_editor/NuvraValueTreeEditorTree.h"

#include "property_editor/NuvraValueTreeEditorItem.h"

bool NuvraValueTreeEditorTree::keyPressed(const juce::KeyPress& key)
{
    if (getNumSelectedItems() == 1)
        if (auto* item = dynamic_cast<NuvraValueTreeEditorItem*>(getSelectedItem(0)))
            item->keyPressed(key);

    return juce::TreeView::keyPressed(key);
}
