#pragma once

#include "method_editor/NuvraLuaCodeTokeniser.h"

class NuvraColourEditorComponent;
class NuvraLuaMethodEditor;

/** Picks the code views' font and background colour, with a preview. Reads the method editor's stored values when it
    is made; the method editor stores what it offers when the dialog ends.
*/
class NuvraLuaMethodCodeEditorSettings : public juce::Component,
                                         public juce::ChangeListener,
                                         private juce::ComboBox::Listener,
                                         private juce::Button::Listener,
                                         private juce::Slider::Listener
{
public:
    explicit NuvraLuaMethodCodeEditorSettings(NuvraLuaMethodEditor& owner);
    ~NuvraLuaMethodCodeEditorSettings() override;

    juce::Font getFont() const;
    juce::Colour getColour() const;
    void updatePreview();

    juce::ComboBox& getTypefaceBox() { return *typeface; }
    juce::ToggleButton& getBold() { return *bold; }
    juce::ToggleButton& getItalic() { return *italic; }
    juce::ToggleButton& getUnderline() { return *underline; }
    juce::Slider& getSize() { return *size; }
    NuvraColourEditorComponent& getColourEditor() { return *colourEditor; }
    juce::CodeEditorComponent& getPreview() { return *preview; }

    /** What the method editor keeps when nothing was chosen yet. */
    static juce::String defaultFontText(NuvraLuaMethodEditor& owner);

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override { updatePreview(); }
    void comboBoxChanged(juce::ComboBox*) override { updatePreview(); }
    void buttonClicked(juce::Button*) override { updatePreview(); }
    void sliderValueChanged(juce::Slider*) override { updatePreview(); }

    NuvraLuaCodeTokeniser tokeniser;
    juce::CodeDocument previewDocument;
    NuvraLuaMethodEditor& owner;
    juce::Font font;
    std::unique_ptr<juce::ComboBox> typeface;
    std::unique_ptr<juce::ToggleButton> bold, underline, italic;
    std::unique_ptr<juce::Slider> size;
    std::unique_ptr<NuvraColourEditorComponent> colourEditor;
    std::unique_ptr<juce::CodeEditorComponent> preview;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaMethodCodeEditorSettings)
};
