/*
 * Makes panel controls from their type names and tells the type of a control that exists. One
 * constant table drives the look-ups, the class tests and the "Add component" menu, each by a walk
 * from its first row. A saved tree goes through findByName to a constructor and then to
 * restoreState; a bare type gives a control with its defaults only. A type without a row becomes
 * the custom component. The two text converters at the end stand apart from the table and fall
 * back to a default for unknown text.
 */
#include "components/NuvraComponentFactory.h"

#include "components/NuvraArrow.h"
#include "components/NuvraButton.h"
#include "components/NuvraCombo.h"
#include "components/NuvraCustomComponent.h"
#include "components/NuvraFileListBox.h"
#include "components/NuvraFixedImageSlider.h"
#include "components/NuvraFixedSlider.h"
#include "components/NuvraGroup.h"
#include "components/NuvraHyperlink.h"
#include "components/NuvraImage.h"
#include "components/NuvraImageButton.h"
#include "components/NuvraImageSlider.h"
#include "components/NuvraLCDLabel.h"
#include "components/NuvraLabel.h"
#include "components/NuvraListBox.h"
#include "components/NuvraMidiKeyboard.h"
#include "components/NuvraProgressBar.h"
#include "components/NuvraSlider.h"
#include "components/NuvraTabsComponent.h"
#include "components/NuvraToggleButton.h"
#include "components/NuvraWaveform.h"
#include "components/NuvraXYSurface.h"
#include "ids/NuvraIdentifiers.h"

