/*
 * Puts a store of Lua functions, filled by scripts, behind JUCE's virtual look-and-feel calls.
 * Scripts add entries one at a time or as a whole table; JUCE then calls the overrides as it would
 * on any other look, and an override looks up its entry by its own method name. The store and the
 * helper types are private and only declared here, which keeps their contents out of the code that
 * includes this header. Components that use the look deal in plain JUCE types and need to know
 * nothing of Lua.
 */
#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

#include <memory>

namespace luabind::adl
{
// A forward declaration is enough for the references and the unique_ptr below. Code that calls
// find needs the full type, because destroying the returned pointer deletes the object.
class object;
}

/** The look and feel that panel scripts build: each of its drawing and layout methods below can be replaced by a Lua
    function stored under the method's own name; a method without one draws as LookAndFeel_V2 does. A failing function
    writes one WARN line and gives the method's default; it never leaves the method. Message thread only, with the
    panel's Lua lock taken around each call.
*/
class LookAndFeelBase : public juce::LookAndFeel_V4
{
public:
    // Needs a body where Overrides is complete: a constructor may have to destroy the members
    // already built if it throws.
    LookAndFeelBase();
    // Out of line for the same reason: an inline destructor would make unique_ptr delete an
    // incomplete type, which does not compile.
    ~LookAndFeelBase() override;

    /** Nil removes the entry; any other value is stored, and fails when called if it is no function. */
    void setMethod(const juce::String& name, const luabind::adl::object& function);

    /** Stores every function of a table under its key. A key that is not a string ends it with a Lua error; the
        pairs before it stay stored. Anything but a table changes nothing. */
    void setImplementation(const luabind::adl::object& table);

    /** Whether a function (or any value) is stored under the name. */
    bool hasMethod(const juce::String& name) const;

