#pragma once

#include "dialogs/NuvraChildWindowContent.h"
#include "dialogs/NuvraLogTextView.h"
#include "plugin/NuvraLog.h"

/** Shows the log's MIDI lines, outgoing above incoming. Its View menu chooses what the log writes. */
class NuvraMIDIMon : public NuvraChildWindowContent, public NuvraLog::Listener
{
public:
    explicit NuvraMIDIMon(NuvraManager& manager);
    ~NuvraMIDIMon() override;

    juce::String getContentName() override { return "MIDI Monitor"; }
    juce::uint8 getType() override;

    juce::StringArray getMenuBarNames() override { return {"File", "View", "Filter"}; }
    juce::PopupMenu getMenuForIndex(int menuIndex, const juce::String& menuName) override;
    void menuItemSelected(int itemId, int menuIndex) override;

    void messageLogged(const NuvraLogMessage& message) override;
    void resized() override;

private:
    void addLine(NuvraLogTextView& view, const juce::Identifier& limitSetting, const NuvraLogMessage& message);

    NuvraManager& manager;
    juce::StretchableLayoutManager layout;
    juce::CodeDocument outputDocument, inputDocument;
    juce::StretchableLayoutResizerBar divider{&layout, 1, false};
    NuvraLogTextView outputView, inputView;
};
