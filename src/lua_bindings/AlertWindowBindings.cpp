/*
 * Gives Lua scripts alert windows, message boxes, message bubbles and the window style constants.
 * A script either builds its own window, runs it modally and gets the result back, also through a
 * handler, or calls one of the static box functions, which go to NuvraDialogs. The calls that wait
 * for the user require the message thread first and pass on which panel the calling state serves.
 * Messages and text blocks of a script's own window pass a length check before the framework gets
 * them. The register functions at the end tie all this to Lua names.
 */
#include "lookandfeel/NuvraDefaultLooks.h"
#include "lua/NuvraLuaObjectWrapper.h"
#include "lua/bindings/MessageThreadGuard.h"
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LAlertWindow.h"
#include "lua_bindings/LuaScriptContext.h"
#include "lua_bindings/LuaUnmatched.h"
#include "lua_bindings/LuaWidgets.h"
#include "shared/LuaUtilities.h"
#include "shared/NuvraDialogs.h"

namespace
{
/** The window lays its text out in a time that grows with the square of a long word's length: 10,000 letters
    without a space held the message thread for seconds. */
const juce::String& alertText(const char* call, const juce::String& text)
{
    // The limit itself is allowed: 8192 characters pass, 8193 throw. The length counts characters,
    // not UTF-8 bytes. The name of the call goes into the error, so that a script's author can
    // tell which call was refused.
    constexpr int longest = 8192;
    if (text.length() > longest)
        throw std::length_error(std::string(call) + ": an alert window's text has at most " + std::to_string(longest) +
                                " characters, not " + std::to_string(text.length()));
    // Hands back the very reference it was given, so the check can sit inside an argument list.
    // The LAlertWindow constructor relies on this: the text is checked before the base window is
    // built.
    return text;
}

void setMessage(juce::AlertWindow& window, const juce::String& message)
{
    window.setMessage(alertText("setMessage", message));
}

void addTextBlock(juce::AlertWindow& window, const juce::String& text)
{
    window.addTextBlock(alertText("addTextBlock", text));
}
} // namespace

// LAlertWindow

LAlertWindow::LAlertWindow(const juce::String& title, const juce::String& message, int iconType)
    : juce::AlertWindow(title, alertText("AlertWindow", message), static_cast<juce::MessageBoxIconType>(iconType))
{
}

// Stores the function that runModalLoop calls once the window is closed. A later call replaces the
// earlier handler.
void LAlertWindow::setModalHandler(const luabind::object& handler)
{
    modalHandler = anchoredOnMainThread(handler);
}

// Shows the window, waits until it is dismissed, then calls the handler with the result and the
// window. The script gets the same result as the return value, with or without a handler, and even
// when the handler fails.
int LAlertWindow::runModalLoop(lua_State* caller)
{
    requireMessageThread();
    // The look is set before the loop starts, so the window already has it when it appears. It is
    // chosen by the panel that the calling state serves.
    NuvraDefaultLooks::giveLook(*this, LuaScriptContext::servedBy(caller));

    int result = 0;
    {
        // The inner block ends the wait before the handler runs: the handler's own work does not
        // count as waiting for the user.
        const NuvraDialogs::ScopedWait wait;
        // The qualified name is needed: this class has a runModalLoop of its own, which hides the
        // framework's.
        result = juce::Component::runModalLoop();
    }

    // An object that was never given a value is not valid, so a window without a handler ends
    // here.
    if (!modalHandler.is_valid())
        return result;

    // The handler runs on the state it is stored with, which need not be the caller's; from here
    // on, everything is pushed on that state's stack.
    auto* state = modalHandler.interpreter();
    // The error function must lie below the handler and its arguments, so it is pushed first and
    // its absolute index is kept. With 5 values on the stack, it takes slot 6, the handler 7, the
    // result 8 and the window 9.
    lua_pushcfunction(state, add_file_and_line);
    const int handler = lua_gettop(state);
    modalHandler.push(state);
    lua_pushnumber(state, result);
    luabind::object(state, this).push(state); // the same window, not owned by this value

    // Two arguments go in and no results are kept, so whatever the handler returns is dropped. The
    // call removes the handler and its arguments; on failure it leaves one error value on top. The
    // error is reported here and not passed on to the calling script.
    if (lua_pcall(state, 2, 0, handler) != 0)
    {
        // An error value that is neither a string nor a number gives a null pointer, hence the
        // substitute text. The characters belong to Lua, so the value is popped only after they
        // have been copied into the report.
        const char* text = lua_tostring(state, -1);
        reportScriptError("Alert window handler error", text != nullptr ? juce::String::fromUTF8(text) : "(no text)");
        lua_pop(state, 1);
    }

    // Takes the error function off as well, which brings the stack back to its height before the
    // handler was pushed.
    lua_pop(state, 1);
    return result;
}

