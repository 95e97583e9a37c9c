/*  A platform layer of ours over the framework's VST3 factory, which builds one identity into the module when it is
    compiled. An exported instance is a copy of this module that carries a panel, and a host must see it as a plug-in
    of its own, or it stores both under one ID and a session brings back the one in place of the other. So this layer
    answers the host's identity questions from the panel (NuvraModuleIdentity): the classes' IDs, names, vendor and
    version, and the controller that the component names. It also tells the host when the plug-in refused a state,
    which the framework's component cannot. Creating the objects stays with the framework's factory, whose entry
    point is compiled under another name (CMakeLists.txt). The plug-in itself keeps the framework's identity.
    Only the VST3 module is built with this file.
*/

#include "plugin/NuvraPluginFactory.h"

#include "plugin/NuvraModuleIdentity.h"
#include "plugin/NuvraProcessor.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <atomic>
#include <cstring>
#include <mutex>

using namespace Steinberg;

extern "C" IPluginFactory* PLUGIN_API nuvraFrameworkPluginFactory();

namespace
{
bool sameId(const void* a, const void* b)
{
    return a != nullptr && b != nullptr && std::memcmp(a, b, sizeof(TUID)) == 0;
}

/** The processor that the framework creates on this thread while the factory waits for its component. */
thread_local NuvraProcessor** processorCapture = nullptr;

template <size_t size>
void copyText(char8 (&destination)[size], const juce::String& text)
{
    // Whole characters only: a host would show a cut one as garbage.
    auto cut = text;
    while ((size_t) cut.getNumBytesAsUTF8() >= size)
        cut = cut.dropLastCharacters(1);
    std::memset(destination, 0, size);
    std::memcpy(destination, cut.toRawUTF8(), cut.getNumBytesAsUTF8());
}

template <size_t size>
void copyText(char16 (&destination)[size], const juce::String& text)
{
    std::memset(destination, 0, sizeof(destination));
    size_t used = 0;
    for (auto c : text)
    {
        const size_t units = c >= 0x10000 ? 2 : 1;
        if (used + units >= size)
            break;
        if (units == 2)
        {
            destination[used++] = (char16) (0xd800 + ((c - 0x10000) >> 10));
            destination[used++] = (char16) (0xdc00 + ((c - 0x10000) & 0x3ff));
        }
        else
            destination[used++] = (char16) c;
    }
}

/** The framework's component with the host's identity questions answered for this module, and a refused state told.
    It hands out the framework's own interfaces for everything else. */
class NuvraComponent final : public Vst::IComponent
{
public:
    NuvraComponent(Vst::IComponent* adopted, NuvraProcessor* processor, const NuvraModuleIdentity& identity)
        : framework(adopted), processor(processor), identity(identity)
    {
    }

    ~NuvraComponent() { framework->release(); }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (obj == nullptr)
            return kInvalidArgument;
        if (sameId(iid, Vst::IComponent_iid) || sameId(iid, IPluginBase_iid) || sameId(iid, FUnknown_iid))
        {
            addRef();
            *obj = static_cast<Vst::IComponent*>(this);
            return kResultOk;
        }
        return framework->queryInterface(iid, obj);
    }

    uint32 PLUGIN_API addRef() override { return ++references; }

