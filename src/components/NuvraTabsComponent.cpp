/*
 * Keeps a tabbed container in step with a value tree: every direct child of componentTree is one
 * tab, and adding or removing such a child is what makes or deletes the page. The add and remove
 * actions therefore only edit the tree, and the listener callbacks at the end do the work. The
 * shown tab travels the same way through uiTabsCurrentTab, which a click writes and whose reaction
 * moves the bar and calls the bound method. Controls on a page belong to their modulators, so they
 * are taken off before a page goes. A control remembers its place by componentTabName and
 * componentTabId, which must follow the tab order for a later reattach to succeed.
 */
#include "components/NuvraTabsComponent.h"

#include "components/NuvraDrawingHelpers.h"
#include "lookandfeel/NuvraControlLook.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResource.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraFontManager.h"
#include "shared/NuvraDialogs.h"

namespace
{
// When set, stands in for the popup menu and gives a tab counted from 0, or a negative number for
// none. Both answers are shared by all tabs controls, not held by one.
std::function<int(const juce::StringArray&)> chooseTabAnswer;
std::function<bool()> confirmAnswer;

// A name without a resource gives a null image rather than an error.
juce::Image imageOfResource(NuvraPanel& panel, const juce::String& name)
{
    auto* resource = panel.getResourceManager().getResource(name);
    return resource != nullptr ? resource->asImage() : juce::Image();
}

// The result is a separate list, so a caller may take controls off the page while going through
// it. A null page gives an empty list, and children that are not NuvraComponents are left out.
juce::Array<NuvraComponent*> controlsOn(const juce::Component* page)
{
    juce::Array<NuvraComponent*> controls;

    if (page != nullptr)
        for (auto* child : page->getChildren())
            if (auto* control = dynamic_cast<NuvraComponent*>(child))
                controls.add(control);

    return controls;
}
} // namespace

// --- The tabbed component ---

NuvraTabsInternal::NuvraTabsInternal(NuvraTabsComponent& tabsOwner)
    : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop), owner(tabsOwner)
{
}

void NuvraTabsInternal::currentTabChanged(int newCurrentTabIndex, const juce::String&)
{
    // While the tabs are rebuilt the framework selects the first one it gets: the saved current tab stays.
    if (owner.isRestoring())
        return;

    // The reaction to this property finds the bar already on the new tab, leaves it there and goes
    // on to call the bound method.
    owner.setProperty(Ids::uiTabsCurrentTab, newCurrentTabIndex);
}

// --- A page ---

NuvraTabsContentComponent::NuvraTabsContentComponent(const juce::ValueTree& tree, NuvraTabsComponent& tabsOwner)
    : tabTree(tree), owner(tabsOwner)
{
    // Read here because the listener added next hears only later changes.
    image = imageOfResource(owner.getOwner().getOwnerPanel(), tabTree[Ids::uiTabsTabBackgroundImage].toString());
    tabTree.addListener(this);
}

NuvraTabsContentComponent::~NuvraTabsContentComponent()
{
    tabTree.removeListener(this);
}

void NuvraTabsContentComponent::reloadImage()
{
    const auto reloaded =
        imageOfResource(owner.getOwner().getOwnerPanel(), tabTree[Ids::uiTabsTabBackgroundImage].toString());
    // Images compare by the pixel data they share, not by how they look, so a resource loaded
    // again counts as different even with identical pixels.
    if (reloaded != image)
        image = reloaded;
}

void NuvraTabsContentComponent::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // A tree's listener also hears changes in the trees below it; only the tab's own properties
    // matter here.
    if (tree != tabTree)
        return;

    if (property == Ids::uiTabsTabBackgroundImage)
        reloadImage();

    // Needed for every property, as paint reads the colour, layout and alpha straight from the
    // tree. Only the image is held in a member.
    repaint();
}

void NuvraTabsContentComponent::paint(juce::Graphics& g)
{
    g.fillAll(colourFromText(tabTree[Ids::uiTabsTabContentBackgroundColour]));
    NuvraGrouppingComponent::paintImage(g, image, getLocalBounds(), tabTree[Ids::uiTabsTabBackgroundImageLayout],
                                        tabTree[Ids::uiTabsTabBackgroundImageAlpha]);
}

// --- The control ---