// LBubbleMessageComponent

namespace
{
// Turns a plain string into black text in the default font, so that the string forms of showAt can
// share the attributed ones.
juce::AttributedString plainText(const juce::String& text)
{
    juce::AttributedString attributed;
    attributed.append(text, juce::Font(), juce::Colours::black);
    return attributed;
}
} // namespace

// The framework deletes a bubble shown with deleteSelfAfterUse when it hides; this one belongs to its Lua value,
// which would delete it again. Hiding is what the flag leaves to be seen, so it goes no further.

void LBubbleMessageComponent::showAt(juce::Rectangle<int> area, const juce::AttributedString& text, int milliseconds,
                                     bool removeOnClick, bool)
{
    // A bubble must be on the desktop or inside a parent before it can be shown. The 0 asks for a
    // desktop window without any style flags.
    addToDesktop(0);
    juce::BubbleMessageComponent::showAt(area, text, milliseconds, removeOnClick, false);
}

void LBubbleMessageComponent::showAt(juce::Component* target, const juce::AttributedString& text, int milliseconds,
                                     bool removeOnClick, bool)
{
    addToDesktop(0);
    juce::BubbleMessageComponent::showAt(target, text, milliseconds, removeOnClick, false);
}

void LBubbleMessageComponent::showAt(juce::Rectangle<int> area, const juce::String& text, int milliseconds,
                                     bool removeOnClick, bool deleteSelfAfterUse)
{
    // The flag is handed on only to fit the signature; the attributed form ignores it and passes
    // false to the framework.
    showAt(area, plainText(text), milliseconds, removeOnClick, deleteSelfAfterUse);
}

void LBubbleMessageComponent::showAt(juce::Component* target, const juce::String& text, int milliseconds,
                                     bool removeOnClick, bool deleteSelfAfterUse)
{
    showAt(target, plainText(text), milliseconds, removeOnClick, deleteSelfAfterUse);
}

