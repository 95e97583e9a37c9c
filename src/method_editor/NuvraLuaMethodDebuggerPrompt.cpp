/*
 * Connects the user with a debugger script that runs in the panel. Text from the script arrives in
 * processDebuggerOutput, is shown, and is then read line by line for pauses and for dump blocks
 * that fill the stack trace and variables views. While the script waits, runDebuggerLoop holds it
 * in a modal loop. A typed command or a button goes through sendCommand, which puts the command in
 * the history and ends that loop, after which popLastCommand hands it over. The block mode and
 * buffer carry a dump across lines and calls.
 */
#include "method_editor/NuvraLuaMethodDebuggerPrompt.h"

#include "lua/NuvraLuaDebugger.h"
#include "lua/NuvraLuaManager.h"
#include "method_editor/NuvraLuaMethodDebuggerViews.h"
#include "method_editor/NuvraLuaMethodEditArea.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraResources.h"

namespace
{
// The name is both the tooltip's text and the component name by which getButton and buttonClicked
// find the button, so it has to be unique. Only the tooltip is translated; the component name
// stays as written here.
struct ButtonEntry
{
    const char* name;
    const char* resource;
    const char* command; // null: no command
};

// In the order they are made; the layout places them left to right by the same index in `placing`.
const ButtonEntry buttonEntries[] = {
    {"Continue", "play_svg", "run"},
    {"Step Over", "appbar_debug_step_over_png", "over"},
    {"Step Into", "appbar_debug_step_into_png", "step"},
    {"Step Out", "appbar_debug_step_out_png", "out"},
    {"Restart", "appbar_debug_restart_png", "exit"},
    {"Stop", "stop_svg", nullptr},
    {"Clear", "cleanup_svg", nullptr},
};

// Twice the 32 pixels a button gets in resized, so that drawn icons are scaled down and not up.
constexpr int iconSize = 64;

// The end of the resource name picks the path: "_png" is decoded through the image cache, anything
// else is drawn as a Drawable onto a transparent square. An unknown name gives a null image, an
// unreadable drawing an empty square.
juce::Image loadIcon(const juce::String& resource)
{
    int size = 0;
    const auto* data = NuvraResources::getNamedResource(resource.toRawUTF8(), size);
    if (data == nullptr)
        return {};

    if (resource.endsWith("_png"))
        return juce::ImageCache::getFromMemory(data, size);

    juce::Image image(juce::Image::ARGB, iconSize, iconSize, true);
    if (auto drawable = juce::Drawable::createFromImageData(data, (size_t) size))
    {
        juce::Graphics g(image);
        drawable->drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    return image;
}

void setUpTextView(juce::TextEditor& view)
{
    view.setFont(juce::Font(juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain));
    view.setColour(juce::TextEditor::shadowColourId, juce::Colour(0x00000000));
    view.setPopupMenuEnabled(true);
    // Return then reaches textEditorReturnKeyPressed, which is how a typed command is sent.
    view.setReturnKeyStartsNewLine(false);
}
} // namespace

NuvraLuaMethodDebuggerPrompt::NuvraLuaMethodDebuggerPrompt(NuvraLuaMethodEditor& methodEditor) : owner(methodEditor)
{
    outputView = std::make_unique<juce::TextEditor>("Debugger output");
    setUpTextView(*outputView);
    outputView->setMultiLine(true, true);
    outputView->setReadOnly(true);
    outputView->setScrollbarsShown(true);
    outputView->setCaretVisible(false);
    outputView->setColour(juce::TextEditor::textColourId, juce::Colour(0xff5c5c5c));
    outputView->setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
    outputView->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xffffffff));
    addAndMakeVisible(*outputView);

    input = std::make_unique<juce::TextEditor>("Debugger input");
    setUpTextView(*input);
    input->setMultiLine(false);
    input->setScrollbarsShown(false);
    input->setCaretVisible(true);
    input->setColour(juce::TextEditor::highlightColourId, juce::Colour(0x5b247c8d));
    input->setColour(juce::TextEditor::outlineColourId, juce::Colour(0x8a000000));
    input->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xffffffff));
    input->setColour(juce::TextEditor::textColourId, juce::Colour(0xff000000));
    input->addListener(this);
    addAndMakeVisible(*input);

    for (const auto& entry : buttonEntries)
    {
        auto* button = buttons.add(new juce::ImageButton(entry.name));
        button->setTooltip(TRANS(entry.name));
        button->addListener(this);
        button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        const auto image = loadIcon(entry.resource);
        // One image serves all three states; only its opacity changes: 0.55 at rest, 0.85 under
        // the mouse and 1.0 while pressed. The threshold of 0 keeps transparent parts of the icon
        // clickable.
        button->setImages(false, true, true, image, 0.55f, {}, image, 0.85f, {}, image, 1.0f, {}, 0.0f);
        addAndMakeVisible(button);
    }

    concertina = std::make_unique<juce::ConcertinaPanel>();
    concertina->setName("Realtime information");
    concertina->setExplicitFocusOrder(50);
    addAndMakeVisible(*concertina);

    // Index 1 is this bar's place in the layout, between the output at 0 and the concertina at 2;
    // resized must pass the parts in that order.
    resizerBar = std::make_unique<juce::StretchableLayoutResizerBar>(&layout, 1, true);
    addAndMakeVisible(*resizerBar);

    // The concertina takes ownership of both views through the `true` below, so these plain
    // pointers are valid only as long as it lives.
    stackTrace = new NuvraLuaMethodDebuggerStackTrace(owner);
    variables = new NuvraLuaMethodDebuggerVars(owner);
    concertina->addPanel(0, stackTrace, true);
    concertina->addPanel(1, variables, true);

    // Negative values are shares of the whole width, positive ones pixels. At a width of 600 the
    // output prefers 354 and the concertina 234, with a fixed 8 for the bar.
    layout.setItemLayout(0, -0.001, -1.0, -0.59);
    layout.setItemLayout(1, 8, 8, 8);
    layout.setItemLayout(2, -0.001, -1.0, -0.39);

    // A view already showing this panel's debugger keeps it.
    if (auto* lua = owner.getPanel().getLuaManager())
        if (auto* debugger = lua->getDebugger(); debugger != nullptr && debugger->getAttachedView() == nullptr)
            debugger->attachView(this);

    // Comes last because it calls resized, which uses every child made above.
    setSize(600, 400);
}

