/*  The plug-in and an exported instance in one host: each module's factory says who it is, read through the VST3
    interfaces as a host reads them, and a host that finds both again by what it stored of them gets each one back
    with its own state. */

#include "host/HostedPlugin.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "support/SavedPanels.h"

#include <dlfcn.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

using namespace Steinberg;

namespace
{
// The plug-in's identity since its first release: sessions hold it.
constexpr auto pluginComponentId = "ABCDEF019182FAEB6E55764B6E557652";
constexpr auto pluginControllerId = "ABCDEF011234ABCD6E55764B6E557652";
// What the instance's codes give, the same on every machine (see the module identity's own tests).
constexpr auto instanceComponentId = "18640F74566733FEBD4A65859F74CC43";
constexpr auto instanceControllerId = "78882F67C75A3C32B7B070F6C5584485";

/** Exports "Synth Editor", three knobs, by Ann Author, version 2.3, as an instance of the built bundle. */
juce::File exportSynthEditor()
{
    NuvraProcessor author;
    auto saved = makeSavedPanel("Synth Editor", 3);
    saved.setProperty(Ids::panelUID, "synth", nullptr)
        .setProperty(Ids::panelAuthorName, "Ann Author", nullptr)
        .setProperty(Ids::panelVersionMajor, 2, nullptr)
        .setProperty(Ids::panelVersionMinor, 3, nullptr)
        .setProperty(Ids::panelInstanceUID, "Ld01", nullptr)
        .setProperty(Ids::panelInstanceManufacturerID, "nUvM", nullptr);
    return exportInstanceOfBuiltBundle(*author.getManager().addPanel(saved), false);
}

juce::String hex(const void* id)
{
    return juce::String::toHexString(id, sizeof(TUID), 0).toUpperCase();
}

juce::String text(const char16* utf16)
{
    return juce::String(juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(utf16)));
}

bool isId(const TUID asked, const TUID id)
{
    return std::memcmp(asked, id, sizeof(TUID)) == 0;
}

/** A module loaded as a host loads it, through its entry points alone. It stays loaded: the framework inside it keeps
    threads of its own. */
struct Vst3Module
{
    explicit Vst3Module(const juce::File& bundle)
    {
        const auto modules = bundle.findChildFiles(juce::File::findFiles, true, "*.so");
        handle = modules.isEmpty() ? nullptr : dlopen(modules[0].getFullPathName().toRawUTF8(), RTLD_NOW);
        if (handle == nullptr)
            throw std::runtime_error("no module in " + bundle.getFullPathName().toStdString());

        const auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(handle, "ModuleEntry"));
        const auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(handle, "GetPluginFactory"));
        if (entry == nullptr || getFactory == nullptr || !entry(handle) || (factory = getFactory()) == nullptr)
            throw std::runtime_error("no factory in " + bundle.getFullPathName().toStdString());
    }

    ~Vst3Module()
    {
        factory->release();
        reinterpret_cast<bool (*)()>(dlsym(handle, "ModuleExit"))();
    }

    template <typename Interface>
    Interface* create(const TUID classId, const TUID interfaceId)
    {
        void* created = nullptr;
        return factory->createInstance(classId, interfaceId, &created) == kResultOk ? static_cast<Interface*>(created)
                                                                                    : nullptr;
    }

    void* handle = nullptr;
    IPluginFactory* factory = nullptr;
};

/** What a host shows of a class and keeps of it, read through the factory's three interfaces, which must agree. */
struct ClassDescription
{
    TUID cid;
    juce::String category, name, vendor, version, subCategories;
};

std::vector<ClassDescription> describeClasses(IPluginFactory& factory)
{
    IPluginFactory2* factory2 = nullptr;
    IPluginFactory3* factory3 = nullptr;
    EXPECT_EQ(factory.queryInterface(IPluginFactory2_iid, (void**) &factory2), kResultOk);
    EXPECT_EQ(factory.queryInterface(IPluginFactory3_iid, (void**) &factory3), kResultOk);
    if (factory2 == nullptr || factory3 == nullptr)
        return {};

    std::vector<ClassDescription> classes;
    for (int32 i = 0; i < factory.countClasses(); ++i)
    {
        PClassInfo info{};
        PClassInfo2 info2{};
        PClassInfoW infoW{};
        EXPECT_EQ(factory.getClassInfo(i, &info), kResultOk);
        EXPECT_EQ(factory2->getClassInfo2(i, &info2), kResultOk);
        EXPECT_EQ(factory3->getClassInfoUnicode(i, &infoW), kResultOk);

        ClassDescription described;
        std::memcpy(described.cid, info2.cid, sizeof(TUID));
        described.category = info2.category;
        described.name = juce::String::fromUTF8(info2.name);
        described.vendor = juce::String::fromUTF8(info2.vendor);
        described.version = juce::String::fromUTF8(info2.version);
        described.subCategories = info2.subCategories;

        EXPECT_TRUE(isId(info.cid, info2.cid) && isId(infoW.cid, info2.cid)) << i;
        EXPECT_EQ(juce::String::fromUTF8(info.name), described.name);
        EXPECT_EQ(text(infoW.name), described.name);
        EXPECT_EQ(text(infoW.vendor), described.vendor);
        EXPECT_EQ(text(infoW.version), described.version);
        classes.push_back(described);
    }

    // An index outside the list is refused, not read from beyond it.
    PClassInfo outside{};
    EXPECT_EQ(factory.getClassInfo(factory.countClasses(), &outside), kInvalidArgument);
    EXPECT_EQ(factory.getClassInfo(-1, &outside), kInvalidArgument);

    factory3->release();
    factory2->release();
    return classes;
}

