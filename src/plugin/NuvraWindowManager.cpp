/*
 * Opens tool windows on demand and keeps an entry in managerTree for each window name, which
 * outlives the window. getWindow goes through restoreWindow, which creates the window, places it
 * and then gives the content its saved state. windowChanged writes a window's place into its
 * entry, and windowClosed does so a last time before deleting the window.
 */
#include "plugin/NuvraWindowManager.h"

#include "dialogs/ModalDialog.h"
#include "dialogs/NuvraChildWindow.h"
#include "ids/NuvraIdentifiers.h"
#include "shared/NuvraDialogs.h"
#include "shared/Utilities.h"

NuvraWindowManager::NuvraWindowManager(NuvraManager& owner) : manager(owner), managerTree(Ids::uiWindowManager) {}

NuvraWindowManager::~NuvraWindowManager() = default;

bool NuvraWindowManager::isWindowOpen(int kind) const
{
    return findWindow(kind) != nullptr;
}

// Null as well on a headless desktop, where createWindow makes nothing.
NuvraChildWindow* NuvraWindowManager::getWindow(int kind)
{
    restoreWindow(kind);
    return findWindow(kind);
}

// With show false a missing window is still created, but stays hidden, and an open one keeps its
// visibility.
void NuvraWindowManager::showWindow(int kind, bool show)
{
    auto* window = getWindow(kind);

    if (window == nullptr)
    {
        NuvraDialogs::get().showAlert({"Window not available", "The \"" + getWindowName(kind) +
                                                                   "\" window is not part of this version of Nuvra."});
    }
    else if (show)
    {
        window->setVisible(true);
        window->toFront(true);
    }
}

void NuvraWindowManager::restoreWindow(int kind, const juce::String& windowState)
{
    // Looked up first: placing the window records it, which makes an entry when there is none.
    auto entry = findEntry(getWindowName(kind));
    // Without an entry this is empty, which leads to the centring below.
    const auto place = windowState.isNotEmpty() ? windowState : entry[Ids::uiChildWindowState].toString();
    auto* window = createWindow(kind);

    // createWindow gives null for an open window too, which leaves its place and content
    // untouched.
    if (window == nullptr)
        return;

    if (place.isEmpty())
        window->centreWithSize(window->getWidth(), window->getHeight());
    else
        window->restorePlace(place);

    // On a first opening there is no saved state to hand over, and windowChanged attaches the
    // content's state itself.
    if (entry.isValid())
    {
        auto& content = *window->getContent();
        content.restoreState(entry.getChildWithName(Ids::uiChildWindowContentState));
        // The old state has been read by now. Dropping it first keeps the entry at one child, the
        // state the content reports after restoring.
        entry.removeAllChildren(nullptr);
        entry.appendChild(content.getContentState(), nullptr);
    }
}

void NuvraWindowManager::windowChanged(NuvraChildWindow* window)
{
    // Between being added and getting its content in createWindow, a window has nothing to record.
    if (window == nullptr || window->getContent() == nullptr)
        return;

    const auto name = getWindowName(window->getType());
    auto entry = findEntry(name);

    if (!entry.isValid())
    {
        entry = juce::ValueTree(Ids::uiChildWindow, {{Ids::uiChildWindowName, name}},
                                {window->getContent()->getContentState()});
        managerTree.appendChild(entry, nullptr);
    }

    // For an existing entry only the place is renewed here; its content state child is left alone.
    entry.setProperty(Ids::uiChildWindowState, window->getPlace(), nullptr);
}

// The place is read first, because removeObject deletes the window and leaves the pointer
// dangling.
void NuvraWindowManager::windowClosed(NuvraChildWindow* window)
{
    windowChanged(window);
    windows.removeObject(window);
}

// Appends copies, since a tree node can have only one parent and savedTree must stay whole while
// it is walked.
void NuvraWindowManager::restoreState(const juce::ValueTree& savedTree)
{
    copyPropertiesWithPrefix(savedTree, managerTree, {});

    // A second entry of a name would never be read, and would double the state with every save and restore.
    for (const auto& entry : savedTree)
        if (!findEntry(entry[Ids::uiChildWindowName]).isValid())
            managerTree.appendChild(entry.createCopy(), nullptr);
}

int NuvraWindowManager::showModalDialog(const juce::String& title, juce::Component* content, bool resizable,
                                        juce::Component* componentToCentreAround)
{
    // Each side gets its default separately: 0 by 300 becomes 400 by 300.
    content->setSize(content->getWidth() == 0 ? 400 : content->getWidth(),
                     content->getHeight() == 0 ? 500 : content->getHeight());

    return ::showModalDialog(title, content, resizable, componentToCentreAround);
}

void NuvraWindowManager::showDialog(const juce::String& title, std::unique_ptr<juce::Component> content, bool resizable,
                                    juce::Component* componentToCentreAround,
                                    std::function<void(int, juce::Component*)> onClosed)
{
    content->setSize(content->getWidth() == 0 ? 400 : content->getWidth(),
                     content->getHeight() == 0 ? 500 : content->getHeight());

    ::showDialog(title, std::move(content), resizable, componentToCentreAround, std::move(onClosed));
}

NuvraChildWindow* NuvraWindowManager::createWindow(int kind)
{
    // Hosts also run without a screen, where making a window would crash.
    if (isWindowOpen(kind) || juce::Desktop::getInstance().isHeadless())
        return nullptr;

    // Made before the window, so that a kind without content leaves no empty window in the array.
    auto content = createContent(kind);

    if (content == nullptr)
        return nullptr;

    // The array owns the window, so the returned pointer holds until windowClosed.
    auto* window = windows.add(std::make_unique<NuvraChildWindow>(*this));
    // The title needs the content's name, so it is set before the content is moved away.
    window->setName(getOwnerName() + "/" + content->getContentName());
    window->setContent(std::move(content));
    return window;
}

NuvraChildWindow* NuvraWindowManager::findWindow(int kind) const
{
    for (auto* window : windows)
        if (window->getType() == kind)
            return window;

    return nullptr;
}

// The result shares its node with managerTree, so writing to it changes the remembered state. It
// is invalid when no entry has the name.
juce::ValueTree NuvraWindowManager::findEntry(const juce::String& windowName) const
{
    return managerTree.getChildWithProperty(Ids::uiChildWindowName, windowName);
}
