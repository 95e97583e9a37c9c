#pragma once

#include "shared/Juce.h"

/** Where the system lives on this machine. Tests point it at a temporary folder. */
struct NuvraPaths
{
    /** The plug-in's shared object, inside its bundle. The overrides and the log file sit beside it. */
    juce::File moduleFile;

    /** The folder in which the user's applications keep their settings (~/.config). */
    juce::File configFolder;

    juce::File documentsFolder;

    static NuvraPaths& get();
};
