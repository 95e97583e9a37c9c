#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaWidgets.h"

namespace
{
using juce::TextEditor;

juce::Rectangle<int> caretRectangle(const TextEditor& editor)
{
    return editor.getCaretRectangleForCharIndex(editor.getCaretPosition());
}

void setInputFilter(TextEditor& editor, LuaNil, bool)
{
    editor.setInputFilter(nullptr, false);
}

using Move = bool (TextEditor::*)(bool);
using MoveBy = bool (TextEditor::*)(bool, bool);
using Step = bool (TextEditor::*)();
} // namespace

void registerJuceTextEditor(lua_State* state)
{
    luabind::class_<TextEditor, juce::Component> editor("TextEditor");
    editor.def(luabind::constructor<>())
        .def(luabind::constructor<const juce::String&>())
        .def("setMultiLine", &TextEditor::setMultiLine)
        .def("isMultiLine", &TextEditor::isMultiLine)
        .def("setReturnKeyStartsNewLine", &TextEditor::setReturnKeyStartsNewLine)
        .def("getReturnKeyStartsNewLine", &TextEditor::getReturnKeyStartsNewLine)
        .def("setTabKeyUsedAsCharacter", &TextEditor::setTabKeyUsedAsCharacter)
        .def("isTabKeyUsedAsCharacter", &TextEditor::isTabKeyUsedAsCharacter)
        .def("setEscapeAndReturnKeysConsumed", bindable(&TextEditor::setEscapeAndReturnKeysConsumed))
        .def("setReadOnly", &TextEditor::setReadOnly)
        .def("isReadOnly", bindable(&TextEditor::isReadOnly))
        .def("setCaretVisible", &TextEditor::setCaretVisible)
        .def("isCaretVisible", bindable(&TextEditor::isCaretVisible))
        .def("setScrollbarsShown", &TextEditor::setScrollbarsShown)
        .def("areScrollbarsShown", bindable(&TextEditor::areScrollbarsShown))
        .def("setPasswordCharacter", &TextEditor::setPasswordCharacter)
        .def("getPasswordCharacter", bindable(&TextEditor::getPasswordCharacter))
        .def("setPopupMenuEnabled", &TextEditor::setPopupMenuEnabled)
        .def("isPopupMenuEnabled", bindable(&TextEditor::isPopupMenuEnabled))
        .def("isPopupMenuCurrentlyActive", bindable(&TextEditor::isPopupMenuCurrentlyActive))
        .def("setFont", &TextEditor::setFont)
        .def("applyFontToAllText", &TextEditor::applyFontToAllText)
        .def("getFont", bindable(&TextEditor::getFont))
        .def("setSelectAllWhenFocused", &TextEditor::setSelectAllWhenFocused)
        .def("setTextToShowWhenEmpty", &TextEditor::setTextToShowWhenEmpty)
        .def("setScrollBarThickness", &TextEditor::setScrollBarThickness)
        .def("addListener", noWidgetListener<TextEditor>)
        .def("removeListener", noWidgetListener<TextEditor>)
        .def("getText", &TextEditor::getText)
        .def("getTextInRange", &TextEditor::getTextInRange)
        .def("isEmpty", &TextEditor::isEmpty)
        .def("setText", &TextEditor::setText)
        .def("getTextValue", &TextEditor::getTextValue)
        .def("insertTextAtCaret", &TextEditor::insertTextAtCaret)
        .def("clear", &TextEditor::clear)
        .def("cut", &TextEditor::cut)
        .def("copy", &TextEditor::copy)
        .def("paste", &TextEditor::paste)
        .def("getCaretPosition", &TextEditor::getCaretPosition)
        .def("setCaretPosition", &TextEditor::setCaretPosition)
        .def("scrollEditorToPositionCaret", &TextEditor::scrollEditorToPositionCaret)
        .def("getCaretRectangle", caretRectangle)
        .def("setHighlightedRegion", &TextEditor::setHighlightedRegion)
        .def("getHighlightedRegion", &TextEditor::getHighlightedRegion)
        .def("getHighlightedText", &TextEditor::getHighlightedText)
        .def("getTextIndexAt", static_cast<int (TextEditor::*)(int, int) const>(&TextEditor::getTextIndexAt))
        .def("getTotalNumChars", &TextEditor::getTotalNumChars)
        .def("getTextWidth", &TextEditor::getTextWidth)
        .def("setIndents", &TextEditor::setIndents)
        .def("setBorder", &TextEditor::setBorder)
        .def("getBorder", &TextEditor::getBorder)
        .def("setScrollToShowCursor", &TextEditor::setScrollToShowCursor)
        .def("moveCaretToEnd", static_cast<void (TextEditor::*)()>(&TextEditor::moveCaretToEnd))
        .def("moveCaretLeft", static_cast<MoveBy>(&TextEditor::moveCaretLeft))
        .def("moveCaretRight", static_cast<MoveBy>(&TextEditor::moveCaretRight))
        .def("moveCaretUp", static_cast<Move>(&TextEditor::moveCaretUp))
        .def("moveCaretDown", static_cast<Move>(&TextEditor::moveCaretDown))
        .def("pageUp", static_cast<Move>(&TextEditor::pageUp))
        .def("pageDown", static_cast<Move>(&TextEditor::pageDown))
        .def("scrollDown", static_cast<Step>(&TextEditor::scrollDown))
        .def("scrollUp", static_cast<Step>(&TextEditor::scrollUp))
        .def("moveCaretToTop", static_cast<Move>(&TextEditor::moveCaretToTop))
        .def("moveCaretToStartOfLine", static_cast<Move>(&TextEditor::moveCaretToStartOfLine))
        .def("moveCaretToEnd", static_cast<Move>(&TextEditor::moveCaretToEnd))
        .def("moveCaretToEndOfLine", static_cast<Move>(&TextEditor::moveCaretToEndOfLine))
        .def("deleteBackwards", static_cast<Move>(&TextEditor::deleteBackwards))
        .def("deleteForwards", static_cast<Move>(&TextEditor::deleteForwards))
        .def("copyToClipboard", static_cast<Step>(&TextEditor::copyToClipboard))
        .def("cutToClipboard", static_cast<Step>(&TextEditor::cutToClipboard))
        .def("pasteFromClipboard", static_cast<Step>(&TextEditor::pasteFromClipboard))
        .def("selectAll", static_cast<Step>(&TextEditor::selectAll))
        .def("undo", static_cast<Step>(&TextEditor::undo))
        .def("redo", static_cast<Step>(&TextEditor::redo))
        .def("addPopupMenuItems", &TextEditor::addPopupMenuItems)
        .def("setInputFilter", setInputFilter)
        .def("setInputRestrictions", &TextEditor::setInputRestrictions);

    luabind::module(state)[editor];
}
