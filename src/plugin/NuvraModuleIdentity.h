#pragma once

#include "shared/Juce.h"

#include <array>

/** Who the module is to a host. The plug-in is itself; an exported instance, a copy of it that carries a panel, is a
    plug-in of its own: its class IDs come from the panel's manufacturer ID and instance code, and it is named, signed
    and numbered after the panel.
*/
struct NuvraModuleIdentity
{
    using ClassId = std::array<juce::uint8, 16>;

    enum class Role
    {
        component,
        controller
    };

    /** False for the plug-in itself, whose identity the framework gives; then nothing below is set. */
    bool isExportedInstance = false;

    juce::String name;
    /** Empty when the panel names no author: the plug-in's vendor stays. */
    juce::String vendor;
    juce::String version;
    ClassId componentId{}, controllerId{};

    /** The same codes give the same ID on every machine and in every release: hosts store it in their sessions. */
    static ClassId deriveClassId(const juce::String& manufacturerId, const juce::String& instanceCode, Role role);

    /** From the compressed panel tree that an exported instance carries. Only the properties of the tree's root are
        read, and no more than a bounded part of the stream; data that does not read as a panel gives the plug-in's
        identity.
    */
    static NuvraModuleIdentity fromPanelData(juce::InputStream& compressedPanel);

    /** This module's, read once and kept: any thread may ask, the host's scanner first. */
    static const NuvraModuleIdentity& ofThisModule();
};
