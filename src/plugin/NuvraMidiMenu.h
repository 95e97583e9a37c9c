#pragma once

#include "shared/Juce.h"

class NuvraManager;

/** The MIDI menu: the active panel's devices, channels and routing. */
class NuvraMidiMenu
{
public:
    explicit NuvraMidiMenu(NuvraManager& owner) : manager(owner) {}

    void addItemsTo(juce::PopupMenu& menu) const;

    /** Applies a device or channel choice to the active panel. Other item numbers are ignored. */
    void itemSelected(int itemId) const;

    // What the author of a restricted instance keeps from its users.
    bool hideController = false;
    bool hideThru = false;
    bool hideChannels = false;

private:
    NuvraManager& manager;
};
