#include "shared/NuvraDialogs.h"

#include "lookandfeel/NuvraDefaultLooks.h"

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

/** Closes a box or dialog window that we show without waiting, when the component that it belongs to goes, and before
    the plug-in is unloaded: the host may remove the last instance while it is showing. Left alone, JUCE deletes the
    box after the timers that it uses, and crashes. It deletes the newest of these objects first, so one made after
    the box is in time.
*/
class DialogCloser : private juce::DeletedAtShutdown, private juce::ComponentListener
{
public:
    static void watch(juce::Component* box, juce::Component* owner = nullptr)
    {
        if (box == nullptr)
            return;

        auto* closer = new DialogCloser(box, owner);
        // The box's other callbacks may still read it: the framework deletes it after them.
        juce::ModalComponentManager::getInstance()->attachCallback(box, juce::ModalCallbackFunction::create(
                                                                            [closer](int)
                                                                            {
                                                                                closer->box = nullptr;
                                                                                delete closer;
                                                                            }));
    }

private:
    DialogCloser(juce::Component* dialog, juce::Component* ownerComponent) : box(dialog), owner(ownerComponent)
    {
        if (owner != nullptr)
            owner->addComponentListener(this);
    }

    ~DialogCloser() override
    {
        if (owner != nullptr)
            owner->removeComponentListener(this);
        box.deleteAndZero();
    }

    void componentBeingDeleted(juce::Component& component) override
    {
        component.removeComponentListener(this);
        owner = nullptr;
        // At once: what the box shows may use its owner's owner, which may go next. Its callbacks still run, as
        // after a dismissal, and this goes with them.
        box.deleteAndZero();
    }

    juce::Component::SafePointer<juce::Component> box;
    juce::Component::SafePointer<juce::Component> owner;
};

/** The framework's own chooser, once it shows, takes the look of the instance that it serves. It makes its box with
    the newest instance's colours and shows it at once, so the look follows in the first message after. */
void giveChooserItsLook(const NuvraDialogs::FileRequest& request)
{
    juce::Component::SafePointer<juce::Component> served(
        request.servedBy != nullptr ? request.servedBy.getComponent() : NuvraDialogs::ScopedServing::current());
    if (served == nullptr)
        return;

    juce::MessageManager::callAsync(
        [served]
        {
            auto* box = dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent());
            if (box == nullptr || served == nullptr)
                return;
            NuvraDefaultLooks::giveLook(*box, served.getComponent());
            box->setBackgroundColour(box->getLookAndFeel().findColour(juce::AlertWindow::backgroundColourId));
        });
}

/** A file chooser being shown, with the blocker that keeps our windows from acting under it. Deleted when the user has
    chosen, or before the plug-in is unloaded.
*/
class PendingChooser : private juce::DeletedAtShutdown
{
public:
    using Callback = std::function<void(const juce::Array<juce::File>&)>;

    static void launch(const NuvraDialogs::FileRequest& request, Callback onChosen)
    {
        auto* pending = new PendingChooser(request);
        const auto flags =
            juce::FileBrowserComponent::canSelectFiles |
            (request.kind == NuvraDialogs::FileRequest::saveFile
                 ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                 : juce::FileBrowserComponent::openMode) |
            (request.kind == NuvraDialogs::FileRequest::openFiles ? juce::FileBrowserComponent::canSelectMultipleItems
                                                                  : 0);
        const auto folderFlags =
            juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

        giveChooserItsLook(request);
        pending->chooser.launchAsync(request.kind == NuvraDialogs::FileRequest::chooseFolder ? folderFlags : flags,
                                     [pending, onChosen](const juce::FileChooser& chooser)
                                     {
                                         const auto files = chooser.getResults();
                                         // The chooser touches nothing of itself after this call.
                                         delete pending;
                                         juce::NullCheckedInvocation::invoke(onChosen, files);
                                     });
    }

private:
    explicit PendingChooser(const NuvraDialogs::FileRequest& request)
        : chooser(request.title, request.initialFile, request.patterns, request.useNativeDialog)
    {
        // The desktop's chooser is another program and blocks nothing: the panel being saved could be closed under it.
        inputBlocker.enterModalState(false);
    }

    juce::Component inputBlocker;
    juce::FileChooser chooser;
};

/** Without a screen the answer still comes as the user's would: after the call. */
void later(std::function<void()> answer)
{
    juce::MessageManager::callAsync(std::move(answer));
}

