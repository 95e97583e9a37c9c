#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

/** The small services behind the Lua global `utils`: dialogs, file choosers, MIDI port names, the version and the
    packing of 8-bit data into 7-bit bytes that some synthesizers use in their dumps.

    The dialogs go through NuvraDialogs. Those that wait for the user refuse to run off the message thread, where
    waiting could lock up the host.
*/
class NuvraLuaUtils final
{
public:
    /** Packets of up to seven bytes, each led by a byte that holds their top bits. The whole input is packed. */
    static juce::MemoryBlock packDsiData(const juce::MemoryBlock& data);
    static juce::MemoryBlock unpackDsiData(const juce::MemoryBlock& packed);

    /** The boxes serve the panel whose script calls them. */
    static void warnWindow(lua_State* caller, const juce::String& title, const juce::String& message);
    static void infoWindow(lua_State* caller, const juce::String& title, const juce::String& message);
    static bool questionWindow(lua_State* caller, const juce::String& title, const juce::String& message,
                               const juce::String& button1, const juce::String& button2);

    /** juce::File() when the user cancels. */
    static juce::File openFileWindow(lua_State* caller, const juce::String& title, const juce::File& initial,
                                     const juce::String& patterns, bool useNativeDialog);
    static juce::File saveFileWindow(lua_State* caller, const juce::String& title, const juce::File& initial,
                                     const juce::String& patterns, bool useNativeDialog);
    static juce::File getDirectoryWindow(lua_State* caller, const juce::String& title, const juce::File& initial);

    /** Stores the chosen files in the table under 1, 2, ... when the target is a table. */
    void openMultipleFilesWindow(lua_State* caller, const juce::String& title, const juce::File& initial,
                                 const juce::String& patterns, bool useNativeDialog, const luabind::object& target);

    /** The text in the box, whichever button closed it. */
    static juce::String askForTextInputWindow(lua_State* caller, const juce::String& title, const juce::String& message,
                                              const juce::String& initialText, const juce::String& onScreenLabel,
                                              bool isPassword, const juce::String& button1,
                                              const juce::String& button2);

    /** As the system lists them now, opened by the application or not. */
    static juce::StringArray getMidiInputDevices();
    static juce::StringArray getMidiOutputDevices();

    static int getVersionMajor();
    static int getVersionMinor();
    static int getVersionRevision();
    static juce::String getVersionString();
    static double getPi() { return juce::MathConstants<double>::pi; }
};

/** The Lua class NuvraLuaUtils. */
void registerLuaUtils(lua_State* state);
