#include "lookandfeel/NuvraControlLook.h"

#include "components/NuvraComponent.h"
#include "lookandfeel/NuvraColourSchemes.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraManager.h"

NuvraControlLook::~NuvraControlLook()
{
    // The owner should have released it; a control still drawn with it would point at freed memory.
    if (lookedAfter != nullptr)
        release(*lookedAfter);
}

void NuvraControlLook::lookPropertyChanged(NuvraComponent& control, const juce::Identifier& lookProperty,
                                           const juce::Identifier& customFlag,
                                           const std::function<void()>& writeColours)
{
    const auto name = control.getProperty(lookProperty).toString();
    auto newLook = shareControlLookForScheme(name);

    // The control is switched to its new look (or to none) before the old one goes.
    control.setLookAndFeel(newLook.get());
    look = std::move(newLook);
    lookedAfter = &control;

    if (name == "Default")
        control.setProperty(customFlag, false);

    if (!(bool) control.getProperty(customFlag))
        applySchemeColours(control, customFlag, writeColours);
}

void NuvraControlLook::applySchemeColours(NuvraComponent& control, const juce::Identifier& customFlag,
                                          const std::function<void()>& writeColours)
{
    if (control.isRestoring())
        return;

    writeColours();
    control.setProperty(customFlag, false);
    refreshPropertyPanes(control);
}

void NuvraControlLook::release(juce::Component& control)
{
    // Only the last holder takes the control off: a look that others hold outlives the control, and taking it off
    // would tell every part of a control that is going that its look changed.
    if (look != nullptr && look.use_count() == 1 && &control.getLookAndFeel() == look.get())
        control.setLookAndFeel(nullptr);

    // Other controls may still draw with it; it goes with the last of them.
    look.reset();
    lookedAfter = nullptr;
}

void refreshPropertyPanes(NuvraComponent& control)
{
    auto* panel = control.getOwner().getOwnerPanel().getManager().getActivePanel();
    auto* editor = panel != nullptr ? panel->getEditor(false) : nullptr;

    if (editor != nullptr)
        editor->refreshPropertyPanes();
}
