#pragma once

#include "shared/Juce.h"

class NuvraComponent;

/** A control that holds other controls: a group, or tabs with their pages. */
class NuvraGrouppingComponent
{
public:
    /** What the canvas calls a drag of selected controls; containers take no other drop. */
    static constexpr const char* selectionDragDescription = "__nuvra_component_selection";
    static constexpr int tiledLayout = 8192;

    virtual ~NuvraGrouppingComponent() = default;

    /** Moves the control into the container (onto page subIndex of tabs; groups have only 0) or back out of it. */
    virtual void setOwned(NuvraComponent* component, int subIndex, bool shouldOwn) = 0;

    /** After a panel load: takes in the controls whose stored link names this container. */
    virtual void reattachChildren() = 0;

    /** Hands a control back to the canvas, marked as out of the container; on panels of the older scheme it also
        forgets the container's name, held in nameProperty. */
    static void release(NuvraComponent& member, const juce::Identifier& nameProperty);

    /** After a panel load: the controls whose nameProperty names the container, without those that were marked as
        out of it on panels that keep the name. */
    static juce::Array<NuvraComponent*> membersToReattach(NuvraComponent& container,
                                                          const juce::Identifier& nameProperty);

    static bool isSelectionDrag(const juce::DragAndDropTarget::SourceDetails& details);

    /** A Lua look set on a container reaches the controls it holds. */
    static void passLookAndFeel(const juce::Array<NuvraComponent*>& members, juce::LookAndFeel* look);

    /** A container's background image: tiled from the origin for the tiled layout, else placed within the area. */
    static void paintImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, int layout,
                           int alpha);
};

/** Puts a control that leaves its container back onto a layer of the panel's canvas: its own layer, or the top
    visible one when its own is gone. Without a canvas it stays where it is. */
void returnToCanvas(NuvraComponent& control);
