#include "plugin/NuvraPaths.h"

namespace
{
juce::File findConfigFolder()
{
    // JUCE looks for this variable in user-dirs.dirs only, not in the environment.
    const auto configured = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
    return configured.startsWithChar('/') ? juce::File(configured)
                                          : juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
}
} // namespace

NuvraPaths& NuvraPaths::get()
{
    static NuvraPaths paths{juce::File::getSpecialLocation(juce::File::currentApplicationFile), findConfigFolder(),
                            juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)};
    return paths;
}