NuvraLuaMethodDebuggerPrompt::~NuvraLuaMethodDebuggerPrompt()
{
    // The bridge holds a weak reference; it lets the script go on once this is gone.
    concertina.reset();
    buttons.clear();
}

juce::Button* NuvraLuaMethodDebuggerPrompt::getButton(const juce::String& name) const
{
    for (auto* button : buttons)
        if (button->getName() == name)
            return button;
    return nullptr;
}

// runDebuggerLoop, isWaiting and sendCommand must all mean the same component, or a command would
// not end the loop that was started.
juce::Component* NuvraLuaMethodDebuggerPrompt::getModalWindow() const
{
    // The window that hosts the method editor; the editor itself when it is shown on its own.
    if (auto* parent = owner.getParentComponent())
        return parent->getTopLevelComponent();
    return &owner;
}

bool NuvraLuaMethodDebuggerPrompt::isWaiting() const
{
    // Only the frontmost modal component counts: while another modal dialog lies over the window,
    // commands are refused.
    return juce::ModalComponentManager::getInstance()->getModalComponent(0) == getModalWindow();
}

void NuvraLuaMethodDebuggerPrompt::insertColouredText(const juce::String& text, juce::Colour colour)
{
    // A text editor gives inserted text its current text colour, so the colour is switched for
    // this insertion and then put back. Moving the caret to the end also drops a selection, which
    // the insertion would otherwise replace.
    const auto previous = outputView->findColour(juce::TextEditor::textColourId);
    outputView->setColour(juce::TextEditor::textColourId, colour);
    outputView->moveCaretToEnd();
    outputView->insertTextAtCaret(text);
    outputView->setColour(juce::TextEditor::textColourId, previous);
}

void NuvraLuaMethodDebuggerPrompt::sendCommand(const juce::String& command)
{
    if (!isWaiting())
        return logWarning("NuvraLuaMethodDebuggerPrompt::sendCommand debugger is not active");

    // The command has to be in the history before the loop ends, since popLastCommand takes it
    // from there. The history keeps the text as given; only the echo is trimmed.
    commandHistory.add(command);
    insertColouredText(command.trim() + "\n", juce::Colour(0xff000000));

    if (auto* window = getModalWindow(); isWaiting())
        window->exitModalState(1);
}

juce::String NuvraLuaMethodDebuggerPrompt::popLastCommand()
{
    // Takes the newest first and removes it: after "step" and "run" the first call gives "run",
    // the second "step", and a third an empty string.
    if (commandHistory.isEmpty())
        return {};

    const auto newest = commandHistory[commandHistory.size() - 1];
    commandHistory.remove(commandHistory.size() - 1);
    return newest;
}