NuvraTabsComponent::NuvraTabsComponent(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    // Must exist before the properties below are written: their reactions in
    // valueTreePropertyChanged use tabs without testing it for null.
    tabs = std::make_unique<NuvraTabsInternal>(*this);
    tabs->setName("nuvraTabs");
    tabs->setLookAndFeel(&tabsLook);
    attachInnerComponent(*tabs);

    owner.setProperty(Ids::modulatorVstExported, false);

    // The look's button text colour is the base for the tab texts, and brighter or darker shades
    // of it give the outlines, so a new control suits the look it is made under.
    const auto text = findDefaultColour(juce::TextButton::textColourOffId);
    const auto tabFont = getFontManager().fontToString(juce::Font(16.0f));

    setProperty(Ids::uiTabsCurrentTabChanged, "");
    setProperty(Ids::uiTabsDepth, 24);
    setProperty(Ids::uiTabsOutlineThickness, 1);
    setProperty(Ids::uiTabsTabOutline, 0.5);
    setProperty(Ids::uiTabsIndentThickness, 0);
    setProperty(Ids::uiTabsOrientation, 0);
    setProperty(Ids::uiTabsTabFont, tabFont);
    setProperty(Ids::uiTabsTextTabColour, colourToText(text));
    setProperty(Ids::uiTabsOutlineTabColour, colourToText(text.brighter(0.2f)));
    setProperty(Ids::uiTabsOutlineGlobalBackgroundColour, colourToText(text.darker(0.25f)));
    setProperty(Ids::uiTabsOutlineGlobalColour, "0x00000000");
    setProperty(Ids::uiTabsFrontTabOutline, 1.0);
    setProperty(Ids::uiTabsFrontTabFont, tabFont);
    setProperty(Ids::uiTabsFrontTabTextColour, colourToText(text));
    setProperty(Ids::uiTabsFrontTabOutlineColour, colourToText(text.brighter(0.5f)));
    // Zero for both actions: their reaction adds or asks only when the value is true.
    setProperty(Ids::uiTabsAddTab, 0);
    setProperty(Ids::uiTabsRemoveTab, 0);

    setSize(256, 256);
}

NuvraTabsComponent::~NuvraTabsComponent()
{
    // Comes first so that no tree change can reach the reactions, which use tabs, while it is
    // being taken apart.
    componentTree.removeListener(this);

    // The pages go with the tabbed component; their controls belong to their modulators and are only detached.
    for (int i = 0; i < tabs->getNumTabs(); ++i)
        if (auto* page = getPage(i))
            page->removeAllChildren();

    // The tabbed component points to tabsLook without owning it, so it lets go of the look and is
    // then deleted here, while that member still exists.
    tabs->setLookAndFeel(nullptr);
    removeChildComponent(tabs.get());
    tabs.reset();
    tabChangedMethod.bind(nullptr);
}

// An empty function for either one brings back the menu or the dialog.
void NuvraTabsComponent::setRemovalAnswersForTesting(std::function<int(const juce::StringArray&)> chooseTab,
                                                     std::function<bool()> confirm)
{
    chooseTabAnswer = std::move(chooseTab);
    confirmAnswer = std::move(confirm);
}

void NuvraTabsComponent::resized()
{
    tabs->setBounds(getUsableRect());
    NuvraComponent::resized();
}

// --- The value: the current tab ---

void NuvraTabsComponent::restoreState(const juce::ValueTree& savedState)
{
    // While isRestoring holds, the reaction to uiTabsCurrentTab selects nothing and
    // currentTabChanged stores nothing. The saved tab is therefore read from savedState
    // afterwards, and only an index that exists is used: with 3 tabs, a saved 5 changes nothing.
    NuvraComponent::restoreState(savedState);

    // The tabs are there only now.
    if (const auto* current = savedState.getPropertyPointer(Ids::uiTabsCurrentTab);
        current != nullptr && juce::isPositiveAndBelow((int) *current, tabs->getNumTabs()))
        tabs->getTabbedButtonBar().setCurrentTabIndex(*current, false);
}

