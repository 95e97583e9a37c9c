/*
 * Exposes the panel's resource manager and its resources to Lua. Every bound function first checks
 * that it runs on the message thread, and only then touches the list or a resource. Resources and
 * audio readers go out as guarded pointers with lifetimes of their own, while an XML element is
 * given to the script for good. Scripts reach a resource through the manager, as no constructor is
 * bound.
 */
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LMemoryBlock.h"
#include "lua_bindings/LuaBinding.h"

#include "panel/NuvraPanelResource.h"
#include "panel/NuvraPanelResourceManager.h"
#include "shared/Threading.h"
#include <luabind/adopt_policy.hpp>

namespace
{
using Manager = NuvraPanelResourceManager;
using Resource = NuvraPanelResource;

/** A resource that a script keeps may be removed from the panel; from then on it matches no argument. */
struct ResourceLifetime
{
    bool expired() const { return resource == nullptr; }

    // Becomes null by itself when the resource is deleted, which is what expired tests.
    juce::WeakReference<Resource> resource;
};

using ResourcePointer = LuaGuardedPointer<Resource, ResourceLifetime>;

ResourcePointer guardedResource(Resource* resource)
{
    // The pointer goes in twice: once as the object to use, once as the weak reference that tells
    // whether it still exists.
    return {resource, {resource}};
}

/** The list and the files change on the message thread; a hook on another thread gets a Lua error instead. */
void requireMessageThread()
{
    if (!isOnMessageThread())
        throw std::runtime_error("panel resources can only be used on the message thread");
}

ResourcePointer getResourceAt(const Manager& manager, int index)
{
    requireMessageThread();
    return guardedResource(manager.getResource(index));
}

ResourcePointer getResourceNamed(const Manager& manager, const juce::String& name)
{
    requireMessageThread();
    return guardedResource(manager.getResource(name));
}

// Binds a method that needs nothing but the thread check. The registrations spell out Object and
// Arguments, because luabind needs the address of one concrete function; const juce::String& given
// that way stays a reference.
template <auto method, typename Object, typename... Arguments>
auto onMessageThread(Object& object, Arguments... arguments)
{
    requireMessageThread();
    return (object.*method)(arguments...);
}

/** The script owns the element it gets. */
juce::XmlElement* asXml(const Resource& resource)
{
    requireMessageThread();
    // release gives up C++ ownership, which the adopt policy at the registration passes to Lua.
    // The two belong together: without the policy the element would leak.
    return resource.asXml().release();
}

/** The resource deletes its reader with itself or at the next call: a script's handle then matches nothing. */
struct ReaderLifetime
{
    // The order matters: the resource must be known to exist before it is asked for its current
    // reader.
    bool expired() const { return resource == nullptr || resource->getAudioReader() != reader; }

    juce::WeakReference<Resource> resource;
    const juce::AudioFormatReader* reader;
};

LuaGuardedPointer<juce::AudioFormatReader, ReaderLifetime> asAudioFormat(Resource& resource)
{
    requireMessageThread();
    // Fetched once and used for both the handle and its lifetime, since another call would delete
    // this reader.
    auto* reader = resource.asAudioFormat();
    return {reader, {&resource, reader}};
}

LMemoryBlock asData(Resource& resource)
{
    requireMessageThread();
    return LMemoryBlock(resource.asData());
}

double getSize(const Resource& resource)
{
    requireMessageThread();
    // Lua numbers are doubles here, which hold whole numbers exactly up to 2^53.
    return (double) resource.getSize();
}

double getHashCode(const Resource& resource)
{
    requireMessageThread();
    // A hash beyond 2^53 is rounded, so two different large hashes can look equal to a script.
    return (double) resource.getHashCode();
}

void loadIfNeeded(Resource& resource)
{
    requireMessageThread();
    // A loaded time of 0 stands for not loaded yet; the plain load binding has no such test and
    // loads each time.
    if (resource.getLoadedTime() == 0)
        resource.load();
}

juce::String getTypeDescription(const Resource& resource)
{
    requireMessageThread();
    return resource.getTypeDescription();
}

int getType(const Resource& resource)
{
    requireMessageThread();
    // The explicit cast gives scripts a plain number, as no enum for the type is registered here.
    return static_cast<int>(resource.getType());
}
} // namespace

void registerResources(lua_State* state)
{
    luabind::class_<Manager> manager("NuvraPanelResourceManager");
    // One Lua name for two look-ups: a number selects by position, a string by name.
    manager.def("getResource", getResourceAt)
        .def("getResource", getResourceNamed)
        .def("getNumResources", &onMessageThread<&Manager::getNumResources, const Manager>)
        .def("getResourceIndex", &onMessageThread<&Manager::getResourceIndex, const Manager, const juce::String&>)
        .def("getResourceAsImage", &onMessageThread<&Manager::getResourceAsImage, const Manager, const juce::String&>)
        .def("getResourceAsFont", &onMessageThread<&Manager::getResourceAsFont, const Manager, const juce::String&>);

    luabind::class_<Resource> resource("NuvraPanelResource");
    resource.def("asImage", &onMessageThread<&Resource::asImage, const Resource>)
        .def("asText", &onMessageThread<&Resource::asText, const Resource>)
        .def("asFont", &onMessageThread<&Resource::asFont, const Resource>)
        .def("asXml", asXml, luabind::adopt(luabind::result))
        .def("asAudioFormat", asAudioFormat)
        .def("asData", asData)
        .def("getName", &onMessageThread<&Resource::getName, const Resource>)
        .def("getSize", getSize)
        .def("getHashCode", getHashCode)
        .def("load", &onMessageThread<&Resource::load, Resource>)
        .def("loadIfNeeded", loadIfNeeded)
        .def("getType", getType)
        .def("getTypeDescription", getTypeDescription)
        .def("getFile", &onMessageThread<&Resource::getFile, const Resource>);

    luabind::module(state)[manager, resource];
}
