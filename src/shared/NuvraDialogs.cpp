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

    int askForText(const Message& message, const juce::String& label, juce::String& text) override
    {
        const int lastButton = message.buttons.size() - 1;
        if (!hasScreen())
            return lastButton;

        const ScopedWait wait;
        const ScopedBoxesOnTop onTop;

        juce::AlertWindow box(message.title, message.text, message.icon, message.centreAround);
        box.addTextEditor("name", text, label, false);
        for (int i = 0; i < message.buttons.size(); ++i)
        {
            // The first button takes Return, the last Escape; JUCE's results count from 1, except the last's 0.
            const auto key = i == 0            ? juce::KeyPress(juce::KeyPress::returnKey)
                             : i == lastButton ? juce::KeyPress(juce::KeyPress::escapeKey)
                                               : juce::KeyPress();
            box.addButton(message.buttons[i], i == lastButton ? 0 : i + 1, key);
        }

        const int result = box.runModalLoop();
        text = box.getTextEditorContents("name");
        return result == 0 ? lastButton : result - 1;
    }

    juce::File chooseFile(const FileRequest& request) override
    {
        if (!hasScreen())
            return {};

        const ScopedWait wait;
        const ScopedBoxesOnTop onTop;

        // The desktop's chooser is another program and blocks nothing: the panel being saved could be closed under it.
        juce::Component inputBlocker;
        inputBlocker.enterModalState(false);

        juce::FileChooser chooser(request.title, request.initialFile, request.patterns, request.useNativeDialog);
        const bool chosen = request.kind == FileRequest::openFile   ? chooser.browseForFileToOpen()
                            : request.kind == FileRequest::saveFile ? chooser.browseForFileToSave(true)
                                                                    : chooser.browseForDirectory();
        return chosen ? chooser.getResult() : juce::File();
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
