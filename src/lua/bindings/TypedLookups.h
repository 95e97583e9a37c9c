#pragma once

#include "components/NuvraButton.h"
#include "components/NuvraCombo.h"
#include "components/NuvraFileListBox.h"
#include "components/NuvraFixedImageSlider.h"
#include "components/NuvraFixedSlider.h"
#include "components/NuvraImageButton.h"
#include "components/NuvraImageSlider.h"
#include "components/NuvraLCDLabel.h"
#include "components/NuvraLabel.h"
#include "components/NuvraListBox.h"
#include "components/NuvraToggleButton.h"
#include "components/NuvraWaveform.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"

/*  The panel's typed look-ups: each gives the named modulator's component only when it is of one control class, as
    that class's Lua object. A control type whose class is not built yet answers nil under its names; its class
    replaces the stand-in here when it lands.
*/

namespace TypedLookups
{
template <typename Control>
LuaGuardedPointer<Control> find(const NuvraPanel& panel, const juce::String& name)
{
    auto* modulator = panel.getModulatorByName(name);
    auto* control = modulator != nullptr ? dynamic_cast<Control*>(modulator->getComponent()) : nullptr;
    return guarded(control);
}

inline luabind::object notBuiltYet(const NuvraPanel&, const juce::String&)
{
    return {};
}

template <typename Control, typename Class>
void add(Class& panel, const char* name, const char* shortName)
{
    panel.def(name, &find<Control>).def(shortName, &find<Control>);
}

template <typename Class>
void addStandIn(Class& panel, const char* name, const char* shortName)
{
    panel.def(name, &notBuiltYet).def(shortName, &notBuiltYet);
}
} // namespace TypedLookups

template <typename Class>
void addTypedLookups(Class& panel)
{
    using namespace TypedLookups;

    add<NuvraWaveform>(panel, "getWaveformComponent", "getWaveform");
    add<NuvraLabel>(panel, "getLabelComponent", "getLabel");
    add<NuvraLCDLabel>(panel, "getLCDLabelComponent", "getLCDLabel");
    add<NuvraToggleButton>(panel, "getToggleButtonComponent", "getToggleButton");
    add<NuvraImageButton>(panel, "getImageButtonComponent", "getImageButton");
    add<NuvraButton>(panel, "getButtonComponent", "getButton");
    add<NuvraCombo>(panel, "getComboComponent", "getCombo");
    add<NuvraListBox>(panel, "getListBoxComponent", "getListBox");
    add<NuvraFileListBox>(panel, "getFileListBoxComponent", "getFileListBox");
    add<NuvraSlider>(panel, "getSliderComponent", "getSlider");
    add<NuvraFixedImageSlider>(panel, "getFixedImageSliderComponent", "getFixedImageSlider");
    add<NuvraFixedSlider>(panel, "getFixedSliderComponent", "getFixedSlider");
    add<NuvraImageSlider>(panel, "getImageSliderComponent", "getImageSlider");
}
