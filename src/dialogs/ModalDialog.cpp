/*
 * Puts a component into a dialog window, either waiting in a nested loop for the result or
 * returning at once and reporting through a callback. All the ways in fill the same launch
 * options, add a tooltip window in the right look and hand over to NuvraDialogs. They differ in
 * who owns the content and in how long the tooltip window has to live.
 */
#include "dialogs/ModalDialog.h"

#include "lookandfeel/NuvraDefaultLooks.h"
#include "shared/NuvraDialogs.h"

namespace
{
// Leaves options.content alone: each caller must set it as owned or non-owned, which decides
// whether the window deletes it.
void setOptions(juce::DialogWindow::LaunchOptions& options, const juce::String& title, bool resizable,
                juce::Component* componentToCentreAround)
{
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colours::lightgrey;
    options.componentToCentreAround = componentToCentreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = resizable;
}
/** They float on the desktop, in the look of the instance that the dialog serves. */
void giveTooltipsTheirLook(juce::TooltipWindow& tooltips, juce::Component* componentToCentreAround)
{
    // With nothing to centre on, the look comes from the component that the current ScopedServing
    // names.
    NuvraDefaultLooks::giveLook(tooltips, componentToCentreAround != nullptr ? componentToCentreAround
                                                                             : NuvraDialogs::ScopedServing::current());
}
} // namespace

int showModalDialog(const juce::String& title, juce::Component* content, bool resizable,
                    juce::Component* componentToCentreAround)
{
    juce::DialogWindow::LaunchOptions options;
    setOptions(options, title, resizable, componentToCentreAround);
    options.content.setNonOwned(content);

    // Tooltips of the content show only while a tooltip window exists.
    juce::TooltipWindow tooltips;
    giveTooltipsTheirLook(tooltips, componentToCentreAround);
    // Returns only when the dialog is closed, so the local tooltip window lasts just as long as it
    // is needed.
    return NuvraDialogs::get().runModal(options);
}

void showDialog(const juce::String& title, std::unique_ptr<juce::Component> content, bool resizable,
                juce::Component* componentToCentreAround, std::function<void(int, juce::Component*)> onClosed)
{
    // Tooltips of the content show only while a tooltip window exists: this one goes with the callback.
    auto tooltips = std::make_shared<juce::TooltipWindow>();
    giveTooltipsTheirLook(*tooltips, componentToCentreAround);
    // Taken before release() empties the unique_ptr. It turns null if the content is deleted
    // before the callback runs, so onClosed gets a null pointer and not a dangling one.
    const juce::Component::SafePointer<juce::Component> shown(content.get());

    juce::DialogWindow::LaunchOptions options;
    setOptions(options, title, resizable, componentToCentreAround);
    options.content.setOwned(content.release());
    // The captured shared pointer is what keeps the tooltip window alive after this function
    // returns. Without it the tooltips would end at once.
    NuvraDialogs::get().showDialog(options,
                                   [tooltips, shown, onClosed](int result)
                                   {
                                       if (onClosed != nullptr)
                                           onClosed(result, shown.getComponent());
                                   });
}

void showDialog(const juce::String& title, juce::Component& content, bool resizable,
                juce::Component& componentToCentreAround, std::function<void(int)> onClosed)
{
    auto tooltips = std::make_shared<juce::TooltipWindow>();
    giveTooltipsTheirLook(*tooltips, &componentToCentreAround);
    juce::DialogWindow::LaunchOptions options;
    setOptions(options, title, resizable, &componentToCentreAround);
    // The window must not delete this content, which belongs to someone else; the callback
    // therefore gets the result alone.
    options.content.setNonOwned(&content);
    // The callback holds the tooltip window here too. An empty onClosed is allowed and simply not
    // called.
    NuvraDialogs::get().showDialog(options, [tooltips, onClosed](int result)
                                   { juce::NullCheckedInvocation::invoke(onClosed, result); });
}
