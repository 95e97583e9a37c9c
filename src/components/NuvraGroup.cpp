#include "components/NuvraGroup.h"

#include "components/NuvraDrawingHelpers.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResource.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraFontManager.h"

NuvraGroupContentComponent::NuvraGroupContentComponent(NuvraGroup& ownerGroup)
    : juce::GroupComponent({}, {}), group(ownerGroup)
{
    setTextLabelPosition(juce::Justification::left);
    setColour(juce::GroupComponent::outlineColourId, juce::Colour());
    setInterceptsMouseClicks(false, true);
}

NuvraGroup::NuvraGroup(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    label.setFont(juce::Font(14.0f));
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false);
    attachInnerComponent(label);
    attachInnerComponent(content);

    owner.setProperty(Ids::modulatorIsStatic, true);
    owner.setProperty(Ids::modulatorVstExported, false);

    setProperty(Ids::uiGroupText, "Group Text");
    setProperty(Ids::uiGroupTextPlacement, "top");
    setProperty(Ids::uiGroupTextFont, getFontManager().fontToString(juce::Font(14.0f)));
    setProperty(Ids::uiGroupTextMargin, 18);
    setProperty(Ids::componentLabelVisible, true);
    setProperty(Ids::uiButtonLookAndFeel, "Default");
    setProperty(Ids::uiButtonLookAndFeelIsCustom, false);

    const auto* editor = owner.getOwnerPanel().getEditor(true);
    const auto panelLook = editor != nullptr ? editor->getProperty(Ids::uiPanelLookAndFeel).toString() : juce::String();

    if (panelLook == "V3" || panelLook == "V2" || panelLook == "V1")
    {
        setProperty(Ids::uiGroupTextColour, "0xff000000");
        setProperty(Ids::uiGroupBackgroundGradientType, 1);
        setProperty(Ids::uiGroupBackgroundColour1, "0xffa3a3a3");
        setProperty(Ids::uiGroupBackgroundColour2, "0xffffffff");
        setProperty(Ids::uiGroupOutlineGradientType, "Vertical");
        setProperty(Ids::uiGroupOutlineColour1, "0xffa3a3a3");
        setProperty(Ids::uiGroupOutlineColour2, "0xffffffff");
    }
    else
    {
        setProperty(Ids::uiGroupTextColour, colourToText(findColour(juce::Label::textColourId)));
        setProperty(Ids::uiGroupBackgroundGradientType, 0);
        writeLookColours();
    }

    setProperty(Ids::uiGroupOutlineThickness, 2.0);
    setProperty(Ids::uiGroupOutlineRoundAngle, 5.0);
    setProperty(Ids::uiGroupBackgroundImage, "");
    setProperty(Ids::uiGroupBackgroundImageLayout, 36);
    setProperty(Ids::uiGroupBackgroundImageAlpha, 255);
    setProperty(Ids::uiGroupBackgroundGradientType, 1);
    setProperty(Ids::uiButtonLookAndFeelIsCustom, false);

    owner.getObjectTree().addListener(this);
    setSize(128, 128);
}

NuvraGroup::~NuvraGroup()
{
    owner.getObjectTree().removeListener(this);
    componentTree.removeListener(this);

    // The members belong to their own modulators: hand them back rather than take them down with the group.
    for (auto* child : getOwnedChildren())
        content.removeChildComponent(child);

    removeChildComponent(&content);
    removeChildComponent(&label);
    look.release(*this);
}

void NuvraGroup::writeLookColours()
{
    const auto background = findColour(juce::ResizableWindow::backgroundColourId);
    const auto text = findColour(juce::DocumentWindow::textColourId);
    setProperty(Ids::uiGroupTextColour, colourToText(findColour(juce::Label::textColourId)));
    setProperty(Ids::uiGroupBackgroundColour1, colourToText(background.darker(0.1f)));
    setProperty(Ids::uiGroupBackgroundColour2, colourToText(background));
    setProperty(Ids::uiGroupOutlineGradientType, "SolidColour");
    setProperty(Ids::uiGroupOutlineColour1, colourToText(text.darker(0.2f)));
    setProperty(Ids::uiGroupOutlineColour2, colourToText(text));
}