// Blocks until the window leaves its modal state and gives 1 when sendCommand ended it. Messages
// are handled meanwhile, so the window or this view may be deleted inside the loop; the weak
// pointers are taken beforehand to notice that. Where modal loops are not permitted it returns 0
// at once.
int NuvraLuaMethodDebuggerPrompt::runDebuggerLoop()
{
    auto* window = getModalWindow();
    const juce::Component::SafePointer<juce::Component> alive(window);
    const juce::WeakReference<NuvraLuaDebuggerView> self(this);

    window->setVisible(true);
    window->toFront(true);
    input->grabKeyboardFocus();

#if JUCE_MODAL_LOOPS_PERMITTED
    const int result = window->runModalLoop();
#else
    const int result = 0;
#endif

    // A window closed or deleted meanwhile ends the loop with 0: the script goes on.
    return alive != nullptr && self != nullptr ? result : 0;
}

void NuvraLuaMethodDebuggerPrompt::processDebuggerOutput(const juce::String& text)
{
    owner.getEditArea().showDebuggerTab();
    insertColouredText(text, juce::Colour(0xff5c5c5c));

    // The script may write a whole block at once: each of its lines counts as a chunk of its own.
    int start = 0;
    while (start < text.length())
    {
        // The line break stays with its line, so that a collected block can be split into lines
        // again: "a\nb" is processed as "a\n" and then "b".
        const int lineEnd = text.indexOfChar(start, '\n');
        const int end = lineEnd < 0 ? text.length() : lineEnd + 1;
        processLine(text.substring(start, end));
        start = end;
    }
}

// Works as a small state machine over blockMode: 0 outside a block, 1 inside a stack trace, 2
// inside a variables dump. The mode outlives the call, so a block may arrive in several pieces.
void NuvraLuaMethodDebuggerPrompt::processLine(const juce::String& text)
{
    if (text.contains("Paused at file"))
    {
        const auto rest = text.fromFirstOccurrenceOf("Paused at file ", false, false);
        const auto name = rest.upToFirstOccurrenceOf(" ", false, false).trimEnd();
        const int line = text.contains(" line ") ? text.fromFirstOccurrenceOf(" line ", false, false)
                                                       .initialSectionContainingOnly("0123456789")
                                                       .getIntValue()
                                                 : 0;
        owner.openMethodAtLine(name, line);
    }

    if (text.contains("::start trace"))
    {
        // Starting with an empty buffer drops whatever a block without an end has left behind.
        blockBuffer.clear();
        blockMode = 1;
        return;
    }

    if (text.contains("::start dumpvar"))
    {
        blockBuffer.clear();
        blockMode = 2;
        return;
    }

    if (text.contains("::end"))
    {
        if (blockMode == 1)
            stackTrace->setStackTrace(blockBuffer);
        else if (blockMode == 2)
            variables->setVariables(blockBuffer);
        // Set back before the append below, so the end marker does not get into the buffer. An end
        // without a start reaches neither view.
        blockMode = 0;
    }

    if (blockMode != 0)
        blockBuffer << text;
}

void NuvraLuaMethodDebuggerPrompt::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    if (&editor != input.get())
        return;

    const auto text = input->getText();
    // Cleared first: the command ends the modal loop, and the script may run on before this returns.
    input->clear();
    sendCommand(text);
}

void NuvraLuaMethodDebuggerPrompt::buttonClicked(juce::Button* button)
{
    // A button's command takes the same way as a typed one, so a click while the debugger is not
    // waiting only logs a warning.
    for (const auto& entry : buttonEntries)
        if (button->getName() == entry.name)
        {
            if (entry.command != nullptr)
                sendCommand(entry.command);
            else if (juce::String(entry.name) == "Clear")
                outputView->setText({}, true);
            return;
        }
}

void NuvraLuaMethodDebuggerPrompt::resized()
{
    // Steps of 40 leave a gap of 8 between the buttons, which stand in the order of buttonEntries.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds(i * 40, 0, 32, 32);

    input->setBounds(0, getHeight() - 18, getWidth(), 18);

    juce::Component* parts[] = {outputView.get(), resizerBar.get(), concertina.get()};
    // The 50 is the button row of 32 plus the input line of 18: at a height of 400 the middle part
    // runs from 32 to 382.
    layout.layOutComponents(parts, 3, 0, 32, getWidth(), getHeight() - 50, false, true);

    // Both views stay in sight, one above the other.
    const int half = concertina->getHeight() / 2;
    concertina->setPanelSize(stackTrace, half, false);
    concertina->setPanelSize(variables, concertina->getHeight() - half, false);
}

void NuvraLuaMethodDebuggerPrompt::visibilityChanged()
{
    // isShowing also asks the parents, so the focus is not taken while an enclosing component is
    // hidden.
    if (isShowing())
        input->grabKeyboardFocus();
}
