#pragma once

#include "shared/Juce.h"

/** Shows the content in a modal window of its size, centred on the screen when there is nothing to centre around, and
    returns the modal result: 0 after the close button or the escape key. The caller keeps the content.
*/
int showModalDialog(const juce::String& title, juce::Component* content, bool resizable,
                    juce::Component* componentToCentreAround);
