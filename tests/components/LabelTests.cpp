/*
 * Checks how the text label and the LCD label start up, react to properties, edits and other
 * controls, and how they are drawn. Labels are built on a modulator from XML attributes, or placed
 * on the editor's canvas for the picture test. Text then goes in through properties, scripts or an
 * opened text editor, and is read back from the label, its property and its modulator. A small Lua
 * method counts text changes in the panel's Lua state, so it must be added before a label names
 * it. The picture test renders both kinds under four looks and counts pixels near the expected
 * colours.
 */
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraLCDLabel.h"
#include "components/NuvraLabel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraFontManager.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
/** The panel looks that controls are pictured in, each with the scheme of the window around it. */
std::vector<std::pair<juce::String, juce::String>> lookAndSchemes()
{
    // The first of each pair is the value for the panel's look property, the second the scheme
    // name. V2 appears twice because its name carries no scheme, while each V4 look goes with its
    // own.
    return {{"V4 Light", "Light"}, {"V4 Dark", "Dark"}, {"V2", "Light"}, {"V2", "Dark"}};
}

// Each test gets a fresh fixture, and so a new panel rig, Lua state and name counter.
struct LabelTest : testing::Test, ModulatorRig
{
    // The attributes are pasted into the XML as they are, so they need single quotes and escaped
    // special characters. Widget must match the type string: the cast is to a reference and throws
    // std::bad_cast if it does not.
    template <typename Widget = NuvraLabel>
    Widget& create(const juce::String& attributes = {}, const char* type = "uiLabel")
    {
        // The counter is raised first, so the names run label1, label2 and so on, and a test can
        // create several labels without reusing a name.
        auto& modulator = addModulator("label" + juce::String(++count), CC, 7);
        modulator.createComponent(
            juce::ValueTree::fromXml(juce::String("<component uiType='") + type + "' " + attributes + "/>"));
        return dynamic_cast<Widget&>(*modulator.getComponent());
    }

    NuvraPanelEditor& editor() { return *panel.getEditor(true); }

    /** A method that counts its calls and keeps the last text it got. */
    void addChangeMethod()
    {
        // The Lua globals are nil until the first call, hence the "or 0". The text is kept beside
        // the count, so a call with the wrong text is noticed too.
        addLuaMethod(panel, "changed", "function changed(label, text) calls = (calls or 0) + 1 seen = text end");
    }

    // Gives count and last text in one string: "2 d" means two calls, the last with d. Before the
    // first call it reads "nil nil".
    juce::String calls() { return evalLua(panel, "tostring(calls) .. ' ' .. tostring(seen)"); }

    /** Opens the label's editor and types as through the keyboard (the editor's filter applies). */
    static juce::String typeInto(juce::Label& label, const juce::String& text)
    {
        // JUCE fills the new editor with the label's text and selects it, so the insertion below
        // replaces the old text instead of adding to it.
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        // The marker text makes the caller's comparison fail readably instead of dereferencing
        // null.
        if (editor == nullptr)
            return "(no editor)";
        // Insertion at the caret passes through the editor's input filter, which setText would
        // bypass.
        editor->insertTextAtCaret(text);
        // The text must be copied before the editor is hidden, because hiding deletes the editor.
        // Passing false there keeps the edit rather than discarding it.
        const auto typed = editor->getText();
        label.hideEditor(false);
        return typed;
    }

    int count = 0;
};
} // namespace

