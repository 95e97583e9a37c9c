#pragma once

#include "shared/Juce.h"

#include <utility>

/** A component that hands its mouse events, and those of everything inside it, to a listener, as
    addMouseListener(listener, true) does, but adds that listener only when the first event or child comes: the
    framework's list costs two blocks, and most labels and frames of a panel never see the mouse. The framework calls
    a component's own mouse method before it reads that list, so the listener gets the first event too, in its usual
    place after the global listeners. A child is the only way for events to reach the list without passing here.
*/
template <class ComponentType>
class NuvraListenerOnFirstMouse : public ComponentType
{
public:
    template <typename... Args>
    explicit NuvraListenerOnFirstMouse(juce::MouseListener& listenerToAdd, Args&&... args)
        : ComponentType(std::forward<Args>(args)...), pendingListener(&listenerToAdd)
    {
    }

    void mouseMove(const juce::MouseEvent& e) override
    {
        addPendingListener();
        ComponentType::mouseMove(e);
    }

    void mouseEnter(const juce::MouseEvent& e) override
    {
        addPendingListener();
        ComponentType::mouseEnter(e);
    }

    void mouseExit(const juce::MouseEvent& e) override
    {
        addPendingListener();
        ComponentType::mouseExit(e);
    }

    void mouseDown(const juce::MouseEvent& e) override
    {
        addPendingListener();
        ComponentType::mouseDown(e);
    }

    void mouseDrag(const juce::MouseEvent& e) override
    {
        addPendingListener();
        ComponentType::mouseDrag(e);
    }

    void mouseUp(const juce::MouseEvent& e) override
    {
        addPendingListener();
        ComponentType::mouseUp(e);
    }

    void mouseDoubleClick(const juce::MouseEvent& e) override
    {
        addPendingListener();
        ComponentType::mouseDoubleClick(e);
    }

    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        addPendingListener();
        ComponentType::mouseWheelMove(e, wheel);
    }

    void mouseMagnify(const juce::MouseEvent& e, float scaleFactor) override
    {
        addPendingListener();
        ComponentType::mouseMagnify(e, scaleFactor);
    }

    void childrenChanged() override
    {
        addPendingListener();
        ComponentType::childrenChanged();
    }

    /** True once the listener is in the framework's list. */
    bool hasAddedListener() const noexcept { return pendingListener == nullptr; }

private:
    // Before the component's own method, which may delete it.
    void addPendingListener()
    {
        if (pendingListener != nullptr)
            this->addMouseListener(std::exchange(pendingListener, nullptr), true);
    }

    juce::MouseListener* pendingListener;
};