namespace
{
using juce::AlertWindow;
using juce::String;

/** The framework's boxes go through the program's dialogs, which tests answer in the user's place. They serve the
    panel whose script asks. */
int ask(lua_State* state, juce::MessageBoxIconType icon, const String& title, const String& message,
        juce::StringArray buttons)
{
    // A box that waits for its answer may run only on the message thread, so this is checked
    // before the dialog is asked.
    requireMessageThread();
    // The answer is the position of the pressed button in the list, counted from 0. The callers
    // below turn it into the values that scripts expect.
    return NuvraDialogs::get().ask({title, message, buttons, icon, {}, LuaScriptContext::servedBy(state)});
}

int ask(lua_State* state, int iconType, const String& title, const String& message, juce::StringArray buttons)
{
    return ask(state, static_cast<juce::MessageBoxIconType>(iconType), title, message, buttons);
}

String orDefault(const String& text, const String& fallback)
{
    // A script that passes an empty label gets the default one.
    return text.isEmpty() ? fallback : text;
}

void showMessageBox(lua_State* state, int iconType, const String& title, const String& message, const String& button)
{
    ask(state, iconType, title, message, {orDefault(button, "OK")});
}

void showMessageBoxAsync(lua_State* state, int iconType, const String& title, const String& message,
                         const String& button)
{
    // This form does not wait: it goes to showAlert instead of ask, and no answer reaches the
    // script.
    NuvraDialogs::get().showAlert({title,
                                   message,
                                   {orDefault(button, "OK")},
                                   static_cast<juce::MessageBoxIconType>(iconType),
                                   {},
                                   LuaScriptContext::servedBy(state)});
}

bool showOkCancelBox(lua_State* state, int iconType, const String& title, const String& message, const String& button1,
                     const String& button2)
{
    // Only the first button, at position 0, gives true; any other answer counts as cancel.
    return ask(state, iconType, title, message, {orDefault(button1, "OK"), orDefault(button2, "Cancel")}) == 0;
}

int showYesNoCancelBox(lua_State* state, int iconType, const String& title, const String& message,
                       const String& button1, const String& button2, const String& button3)
{
    const int pressed = ask(state, iconType, title, message,
                            {orDefault(button1, "Yes"), orDefault(button2, "No"), orDefault(button3, "Cancel")});
    // Button positions become the script's numbers: the first (0) gives 1, the second (1) gives 2,
    // and the third or any other answer gives 0. With the default labels, Yes is 1, No is 2 and
    // Cancel is 0.
    return pressed == 0 ? 1 : (pressed == 1 ? 2 : 0);
}

bool showNativeDialogBox(lua_State* state, const String& title, const String& message, bool isOkCancel)
{
    // With a single button there is nothing to decide, so the answer is ignored and the result is
    // true.
    if (!isOkCancel)
    {
        ask(state, juce::MessageBoxIconType::NoIcon, title, message, {"OK"});
        return true;
    }

    return ask(state, juce::MessageBoxIconType::NoIcon, title, message, {"OK", "Cancel"}) == 0;
}

// Asks for a line of text and returns two values through the caller's table: whether the first
// button was pressed, and the text.
void queryText(lua_State* state, int iconType, const String& title, const String& message, const String& initialText,
               const String& label, const String& button1, const String& button2, bool isPassword,
               const luabind::object& results)
{
    // Checked before anything is built: a Lua error raised inside would jump past the destructors.
    if (luabind::type(results) != LUA_TTABLE)
        throw std::runtime_error("attempt to index the results: a table is needed");
    requireMessageThread();

    NuvraDialogs::TextRequest request;
    request.message = {title,
                       message,
                       {button1, button2},
                       static_cast<juce::MessageBoxIconType>(iconType),
                       {},
                       LuaScriptContext::servedBy(state)};
    request.initialText = initialText;
    request.label = label;
    request.isPassword = isPassword;

    const auto [pressed, text] = NuvraDialogs::get().askForText(request);
    // Entry 1 is 1 for the first button and 0 for any other answer. Entry 2 is written in both
    // cases, so a script has to look at entry 1 before it uses the text.
    results[1] = pressed == 0 ? 1 : 0;
    results[2] = text;
}

LuaComponentPointer<juce::TextEditor> getTextEditor(const AlertWindow& window, const String& name)
{
    // The editor belongs to the window, so Lua gets a guarded pointer and not ownership. The other
    // component getters below work the same way.
    return guardedComponent(window.getTextEditor(name));
}

LuaComponentPointer<juce::ComboBox> getComboBox(const AlertWindow& window, const String& name)
{
    return guardedComponent(window.getComboBoxComponent(name));
}

LuaComponentPointer<juce::Component> getCustomComponent(const AlertWindow& window, int index)
{
    return guardedComponent(window.getCustomComponent(index));
}

LuaComponentPointer<juce::Component> removeCustomComponent(AlertWindow& window, int index)
{
    return guardedComponent(window.removeCustomComponent(index));
}

void addCustomComponent(AlertWindow& window, juce::Component* component)
{
    // A nil from the script arrives as a null pointer. It is skipped, so it takes no index among
    // the custom components.
    if (component != nullptr)
        window.addCustomComponent(component);
}

void addProgressBar(AlertWindow&, LuaUnmatched) {}
void bubbleContentSize(LBubbleMessageComponent&, LuaUnmatched, LuaUnmatched) {}
} // namespace

void registerBubbleMessage(lua_State* state)
{
    using Bubble = LBubbleMessageComponent;
    using Text = juce::AttributedString;

    luabind::class_<Bubble, juce::Component> bubble("BubbleMessageComponent");
    // The four forms of showAt differ in their first two arguments: an area or a component, then
    // an attributed or a plain text. Each cast names one overload, and luabind picks among them by
    // what the script passes.
    bubble.def(luabind::constructor<int>())
        .def("showAt",
             static_cast<void (Bubble::*)(juce::Rectangle<int>, const Text&, int, bool, bool)>(&Bubble::showAt))
        .def("showAt",
             static_cast<void (Bubble::*)(juce::Rectangle<int>, const String&, int, bool, bool)>(&Bubble::showAt))
        .def("showAt", static_cast<void (Bubble::*)(juce::Component*, const Text&, int, bool, bool)>(&Bubble::showAt))
        .def("showAt", static_cast<void (Bubble::*)(juce::Component*, const String&, int, bool, bool)>(&Bubble::showAt))
        .def("getContentSize", bubbleContentSize);

    luabind::module(state)[bubble];
}

