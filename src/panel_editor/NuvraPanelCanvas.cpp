#include "panel_editor/NuvraPanelCanvas.h"

#include "components/NuvraComponent.h"
#include "components/NuvraComponentFactory.h"
#include "ids/NuvraIdentifiers.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraLog.h"

NuvraPanelCanvas::NuvraPanelCanvas(NuvraPanelEditor& editor) : owner(editor)
{
    setSize(600, 400);
}

void NuvraPanelCanvas::restoreState(const juce::ValueTree& savedPanelTree)
{
    for (const auto& child : savedPanelTree)
    {
        if (!child.hasType(Ids::modulator))
            continue;

        auto* component = addNewComponent(child);

        if (component == nullptr)
        {
            logWarning("NuvraPanelCanvas::restoreState failed to add component: " + child[Ids::name].toString());
            continue;
        }

        const auto saved = child.getChildWithName(Ids::component);

        if (saved[Ids::componentSentBack])
            component->toBack();

        component->setVisible(saved.getProperty(Ids::componentVisibility, true));
    }
}

NuvraComponent* NuvraPanelCanvas::addNewComponent(const juce::ValueTree& savedModulator)
{
    const auto saved = savedModulator.getChildWithName(Ids::component);

    if (!saved.isValid())
    {
        logError("NuvraPanelCanvas::addNewComponent a modulator without a component was attempted, not possible when "
                 "adding from a ValueTree");
        return nullptr;
    }

    const auto type = saved[Ids::uiType].toString();
    auto* modulator = owner.getPanel().createNewModulator(type.isEmpty() ? Ids::uiNone : juce::Identifier(type));
    modulator->restoreState(savedModulator);

    auto* component = modulator->getComponent();

    if (component == nullptr)
        return nullptr;

    const auto bounds =
        juce::Rectangle<int>::fromString(saved.getProperty(Ids::componentRectangle, "0 0 32 32").toString());

    if (!bounds.isEmpty())
        component->setBounds(bounds);

    place(*component);

    // A restore applies them once every modulator is there; a pasted copy must not wait for one.
    if (!owner.getPanel().getRestoreState())
        modulator->setProgramValues();

    return component;
}

NuvraComponent* NuvraPanelCanvas::addComponentOfType(const juce::Identifier& type, juce::Point<int> position)
{
    auto* modulator = owner.getPanel().createNewModulator(type);
    modulator->setComponentType(type);

    auto* component = modulator->getComponent();
    if (component == nullptr)
        return nullptr;

    component->setTopLeftPosition(position);
    place(*component);
    component->panelEditModeChanged(owner.getPanel().getEditMode());
    return component;
}

void NuvraPanelCanvas::place(NuvraComponent& component)
{
    addAndMakeVisible(component);
    owner.getSelection().addChangeListener(&component);
}

void NuvraPanelCanvas::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isPopupMenu())
        return;

    const auto position = event.getPosition();
    const bool editing = owner.getProperty(Ids::uiPanelEditMode);
    juce::Component::SafePointer<NuvraPanelCanvas> canvas(this);

    auto menu = NuvraComponentFactory::getAddComponentMenu(editing);
    menu.setLookAndFeel(&menuLook);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withMousePosition(),
                       [canvas, position](int chosen)
                       {
                           if (const auto* type = NuvraComponentFactory::menuIdToType(chosen);
                               type != nullptr && canvas != nullptr)
                               canvas->addComponentOfType(*type, position);
                       });
}

// Components cannot be selected yet, so there is nothing to copy or delete, and nothing copied to paste.

void NuvraPanelCanvas::copyToClipboard()
{
    logWarning("NuvraPanelCanvas::copyToClipboard is not available in this version");
}

void NuvraPanelCanvas::pasteFromClipboard()
{
    logWarning("NuvraPanelCanvas::pasteFromClipboard is not available in this version");
}

void NuvraPanelCanvas::deleteSelectedComponents()
{
    logWarning("NuvraPanelCanvas::deleteSelectedComponents is not available in this version");
}

void NuvraPanelCanvas::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour::fromString(owner.getProperty(Ids::uiPanelBackgroundColour).toString()));
}

void NuvraPanelCanvas::resized()
{
    if (!isTransformed())
        owner.setProperty(Ids::uiPanelCanvasRectangle, getBounds().toString());
}