void NuvraTabsComponent::setComponentValue(double newValue, bool sendChangeMessage)
{
    // A click does not change the modulator's value, so the value a panel load or a pasted copy gives back is not
    // the tab that was shown: the saved current tab is.
    const auto& panel = owner.getOwnerPanel();
    if (!sendChangeMessage && (panel.getRestoreState() || panel.getBootstrapState() || owner.isApplyingProgramValues()))
        return;

    // Compared before it is converted, so a huge value never reaches the conversion to int. With 3
    // tabs, 2.7 gives 2, 3 falls back to 0, and -2 stays negative until the test below makes it
    // -1. With no tabs, 0 ends as -1 too.
    int index = newValue < tabs->getNumTabs() ? truncateTo<int>(newValue) : 0;
    // The framework reports a change to -1 for any index outside the tabs, even when there was no current tab.
    if (!juce::isPositiveAndBelow(index, tabs->getNumTabs()))
        index = -1;
    tabs->getTabbedButtonBar().setCurrentTabIndex(index, true);

    // The value itself, not the tab it showed.
    if (sendChangeMessage)
        owner.getProcessor().setValue({truncateTo<int>(newValue), changedByGUI}, false, false);
}

// -1 when no tab is current.
double NuvraTabsComponent::getComponentValue()
{
    return tabs->getCurrentTabIndex();
}

// The highest index, not the count: 2 for 3 tabs, and -1 when there are none.
double NuvraTabsComponent::getComponentMaxValue()
{
    return tabs->getNumTabs() - 1;
}

int NuvraTabsComponent::getComponentMidiValue()
{
    return truncateTo<int>(getComponentValue());
}

// --- Pages and their controls ---

NuvraTabsContentComponent* NuvraTabsComponent::getPage(int tabIndex) const
{
    // An index outside the tabs gives null, which controlsOn and setOwned both accept.
    return dynamic_cast<NuvraTabsContentComponent*>(tabs->getTabContentComponent(tabIndex));
}

// Value trees are equal when they refer to the same node, not when their contents match, so two
// tabs with the same name and colours are still told apart.
int NuvraTabsComponent::indexOfTab(const juce::ValueTree& tabTree) const
{
    for (int i = 0; i < tabs->getNumTabs(); ++i)
        if (auto* page = getPage(i); page != nullptr && page->getTabTree() == tabTree)
            return i;

    return -1;
}

// Tells what the pages really hold. A control that merely names this container in componentTabName
// is missing until reattachChildren has placed it.
juce::Array<NuvraComponent*> NuvraTabsComponent::getOwnedChildren()
{
    juce::Array<NuvraComponent*> children;

    for (int i = 0; i < tabs->getNumTabs(); ++i)
        children.addArray(controlsOn(getPage(i)));

    return children;
}

// reattachChildren looks members up by this name, so one that kept the old name would not come
// back to its page.
void NuvraTabsComponent::modulatorNameChanged(const juce::String& newName)
{
    for (auto* child : getOwnedChildren())
        child->setProperty(Ids::componentTabName, newName);
}

void NuvraTabsComponent::customLookAndFeelChanged(juce::LookAndFeel* newLook)
{
    passLookAndFeel(getOwnedChildren(), newLook);
}

void NuvraTabsComponent::addTab(juce::ValueTree tabTree)
{
    const int count = tabs->getNumTabs();
    const auto background = colourToText(findDefaultColour(juce::ResizableWindow::backgroundColourId).darker(0.1f));
    // Fallbacks for what the tree lacks: a tab added by uiTabsAddTab arrives empty and takes them
    // all, while a saved one keeps its own values. With 2 tabs present, the new one gets index 2
    // and the name "Tab 2".
    const std::pair<const juce::Identifier&, juce::var> defaults[] = {
        {Ids::uiTabsTabIndex, count},
        {Ids::uiTabsTabName, "Tab " + juce::String(count)},
        {Ids::uiTabsTabContentBackgroundColour, background},
        {Ids::uiTabsTabBackgroundColour, background},
        {Ids::uiTabsTabBackgroundImage, noneChoice},
        {Ids::uiTabsTabBackgroundImageLayout, 36},
        {Ids::uiTabsTabBackgroundImageAlpha, 255},
    };

    // Each write also reaches tabPropertyChanged, which finds no page for this tree yet and
    // returns.
    for (const auto& [name, value] : defaults)
        if (!tabTree.hasProperty(name))
            tabTree.setProperty(name, value, nullptr);

    // The stored index decides the position, whatever the order in which the trees arrive; one
    // past the end appends. The true hands the page to the tabbed component, which deletes it
    // along with its tab.
    tabs->addTab(tabTree[Ids::uiTabsTabName].toString(), colourFromText(tabTree[Ids::uiTabsTabBackgroundColour]),
                 new NuvraTabsContentComponent(tabTree, *this), true, tabTree[Ids::uiTabsTabIndex]);
}

