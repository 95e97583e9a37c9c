#pragma once

#include "shared/Juce.h"

/** Scripts can give properties and trees names that XML cannot hold, and one such name would make a whole saved
    document unreadable. This takes them out, and logs each.
*/
void removeUnreadableNames(juce::XmlElement& element);