void NuvraGroup::copyLookColours()
{
    // Unlike a new group's colours, a chosen look's come from the window background alone, outline too.
    const auto label = colourToText(findColour(juce::Label::textColourId));
    const auto background = findColour(juce::ResizableWindow::backgroundColourId);
    setProperty(Ids::componentLabelColour, label);
    setProperty(Ids::uiGroupTextColour, label);
    setProperty(Ids::uiGroupBackgroundGradientType, 0);
    setProperty(Ids::uiGroupBackgroundColour1, colourToText(background.darker(0.1f)));
    setProperty(Ids::uiGroupBackgroundColour2, colourToText(background));
    setProperty(Ids::uiGroupOutlineGradientType, "SolidColour");
    setProperty(Ids::uiGroupOutlineColour1, colourToText(background.darker(0.2f)));
    setProperty(Ids::uiGroupOutlineColour2, colourToText(background));
}

juce::Rectangle<float> NuvraGroup::getOutlineArea() const
{
    const auto usable = getUsableRect().toFloat();
    const auto thickness = (float) (double) getProperty(Ids::uiGroupOutlineThickness);
    return {usable.getX() + thickness / 2.0f, usable.getY() + thickness / 2.0f,
            juce::jmax(usable.getWidth() - thickness, 0.0f), juce::jmax(usable.getHeight() - thickness, 0.0f)};
}

void NuvraGroup::paint(juce::Graphics& g)
{
    const auto usable = getUsableRect();
    const auto thickness = (float) (double) getProperty(Ids::uiGroupOutlineThickness);
    const auto corner = (float) (double) getProperty(Ids::uiGroupOutlineRoundAngle);
    const auto area = getOutlineArea();

    gradientFromProperties(g, getBounds(), componentTree, Ids::uiGroupOutlineGradientType, Ids::uiGroupOutlineColour1,
                           Ids::uiGroupOutlineColour2);
    g.drawRoundedRectangle(area, corner, thickness);

    gradientFromProperties(g, getBounds(), componentTree, Ids::uiGroupBackgroundGradientType,
                           Ids::uiGroupBackgroundColour1, Ids::uiGroupBackgroundColour2);
    g.fillRoundedRectangle(area, corner);

    paintImage(g, backgroundImage, usable, getProperty(Ids::uiGroupBackgroundImageLayout),
               getProperty(Ids::uiGroupBackgroundImageAlpha));
}

void NuvraGroup::resized()
{
    const int w = getWidth(), h = getHeight();
    label.setBounds(textMargin, textMargin, w - 2 * textMargin, h - 2 * textMargin);
    content.setBounds(getUsableRect());
    NuvraComponent::resized();
}

void NuvraGroup::setComponentText(const juce::String& text)
{
    setProperty(Ids::uiGroupText, text, true);
}

juce::Array<NuvraComponent*> NuvraGroup::getOwnedChildren()
{
    juce::Array<NuvraComponent*> children;

    for (auto* child : content.getChildren())
        if (auto* control = dynamic_cast<NuvraComponent*>(child))
            children.add(control);

    return children;
}

void NuvraGroup::modulatorNameChanged(const juce::String& newName)
{
    for (auto* child : getOwnedChildren())
        child->setProperty(Ids::componentGroupName, newName, true);
}

void NuvraGroup::customLookAndFeelChanged(juce::LookAndFeel* newLook)
{
    passLookAndFeel(getOwnedChildren(), newLook);
}

void NuvraGroup::reloadResources(const juce::Array<NuvraPanelResource*>& changedResources)
{
    for (auto* resource : changedResources)
        if (resource != nullptr && resource->getName() == getProperty(Ids::uiGroupBackgroundImage).toString())
            reloadBackgroundImage();
}

