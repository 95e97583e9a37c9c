#pragma once

#include "shared/Juce.h"

/** The one way that addresses and files named by panels or scripts are opened. It starts the desktop's opener with
    the target as its only argument, never through a shell, and refuses anything that is not a well-formed address.
*/
namespace NuvraLauncher
{
enum class Schemes
{
    web,        // http and https
    webAndMail, // also mailto
};

/** True for http:// or https:// with a host name and printable, blank-free rest (and mailto: when allowed). */
bool isOpenableAddress(const juce::String& address, Schemes schemes = Schemes::webAndMail);

/** False, with a warning in the log, when the address is refused or the opener cannot be started. */
bool openAddress(const juce::String& address, Schemes schemes = Schemes::webAndMail);

/** Opens an existing file or folder with the desktop's choice of program. */
bool openFile(const juce::File& file);

/** Tests replace the desktop's opener by a program of their own; an empty path restores it. */
void setOpenerForTesting(const juce::File& program);
} // namespace NuvraLauncher
