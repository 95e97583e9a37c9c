#pragma once

#include "shared/Juce.h"

#include <memory>

class NuvraChildWindow;
class NuvraChildWindowContent;
class NuvraManager;

/** Keeps at most one tool window of each kind, and remembers every kind's place and content state in a tree that its
    owner saves. The kinds are numbered by the derived class. Message thread only.
*/
class NuvraWindowManager
{
public:
    explicit NuvraWindowManager(NuvraManager& manager);
    virtual ~NuvraWindowManager();

    /** The name under which a kind is remembered. */
    virtual juce::String getWindowName(int kind) const = 0;

    bool isWindowOpen(int kind) const;

    /** Opens the window, still hidden, when it is not open. Null for a kind that has no content. */
    NuvraChildWindow* getWindow(int kind);

    /** Opens the window and, when asked to, brings it to the front. Tells the user when the kind has no content. */
    void showWindow(int kind, bool show = true);

    /** Opens a window at the given place, or else at the remembered one. Does nothing when it is open already. */
    void restoreWindow(int kind, const juce::String& windowState = {});

    void windowChanged(NuvraChildWindow* window);

    /** Deletes the window and its content. */
    void windowClosed(NuvraChildWindow* window);

    /** Takes over the saved entries of kinds that have none yet. Opens no window. */
    void restoreState(const juce::ValueTree& savedTree);

    /** Of type uiWindowManager. The owner adds it to its own tree. */
    juce::ValueTree& getManagerTree() { return managerTree; }

    NuvraManager& getManager() const { return manager; }

    /** Gives a content without a size a default one and waits for the dialog. The caller keeps the content. */
    static int showModalDialog(const juce::String& title, juce::Component* content, bool resizable,
                               juce::Component* componentToCentreAround);

    /** The same without waiting: the dialog owns the content, and onClosed gets it with the result (see showDialog). */
    static void showDialog(const juce::String& title, std::unique_ptr<juce::Component> content, bool resizable,
                           juce::Component* componentToCentreAround,
                           std::function<void(int result, juce::Component* content)> onClosed = nullptr);

protected:
    /** Null for a kind that has no content. */
    virtual std::unique_ptr<NuvraChildWindowContent> createContent(int kind) = 0;

    /** What a window's title has before the slash. */
    virtual juce::String getOwnerName() const = 0;

private:
    NuvraChildWindow* createWindow(int kind);
    NuvraChildWindow* findWindow(int kind) const;
    juce::ValueTree findEntry(const juce::String& windowName) const;

    NuvraManager& manager;
    juce::ValueTree managerTree;
    juce::OwnedArray<NuvraChildWindow> windows;

    JUCE_DECLARE_NON_COPYABLE(NuvraWindowManager)
};
