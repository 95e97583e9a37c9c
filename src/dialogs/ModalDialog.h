#pragma once

#include "shared/Juce.h"

/** Shows the content in a modal window of its size, centred on the screen when there is nothing to centre around, and
    returns the modal result: 0 after the close button or the escape key. The caller keeps the content.
    It waits in a nested loop: only for what a script waits for.
*/
int showModalDialog(const juce::String& title, juce::Component* content, bool resizable,
                    juce::Component* componentToCentreAround);

/** The same window without waiting. It owns the content, which onClosed gets with the modal result. When the component
    it is centred on goes, the window and the content go at once, and onClosed gets 0 and no content.
*/
void showDialog(const juce::String& title, std::unique_ptr<juce::Component> content, bool resizable,
                juce::Component* componentToCentreAround,
                std::function<void(int result, juce::Component* content)> onClosed = nullptr);

/** The same for a content that the component to centre on keeps: the window goes before it. */
void showDialog(const juce::String& title, juce::Component& content, bool resizable,
                juce::Component& componentToCentreAround, std::function<void(int result)> onClosed);
