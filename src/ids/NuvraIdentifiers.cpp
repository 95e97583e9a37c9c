/*
 * Defines the header's identifiers, each holding its own name as text.
 */
#include "ids/NuvraIdentifiers.h"

namespace NuvraIdentifiers
{
#define NUVRA_ID(identifier) const juce::Identifier identifier{#identifier};
#include "ids/NuvraIdentifiers.def"
#undef NUVRA_ID
} // namespace NuvraIdentifiers
