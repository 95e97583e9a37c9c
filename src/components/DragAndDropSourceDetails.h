/*
 * Holds a drag's text with either its source component and position or its image and offset. The
 * pair that a constructor does not take keeps its defaults: a null source or image, and a point of
 * (-1, -1).
 */
#pragma once

#include "shared/Juce.h"

/** A drag as scripts see it: what a drop target's methods get, and what a start-dragging method returns. */
struct DragAndDropSourceDetails
{
    DragAndDropSourceDetails() = default;

    DragAndDropSourceDetails(const juce::String& text, juce::Component* source, int x, int y)
        : description(text), sourceComponent(source), localPosition(x, y)
    {
    }

    DragAndDropSourceDetails(const juce::String& text, const juce::Image& image, int offsetX, int offsetY)
        : description(text), dragImage(image), imageOffset(offsetX, offsetY)
    {
    }

    explicit DragAndDropSourceDetails(const juce::DragAndDropTarget::SourceDetails& drag)
        : DragAndDropSourceDetails(drag.description.toString(), drag.sourceComponent.get(), drag.localPosition.x,
                                   drag.localPosition.y)
    {
    }

    juce::String description;
    /* Becomes null when the component is deleted, so test it before each use. */
    juce::Component::SafePointer<juce::Component> sourceComponent;
    juce::Point<int> localPosition{-1, -1};
    juce::Image dragImage;
    juce::Point<int> imageOffset{-1, -1};
};
