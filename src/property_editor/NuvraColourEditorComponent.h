#pragma once

#include "property_editor/NuvraPropertyChild.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** Takes only hexadecimal digits, eight at most. */
class NuvraColourLabel : public juce::Label
{
private:
    juce::TextEditor* createEditorComponent() override;
};

/** A colour field: the colour's eight hexadecimal digits on the colour itself. A press opens a colour selector; typing
    digits sets the colour. Tells its change listeners of every change the user makes.
*/
class NuvraColourEditorComponent : public juce::Component,
                                   public juce::ChangeListener,
                                   public juce::ChangeBroadcaster,
                                   private juce::Label::Listener
{
public:
    explicit NuvraColourEditorComponent(juce::ChangeListener* listener = nullptr);
    ~NuvraColourEditorComponent() override;

    juce::Colour getColour() const { return colour; }

    using juce::Component::setColour;
    void setColour(juce::Colour newColour, bool sendChangeMessage);

    /** Paints the label from the colour. */
    void updateLabel();

    /** What the label paints: black text on light colours, light grey on dark ones. */
    static juce::Colour getTextColourFor(juce::Colour background);

    /** Opens the selector in a call-out box; it stays open until the user dismisses it. */
    void showSelector();

    /** A press opens the selector once it is let go: the label opens its own editor on the release and takes the
        keyboard focus, so the box has to come after it to keep the focus and stay on top of the label. */
    void mouseDown(const juce::MouseEvent&) override { selectorOnRelease = true; }
    void mouseUp(const juce::MouseEvent&) override;
    void resized() override { label.setBounds(getLocalBounds()); }
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

private:
    void labelTextChanged(juce::Label*) override;

    NuvraColourLabel label;
    juce::Colour colour{0x00000000u};
    bool selectorOnRelease = false;

    // The box outlives this field when the row is rebuilt under it.
    juce::Component::SafePointer<juce::ColourSelector> shownSelector;
};

/** A colour property, stored as lower-case hexadecimal ARGB without leading zeros. */
class NuvraColourPropertyComponent : public NuvraPropertyChild, private juce::ChangeListener
{
public:
    explicit NuvraColourPropertyComponent(const juce::Value& value);

    void refresh() override;

    /** "ffff0000" for opaque red, "0" for transparent black. */
    static juce::String toStoredForm(juce::Colour colour);

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    NuvraColourEditorComponent field;
};