void NuvraGroup::reloadBackgroundImage()
{
    auto* resource =
        owner.getOwnerPanel().getResourceManager().getResource(getProperty(Ids::uiGroupBackgroundImage).toString());
    backgroundImage = resource != nullptr ? resource->asImage() : juce::Image();
    repaint();
    resized();
}

bool NuvraGroup::isInterestedInDragSource(const SourceDetails& details)
{
    return isSelectionDrag(details);
}

void NuvraGroup::itemDropped(const SourceDetails& details)
{
    if (isSelectionDrag(details))
        adoptSelection(details.localPosition);
}

void NuvraGroup::adoptSelection(juce::Point<int> position)
{
    auto* editor = owner.getOwnerPanel().getEditor(true);
    if (editor == nullptr || editor->getSelection().getNumSelected() == 0)
        return;

    const auto move = editor->getTransformToMoveSelection(position.x, position.y);

    for (auto* component : editor->getSelection().getItemArray())
    {
        if (component == nullptr || component == this || component->getParentComponent() == &content ||
            (bool) component->getProperty(Ids::componentIsLocked))
            continue;

        const auto bounds = component->getBounds();
        setOwned(component, 0, true);
        component->setBounds(bounds.transformedBy(move));
    }
}

void NuvraGroup::setOwned(NuvraComponent* child, int, bool shouldOwn)
{
    if (child == nullptr || child == this)
        return;

    if (shouldOwn)
    {
        if (child->getParentComponent() != &content)
            content.addAndMakeVisible(child);

        child->setVisible(true);
        child->setProperty(Ids::componentGroupName, owner.getName(), true);
        child->setProperty(Ids::componentGroupped, true, true);
        return;
    }

    release(*child, Ids::componentGroupName);
}

void NuvraGroup::reattachChildren()
{
    for (auto* component : membersToReattach(*this, Ids::componentGroupName))
    {
        setOwned(component, 0, true);

        if ((bool) component->getProperty(Ids::componentSentBack))
            component->toBack();
    }
}

void NuvraGroup::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree && tree != owner.getObjectTree())
        return;

    if (property == Ids::uiGroupOutlineColour1 || property == Ids::uiGroupOutlineColour2 ||
        property == Ids::uiGroupBackgroundColour1 || property == Ids::uiGroupBackgroundColour2 ||
        property == Ids::uiGroupBackgroundGradientType || property == Ids::uiGroupOutlineGradientType ||
        property == Ids::uiGroupOutlineRoundAngle || property == Ids::uiGroupOutlineThickness)
    {
        repaint();
    }
    else if (property == Ids::uiButtonLookAndFeel)
    {
        look.lookPropertyChanged(*this, property, Ids::uiButtonLookAndFeelIsCustom, [this] { copyLookColours(); });
    }
    else if (property == Ids::uiGroupTextColour)
    {
        label.setColour(juce::Label::textColourId, getColourProperty(property));
    }
    else if (property == Ids::uiGroupText)
    {
        label.setText(getProperty(property).toString(), juce::dontSendNotification);
    }
    else if (property == Ids::uiGroupTextFont)
    {
        label.setFont(getFontManager().stringToFont(getProperty(property).toString()));
    }
    else if (property == Ids::uiGroupTextPlacement)
    {
        label.setJustificationType(justificationFromString(getProperty(property)));
    }
    else if (property == Ids::uiGroupTextMargin)
    {
        textMargin = getProperty(property);
    }
    else if (property == Ids::uiGroupBackgroundImage || property == Ids::uiGroupBackgroundImageAlpha ||
             property == Ids::uiGroupBackgroundImageLayout)
    {
        reloadBackgroundImage();
    }
    else if (tree == componentTree)
    {
        NuvraComponent::valueTreePropertyChanged(tree, property);
    }

    if (!isRestoring())
        resized();
}