// Pins the defaults that apply when the XML gives nothing but the type.
TEST_F(LabelTest, ANewLabelShowsItsTextAndIsADisplayOnly)
{
    auto& label = create();

    EXPECT_EQ(label.getLabel().getText(), "Label text");
    EXPECT_EQ(label.getLabel().getName(), "nuvraLabel");
    EXPECT_EQ(label.getWidth(), 88);
    EXPECT_EQ(label.getHeight(), 24);
    EXPECT_EQ(label.getLabel().getFont().getHeight(), 14.0f);
    EXPECT_EQ(label.getLabel().getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE(label.getLabel().isEditable());
    EXPECT_TRUE(label.getOwner().isStatic());
    EXPECT_FALSE((bool) label.getOwner().getProperty(Ids::modulatorVstExported));
    EXPECT_EQ(label.getComponentValue(), 1.0);
    EXPECT_EQ(label.getComponentMaxValue(), 1.0);

    // The value stays at 1 whatever is set, and the shown text is not replaced by the number.
    label.setComponentValue(5, false);
    EXPECT_EQ(label.getComponentValue(), 1.0);
    EXPECT_EQ(label.getComponentText(), "Label text");
}

TEST_F(LabelTest, EveryTextChangeCallsTheChangeMethodOnceAndAnUnchangedTextNone)
{
    addChangeMethod();
    auto& label = create("uiLabelChangedCbk='changed'");

    // The method is bound at creation, yet the count is 1 after this line, so showing the initial
    // text did not call it.
    label.setProperty(Ids::uiLabelText, "abc");
    EXPECT_EQ(calls(), "1 abc");
    label.setComponentText("abc");
    EXPECT_EQ(calls(), "1 abc") << "the same text changes nothing";

    // An empty name keeps the binding; "-- None" and an unknown name remove it.
    label.setProperty(Ids::uiLabelChangedCbk, "");
    // The text has to differ from "abc", or no call would be due and the kept binding would go
    // unnoticed.
    label.setProperty(Ids::uiLabelText, "d");
    EXPECT_EQ(calls(), "2 d");
    label.setProperty(Ids::uiLabelChangedCbk, noneChoice);
    label.setProperty(Ids::uiLabelText, "e");
    EXPECT_EQ(calls(), "2 d");
    // Binds the method again first. Otherwise the label would still be unbound from the "-- None"
    // step, and the unknown name would have nothing to remove.
    label.setProperty(Ids::uiLabelChangedCbk, "changed");
    label.setProperty(Ids::uiLabelChangedCbk, "noSuchMethod");
    label.setProperty(Ids::uiLabelText, "f");
    EXPECT_EQ(calls(), "2 d");
}

TEST_F(LabelTest, ScriptsSetAndAppendItsText)
{
    // The calls are chained, so each returns something that takes the next. The property is
    // compared as well, to show that script changes reach the stored text and not just the
    // display.
    auto& label = create();
    label.setText("abc").appendText("def").append("!");
    EXPECT_EQ(label.getText(), "abcdef!");
    EXPECT_EQ(label.getProperty(Ids::uiLabelText), juce::var("abcdef!"));
}

TEST_F(LabelTest, AnEditWritesTheTextSendsTheModulatorAValueAndCallsTheMethod)
{
    addChangeMethod();
    auto& label = create("uiLabelEditOnDoubleClick='1' uiLabelChangedCbk='changed'");
    label.getOwner().setProperty(Ids::modulatorIsStatic, false); // so that its value change is seen going out
    EXPECT_TRUE(label.getLabel().isEditableOnDoubleClick());

    // The commit should count as one change, so the count is 1 although property, display and
    // modulator are all involved.
    EXPECT_EQ(typeInto(label.getLabel(), "abc"), "abc");
    EXPECT_EQ(label.getProperty(Ids::uiLabelText), juce::var("abc"));
    EXPECT_EQ(calls(), "1 abc");
    EXPECT_EQ(label.getOwner().getProcessor().getValue(), 0);
}

TEST_F(LabelTest, TheEditorTakesOnlyTheAllowedCharactersUpToTheLimitOfTheNextEdit)
{
    auto& label = create("uiLabelEditOnSingleClick='1' uiLabelInputAllowedChars='0123456789' "
                         "uiLabelInputMaxLength='3'");
    // Letters are dropped before the length is counted: "1a2b34" becomes "1234" and is then cut to
    // "123". Cutting first would leave "1a2", and so only "12".
    EXPECT_EQ(typeInto(label.getLabel(), "1a2b34"), "123");

    label.getLabel().showEditor();
    // The limit is changed while an editor is open, to show that an editor keeps the limit it was
    // opened with.
    label.setProperty(Ids::uiLabelInputMaxLength, 5);
    // Emptying the editor leaves the whole limit free, so "98765" is cut to "987" by the old limit
    // of 3 and not by text already there.
    label.getLabel().getCurrentTextEditor()->setText("");
    label.getLabel().getCurrentTextEditor()->insertTextAtCaret("98765");
    EXPECT_EQ(label.getLabel().getCurrentTextEditor()->getText(), "987") << "the open edit keeps its limit";
    // Passing true discards this edit. The next editor is opened with the limit of 5 and takes all
    // five digits.
    label.getLabel().hideEditor(true);

    EXPECT_EQ(typeInto(label.getLabel(), "98765"), "98765");
}

TEST_F(LabelTest, ShowsTheLastChangedModulatorInItsFormat)
{
    // Two further modulators are added, one shown and one excluded, and the label must follow only
    // the first.
    auto& label = create("uiLabelDisplaysAllValues='1'");
    auto& other = addModulator("cutoff", CC, 74);
    // The thirteen entries count from 0, so 12 is the position of m. The c expected below is
    // therefore not that entry; it is 12 written in hexadecimal.
    other.createComponent(juce::ValueTree::fromXml("<component uiType='uiButton' componentVisibleName='Cutoff' "
                                                   "uiButtonContent='a&#10;b&#10;c&#10;d&#10;e&#10;f&#10;g&#10;h&#10;"
                                                   "i&#10;j&#10;k&#10;l&#10;m'/>"));
    auto& hidden = addModulator("secret", CC, 75);
    hidden.createComponent(
        juce::ValueTree::fromXml("<component uiType='uiButton' componentExcludedFromLabelDisplay='1'/>"));

    // Messages are delivered after each move and before the label is read, so an unchanged text
    // further down means that no update came, not that one was still waiting.
    move(other, 12);
    deliverMessages();
    EXPECT_EQ(label.getComponentText(), "cutoff(Cutoff) = 12(c)");
    EXPECT_EQ(label.getProperty(Ids::uiLabelText), juce::var("Label text")) << "the set text is kept";

    label.setProperty(Ids::uiLabelDisplayFormat, "%n");
    EXPECT_EQ(label.getComponentText(), "cutoff(Cutoff) = 12(c)") << "a new format waits for the next change";

    // The format "%n" is still waiting at this point, so any update, even one for the wrong
    // control, would change the text and be noticed.
    move(hidden, 1);
    deliverMessages();
    EXPECT_EQ(label.getComponentText(), "cutoff(Cutoff) = 12(c)") << "an excluded control never shows";

    // Switching the display off leaves the last shown text standing; it does not bring back "Label
    // text".
    label.setProperty(Ids::uiLabelDisplaysAllValues, false);
    move(other, 3);
    deliverMessages();
    EXPECT_EQ(label.getComponentText(), "cutoff(Cutoff) = 12(c)");
}

TEST_F(LabelTest, FitsItsFontToItsHeight)
{
    auto& label = create("uiLabelFitFont='1'");
    label.setSize(88, 40);
    // The font takes 95 percent of the height: 40 gives 38, and 60 gives 57 for the LCD label. Two
    // heights tell this apart from taking off a fixed 2 pixels.
    EXPECT_FLOAT_EQ(label.getLabel().getFont().getHeight(), 38.0f);

    auto& lcd = create<NuvraLCDLabel>("uiLabelFitFont='1'", "uiLCDLabel");
    lcd.setSize(96, 60);
    EXPECT_FLOAT_EQ(lcd.getLabel().getFont().getHeight(), 57.0f);
}

TEST_F(LabelTest, ALCDLabelIsADisplayInItsBuiltInFontThatNeverSendsAValue)
{
    addChangeMethod();
    // Single-click editing and the change method are both bound, so that the LCD label is seen to
    // take text and report it while its value stays put.
    auto& lcd = create<NuvraLCDLabel>("uiLabelChangedCbk='changed' uiLabelEditOnSingleClick='1'", "uiLCDLabel");

    EXPECT_EQ(lcd.getWidth(), 96);
    EXPECT_EQ(lcd.getHeight(), 32);
    EXPECT_EQ(lcd.getLabel().getText(), "Label text");
    EXPECT_EQ(lcd.getLabel().getFont().getTypefaceName(), NuvraFontManager::getBuiltInFont(5).getTypefaceName());
    EXPECT_FLOAT_EQ(lcd.getLabel().getFont().getHeight(), 18.0f);
    EXPECT_EQ(lcd.getLabel().findColour(juce::Label::textColourId), juce::Colour(0xff56c312));
    EXPECT_TRUE(lcd.getOwner().isStatic());

    lcd.getOwner().setProperty(Ids::modulatorIsStatic, false);
    // The value is noted before the edit, so the comparison at the end covers both the typed text
    // and the value set by code.
    const int before = lcd.getOwner().getProcessor().getValue();
    EXPECT_EQ(typeInto(lcd.getLabel(), std::string(1500, 'x').c_str()).length(), 1500) << "any input, any length";
    EXPECT_EQ(calls(), "1 " + juce::String(std::string(1500, 'x')));
    lcd.setComponentValue(64, true);
    deliverMessages();
    EXPECT_EQ(lcd.getOwner().getProcessor().getValue(), before);
    // Nothing has read the sent messages before this, so the empty text also covers the edit
    // above.
    EXPECT_EQ(sent(), "");

    lcd.setProperty(Ids::uiLabelFont, "30.0");
    EXPECT_FLOAT_EQ(lcd.getLabel().getFont().getHeight(), 18.0f) << "the label's font is not the LCD's";
    // The LCD font is chosen by number. With 11 the label has the typeface of a default
    // juce::Font, unlike the built-in font it started with.
    lcd.setProperty(Ids::uiLCDLabelFont, 11);
    EXPECT_EQ(lcd.getLabel().getFont().getTypefaceName(), juce::Font().getTypefaceName());
}

// Each pass sets the look, then adds a new label and LCD label, so both are created under the look
// being pictured.
TEST_F(LabelTest, LabelsAreDrawnWithTheirFillOutlineAndText)
{
    for (const auto& [lookName, schemeName] : lookAndSchemes())
    {
        // Lambdas may not capture structured bindings in C++17 (clang refuses).
        const auto& panelLook = lookName;
        const auto& scheme = schemeName;
        SCOPED_TRACE(panelLook + " " + scheme);
        editor().setProperty(Ids::uiPanelLookAndFeel, panelLook);
        // Names each picture after control, look and scheme, as in "label-V4-Light-Light" or
        // "label-V2-Dark", so the passes do not share a name.
        const auto picture = [&](const juce::String& name)
        { return name + "-" + panelLook.replace(" ", "-") + "-" + scheme; };
        auto& label = *dynamic_cast<NuvraLabel*>(editor().getCanvas()->addComponentOfType(Ids::uiLabel, {10, 10}));
        // A V4 look is drawn on the background of its scheme. For V2 the colour comes from the
        // editor's own look and feel, whichever scheme is named.
        const auto background = panelLook.startsWith("V4")
                                    ? Pictures::backgroundOf(scheme)
                                    : editor().getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
        const auto plain = Pictures::render(label, picture("label"), background);
        const auto text = colourFromText(label.getProperty(Ids::uiLabelTextColour));
        // The area leaves out 10 pixels at each side and 4 above and below of the 88 by 24 label.
        // The wide tolerance lets smoothed glyph edges count as text.
        EXPECT_GT(Pictures::countNear(plain, {10, 4, 68, 16}, text, 60), 20) << "the text";

        label.setProperty(Ids::uiLabelBgColour, "ff203040");
        label.setProperty(Ids::uiLabelOutline, 3);
        label.setProperty(Ids::uiLabelOutlineColour, "ffff8000");
        const auto framed = Pictures::render(label, picture("label-framed"), background);
        // The top three rows must be outline throughout, 88 * 3 = 264 pixels. The fill is checked
        // in a 10 by 16 patch just inside, where 100 of 160 pixels leave room for text.
        EXPECT_EQ(Pictures::countNear(framed, {0, 0, 88, 3}, juce::Colour(0xffff8000), 10), 88 * 3) << "the outline";
        EXPECT_GT(Pictures::countNear(framed, {4, 4, 10, 16}, juce::Colour(0xff203040), 10), 100) << "the fill";

        // An outline of 3 at top and bottom needs 6 pixels, more than the height of 5, so no room
        // is left for the fill.
        label.setSize(88, 5);
        const auto thin = Pictures::render(label, picture("label-thin"), background);
        EXPECT_EQ(Pictures::countNear(thin, {0, 0, 88, 5}, juce::Colour(0xff203040), 10), 0) << "outline, no fill";

        auto& lcd = *dynamic_cast<NuvraLCDLabel*>(editor().getCanvas()->addComponentOfType(Ids::uiLCDLabel, {10, 60}));
        lcd.setProperty(Ids::uiLabelText, "120.5");
        const auto shown = Pictures::render(lcd, picture("lcd-label"), background);
        // The display lies below the name, which would not show on it in a light scheme.
        const int top = lcd.getUsableRect().getY();
        EXPECT_EQ(top, 14);
        const auto name = lcd.getNameLabel().findColour(juce::Label::textColourId);
        EXPECT_GT(Pictures::countNear(shown, {0, 0, lcd.getWidth(), top}, name, 60), 20) << "its name";
        EXPECT_GT(Pictures::countNear(shown, {10, top + 8, 76, 16}, juce::Colour(0xff56c312), 40), 20)
            << "green digits";
        // This point is halfway across and 2 pixels below the display's top edge, above the area
        // searched for digits, so the black face should show.
        EXPECT_THAT(shown.getPixelAt(48, top + 2), IsNearColour(juce::Colours::black));
        EXPECT_THAT(shown.getPixelAt(0, top), IsNearColour(background)) << "a rounded corner";

        lcd.setProperty(Ids::uiLabelOutline, 2);
        lcd.setProperty(Ids::uiLabelOutlineColour, "ffff0000");
        const auto outlined = Pictures::render(lcd, picture("lcd-label-outlined"), background);
        EXPECT_THAT(outlined.getPixelAt(48, top), IsNearColour(juce::Colours::red));
        // The outline is 2 pixels thick and covers rows top and top + 1, so 3 rows down the face
        // is black again.
        EXPECT_THAT(outlined.getPixelAt(48, top + 3), IsNearColour(juce::Colours::black));
    }
}