    uint32 PLUGIN_API release() override
    {
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    tresult PLUGIN_API initialize(FUnknown* context) override { return framework->initialize(context); }
    tresult PLUGIN_API terminate() override { return framework->terminate(); }

    tresult PLUGIN_API getControllerClassId(TUID classId) override
    {
        if (!identity.isExportedInstance || classId == nullptr)
            return framework->getControllerClassId(classId);
        std::memcpy(classId, identity.controllerId.data(), sizeof(TUID));
        return kResultTrue;
    }

    tresult PLUGIN_API setIoMode(Vst::IoMode mode) override { return framework->setIoMode(mode); }

    int32 PLUGIN_API getBusCount(Vst::MediaType type, Vst::BusDirection direction) override
    {
        return framework->getBusCount(type, direction);
    }

    tresult PLUGIN_API getBusInfo(Vst::MediaType type, Vst::BusDirection direction, int32 index,
                                  Vst::BusInfo& bus) override
    {
        return framework->getBusInfo(type, direction, index, bus);
    }

    tresult PLUGIN_API getRoutingInfo(Vst::RoutingInfo& in, Vst::RoutingInfo& out) override
    {
        return framework->getRoutingInfo(in, out);
    }

    tresult PLUGIN_API activateBus(Vst::MediaType type, Vst::BusDirection direction, int32 index, TBool state) override
    {
        return framework->activateBus(type, direction, index, state);
    }

    tresult PLUGIN_API setActive(TBool state) override { return framework->setActive(state); }

    tresult PLUGIN_API setState(IBStream* state) override
    {
        const auto refusedBefore = processor != nullptr ? processor->countRefusedStates() : 0;
        const auto result = framework->setState(state);
        const auto refused = processor != nullptr && processor->countRefusedStates() != refusedBefore;
        return result == kResultTrue && refused ? kResultFalse : result;
    }

    tresult PLUGIN_API getState(IBStream* state) override { return framework->getState(state); }

private:
    std::atomic<uint32> references{1};
    Vst::IComponent* const framework;
    /** Owned by the framework's component, which lives at least as long as this holds it. */
    NuvraProcessor* const processor;
    const NuvraModuleIdentity& identity;
};

class NuvraPluginFactory final : public IPluginFactory3
{
public:
    NuvraPluginFactory(IPluginFactory* adopted, const NuvraModuleIdentity& identity)
        : framework(adopted), identity(identity)
    {
        framework->queryInterface(IPluginFactory2_iid, (void**) &framework2);
        framework->queryInterface(IPluginFactory3_iid, (void**) &framework3);

        for (int32 i = 0; i < framework->countClasses(); ++i)
        {
            PClassInfo info{};
            if (framework->getClassInfo(i, &info) != kResultOk)
                continue;
            if (std::strcmp(info.category, kVstAudioEffectClass) == 0)
                std::memcpy(frameworkComponent, info.cid, sizeof(TUID));
            else if (std::strcmp(info.category, kVstComponentControllerClass) == 0)
                std::memcpy(frameworkController, info.cid, sizeof(TUID));
        }
    }

    ~NuvraPluginFactory()
    {
        for (FUnknown* held : {static_cast<FUnknown*>(framework3), static_cast<FUnknown*>(framework2),
                               static_cast<FUnknown*>(framework)})
            if (held != nullptr)
                held->release();
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (obj == nullptr)
            return kInvalidArgument;

        const auto supported = sameId(iid, FUnknown_iid) || sameId(iid, IPluginFactory_iid) ||
                               (framework2 != nullptr && sameId(iid, IPluginFactory2_iid)) ||
                               (framework3 != nullptr && sameId(iid, IPluginFactory3_iid));
        if (!supported)
        {
            *obj = nullptr;
            return kNoInterface;
        }

        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }

    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override;

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override
    {
        const auto result = framework->getFactoryInfo(info);
        if (result == kResultOk && identity.isExportedInstance && identity.vendor.isNotEmpty())
            copyText(info->vendor, identity.vendor);
        return result;
    }