const ClassDescription* findClass(const std::vector<ClassDescription>& classes, const char* category)
{
    const auto found =
        std::find_if(classes.begin(), classes.end(), [&](const ClassDescription& c) { return c.category == category; });
    return found != classes.end() ? &*found : nullptr;
}

/** A host's stream over a block of memory. It lives on the stack: counting references does nothing. */
class MemoryStream final : public IBStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream(const juce::MemoryBlock& content) : data(content) {}

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (!isId(iid, IBStream_iid) && !isId(iid, FUnknown_iid))
        {
            *obj = nullptr;
            return kNoInterface;
        }
        *obj = this;
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto count = (int32) juce::jlimit((int64) 0, (int64) data.getSize() - position, (int64) numBytes);
        std::memcpy(buffer, data.begin() + position, (size_t) count);
        position += count;
        if (numBytesRead != nullptr)
            *numBytesRead = count;
        return kResultOk;
    }

    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        if (position + numBytes > (int64) data.getSize())
            data.setSize((size_t) (position + numBytes));
        std::memcpy(data.begin() + position, buffer, (size_t) numBytes);
        position += numBytes;
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }

    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) data.getSize();
        position = juce::jlimit((int64) 0, (int64) data.getSize(), base + pos);
        if (result != nullptr)
            *result = position;
        return kResultOk;
    }

    tresult PLUGIN_API tell(int64* pos) override
    {
        *pos = position;
        return kResultOk;
    }

    juce::MemoryBlock data;
    int64 position = 0;
};

/** The component of the module's audio class, set up as a host sets it up, and the state it saves. */
struct HostedComponent
{
    HostedComponent(Vst3Module& module, const ClassDescription& audioClass)
        : component(module.create<Vst::IComponent>(audioClass.cid, Vst::IComponent_iid))
    {
        if (component == nullptr || component->initialize(nullptr) != kResultOk)
            throw std::runtime_error("the audio class is not created");
    }

    ~HostedComponent()
    {
        component->terminate();
        component->release();
    }

    juce::MemoryBlock saveState()
    {
        MemoryStream stream;
        EXPECT_EQ(component->getState(&stream), kResultOk);
        return stream.data;
    }

    tresult restoreState(const juce::MemoryBlock& state)
    {
        MemoryStream stream(state);
        return component->setState(&stream);
    }

    Vst::IComponent* component;
};

/** The checks that a plug-in validator makes of a module's factory and of the objects that it creates. Returns the
    state that the component saved. */
