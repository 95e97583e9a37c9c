#pragma once

#include "shared/Juce.h"

/** The names of every property and tree type. Not for use in other files' static initialisers. */
namespace NuvraIdentifiers
{
#define NUVRA_ID(identifier) extern const juce::Identifier identifier;
#include "ids/NuvraIdentifiers.def"
#undef NUVRA_ID
} // namespace NuvraIdentifiers

namespace Ids = NuvraIdentifiers;

/** What a method, device or link property holds when nothing is chosen. */
inline constexpr const char* noneChoice = "-- None";