void registerComponentPeer(lua_State* state)
{
    using luabind::value;

    // The class has no constructor here; it serves scripts as a holder of constants.
    luabind::class_<juce::ComponentPeer> peer("ComponentPeer");
    // Each style is one bit, so a script can add different ones: title bar 8 plus close button 128
    // gives 136. The last constant is the top bit of a 32-bit int, which makes it negative: adding
    // 8 to it gives -2147483640, with both bits set.
    peer.enum_("constants")[value("windowAppearsOnTaskbar", 1), value("windowIsTemporary", 2),
                            value("windowIgnoresMouseClicks", 4), value("windowHasTitleBar", 8),
                            value("windowIsResizable", 16), value("windowHasMinimiseButton", 32),
                            value("windowHasMaximiseButton", 64), value("windowHasCloseButton", 128),
                            value("windowHasDropShadow", 256), value("windowRepaintedExplictly", 512),
                            value("windowIgnoresKeyPresses", 1024),
                            value("windowIsSemiTransparent", std::numeric_limits<int>::min())];

    luabind::module(state)[peer];
}

void registerAlertWindow(lua_State* state)
{
    using luabind::def;
    using luabind::value;
    using Window = LAlertWindow;

    luabind::class_<Window, luabind::bases<AlertWindow, juce::Component>> window("AlertWindow");
    // The functions in the scope brackets are static: a script calls them on the class, as in
    // AlertWindow.showMessageBox, without a window. The other entries need a window. setMessage
    // and addTextBlock are bound to the checked functions above, not to the framework's methods,
    // which would skip the length limit.
    window.def(luabind::constructor<const String&, const String&, int>())
        .scope[def("showMessageBox", showMessageBox), def("showMessageBoxAsync", showMessageBoxAsync),
               def("showOkCancelBox", showOkCancelBox), def("showYesNoCancelBox", showYesNoCancelBox),
               def("showNativeDialogBox", showNativeDialogBox), def("queryText", queryText)]
        .def("getAlertType", bindable(&AlertWindow::getAlertType))
        .def("setMessage", setMessage)
        .def("addButton", &AlertWindow::addButton)
        .def("getNumButtons", &AlertWindow::getNumButtons)
        .def("triggerButtonClick", &AlertWindow::triggerButtonClick)
        .def("setEscapeKeyCancels", &AlertWindow::setEscapeKeyCancels)
        .def("addTextEditor", &AlertWindow::addTextEditor)
        .def("getTextEditorContents", &AlertWindow::getTextEditorContents)
        .def("getTextEditor", getTextEditor)
        .def("addComboBox", &AlertWindow::addComboBox)
        .def("getComboBoxComponent", getComboBox)
        .def("addTextBlock", addTextBlock)
        .def("addProgressBarComponent", addProgressBar)
        // The window only shows the component: it keeps the Lua value alive for as long as it may lay it out.
        .def("addCustomComponent", addCustomComponent, luabind::dependency(_1, _2))
        .def("getNumCustomComponents", &AlertWindow::getNumCustomComponents)
        .def("getCustomComponent", getCustomComponent)
        .def("removeCustomComponent", removeCustomComponent)
        .def("containsAnyExtraComponents", &AlertWindow::containsAnyExtraComponents)
        .def("setModalHandler", &Window::setModalHandler)
        .def("runModalLoop", &Window::runModalLoop)
        .def("exitModalState", &juce::Component::exitModalState)
        .enum_(
            "constants")[value("NoIcon", 0), value("QuestionIcon", 1), value("WarningIcon", 2), value("InfoIcon", 3)];

    // The framework's class is registered under a name of its own, because the plain name belongs
    // to the derived class. It comes first in the list, since luabind needs a base to be known
    // before a class that derives from it.
    luabind::module(state)[luabind::class_<AlertWindow>("JAlertWindow"), window];
}