    int32 PLUGIN_API countClasses() override { return framework->countClasses(); }

    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override
    {
        return readClassInfo(index, info, [&] { return framework->getClassInfo(index, info); });
    }

    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override
    {
        if (framework2 == nullptr)
            return kNotImplemented;
        return readClassInfo(index, info, [&] { return framework2->getClassInfo2(index, info); });
    }

    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override
    {
        if (framework3 == nullptr)
            return kNotImplemented;
        return readClassInfo(index, info, [&] { return framework3->getClassInfoUnicode(index, info); });
    }

    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override
    {
        if (cid == nullptr || iid == nullptr || obj == nullptr)
            return kInvalidArgument;
        *obj = nullptr;

        TUID frameworkClass;
        std::memcpy(frameworkClass, cid, sizeof(TUID));
        if (identity.isExportedInstance)
        {
            if (sameId(cid, identity.componentId.data()))
                std::memcpy(frameworkClass, frameworkComponent, sizeof(TUID));
            else if (sameId(cid, identity.controllerId.data()))
                std::memcpy(frameworkClass, frameworkController, sizeof(TUID));
            else if (sameId(cid, frameworkComponent))
                return kNoInterface; // the plug-in's class, which this module is not
            // The framework's controller ID stays: the framework's own interfaces of the component may name it.
        }

        if (!sameId(frameworkClass, frameworkComponent))
            return framework->createInstance(frameworkClass, iid, obj);
        return createComponent(iid, obj);
    }

    tresult PLUGIN_API setHostContext(FUnknown* context) override
    {
        return framework3 != nullptr ? framework3->setHostContext(context) : kNotImplemented;
    }

private:
    /** The framework's factory reads past its list for an index that is not in it. */
    template <typename Info, typename Read>
    tresult readClassInfo(int32 index, Info* info, Read&& read)
    {
        if (info == nullptr || index < 0 || index >= countClasses())
            return kInvalidArgument;

        const auto result = read();
        if (result == kResultOk)
            relabel(*info);
        return result;
    }

    tresult createComponent(FIDString iid, void** obj)
    {
        NuvraProcessor* processor = nullptr;
        Vst::IComponent* created = nullptr;
        {
            const juce::ScopedValueSetter<NuvraProcessor**> capture(processorCapture, &processor);
            if (const auto result =
                    framework->createInstance(frameworkComponent, Vst::IComponent_iid, (void**) &created);
                result != kResultOk || created == nullptr)
                return result != kResultOk ? result : kNoInterface;
        }

        auto* component = new NuvraComponent(created, processor, identity);
        const auto result = component->queryInterface(reinterpret_cast<const int8*>(iid), obj);
        component->release();
        return result;
    }

    template <typename Info>
    void relabelCommon(Info& info)
    {
        if (!identity.isExportedInstance)
            return;
        if (sameId(info.cid, frameworkComponent))
            std::memcpy(info.cid, identity.componentId.data(), sizeof(TUID));
        else if (sameId(info.cid, frameworkController))
            std::memcpy(info.cid, identity.controllerId.data(), sizeof(TUID));
        if (identity.name.isNotEmpty())
            copyText(info.name, identity.name);
    }

    void relabel(PClassInfo& info) { relabelCommon(info); }

    template <typename Info>
    void relabel(Info& info)
    {
        relabelCommon(info);
        if (!identity.isExportedInstance)
            return;
        if (identity.vendor.isNotEmpty())
            copyText(info.vendor, identity.vendor);
        copyText(info.version, identity.version);
    }

    std::atomic<uint32> references{1};
    IPluginFactory* const framework;
    IPluginFactory2* framework2 = nullptr;
    IPluginFactory3* framework3 = nullptr;
    const NuvraModuleIdentity& identity;
    TUID frameworkComponent{}, frameworkController{};
};

std::mutex factoryLock;
NuvraPluginFactory* factory = nullptr;

uint32 PLUGIN_API NuvraPluginFactory::release()
{
    const std::scoped_lock lock(factoryLock);
    const auto left = --references;
    if (left == 0)
    {
        factory = nullptr;
        delete this;
    }
    return left;
}
} // namespace

void nuvraProcessorCreated(NuvraProcessor& processor)
{
    if (processorCapture != nullptr)
        *processorCapture = &processor;
}

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    const std::scoped_lock lock(factoryLock);
    if (factory != nullptr)
        factory->addRef();
    else if (auto* framework = nuvraFrameworkPluginFactory())
        factory = new NuvraPluginFactory(framework, NuvraModuleIdentity::ofThisModule());
    return factory;
}