// Runs when the tab's tree has already left componentTree. The controls are removed first and the
// page last, since the page is deleted with its tab.
void NuvraTabsComponent::removeTab(const juce::ValueTree& tabTree)
{
    if ((int) tabTree[Ids::uiTabsTabIndex] < 0)
        return;

    // Found by its tree, not by the stored index, which earlier removals may have left behind.
    const int index = indexOfTab(tabTree);
    if (index < 0)
        return;

    auto* editor = owner.getOwnerPanel().getEditor(true);
    // Without a canvas, the loop removes each control's modulator through the panel instead.
    auto* canvas = editor != nullptr ? editor->getCanvas() : nullptr;

    // The list is gathered anew on every pass, because removing one control could take others with
    // it and leave stale pointers in an older list. Each pass takes the first control off the
    // page, so the loop ends.
    for (auto controls = controlsOn(getPage(index)); !controls.isEmpty(); controls = controlsOn(getPage(index)))
    {
        // The control may be deleted by the removal below. Afterwards its pointer is only
        // compared, and it is used again only if the page still lists it.
        auto* control = controls.getFirst();

        if (canvas != nullptr)
            canvas->removeComponent(control, true);
        else
            owner.getOwnerPanel().removeModulator(&control->getOwner());

        // A control whose modulator outlives it must not hold the loop.
        if (control == controlsOn(getPage(index)).getFirst())
            getPage(index)->removeChildComponent(control);
    }

    // Goes before the renumbering, which counts the tabs that are left. After tab 1 of 0, 1 and 2
    // is removed, the former tab 2 and its controls carry index 1.
    tabs->removeTab(index);
    renumberTabs();
}

void NuvraTabsComponent::renumberTabs()
{
    // The stored indices follow the tabs that are left, so that a later restore puts every page and its controls
    // where they were shown.
    for (int i = 0; i < tabs->getNumTabs(); ++i)
    {
        if (auto* page = getPage(i))
        {
            // A copied ValueTree refers to the same node, so the write below changes the page's
            // own tree.
            juce::ValueTree tree(page->getTabTree());
            tree.setProperty(Ids::uiTabsTabIndex, i, nullptr);

            for (auto* control : controlsOn(page))
                control->setProperty(Ids::componentTabId, i);
        }
    }
}

void NuvraTabsComponent::askAndRemoveTab()
{
    const auto names = tabs->getTabNames();
    // The answer counts from 0 and confirmRemoval from 1, so -1 becomes 0, which means nothing was
    // chosen.
    if (chooseTabAnswer)
        return confirmRemoval(chooseTabAnswer(names) + 1);

    juce::PopupMenu menu;
    // Item ids start at 1 because the menu reports 0 when it is dismissed.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem(i + 1, names[i], true, false);
    NuvraDefaultLooks::giveLook(menu, this);
    // The menu answers later, when this control may be gone, hence the SafePointer.
    menu.showMenuAsync(juce::PopupMenu::Options(),
                       [self = SafePointer<NuvraTabsComponent>(this)](int chosen)
                       {
                           if (self != nullptr)
                               self->confirmRemoval(chosen);
                       });
}

// Takes the tab's position counted from 1; zero or less ends the removal here.
void NuvraTabsComponent::confirmRemoval(int chosen)
{
    if (chosen <= 0)
        return;

    // Checks the control again, as the dialog too answers after this method has returned.
    const auto remove = [self = SafePointer<NuvraTabsComponent>(this), chosen]
    {
        if (self == nullptr)
            return;
        // Only the tree is changed here; valueTreeChildRemoved then calls removeTab, which clears
        // the page and deletes it.
        if (auto* page = self->getPage(chosen - 1); page != nullptr)
            self->componentTree.removeChild(page->getTabTree(), nullptr);
    };

    if (confirmAnswer)
    {
        if (confirmAnswer())
            remove();
        return;
    }

    NuvraDialogs::get().askAsync({"Removing tab",
                                  "Are you sure you want to remove this tab? All child components in it will also be "
                                  "removed",
                                  {"OK", "Cancel"},
                                  juce::MessageBoxIconType::QuestionIcon},
                                 [remove](int answer)
                                 {
                                     // Zero is the place of OK in the button list; any other
                                     // answer leaves the tab.
                                     if (answer == 0)
                                         remove();
                                 });
}

