#pragma once

#include "property_editor/NuvraPropertyChild.h"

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

    juce::Label path;
    juce::TextButton browseButton{"Browse", "Browse"};
};
