#pragma once

#include "property_editor/NuvraPropertyChild.h"

#include <memory>

/** A label whose in-place editor has a character limit and may take several lines. */
class NuvraTextPropLabel : public juce::Label
{
public:
    NuvraTextPropLabel(int maxChars, bool multiLine);

private:
    juce::TextEditor* createEditorComponent() override;

    const int maxChars;
    const bool multiLine;
};

class NuvraTextPropertyComponent : public NuvraPropertyChild
{
public:
    NuvraTextPropertyComponent(const juce::Value& value, int maxChars, bool multiLine, bool readOnly);

    void refresh() override;

private:
    NuvraTextPropLabel label;
};

/** A point in time (milliseconds since 1970, UTC) as local date and time. It can't be edited. */
class NuvraTimestampProperty : public NuvraPropertyChild
{
public:
    explicit NuvraTimestampProperty(const juce::Value& value);

    void refresh() override;

private:
    juce::Label label;
};

/** Shows a property that has no definition. It can't be edited. */
class NuvraUnknownPropertyComponent : public NuvraPropertyChild
{
public:
    explicit NuvraUnknownPropertyComponent(const juce::Value& value);

    void refresh() override;

private:
    juce::Label label;
};

/** A full path, chosen with a Browse button. */
class NuvraFileProperty : public NuvraPropertyChild
{
public:
    explicit NuvraFileProperty(const juce::Value& value);

    void refresh() override;
    void resized() override;

private:
    void browse();

    /** At 48 pixels the look's font leaves no room for its word: it is drawn smaller, in the look's colours. */
    struct BrowseButton : juce::TextButton
    {
        using juce::TextButton::TextButton;
        void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;
    };

    juce::Label path;
    BrowseButton browseButton{"Browse", "Browse"};
};

/** An expression that is written only once it parses. Symbols and functions are not looked up: the scopes that know
    them exist only when the expression runs.
*/
class NuvraExpressionProperty : public NuvraPropertyChild, private juce::TextEditor::Listener
{
public:
    explicit NuvraExpressionProperty(const juce::Value& value);
    ~NuvraExpressionProperty() override;

    void refresh() override;
    void resized() override;

    /** Writes the text when it parses; otherwise marks the field and tells the user why. */
    bool validate();

    static constexpr juce::uint32 errorColour = 0xffff1493;

    juce::TextEditor& getTextEditor() noexcept { return editor; }

private:
    void textEditorReturnKeyPressed(juce::TextEditor&) override { validate(); }
    void textEditorFocusLost(juce::TextEditor&) override { validate(); }
    void textEditorTextChanged(juce::TextEditor&) override { wrapOnlyBetweenWords(); }

    void wrapOnlyBetweenWords();

    juce::TextEditor editor;
    std::unique_ptr<juce::DrawableButton> applyButton;
    bool wrapping = true;
};
