#pragma once

#include "plugin/NuvraCommands.h"
#include "plugin/NuvraMidiMenu.h"
#include "plugin/X11EventDrain.h"
#include "plugin/X11InputFocus.h"
#include "shared/Juce.h"

#include <memory>
#include <optional>

class NuvraManager;
class NuvraPanel;
class NuvraPanelEditor;
class NuvraProcessor;

/** The window that the host shows: the menu bar over the manager's document area. It is also the target of all
    commands, the model of the menus and, while it is open, the default look and feel. Message thread only. */
class NuvraEditor : public juce::AudioProcessorEditor,
                    public juce::ApplicationCommandTarget,
                    public juce::MenuBarModel,
                    public juce::LookAndFeel_V4
{
public:
    NuvraEditor(NuvraProcessor& processor, NuvraManager& manager);
    ~NuvraEditor() override;

    /** Shows or hides the menu bar and gives it the look that the active panel asks for. */
    void activePanelChanged();

    /** Affects the menu bar only. An unknown name gives the light V4 look. */
    void setLookAndFeelByName(const juce::String& lookName);

    /** An unknown name gives the light scheme. */
    static ColourScheme getColourSchemeByName(const juce::var& schemeName);

    bool isPanelActive(bool notRestricted = false) const;
    NuvraPanelEditor* getActivePanelEditor() const;
    NuvraPanel* getActivePanel() const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& textLayout) override;

    // NuvraEditorCommands.cpp
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform(const InvocationInfo& info) override;

    // NuvraEditorMenus.cpp
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int menuIndex, const juce::String& menuName) override;
    void menuItemSelected(int itemId, int menuIndex) override;

protected:
    /** The clock, in milliseconds, by which commands that repeat too quickly are dropped. */
    virtual double getCommandTime() const { return juce::Time::getMillisecondCounterHiRes(); }

private:
    bool isRestricted() const;
    int getMenuBarHeight() const;
    void becomeDefaultLookAndFeel();
    void resignAsDefaultLookAndFeel();
    void setUpCommands();
    void restoreBounds();
    void applyResizeRules(const NuvraPanelEditor& panelEditor, juce::Rectangle<int> initialBounds);
    void readHiddenMenus(const NuvraPanelEditor& panelEditor);

    bool isAvailable(NuvraCommands::Availability availability) const;
    bool isCommandTicked(juce::CommandID commandID) const;

    juce::PopupMenu createFileMenu();
    void openRecentFile(int index);

    NuvraProcessor& owner;
    NuvraManager& manager;

    juce::String menuBarLookName;
    std::unique_ptr<juce::LookAndFeel> menuBarLook;
    // Before the menu bar, which asks for the menu names while it is built.
    bool hideProgramsMenu = false;
    juce::MenuBarComponent menuBar{this};
    juce::ResizableCornerComponent resizeCorner{this, nullptr};
    juce::TooltipWindow tooltipWindow{this};

    std::optional<double> lastCommandTime;
    NuvraMidiMenu midiMenu;
    X11InputFocus inputFocus{*this};
    X11EventDrain eventDrain;

    JUCE_DECLARE_NON_COPYABLE(NuvraEditor)
};
