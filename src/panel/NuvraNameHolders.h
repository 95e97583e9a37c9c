#pragma once

#include <iterator>
#include <set>

class NuvraModulator;

/** The modulators that answer to one name. Nearly every name has one, which is held in place: a set would make a node
    for each modulator of a panel as it opens. Those that share the name with it are kept in a set beside it.
*/
class NuvraNameHolders
{
    using Others = std::set<NuvraModulator*, std::less<>>;

public:
    /** The one held in place first, then the others. */
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = NuvraModulator*;
        using difference_type = std::ptrdiff_t;
        using pointer = NuvraModulator* const*;
        using reference = NuvraModulator* const&;

        Iterator(const NuvraNameHolders& holders, bool atFirst, Others::const_iterator other)
            : owner(&holders), first(atFirst), next(other)
        {
        }

        reference operator*() const { return first ? owner->only : *next; }

        Iterator& operator++()
        {
            if (first)
                first = false;
            else
                ++next;
            return *this;
        }

        bool operator==(const Iterator& other) const { return first == other.first && next == other.next; }
        bool operator!=(const Iterator& other) const { return !(*this == other); }

    private:
        const NuvraNameHolders* owner;
        bool first;
        Others::const_iterator next;
    };

    Iterator begin() const { return {*this, only != nullptr, others.begin()}; }
    Iterator end() const { return {*this, false, others.end()}; }

    bool empty() const { return only == nullptr; }
    size_t size() const { return only == nullptr ? 0 : 1 + others.size(); }

    size_t count(const NuvraModulator* modulator) const
    {
        if (modulator == nullptr || only == nullptr)
            return 0;
        return modulator == only || others.find(modulator) != others.end() ? 1 : 0;
    }

    /** False when it was there already. The modulator must not be null. */
    bool insert(NuvraModulator* modulator)
    {
        if (only == nullptr)
        {
            only = modulator;
            return true;
        }
        return modulator != only && others.insert(modulator).second;
    }

    /** The number taken out: 0 or 1. */
    size_t erase(const NuvraModulator* modulator)
    {
        if (modulator == nullptr || only == nullptr)
            return 0;

        if (modulator != only)
        {
            const auto found = others.find(modulator);
            if (found == others.end())
                return 0;
            others.erase(found);
            return 1;
        }

        // One of the others takes the place, so that the set empties only with the last of them.
        if (others.empty())
        {
            only = nullptr;
        }
        else
        {
            only = *others.begin();
            others.erase(others.begin());
        }
        return 1;
    }

private:
    NuvraModulator* only = nullptr;
    Others others;
};