juce::MessageBoxOptions toOptions(const NuvraDialogs::Message& message)
{
    auto options =
        juce::MessageBoxOptions().withIconType(message.icon).withTitle(message.title).withMessage(message.text);
    for (const auto& button : message.buttons)
        options = options.withButton(button);
    return options.withAssociatedComponent(message.centreAround);
}

juce::Component* servedBy(const NuvraDialogs::Message& message)
{
    if (message.servedBy != nullptr)
        return message.servedBy;
    if (message.centreAround != nullptr)
        return message.centreAround;
    return NuvraDialogs::ScopedServing::current();
}

juce::Component* servedBy(const juce::DialogWindow::LaunchOptions& options)
{
    return options.componentToCentreAround != nullptr ? options.componentToCentreAround
                                                      : NuvraDialogs::ScopedServing::current();
}

/** What the answer's callback opens serves the same component as the box that it answers: an export's questions,
    chooser and result follow one another in their instance's look. Message thread only. */
template <typename... Args>
std::function<void(Args...)> servingWhileCalled(juce::Component* served, std::function<void(Args...)> callback)
{
    if (callback == nullptr || served == nullptr)
        return callback;

    return [safe = juce::Component::SafePointer<juce::Component>(served), callback](Args... args)
    {
        const NuvraDialogs::ScopedServing serving(safe.getComponent());
        callback(args...);
    };
}

/** Whether the box of the instance that it serves is the system's own. */
bool nativeBox(const NuvraDialogs::Message& message)
{
    return NuvraDefaultLooks::lookFor(servedBy(message)).isUsingNativeAlertWindows();
}

/** A box as the framework makes one, in the look of the instance that it serves: the framework's own boxes take the
    newest instance's look, whichever instance they serve. */
std::unique_ptr<juce::AlertWindow> makeBox(const NuvraDialogs::Message& message)
{
    auto* served = servedBy(message);
    auto& look = NuvraDefaultLooks::lookFor(served);
    const auto options = toOptions(message);
    std::unique_ptr<juce::AlertWindow> box(look.createAlertWindow(
        options.getTitle(), options.getMessage(), options.getButtonText(0), options.getButtonText(1),
        options.getButtonText(2), options.getIconType(), options.getNumButtons(), message.centreAround));
    NuvraDefaultLooks::giveLook(*box, served);
    return box;
}

class ScreenDialogs final : public NuvraDialogs
{
public:
    using NuvraDialogs::askForText;
    using NuvraDialogs::askForTextAsync;

