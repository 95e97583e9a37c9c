#include "shared/NuvraDialogs.h"

namespace
{
/** Hosts also run without a screen (scanning, rendering), where opening a window would crash. */
bool hasScreen()
{
    return !juce::Desktop::getInstance().isHeadless();
}

/** Hosts keep plug-in windows on top: behind one, a modal box would look like a hang. JUCE puts its boxes on top only
    while another of its windows is, and this one, never shown, serves for that.
*/
struct ScopedBoxesOnTop : juce::Component
{
    ScopedBoxesOnTop()
    {
        setAlwaysOnTop(true);
        setSize(1, 1);
        addToDesktop(0);
    }
};

/** The host may remove the last instance while an alert is showing. Left alone, JUCE deletes the box after the timers
    that it uses, and crashes. It deletes the newest of these objects first, so one made after the box is in time.
*/
class AlertCloser : private juce::DeletedAtShutdown
{
public:
    static void watch(juce::Component* box)
    {
        auto* closer = new AlertCloser(box);
        juce::ModalComponentManager::getInstance()->attachCallback(
            box, juce::ModalCallbackFunction::create([closer](int) { delete closer; }));
    }

private:
    explicit AlertCloser(juce::Component* alertBox) : box(alertBox) {}
    ~AlertCloser() override { box.deleteAndZero(); }

    juce::Component::SafePointer<juce::Component> box;
};

juce::MessageBoxOptions toOptions(const NuvraDialogs::Message& message)
{
    auto options =
        juce::MessageBoxOptions().withIconType(message.icon).withTitle(message.title).withMessage(message.text);
    for (const auto& button : message.buttons)
        options = options.withButton(button);
    return options.withAssociatedComponent(message.centreAround);
}

class ScreenDialogs final : public NuvraDialogs
{
public:
    using NuvraDialogs::askForText;

    void showAlert(const Message& message, std::function<void()> onClosed) override
    {
        // Always posted: JUCE would block another thread until the message thread had built the window.
        juce::MessageManager::callAsync(
            [message, onClosed]
            {
                const auto closed = [onClosed](int) { juce::NullCheckedInvocation::invoke(onClosed); };
                if (!hasScreen())
                    return closed(0);

                const ScopedBoxesOnTop onTop;
                juce::AlertWindow::showAsync(toOptions(message), closed);

                if (auto* box = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent()))
                    AlertCloser::watch(box);
            });
    }

    int ask(const Message& message) override
    {
        const int lastButton = message.buttons.size() - 1;
        if (!hasScreen())
            return lastButton;

        const ScopedWait wait;
        const ScopedBoxesOnTop onTop;

        // JUCE numbers the buttons from 1, except that the last is 0.
        const int result = juce::AlertWindow::show(toOptions(message));
        return result == 0 ? lastButton : result - 1;
    }

    juce::File chooseFile(const FileRequest& request) override { return chooseFiles(request)[0]; }

    juce::Array<juce::File> chooseFiles(const FileRequest& request) override
    {
        if (!hasScreen())
            return {};

        const ScopedWait wait;
        const ScopedBoxesOnTop onTop;

        // The desktop's chooser is another program and blocks nothing: the panel being saved could be closed under it.
        juce::Component inputBlocker;
        inputBlocker.enterModalState(false);

        juce::FileChooser chooser(request.title, request.initialFile, request.patterns, request.useNativeDialog);
        const bool chosen = request.kind == FileRequest::openFile    ? chooser.browseForFileToOpen()
                            : request.kind == FileRequest::openFiles ? chooser.browseForMultipleFilesToOpen()
                            : request.kind == FileRequest::saveFile  ? chooser.browseForFileToSave(true)
                                                                     : chooser.browseForDirectory();
        return chosen ? chooser.getResults() : juce::Array<juce::File>();
    }

    std::pair<int, juce::String> askForText(const TextRequest& request) override
    {
        if (!hasScreen())
            return {request.message.buttons.size() - 1, request.initialText};

        const ScopedWait wait;
        const ScopedBoxesOnTop onTop;

        const auto box = createTextInputWindow(request);
        box->setAlwaysOnTop(true);
        // As with ask, dismissing the box counts as the last button.
        const int result = box->runModalLoop();
        const int button = result == 0 ? request.message.buttons.size() - 1 : result - 1;
        if (request.chosen != nullptr)
            if (auto* list = box->getComboBoxComponent("choices"))
                *request.chosen = list->getText();
        return {button, box->getTextEditorContents("userInput")};
    }

    int runModal(juce::DialogWindow::LaunchOptions& options) override
    {
        if (!hasScreen())
            return 0;

        const ScopedWait wait;
        const std::unique_ptr<juce::DialogWindow> window(options.create());
        window->setAlwaysOnTop(true);
        return window->runModalLoop();
    }
};

std::atomic<NuvraDialogs*> replacementDialogs{nullptr};
} // namespace

std::unique_ptr<juce::AlertWindow> NuvraDialogs::createTextInputWindow(const TextRequest& request)
{
    const auto& message = request.message;
    auto box = std::make_unique<juce::AlertWindow>(message.title, message.text, message.icon, message.centreAround);
    box->addTextEditor("userInput", request.initialText, request.label, request.isPassword);
    if (!request.choices.isEmpty())
    {
        box->addComboBox("choices", request.choices, request.choiceLabel);
        box->getComboBoxComponent("choices")->setSelectedItemIndex(0, juce::dontSendNotification);
    }

    // Results count the buttons from 1, leaving 0 for a dismissed box.
    const int lastButton = message.buttons.size() - 1;
    for (int i = 0; i <= lastButton; ++i)
    {
        const auto key = !request.buttonsHaveKeys ? juce::KeyPress()
                         : i == 0                 ? juce::KeyPress(juce::KeyPress::returnKey)
                         : i == lastButton        ? juce::KeyPress(juce::KeyPress::escapeKey)
                                                  : juce::KeyPress();
        box->addButton(message.buttons[i], i + 1, key);
    }

    // The user types at once, and Tab goes on to the buttons; left alone, the framework gives the focus to a button.
    int focusOrder = 1;
    box->getTextEditor("userInput")->setExplicitFocusOrder(focusOrder++);
    if (auto* list = box->getComboBoxComponent("choices"))
        list->setExplicitFocusOrder(focusOrder++);
    for (auto* child : box->getChildren())
        if (dynamic_cast<juce::Button*>(child) != nullptr)
            child->setExplicitFocusOrder(focusOrder++);

    return box;
}

int NuvraDialogs::askForText(const Message& message, const juce::String& label, juce::String& text)
{
    auto [button, typed] = askForText({message, text, label, false, true});
    text = typed;
    return button;
}

NuvraDialogs& NuvraDialogs::get()
{
    static ScreenDialogs screenDialogs;
    auto* replacement = replacementDialogs.load();
    return replacement != nullptr ? *replacement : screenDialogs;
}

void NuvraDialogs::replaceWith(NuvraDialogs* replacement)
{
    replacementDialogs = replacement;
}