// --- Membership ---

void NuvraTabsComponent::setOwned(NuvraComponent* child, int tabIndex, bool shouldOwn)
{
    // A container cannot be placed on one of its own pages.
    if (child == nullptr || child == this)
        return;

    if (shouldOwn)
    {
        // The membership is written before the page is looked up. If the tab does not exist yet,
        // these properties are what reattachChildren later uses to place the control.
        child->setProperty(Ids::componentTabName, owner.getName(), true);
        child->setProperty(Ids::componentTabId, tabIndex, true);
        child->setProperty(Ids::componentGroupped, true, true);

        // Adding the control to the page also takes it away from its former parent.
        if (auto* page = getPage(tabIndex))
        {
            child->setVisible(true);
            page->addAndMakeVisible(child);
        }
        return;
    }

    // tabIndex plays no part when a control is let go.
    release(*child, Ids::componentTabName);
}

void NuvraTabsComponent::reattachChildren()
{
    // Each member returns to the page that its componentTabId names, which is why renumberTabs
    // keeps those ids equal to the tab positions.
    for (auto* component : membersToReattach(*this, Ids::componentTabName))
        setOwned(component, component->getProperty(Ids::componentTabId), true);
}

bool NuvraTabsComponent::isInterestedInDragSource(const SourceDetails& details)
{
    return isSelectionDrag(details);
}

void NuvraTabsComponent::itemDropped(const SourceDetails& details)
{
    if (isSelectionDrag(details))
        adoptSelection(details.localPosition);
}

void NuvraTabsComponent::adoptSelection(juce::Point<int> position)
{
    auto* editor = owner.getOwnerPanel().getEditor(true);
    if (editor == nullptr || editor->getSelection().getNumSelected() == 0)
        return;

    // The bar's depth is counted off whichever side it is on.
    const auto move = editor->getTransformToMoveSelection(position.x, position.y - tabs->getTabBarDepth());
    const int current = tabs->getCurrentTabIndex();
    // Controls already on any of the pages are skipped below, so a drop cannot move them from one
    // tab to another.
    const auto onPages = getOwnedChildren();

    for (auto* component : editor->getSelection().getItemArray())
    {
        if (component == nullptr || component == this || onPages.contains(component) ||
            (bool) component->getProperty(Ids::componentIsLocked))
            continue;

        // Read before the control changes parent, since the move is meant for the bounds it had
        // until now.
        const auto bounds = component->getBounds();
        setOwned(component, current, true);
        component->setBounds(bounds.transformedBy(move));
    }
}

// --- Properties ---

void NuvraTabsComponent::applyColours()
{
    // The pairs decide what a property colours, whatever its name suggests:
    // uiTabsOutlineGlobalColour fills the background and uiTabsOutlineGlobalBackgroundColour draws
    // the outline.
    const std::pair<int, const juce::Identifier&> colours[] = {
        {juce::TabbedComponent::backgroundColourId, Ids::uiTabsOutlineGlobalColour},
        {juce::TabbedComponent::outlineColourId, Ids::uiTabsOutlineGlobalBackgroundColour},
        {juce::TabbedButtonBar::tabOutlineColourId, Ids::uiTabsOutlineTabColour},
        {juce::TabbedButtonBar::tabTextColourId, Ids::uiTabsTextTabColour},
        {juce::TabbedButtonBar::frontOutlineColourId, Ids::uiTabsFrontTabOutlineColour},
        {juce::TabbedButtonBar::frontTextColourId, Ids::uiTabsFrontTabTextColour},
    };

    for (const auto& [colourId, property] : colours)
    {
        tabs->setColour(colourId, getColourProperty(property));

        // The tab buttons find the bar's colours in their look only, which is this control's own.
        if (colourId != juce::TabbedComponent::backgroundColourId && colourId != juce::TabbedComponent::outlineColourId)
            tabsLook.setColour(colourId, getColourProperty(property));
    }

    tabs->repaint();
    repaint();
}

// Passes on only the name and the bar colour, which the tabbed component keeps for itself. The
// page listens to its own tree for the rest, and a new stored index does not move the tab.
void NuvraTabsComponent::tabPropertyChanged(juce::ValueTree& tabTree, const juce::Identifier& property)
{
    const int index = indexOfTab(tabTree);
    if (index < 0)
        return;

    if (property == Ids::uiTabsTabName)
        tabs->setTabName(index, tabTree[property].toString());
    else if (property == Ids::uiTabsTabBackgroundColour)
        tabs->setTabBackgroundColour(index, colourFromText(tabTree[property]));
}

