#pragma once

#include "shared/Juce.h"

namespace NuvraCommands
{
/** The numbers are stored in users' key mappings: never change one. */
enum : juce::CommandID
{
    openPanel = 0x2001,
    newPanel = 0x2002,
    showPreferences = 0x2003,
    showMidiMonitor = 0x2005,
    showLogViewer = 0x2006,
    showMidiCalculator = 0x2007,
    showAbout = 0x2008,
    showKeyboardMapping = 0x200a,
    refreshDevices = 0x200b,

    zoomIn = 0x3001,
    zoomOut = 0x3002,
    copy = 0x3003,
    cut = 0x3004,
    paste = 0x3005,
    save = 0x3006,
    saveAs = 0x3007,
    saveVersioned = 0x3008,
    togglePanelMode = 0x300a,
    togglePanelLock = 0x300b,
    sendSnapshot = 0x300c,
    showMidiSettings = 0x3010,
    showLuaEditor = 0x3011,
    showModulatorList = 0x3013,
    closePanel = 0x3015,
    showLayerEditor = 0x3016,
    showLuaConsole = 0x3017,
    dumpComparatorTables = 0x3018,
    refreshPropertyLists = 0x3019,
    togglePropertyIds = 0x3020,
    undo = 0x3024,
    redo = 0x3025,
    toggleCombosOnEdit = 0x3027,

    exportXml = 0x4001,
    exportCompressedXml = 0x4002,
    exportBinary = 0x4003,
    exportCompressedBinary = 0x4004,
    exportWithResources = 0x4005,
    exportInstance = 0x4006,
    regenerateUid = 0x4007,
    exportRestrictedInstance = 0x4008,

    toggleSnapshotOnLoad = 0x6003,
    toggleSnapshotOnProgramChange = 0x6004,

    // A routing command is this base plus the panel's MIDI option flag.
    routingBase = 0x10000,
    inputFromHost = 0x10002,
    inputFromHostCompare = 0x10004,
    outputToHost = 0x10008,
    thruH2H = 0x10010,
    thruH2HChannelize = 0x10020,
    thruH2D = 0x10040,
    thruH2DChannelize = 0x10080,
    thruD2D = 0x10100,
    thruD2DChannelize = 0x10200,
    thruD2H = 0x10400,
    thruD2HChannelize = 0x10800,
};

enum class Availability
{
    always,
    unlessRestricted,
    withPanel,
    withEditablePanel
};

struct Definition
{
    juce::CommandID id;
    Availability availability;
    const char* shortName;
    const char* description;
    juce::KeyPress defaultKey{};
};

/** Every command, in the order in which the key mapping editor lists them. */
const std::vector<Definition>& getDefinitions();

/** Null for a number that is no command. */
const Definition* findDefinition(juce::CommandID id);

/** Stands for a separator in the list given to addToMenu. */
constexpr juce::CommandID separator = 0;

void addToMenu(juce::PopupMenu& menu, juce::ApplicationCommandManager& commandManager,
               std::initializer_list<juce::CommandID> ids);
} // namespace NuvraCommands