    // clang-format off
    bool areScrollbarButtonsVisible() override;
    // The scrollbar does not take ownership of the effect, so the object must outlive its use
    // there. Null means no effect.
    juce::ImageEffectFilter* getScrollbarEffect() override;
    int getMinimumScrollbarThumbSize(juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize(juce::ScrollBar&) override;
    // JUCE resolves a font's typeface through the default look and feel, so a replacement here
    // affects text in general only while this object is that default.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;
    juce::MouseCursor getMouseCursorFor(juce::Component&) override;
    void drawSpinningWaitAnimation(juce::Graphics&, const juce::Colour&, int x, int y, int w, int h) override;
    juce::Path getTickShape(float height) override;
    juce::Path getCrossShape(float height) override;
    // The result has one owner, the caller. An object that something else will also delete must
    // not be returned here.
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent(juce::Component&) override;
    // In this method and the next two the unnamed flags are the highlighted state, then the
    // pressed state.
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool, bool) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool, bool) override;
    // Changes the button's size rather than drawing it, so it can trigger the button's resize
    // handling.
    void changeToggleButtonWidthToFitText(juce::ToggleButton&) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled, bool, bool) override;
    // The image is lent for the duration of the call; the pointer must not be kept.
    void drawImageButton(juce::Graphics&, juce::Image*, int, int, int, int, const juce::Colour&, float, juce::ImageButton&) override;
    void fillTextEditorBackground(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    // As with the other create methods that return a raw pointer, the JUCE code that asked takes
    // ownership and deletes the object.
    juce::CaretComponent* createCaretComponent(juce::Component*) override;
    // Unlike the create methods, this keeps ownership on the look's side: callers only borrow the
    // drawable, so it must stay alive after the return.
    const juce::Drawable* getDefaultFolderImage() override;
    const juce::Drawable* getDefaultDocumentFileImage() override;
    juce::AttributedString createFileChooserHeaderText(const juce::String& title, const juce::String& instructions) override;
    juce::Button* createFileBrowserGoUpButton() override;
    // The preview pointer is null when the browser has no preview, so a layout must test it first.
    void layoutFileBrowserComponent(juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*, juce::FilePreviewComponent*, juce::ComboBox*, juce::TextEditor*, juce::Button*) override;
    void drawTreeviewPlusMinusBox(juce::Graphics&, const juce::Rectangle<float>&, juce::Colour, bool isOpen, bool isMouseOver) override;
    void drawBubble(juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;
    // The strings are the title, the message and three button texts; the int tells how many of the
    // buttons to add. Callers read the result code of the pressed button, so a replacement has to
    // keep JUCE's numbering: with two buttons, the first gives 1 and the second 0.
    juce::AlertWindow* createAlertWindow(const juce::String&, const juce::String&, const juce::String&, const juce::String&, const juce::String&, juce::MessageBoxIconType, int, juce::Component*) override;
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>&, juce::TextLayout&) override;
    // A combination of ComponentPeer style flags, not a plain number; getMenuWindowFlags uses the
    // same bits.
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow(juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    // The unnamed flag marks a separator and the unnamed int is the standard item height, where
    // zero or less means none is set. Both results leave through the references, so a path that
    // skips one leaves the caller's old value in place.
    void getIdealPopupMenuItemSize(const juce::String&, bool, int, int& idealWidth, int& idealHeight) override;
    int getMenuWindowFlags() override;
    void drawMenuBarBackground(juce::Graphics&, int width, int height, bool, juce::MenuBarComponent&) override;
    int getDefaultMenuBarHeight() override;
    int getMenuBarItemWidth(juce::MenuBarComponent&, int itemIndex, const juce::String&) override;
    juce::Font getMenuBarFont(juce::MenuBarComponent&, int itemIndex, const juce::String&) override;
    // The ints are width, height and item index; the flags are mouse over the item, menu open and
    // mouse over the bar.
    void drawMenuBarItem(juce::Graphics&, int, int, int, const juce::String&, bool, bool, bool, juce::MenuBarComponent&) override;
    // The first two ints are the box's size, the flag is the pressed state, and the last four ints
    // are the arrow button's bounds.
    void drawComboBox(juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox(juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
    void drawLabel(juce::Graphics&, juce::Label&) override;
    // For styles other than bars, LookAndFeel_V2 draws by calling the background method and then
    // the thumb method below. A replacement for this one bypasses both unless it calls them
    // itself. The three floats are pixel positions, not slider values.
    void drawLinearSlider(juce::Graphics&, int, int, int, int, float, float, float, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground(juce::Graphics&, int, int, int, int, float, float, float, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int, int, int, int, float, float, float, const juce::Slider::SliderStyle, juce::Slider&) override;
    // Also used when the slider is laid out: the radius insets the thumb's travel, so changing it
    // moves the mapping between mouse position and value.
    int getSliderThumbRadius(juce::Slider&) override;
    // The floats are the position from 0 to 1, the start angle and the end angle, in radians
    // clockwise from the top. The pointer's angle is start + position * (end - start): from 1.2 pi
    // to 2.8 pi, position 0.5 gives 2 pi, straight up.
    void drawRotarySlider(juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
    juce::Button* createSliderButton(juce::Slider&, bool isIncrement) override;
    juce::Label* createSliderTextBox(juce::Slider&) override;
    juce::ImageEffectFilter* getSliderEffect(juce::Slider&) override;
    void drawCornerResizer(juce::Graphics&, int w, int h, bool, bool) override;
    void drawResizableFrame(juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;
    void fillResizableWindowBackground(juce::Graphics&, int w, int h, const juce::BorderSize<int>&, juce::ResizableWindow&) override;
    void drawResizableWindowBorder(juce::Graphics&, int w, int h, const juce::BorderSize<int>&, juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int, int, int, int, const juce::Image*, bool) override;
    juce::Button* createDocumentWindowButton(int buttonType) override;
    // The buttons come as minimise, maximise, close. A window need not have all three, so any of
    // them can be null.
    void positionDocumentWindowButtons(juce::DocumentWindow&, int, int, int, int, juce::Button*, juce::Button*, juce::Button*, bool) override;
    // Fixes the tip's size before drawTooltip paints into it; the two must measure the text alike
    // or it may be cut off.
    juce::Rectangle<int> getTooltipBounds(const juce::String&, juce::Point<int>, juce::Rectangle<int>) override;
    void drawTooltip(juce::Graphics&, const juce::String&, int width, int height) override;
    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap(int tabDepth) override;
    int getTabButtonBestWidth(juce::TabBarButton&, int tabDepth) override;
    // Gives two results: the returned bounds for the extra component, and the text area, which is
    // reduced in place so that the text does not run under it.
    juce::Rectangle<int> getTabButtonExtraComponentBounds(const juce::TabBarButton&, juce::Rectangle<int>&, juce::Component&) override;
    // The V2 drawing builds the tab from createTabButtonShape, fillTabButtonShape and
    // drawTabButtonText, so replacing this method alone can leave replacements of those three
    // without effect.
    void drawTabButton(juce::TabBarButton&, juce::Graphics&, bool, bool) override;
    void drawTabButtonText(juce::TabBarButton&, juce::Graphics&, bool, bool) override;
    void drawTabAreaBehindFrontButton(juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;
    // Adds the outline to the path it is given. JUCE also tests clicks against this shape, so it
    // affects more than the drawing.
    void createTabButtonShape(juce::TabBarButton&, juce::Path&, bool, bool) override;
    void fillTabButtonShape(juce::TabBarButton&, juce::Graphics&, const juce::Path&, bool, bool) override;
    juce::Button* createTabBarExtrasButton() override;
    void drawPropertyPanelSectionHeader(juce::Graphics&, const juce::String&, bool isOpen, int width, int height) override;
    void drawPropertyComponentBackground(juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    void drawPropertyComponentLabel(juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    juce::Rectangle<int> getPropertyComponentContentPosition(juce::PropertyComponent&) override;
    juce::Button* createFilenameComponentBrowseButton(const juce::String&) override;
    void layoutFilenameComponent(juce::FilenameComponent&, juce::ComboBox*, juce::Button*) override;
    void drawGroupComponentOutline(juce::Graphics&, int w, int h, const juce::String&, const juce::Justification&, juce::GroupComponent&) override;
    void drawTableHeaderBackground(juce::Graphics&, juce::TableHeaderComponent&) override;
    // The image is a cache that the box keeps between paints. It is null until something is drawn
    // into it, so test that before use.
    void drawCallOutBoxBackground(juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    void paintToolbarBackground(juce::Graphics&, int width, int height, juce::Toolbar&) override;
    juce::Button* createToolbarMissingItemsButton(juce::Toolbar&) override;
    void paintToolbarButtonBackground(juce::Graphics&, int width, int height, bool, bool, juce::ToolbarItemComponent&) override;
    void paintToolbarButtonLabel(juce::Graphics&, int x, int y, int width, int height, const juce::String&, juce::ToolbarItemComponent&) override;
    void drawConcertinaPanelHeader(juce::Graphics&, const juce::Rectangle<int>&, bool, bool, juce::ConcertinaPanel&, juce::Component&) override;
    // A progress outside 0 to 1 means that the amount done is unknown, not that the value should
    // be clamped.
    void drawProgressBar(juce::Graphics&, juce::ProgressBar&, int width, int height, double progress, const juce::String&) override;
    void drawStretchableLayoutResizerBar(juce::Graphics&, int w, int h, bool, bool, bool) override;
    void drawKeymapChangeButton(juce::Graphics&, int width, int height, juce::Button&, const juce::String&) override;
    void drawLevelMeter(juce::Graphics&, int width, int height, float level) override;
    void drawLasso(juce::Graphics&, juce::Component&) override;
    // clang-format on

    /** The names of the methods above, in their order. */
    static const juce::StringArray& getOverridableMethodNames();

private:
    // Incomplete on purpose: its members can change without recompiling the users of this header.
    struct Overrides;
    struct Call;

    /** The stored function's reference, copied, or an empty reference when there is none. */
    std::unique_ptr<luabind::adl::object> find(const char* name) const;

    // A const method can still alter what this points to, because unique_ptr does not pass its
    // constness on. find hands out copies, so a function that replaces its own entry while running
    // is still held by its caller.
    std::unique_ptr<Overrides> luaOverrides;

    JUCE_DECLARE_NON_COPYABLE(LookAndFeelBase)
};