void NuvraTabsComponent::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
    {
        // Changes anywhere below componentTree arrive here, but only its direct children are tabs.
        if (tree.getParent() == componentTree)
            tabPropertyChanged(tree, property);
        return;
    }

    if (property == Ids::uiTabsOutlineThickness || property == Ids::uiTabsIndentThickness)
    {
        tabs->setOutline(getProperty(Ids::uiTabsOutlineThickness));
        tabs->setIndent(getProperty(Ids::uiTabsIndentThickness));
        repaint();
    }
    else if (property == Ids::uiTabsCurrentTabChanged)
    {
        // An empty name keeps the method bound before.
        if (getProperty(property).toString().isEmpty())
            return;

        bindMethod(tabChangedMethod, getProperty(property));
    }
    else if (property == Ids::uiTabsCurrentTab)
    {
        // After a click the bar is already on this index and is left alone. After a write from
        // elsewhere the bar switches, and its currentTabChanged writes the index back; the
        // comparison below keeps that from going round again.
        const int index = getProperty(property);
        auto& bar = tabs->getTabbedButtonBar();
        // A restore shows it once the tabs are back.
        if (!isRestoring() && bar.getCurrentTabIndex() != index)
            bar.setCurrentTabIndex(index, false);

        // Called after the bar has switched, so the method finds the new tab current.
        if (isCallable(tabChangedMethod))
            getMethodManager()->call(tabChangedMethod, &owner, index);
    }
    else if (property == Ids::uiTabsOutlineGlobalColour || property == Ids::uiTabsOutlineGlobalBackgroundColour ||
             property == Ids::uiTabsOutlineTabColour || property == Ids::uiTabsTextTabColour ||
             property == Ids::uiTabsFrontTabOutlineColour || property == Ids::uiTabsFrontTabTextColour)
    {
        applyColours();
    }
    else if (property == Ids::uiTabsFrontTabFont || property == Ids::uiTabsTabFont ||
             property == Ids::uiTabsFrontTabOutline || property == Ids::uiTabsTabOutline)
    {
        // Setting the same look again would do nothing, so it is dropped first; that makes the
        // tabs take up the changed fonts and outlines.
        tabs->setLookAndFeel(nullptr);
        tabs->setLookAndFeel(&tabsLook);
    }
    else if (property == Ids::uiTabsDepth)
    {
        if ((int) getProperty(property) != tabs->getTabBarDepth())
            tabs->setTabBarDepth(getProperty(property));
    }
    else if (property == Ids::uiTabsOrientation)
    {
        // The enum has only the values 0 to 3, so a stored 7 becomes 3 and -1 becomes 0 before the
        // cast.
        tabs->setOrientation((juce::TabbedButtonBar::Orientation) juce::jlimit(0, 3, (int) getProperty(property)));
    }
    else if (property == Ids::uiTabsAddTab || property == Ids::uiTabsRemoveTab)
    {
        // Actions, not state: a restore that copies them does nothing.
        if (isRestoring())
            return;

        if ((bool) getProperty(property))
        {
            // The empty child reaches addTab through valueTreeChildAdded, which fills in its
            // defaults. Removal has to ask first and may finish long after this reaction.
            if (property == Ids::uiTabsAddTab)
                componentTree.appendChild(juce::ValueTree(Ids::uiTabsTab), nullptr);
            else
                askAndRemoveTab();
        }

        // Put back to false because the tree reports only changes: a true left standing would make
        // the next request go unnoticed.
        setProperty(property, false);
        refreshPropertyPanes(*this);
    }
    else
    {
        NuvraComponent::valueTreePropertyChanged(tree, property);
        return;
    }

    // Depth, side, outline and indent all change the room left for the pages. During a restore
    // this is skipped, so the layout is not redone for each property.
    if (!isRestoring())
        resized();
}

void NuvraTabsComponent::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child)
{
    // Children added deeper in the tree are reported too, and are not tabs.
    if (parent == componentTree)
        addTab(child);
}

void NuvraTabsComponent::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int)
{
    // The position argument is unused: it counts the children of componentTree, whose order need
    // not be that of the tabs.
    if (parent == componentTree)
        removeTab(child);
}