juce::MemoryBlock checkAsAValidatorDoes(Vst3Module& module)
{
    PFactoryInfo factoryInfo{};
    EXPECT_EQ(module.factory->getFactoryInfo(&factoryInfo), kResultOk);

    const auto classes = describeClasses(*module.factory);
    EXPECT_EQ(classes.size(), 2u);
    for (size_t i = 0; i < classes.size(); ++i)
        for (size_t j = i + 1; j < classes.size(); ++j)
            EXPECT_FALSE(isId(classes[i].cid, classes[j].cid)) << "two classes, one ID";

    const auto* audioClass = findClass(classes, kVstAudioEffectClass);
    const auto* controllerClass = findClass(classes, kVstComponentControllerClass);
    if (audioClass == nullptr || controllerClass == nullptr)
    {
        ADD_FAILURE() << "an audio class and a controller class";
        return {};
    }
    EXPECT_EQ(audioClass->subCategories, "Instrument|Tools");

    HostedComponent hosted(module, *audioClass);
    auto* component = hosted.component;

    TUID controllerId{};
    EXPECT_EQ(component->getControllerClassId(controllerId), kResultOk);
    EXPECT_EQ(hex(controllerId), hex(controllerClass->cid)) << "the component names the factory's controller";

    void* queried = nullptr;
    EXPECT_EQ(component->queryInterface(Vst::IAudioProcessor_iid, &queried), kResultOk);
    if (queried != nullptr)
        static_cast<Vst::IAudioProcessor*>(queried)->release();
    EXPECT_EQ(component->queryInterface(Vst::IComponent_iid, &queried), kResultOk);
    EXPECT_EQ(queried, component);
    component->release();

    EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kInput), 1);
    EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ(component->getBusCount(Vst::kEvent, Vst::kInput), 1);
    EXPECT_EQ(component->getBusCount(Vst::kEvent, Vst::kOutput), 1);

    const auto state = hosted.saveState();
    EXPECT_GT(state.getSize(), 10u);
    EXPECT_EQ(hosted.restoreState(state), kResultTrue) << "its own state";

    auto* controller = module.create<Vst::IEditController>(controllerClass->cid, Vst::IEditController_iid);
    EXPECT_NE(controller, nullptr);
    Vst::IConnectionPoint *componentPoint = nullptr, *controllerPoint = nullptr;
    if (controller != nullptr && controller->initialize(nullptr) == kResultOk &&
        component->queryInterface(Vst::IConnectionPoint_iid, (void**) &componentPoint) == kResultOk &&
        controller->queryInterface(Vst::IConnectionPoint_iid, (void**) &controllerPoint) == kResultOk)
    {
        EXPECT_EQ(componentPoint->connect(controllerPoint), kResultOk);
        EXPECT_EQ(controllerPoint->connect(componentPoint), kResultOk);

        // The framework's controller takes what it needs from the component and answers that it read nothing.
        MemoryStream stream(state);
        EXPECT_THAT(controller->setComponentState(&stream), testing::AnyOf(kResultOk, kNotImplemented));
        EXPECT_GE(controller->getParameterCount(), 64);

        controllerPoint->disconnect(componentPoint);
        componentPoint->disconnect(controllerPoint);
        EXPECT_EQ(controller->terminate(), kResultOk);
    }
    else
        ADD_FAILURE() << "a controller that connects to its component";

    for (FUnknown* held : {static_cast<FUnknown*>(componentPoint), static_cast<FUnknown*>(controllerPoint),
                           static_cast<FUnknown*>(controller)})
        if (held != nullptr)
            held->release();
    return state;
}
} // namespace

TEST(InstanceIdentity, EachModulesFactoryReportsItsOwnClassesAndTheyPassAValidatorsChecks)
{
    Vst3Module plugin(HostedPlugin::builtBundle()), instance(exportSynthEditor());

    // The plug-in as it always was, and the instance as its panel says.
    struct Expected
    {
        Vst3Module& module;
        const char *componentId, *controllerId, *name, *vendor, *version;
    };
    const Expected expected[] = {
        {plugin, pluginComponentId, pluginControllerId, "NuvraX", "NuvraX", "5.6.30"},
        {instance, instanceComponentId, instanceControllerId, "Synth Editor", "Ann Author", "2.3"},
    };
    std::vector<ClassDescription> classes;
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.name);
        PFactoryInfo info{};
        e.module.factory->getFactoryInfo(&info);
        EXPECT_STREQ(info.vendor, e.vendor);

        classes = describeClasses(*e.module.factory);
        ASSERT_EQ(classes.size(), 2u);
        EXPECT_EQ(hex(findClass(classes, kVstAudioEffectClass)->cid), e.componentId);
        EXPECT_EQ(hex(findClass(classes, kVstComponentControllerClass)->cid), e.controllerId);
        for (const auto& c : classes)
        {
            EXPECT_EQ(c.name, e.name);
            EXPECT_EQ(c.vendor, e.vendor);
            EXPECT_EQ(c.version, e.version);
        }
    }

    // The plug-in's class is not the instance's to create.
    TUID pluginClass;
    juce::MemoryBlock id;
    id.loadFromHexString(pluginComponentId);
    std::memcpy(pluginClass, id.getData(), sizeof(TUID));
    EXPECT_EQ(instance.create<FUnknown>(pluginClass, FUnknown_iid), nullptr);

    // Each passes the checks, and refuses the other's state: the host hears that nothing was restored.
    const auto pluginState = checkAsAValidatorDoes(plugin);
    const auto instanceState = checkAsAValidatorDoes(instance);
    {
        HostedComponent hosted(instance, *findClass(classes, kVstAudioEffectClass));
        EXPECT_EQ(hosted.restoreState(pluginState), kResultFalse);
        EXPECT_EQ(hosted.restoreState(instanceState), kResultTrue);
    }
    const auto pluginClasses = describeClasses(*plugin.factory);
    HostedComponent hosted(plugin, *findClass(pluginClasses, kVstAudioEffectClass));
    EXPECT_EQ(hosted.restoreState(instanceState), kResultFalse);
    EXPECT_EQ(hosted.restoreState(pluginState), kResultTrue);
}

