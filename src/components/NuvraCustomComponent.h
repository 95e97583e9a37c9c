#pragma once

#include "components/NuvraComponent.h"

/** A control that draws and decides nothing by itself: its painting, layout, mouse, keys, drag and drop, value and
    text are each handed to the panel Lua method that one of its properties names. Scripts build their own controls
    on it. Message thread only.
*/
class NuvraCustomComponent : public NuvraComponent,
                             public juce::KeyListener,
                             public juce::FileDragAndDropTarget,
                             public juce::TextDragAndDropTarget,
                             public juce::DragAndDropTarget
{
public:
    explicit NuvraCustomComponent(NuvraModulator& owner);
    ~NuvraCustomComponent() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    void setComponentValue(double newValue, bool sendChangeMessage) override;
    double getComponentValue() override;
    double getComponentMaxValue() override { return 127.0; }
    int getComponentMidiValue() override { return 1; }
    juce::String getComponentText() override;
    void setComponentText(const juce::String& text) override;

    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged(bool isKeyDown, juce::Component* originatingComponent) override;

    // Files and text from outside are taken and dropped, so that they reach nothing behind the control.
    bool isInterestedInFileDrag(const juce::StringArray&) override { return true; }
    void filesDropped(const juce::StringArray&, int, int) override {}
    bool isInterestedInTextDrag(const juce::String&) override { return true; }
    void textDropped(const juce::String&, int, int) override {}

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override;

    enum Callback
    {
        resizedCallback,
        paintCallback,
        paintOverChildrenCallback,
        mouseDownCallback,
        mouseUpCallback,
        mouseEnterCallback,
        mouseExitCallback,
        mouseMoveCallback,
        mouseDragCallback,
        keyDownCallback,
        keyStateChangedCallback,
        mouseDoubleClickCallback,
        mouseWheelMoveCallback,
        startDraggingCallback,
        isInterestedInDragSourceCallback,
        itemDragEnterCallback,
        itemDragMoveCallback,
        itemDragExitCallback,
        itemDroppedCallback,
        setValueCallback,
        getValueCallback,
        setTextCallback,
        getTextCallback,
        numCallbacks
    };

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The method manager when the callback's method can be called, else null. */
    NuvraLuaMethodManager* callable(Callback callback) const;

    template <typename... Arguments>
    void callMethod(Callback callback, const Arguments&... arguments);

    void callDragMethod(Callback callback, const SourceDetails& details);

    NuvraLuaMethodSlot methods[numCallbacks];
    bool isDragSource = false;
    bool listensToOwnKeys = false;

    JUCE_DECLARE_NON_COPYABLE(NuvraCustomComponent)
};