namespace NuvraComponentFactory
{
namespace
{
using Creator = std::unique_ptr<NuvraComponent> (*)(NuvraModulator&, const juce::Identifier&);
using Test = bool (*)(const NuvraComponent&, const juce::Identifier&);

/** One control type: its class, and its place in the "Add component" menu. */
struct Type
{
    // A reference, not a copy: menuIdToType hands out its address, so it must refer to an
    // identifier that outlives every caller.
    const juce::Identifier& type;
    Creator create;
    Test isMadeBy;
    // Must be one of the submenu constants below: the menu compares the pointer, not the text, so
    // a row with its own equal literal could be left out.
    const char* submenu;
    // Must be unique and not zero, which a popup menu returns when nothing was chosen. The numbers
    // need not follow the order of the rows.
    int menuId;
};

// The identifier goes unused; it is there to fit Creator.
template <typename Control>
std::unique_ptr<NuvraComponent> make(NuvraModulator& owner, const juce::Identifier&)
{
    return std::make_unique<Control>(owner);
}

template <typename Control>
bool isA(const NuvraComponent& component, const juce::Identifier&)
{
    return dynamic_cast<const Control*>(&component) != nullptr;
}

/** For a class that others are built on: the fixed slider is a slider too. */
template <typename Control>
bool isExactly(const NuvraComponent& component, const juce::Identifier&)
{
    // The reference is to a polymorphic class, so typeid gives the class of the object itself. A
    // further subclass matches no such row.
    return typeid(component) == typeid(Control);
}

constexpr const char* sliders = "Sliders";
constexpr const char* buttons = "Buttons";
constexpr const char* statics = "Statics";
constexpr const char* containers = "Groups and views";
constexpr const char* misc = "Misc";

/** In the order of the menu. */
const Type types[] = {
    {Ids::uiSlider, make<NuvraSlider>, isExactly<NuvraSlider>, sliders, 11},
    {Ids::uiImageSlider, make<NuvraImageSlider>, isA<NuvraImageSlider>, sliders, 12},
    {Ids::uiFixedSlider, make<NuvraFixedSlider>, isExactly<NuvraFixedSlider>, sliders, 13},
    {Ids::uiFixedImageSlider, make<NuvraFixedImageSlider>, isA<NuvraFixedImageSlider>, sliders, 24},
    {Ids::uiToggleButton, make<NuvraToggleButton>, isA<NuvraToggleButton>, buttons, 15},
    {Ids::uiButton, make<NuvraButton>, isA<NuvraButton>, buttons, 16},
    {Ids::uiImageButton, make<NuvraImageButton>, isA<NuvraImageButton>, buttons, 17},
    {Ids::uiCombo, make<NuvraCombo>, isA<NuvraCombo>, buttons, 14},
    {Ids::uiHyperlink, make<NuvraHyperlink>, isA<NuvraHyperlink>, buttons, 31},
    {Ids::uiLabel, make<NuvraLabel>, isA<NuvraLabel>, statics, 18},
    {Ids::uiLCDLabel, make<NuvraLCDLabel>, isA<NuvraLCDLabel>, statics, 26},
    {Ids::uiImage, make<NuvraImage>, isA<NuvraImage>, statics, 20},
    {Ids::uiArrow, make<NuvraArrow>, isA<NuvraArrow>, statics, 28},
    {Ids::uiGroup, make<NuvraGroup>, isA<NuvraGroup>, containers, 19},
    {Ids::uiTabs, make<NuvraTabsComponent>, isA<NuvraTabsComponent>, containers, 27},
    {Ids::uiMidiKeyboard, make<NuvraMidiKeyboard>, isA<NuvraMidiKeyboard>, misc, 21},
    {Ids::uiCustomComponent, make<NuvraCustomComponent>, isA<NuvraCustomComponent>, misc, 29},
    {Ids::uiWaveform, make<NuvraWaveform>, isA<NuvraWaveform>, misc, 30},
    {Ids::uiXYSurface, make<NuvraXYSurface>, isA<NuvraXYSurface>, misc, 32},
    {Ids::uiListBox, make<NuvraListBox>, isA<NuvraListBox>, misc, 33},
    {Ids::uiFileListBox, make<NuvraFileListBox>, isA<NuvraFileListBox>, misc, 34},
    {Ids::uiProgressBar, make<NuvraProgressBar>, isA<NuvraProgressBar>, misc, 35},
};

const Type* find(const juce::Identifier& type)
{
    for (const auto& entry : types)
        if (entry.type == type)
            return &entry;

    return nullptr;
}

/** The same look-up by the type's text: making an Identifier of it goes through the framework's string pool. */
const Type* findByName(const juce::String& name)
{
    for (const auto& entry : types)
        if (entry.type == juce::StringRef(name))
            return &entry;

    return nullptr;
}

const Type& customComponent()
{
    // Dereferenced without a test, so the table must keep its row for this type; every unknown
    // type depends on it.
    return *find(Ids::uiCustomComponent);
}
} // namespace

// Null only for an invalid tree or one without a type property. An empty or unknown type still
// gives a control.
std::unique_ptr<NuvraComponent> createComponent(const juce::ValueTree& componentTree, NuvraModulator& owner)
{
    if (!componentTree.isValid() || !componentTree.hasProperty(Ids::uiType))
        return nullptr;

    // Kept as text so that a known type needs no new Identifier. An empty text is replaced by
    // uiNone, as an Identifier may not be empty; uiNone has no row and ends at the custom
    // component.
    const auto type = componentTree[Ids::uiType].toString();
    const auto* entry = findByName(type);
    auto component = entry != nullptr
                         ? entry->create(owner, entry->type)
                         : createComponentOfType(type.isEmpty() ? Ids::uiNone : juce::Identifier(type), owner);
    // Runs on the finished object, because the constructors get only the owner. It brings in the
    // stored properties, including a type that has no row.
    component->restoreState(componentTree);
    return component;
}

std::unique_ptr<NuvraComponent> createComponentOfType(const juce::Identifier& type, NuvraModulator& owner)
{
    if (const auto* entry = find(type))
        return entry->create(owner, type);

    // The custom component stands for every type that we do not know; its tree keeps the stored type.
    return customComponent().create(owner, type);
}

// Judges by the class, not by the stored type: a control made for an unknown type answers
// uiCustomComponent. The first matching row wins, so a class derived from another isA row's class
// must stand before it.
juce::Identifier getComponentType(const NuvraComponent* component)
{
    if (component == nullptr)
        return Ids::uiNone;

    for (const auto& entry : types)
        if (entry.isMadeBy(*component, entry.type))
            return entry.type;

    return Ids::uiNone;
}

bool isContainerComponent(const NuvraComponent* component)
{
    const auto type = getComponentType(component);
    return type == Ids::uiTabs || type == Ids::uiGroup;
}

// A list of its own, wider than the "Statics" submenu: groups, tabs, the progress bar and uiNone
// count too. A new row in the table does not extend it.
bool isStaticComponentType(const juce::Identifier& type)
{
    return type == Ids::uiArrow || type == Ids::uiGroup || type == Ids::uiTabs || type == Ids::uiImage ||
           type == Ids::uiLCDLabel || type == Ids::uiLabel || type == Ids::uiNone || type == Ids::uiProgressBar;
}

juce::PopupMenu getAddComponentMenu(bool itemsEnabled)
{
    juce::PopupMenu menu;
    menu.addSectionHeader("Add component");

    for (const auto* submenuName : {sliders, buttons, statics, containers, misc})
    {
        juce::PopupMenu submenu;

        for (const auto& entry : types)
            if (entry.submenu == submenuName)
                submenu.addItem(entry.menuId, entry.type.toString(), itemsEnabled);

        // The submenus stay enabled even when their items are not, so the user can still open them
        // and see the types.
        menu.addSubMenu(submenuName, submenu, true);
    }

    return menu;
}

// Turns the menu's result back into a type: 24 gives uiFixedImageSlider, while 0 or an unused
// number such as 22 gives null.
const juce::Identifier* menuIdToType(int itemId)
{
    for (const auto& entry : types)
        if (entry.menuId == itemId)
            return &entry.type;

    return nullptr;
}

// The match is exact, including case; an empty or unknown text gives the horizontal keyboard.
int keyboardOrientationFromString(const juce::String& text)
{
    if (text == "verticalKeyboardFacingLeft")
        return juce::MidiKeyboardComponent::verticalKeyboardFacingLeft;
    if (text == "verticalKeyboardFacingRight")
        return juce::MidiKeyboardComponent::verticalKeyboardFacingRight;

    return juce::MidiKeyboardComponent::horizontalKeyboard;
}

int sliderStyleFromString(const juce::String& text)
{
    static const std::pair<const char*, juce::Slider::SliderStyle> styles[] = {
        {"LinearHorizontal", juce::Slider::LinearHorizontal},
        {"LinearVertical", juce::Slider::LinearVertical},
        {"LinearBar", juce::Slider::LinearBar},
        {"Rotary", juce::Slider::Rotary},
        {"RotaryHorizontalDrag", juce::Slider::RotaryHorizontalDrag},
        {"RotaryVerticalDrag", juce::Slider::RotaryVerticalDrag},
        {"IncDecButtons", juce::Slider::IncDecButtons},
    };

    // Compares whole names with their case, so "Rotary" is found but "rotary" falls through to
    // RotaryVerticalDrag.
    for (const auto& [name, style] : styles)
        if (text == name)
            return style;

    return juce::Slider::RotaryVerticalDrag;
}
} // namespace NuvraComponentFactory