namespace
{
/** What a host's scan of the folder finds. */
juce::Array<juce::PluginDescription> scanFolder(const juce::File& folder)
{
    juce::KnownPluginList list;
    juce::VST3PluginFormat format;
    juce::PluginDirectoryScanner scanner(list, format, juce::FileSearchPath(folder.getFullPathName()), true, {});
    for (juce::String name; scanner.scanNextFile(true, name);)
    {
    }
    return list.getTypes();
}

/** The bundle in the folder under a new name, as a new file: the module inside is named after its bundle. */
void moveBundle(const juce::File& bundle, const juce::File& folder, const juce::String& name)
{
    const auto moved = folder.getChildFile(name + ".vst3");
    ASSERT_TRUE(bundle.copyDirectoryTo(moved));
    ASSERT_TRUE(bundle.deleteRecursively());
    const auto module = moved.findChildFiles(juce::File::findFiles, true, "*.so")[0];
    ASSERT_TRUE(module.moveFileTo(module.getSiblingFile(name + ".so")));
}

/** The one description found with what the host kept of one: its ID and its name. */
std::optional<juce::PluginDescription> findAgain(const juce::Array<juce::PluginDescription>& found,
                                                 const juce::PluginDescription& kept)
{
    std::optional<juce::PluginDescription> match;
    for (const auto& description : found)
        if (description.uniqueId == kept.uniqueId && description.name == kept.name)
        {
            if (match.has_value())
                return std::nullopt;
            match = description;
        }
    return match;
}
} // namespace

TEST(InstanceIdentity, AHostFindsThePlugInAndAnInstanceAgainByTheirDescriptionsAlone)
{
    const auto first = tempFolder().getChildFile("first"), second = tempFolder().getChildFile("second");
    ASSERT_TRUE(first.createDirectory() && second.createDirectory());
    ASSERT_TRUE(HostedPlugin::builtBundle().copyDirectoryTo(first.getChildFile("Nuvra.vst3")));
    moveBundle(exportSynthEditor(), first, "Synth Editor");

    // The first session: both on their tracks, each with a state of its own.
    const auto scanned = scanFolder(first);
    ASSERT_EQ(scanned.size(), 2);
    const auto pluginFound = std::find_if(scanned.begin(), scanned.end(), [](auto& d) { return d.name == "NuvraX"; });
    const auto instanceFound =
        std::find_if(scanned.begin(), scanned.end(), [](auto& d) { return d.name == "Synth Editor"; });
    ASSERT_TRUE(pluginFound != scanned.end() && instanceFound != scanned.end());
    const auto keptPlugin = *pluginFound, keptInstance = *instanceFound;
    EXPECT_NE(keptPlugin.uniqueId, keptInstance.uniqueId);
    EXPECT_EQ(keptInstance.manufacturerName, "Ann Author");
    EXPECT_EQ(keptInstance.version, "2.3");

    juce::MemoryBlock pluginChunk, instanceChunk;
    {
        HostedPlugin plugin(keptPlugin), instance(keptInstance);
        plugin.setState({Ids::manager, {}, {makeSavedPanel("Drums", 2)}});
        auto state = instance.getState();
        ASSERT_TRUE(state.hasType(Ids::panelState));
        state.getChildWithProperty(Ids::name, "knob-2").setProperty(Ids::value, 127, nullptr);
        instance.setState(state);

        pluginChunk = plugin.getChunk();
        instanceChunk = instance.getChunk();
        instance.setChunk(pluginChunk);
        EXPECT_EQ(instance.getChunk(), instanceChunk) << "the plug-in's state is not the instance's";
    }

    // The user moves the bundles and gives each the other's name; the host scans again and finds each by its ID.
    moveBundle(first.getChildFile("Nuvra.vst3"), second, "Synth Editor");
    moveBundle(first.getChildFile("Synth Editor.vst3"), second, "Nuvra");
    const auto rescanned = scanFolder(second);
    const auto pluginAgain = findAgain(rescanned, keptPlugin), instanceAgain = findAgain(rescanned, keptInstance);
    ASSERT_TRUE(pluginAgain.has_value() && instanceAgain.has_value()) << "each found, once";
    EXPECT_TRUE(pluginAgain->fileOrIdentifier.endsWith("Synth Editor.vst3")) << pluginAgain->fileOrIdentifier;

    HostedPlugin plugin(*pluginAgain), instance(*instanceAgain);
    plugin.setChunk(pluginChunk);
    instance.setChunk(instanceChunk);

    const auto pluginState = plugin.getState();
    EXPECT_EQ(pluginState.getChildWithName(Ids::panel)[Ids::name].toString(), "Drums");
    const auto instanceState = instance.getState();
    ASSERT_TRUE(instanceState.hasType(Ids::panelState));
    EXPECT_EQ((int) instanceState.getChildWithProperty(Ids::name, "knob-2")[Ids::value], 127);
    EXPECT_EQ(instance->getName(), "Synth Editor");
}