    void showAlert(const Message& message, std::function<void()> onClosed) override
    {
        // Whom it serves is known here and now, not once the message thread gets to it.
        auto shown = message;
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            shown.servedBy = servedBy(message);

        // Always posted: JUCE would block another thread until the message thread had built the window.
        juce::MessageManager::callAsync(
            [shown, onClosed = std::move(onClosed)]
            {
                const auto closed = [onClosed = servingWhileCalled(shown.servedBy.getComponent(), onClosed)](int)
                { juce::NullCheckedInvocation::invoke(onClosed); };
                if (!hasScreen())
                    return closed(0);

                const ScopedBoxesOnTop onTop;
                if (nativeBox(shown))
                    return juce::NativeMessageBox::showAsync(toOptions(shown), closed);

                auto* box = makeBox(shown).release();
                box->enterModalState(true, juce::ModalCallbackFunction::create(closed), true);
                DialogCloser::watch(box);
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
        const int result =
            nativeBox(message) ? juce::NativeMessageBox::show(toOptions(message)) : makeBox(message)->runModalLoop();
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
        giveChooserItsLook(request);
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
        NuvraDefaultLooks::giveLook(*box, servedBy(request.message));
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
        NuvraDefaultLooks::giveLook(*window, servedBy(options));
        return window->runModalLoop();
    }

    void askAsync(const Message& message, std::function<void(int)> onAnswer) override
    {
        onAnswer = servingWhileCalled(servedBy(message), std::move(onAnswer));
        // JUCE numbers the buttons from 1, except that the last is 0.
        const int lastButton = message.buttons.size() - 1;
        const auto answered = [onAnswer, lastButton](int result)
        { juce::NullCheckedInvocation::invoke(onAnswer, result == 0 ? lastButton : result - 1); };

        if (!hasScreen())
            return later([answered] { answered(0); });

        const ScopedBoxesOnTop onTop;
        if (nativeBox(message))
            return juce::NativeMessageBox::showAsync(toOptions(message), answered);

        auto* box = makeBox(message).release();
        box->enterModalState(true, juce::ModalCallbackFunction::create(answered), true);
        DialogCloser::watch(box, message.centreAround);
    }

    void chooseFilesAsync(const FileRequest& request,
                          std::function<void(const juce::Array<juce::File>&)> onChosen) override
    {
        if (!hasScreen())
            return later([onChosen] { juce::NullCheckedInvocation::invoke(onChosen, juce::Array<juce::File>()); });

        const ScopedBoxesOnTop onTop;
        auto* served = request.servedBy != nullptr ? request.servedBy.getComponent() : ScopedServing::current();
        PendingChooser::launch(request, servingWhileCalled(served, std::move(onChosen)));
    }

    void askForTextAsync(const TextRequest& request, std::function<void(const TextAnswer&)> onAnswer) override
    {
        onAnswer = servingWhileCalled(servedBy(request.message), std::move(onAnswer));
        const int lastButton = request.message.buttons.size() - 1;
        if (!hasScreen())
            return later([onAnswer, answer = TextAnswer{lastButton, request.initialText, request.choices[0]}]
                         { juce::NullCheckedInvocation::invoke(onAnswer, answer); });

        const ScopedBoxesOnTop onTop;
        auto* box = createTextInputWindow(request).release();
        box->setAlwaysOnTop(true);
        NuvraDefaultLooks::giveLook(*box, servedBy(request.message));
        const juce::Component::SafePointer<juce::AlertWindow> safeBox(box);

        // The callbacks run before the box is deleted. As with ask, dismissing the box counts as the last button.
        box->enterModalState(true,
                             juce::ModalCallbackFunction::create(
                                 [safeBox, onAnswer, lastButton](int result)
                                 {
                                     TextAnswer answer{result == 0 ? lastButton : result - 1, {}, {}};
                                     if (safeBox != nullptr)
                                     {
                                         answer.text = safeBox->getTextEditorContents("userInput");
                                         if (auto* list = safeBox->getComboBoxComponent("choices"))
                                             answer.chosen = list->getText();
                                     }
                                     juce::NullCheckedInvocation::invoke(onAnswer, answer);
                                 }),
                             true);
        DialogCloser::watch(box, request.message.centreAround);
    }

    void showDialog(juce::DialogWindow::LaunchOptions& options, std::function<void(int)> onClosed) override
    {
        onClosed = servingWhileCalled(servedBy(options), std::move(onClosed));
        if (!hasScreen())
            return later([onClosed] { juce::NullCheckedInvocation::invoke(onClosed, 0); });

        auto* window = options.create();
        window->setAlwaysOnTop(true);
        NuvraDefaultLooks::giveLook(*window, servedBy(options));
        window->enterModalState(true,
                                juce::ModalCallbackFunction::create(
                                    [onClosed](int result) { juce::NullCheckedInvocation::invoke(onClosed, result); }),
                                true);
        DialogCloser::watch(window, options.componentToCentreAround);
    }
};

std::atomic<NuvraDialogs*> replacementDialogs{nullptr};
thread_local NuvraDialogs::ScopedServing* innermostServing = nullptr;
} // namespace

NuvraDialogs::ScopedServing::ScopedServing(juce::Component* component)
    : served(component), outer(std::exchange(innermostServing, this))
{
}

NuvraDialogs::ScopedServing::~ScopedServing()
{
    innermostServing = outer;
}

juce::Component* NuvraDialogs::ScopedServing::current()
{
    for (auto* scope = innermostServing; scope != nullptr; scope = scope->outer)
        if (scope->served != nullptr)
            return scope->served;
    return nullptr;
}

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

void NuvraDialogs::chooseFileAsync(const FileRequest& request, std::function<void(const juce::File&)> onChosen)
{
    chooseFilesAsync(request, [onChosen](const juce::Array<juce::File>& files)
                     { juce::NullCheckedInvocation::invoke(onChosen, files.isEmpty() ? juce::File() : files[0]); });
}

void NuvraDialogs::askForTextAsync(const Message& message, const juce::String& label, const juce::String& text,
                                   std::function<void(const TextAnswer&)> onAnswer)
{
    askForTextAsync({message, text, label, false, true}, std::move(onAnswer));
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
