#include "dialogs/ModalDialog.h"

#include "shared/NuvraDialogs.h"

int showModalDialog(const juce::String& title, juce::Component* content, bool resizable,
                    juce::Component* componentToCentreAround)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colours::lightgrey;
    options.content.setNonOwned(content);
    options.componentToCentreAround = componentToCentreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = resizable;

    // Tooltips of the content show only while a tooltip window exists.
    const juce::TooltipWindow tooltips;
    return NuvraDialogs::get().runModal(options);
}
