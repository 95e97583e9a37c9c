/*
 * Gives the content its default state tree and passes closeWindow() to the enclosing document
 * window, if any.
 */
#include "dialogs/NuvraChildWindowContent.h"

#include "ids/NuvraIdentifiers.h"

NuvraChildWindowContent::NuvraChildWindowContent() : contentState(Ids::uiChildWindowContentState) {}

void NuvraChildWindowContent::closeWindow()
{
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->closeButtonPressed();
}
