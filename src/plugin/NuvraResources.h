#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

/** The files of src/resources, compiled into the module. Read-only, so usable from any thread.

    Each is a constant named after its file, "." replaced by "_": NuvraResources::NuvraIDs_xml.
*/
namespace NuvraResources
{
struct Resource
{
    const char* data; // followed by a zero byte, so a text resource is also a C string
    int size;         // without that byte
};

#include "NuvraResourceNames.inc"

constexpr std::uint32_t hashResourceName(std::string_view name) noexcept
{
    std::uint32_t hash = 0;

    for (const auto c : name)
        hash = hash * 31 + static_cast<std::uint32_t>(static_cast<signed char>(c));

    return hash;
}

struct TableEntry
{
    std::uint32_t hash;
    const char* name;
    const Resource* resource;
};

extern const std::initializer_list<TableEntry> table;

/** The bytes of the resource with exactly this name; null, with a size of 0, when there is none. */
const char* getNamedResource(const char* name, int& size) noexcept;
} // namespace NuvraResources
