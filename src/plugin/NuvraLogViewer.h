#pragma once

#include "dialogs/NuvraChildWindowContent.h"
#include "dialogs/NuvraLogTextView.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraLogViewerTokeniser.h"

/** Shows the log's entries while its window is visible, but for those that the console and the monitor show. */
class NuvraLogViewer : public NuvraChildWindowContent, public NuvraLog::Listener
{
public:
    explicit NuvraLogViewer(NuvraManager& manager);
    ~NuvraLogViewer() override;

    juce::String getContentName() override { return "Log viewer"; }
    juce::uint8 getType() override;

    juce::StringArray getMenuBarNames() override { return {"File", "View"}; }
    juce::PopupMenu getMenuForIndex(int menuIndex, const juce::String& menuName) override;
    void menuItemSelected(int itemId, int menuIndex) override;

    void messageLogged(const NuvraLogMessage& message) override;
    void resized() override;

private:
    enum MenuItem
    {
        closeItem = 1,
        clearItem
    };

    NuvraLog& log;
    juce::CodeDocument document;
    NuvraLogViewerTokeniser tokeniser;
    NuvraLogTextView view;
};
