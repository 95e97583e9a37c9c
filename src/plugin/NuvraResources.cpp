#include "plugin/NuvraResources.h"

const char* NuvraResources::getNamedResource(const char* name, int& size) noexcept
{
    const std::string_view wanted(name != nullptr ? name : "");
    const auto hash = hashResourceName(wanted);

    for (const auto& entry : table)
    {
        // Different names can share a hash, so the hash only narrows the search.
        if (entry.hash == hash && wanted == entry.name)
        {
            size = entry.resource->size;
            return entry.resource->data;
        }
    }

    size = 0;
    return nullptr;
}
