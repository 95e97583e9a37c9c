#pragma once

#include "shared/Juce.h"

/** Every alert, question, file chooser and modal dialog goes through here, so that tests can answer in the user's
    place. Message thread only, except for showAlert. Holding its lock is not enough: see callOnMessageThread.
*/
class NuvraDialogs
{
public:
    struct Message
    {
        juce::String title, text;
        juce::StringArray buttons{"OK"};
        juce::MessageBoxIconType icon = juce::MessageBoxIconType::WarningIcon;
        juce::Component::SafePointer<juce::Component> centreAround{};
    };

    struct FileRequest
    {
        enum Kind
        {
            openFile,
            saveFile,
            chooseFolder
        };

        Kind kind;
        juce::String title;
        juce::File initialFile;
        juce::String patterns;
        bool useNativeDialog = true;
    };

    /** Held around a nested message loop. The code waiting below it may be using a panel, which must stay alive. */
    class ScopedWait
    {
    public:
        ScopedWait() { ++count; }
        ~ScopedWait() { --count; }
        static bool isActive() { return count > 0; }

    private:
        static inline int count = 0;
        JUCE_DECLARE_NON_COPYABLE(ScopedWait)
    };

    virtual ~NuvraDialogs() = default;

    static NuvraDialogs& get();

    /** Null brings the real dialogs back. */
    static void replaceWith(NuvraDialogs* replacement);

    /** Returns at once and may be called from any thread but the audio thread. onClosed runs on the message thread. */
    virtual void showAlert(const Message& message, std::function<void()> onClosed = nullptr) = 0;

    /** Waits for one of up to three buttons and returns its position. Dismissing the box counts as the last one. */
    virtual int ask(const Message& message) = 0;

    /** Like ask, with a labelled text box that starts with the text and returns what the user left in it. */
    virtual int askForText(const Message& message, const juce::String& label, juce::String& text) = 0;

    /** juce::File() when the user cancels. */
    virtual juce::File chooseFile(const FileRequest& request) = 0;

    /** Shows a dialog window and waits for its modal result. */
    virtual int runModal(juce::DialogWindow::LaunchOptions& options) = 0;
};
