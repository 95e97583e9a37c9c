#pragma once

#include "shared/Juce.h"

/** Every alert, question, file chooser and modal dialog goes through here, so that tests can answer in the user's
    place. Message thread only, except for showAlert. Holding its lock is not enough: see callOnMessageThread.

    Inside a host the message thread is the host's: a nested loop would stop its windows, meters and timers. So what
    the system opens by itself uses the asynchronous forms (the ones taking a callback), and only a script that waits
    for its answer uses the waiting ones. An asynchronous form returns at once and calls back on the message thread
    once the user has answered; the tests' replacement may call back before it returns, so a caller does nothing
    after the call. The one who asked may be gone by then: the callback checks (a SafePointer or a weak reference).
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
        /** The box draws with the look of the instance whose window holds this component (by default the one it
            is centred around, or else the one a ScopedServing names); with none, with the process default. */
        juce::Component::SafePointer<juce::Component> servedBy{};
    };

    struct FileRequest
    {
        enum Kind
        {
            openFile,
            openFiles,
            saveFile,
            chooseFolder
        };

        Kind kind;
        juce::String title;
        juce::File initialFile;
        juce::String patterns;
        bool useNativeDialog = true;
        /** As for a message; only the framework's own chooser takes a look, the desktop's is another program. */
        juce::Component::SafePointer<juce::Component> servedBy{};
    };

    /** A question box with a line of text to fill in. */
    struct TextRequest
    {
        Message message;
        juce::String initialText, label;
        bool isPassword = false;

        /** Return presses the first button and Escape the last. */
        bool buttonsHaveKeys = false;

        /** With choices, the box also offers them in a list under the text, the first chosen at first; the text of
            the one left chosen goes to `chosen`. */
        juce::StringArray choices{};
        juce::String choiceLabel{};
        juce::String* chosen = nullptr;
    };

    struct TextAnswer
    {
        int button;
        juce::String text;
        /** The choice left in the list, when the request had choices. */
        juce::String chosen;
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

    /** Held while the system acts for a component (a command of its window, a script of its panel): the boxes and
        dialog windows opened meanwhile that name no component of their own serve that one. The innermost wins. */
    class ScopedServing
    {
    public:
        explicit ScopedServing(juce::Component* served);
        ~ScopedServing();
        static juce::Component* current();

    private:
        juce::Component::SafePointer<juce::Component> served;
        ScopedServing* outer;
        JUCE_DECLARE_NON_COPYABLE(ScopedServing)
    };

    virtual ~NuvraDialogs() = default;

    static NuvraDialogs& get();

    /** Null brings the real dialogs back. */
    static void replaceWith(NuvraDialogs* replacement);

    /** Returns at once and may be called from any thread but the audio thread. onClosed runs on the message thread. */
    virtual void showAlert(const Message& message, std::function<void()> onClosed = nullptr) = 0;

    /** Waits for one of up to three buttons and returns its position. Dismissing the box counts as the last one. */
    virtual int ask(const Message& message) = 0;

    /** juce::File() when the user cancels. */
    virtual juce::File chooseFile(const FileRequest& request) = 0;

    /** Several files, for openFiles; none when the user cancels. */
    virtual juce::Array<juce::File> chooseFiles(const FileRequest& request) = 0;

    /** Waits for a button and returns its position and the text in the box, whichever button closed it. Dismissing
        the box counts as the last button. */
    virtual std::pair<int, juce::String> askForText(const TextRequest& request) = 0;

    /** Like ask, with a labelled text box that starts with the text and returns what the user left in it. Return and
        Escape press the first and the last button. */
    int askForText(const Message& message, const juce::String& label, juce::String& text);

    /** The box that askForText shows on the screen; its text editor is named "userInput". */
    static std::unique_ptr<juce::AlertWindow> createTextInputWindow(const TextRequest& request);

    /** Shows a dialog window and waits for its modal result. */
    virtual int runModal(juce::DialogWindow::LaunchOptions& options) = 0;

    /** As ask, without waiting: onAnswer gets the button's position. */
    virtual void askAsync(const Message& message, std::function<void(int)> onAnswer) = 0;

    /** As chooseFiles, without waiting: onChosen gets none when the user cancels. */
    virtual void chooseFilesAsync(const FileRequest& request,
                                  std::function<void(const juce::Array<juce::File>&)> onChosen) = 0;

    /** As chooseFile, without waiting: onChosen gets juce::File() when the user cancels. */
    void chooseFileAsync(const FileRequest& request, std::function<void(const juce::File&)> onChosen);

    /** As askForText, without waiting; `request.chosen` is not used, the answer carries the choice. */
    virtual void askForTextAsync(const TextRequest& request, std::function<void(const TextAnswer&)> onAnswer) = 0;

    /** As the askForText above (Return and Escape press the first and last button), without waiting. */
    void askForTextAsync(const Message& message, const juce::String& label, const juce::String& text,
                         std::function<void(const TextAnswer&)> onAnswer);

    /** Shows a dialog window without waiting; onClosed gets its modal result, 0 after the close button, while the
        window and its content still exist. The content must be owned by the options or outlive the window. The window
        is deleted at once when the component it is centred around goes (onClosed then comes later, with 0), and
        before the plug-in is unloaded. */
    virtual void showDialog(juce::DialogWindow::LaunchOptions& options, std::function<void(int)> onClosed) = 0;
};
