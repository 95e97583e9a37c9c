/*
 * Checks how a panel keeps its resources: each source is copied into a folder chosen by the
 * panel's UID, and a tree entry records the copy, its source, type and hash. Typed views read the
 * copy, and a reload goes back to the source. The tests also follow entries through export and
 * import, change the UID under a live panel, and check which source paths a panel file may name.
 * Helpers write sources to a temporary folder, and a string result is empty on success and holds
 * the message on failure.
 */
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraCommands.h"
#include "plugin/NuvraSettingsFile.h"
#include "support/PanelTest.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"

namespace
{
struct PanelResources : PanelTest
{
    PanelResources()
    {
        // With Synth.panel in the temporary folder, the source folder is Synth/resources beside
        // it. Tests write there when a source should be stored as a relative path.
        panel.setProperty(Ids::panelFilePath, file("Synth.panel").getFullPathName());
        // With this on, importing a name that exists succeeds and leaves the present resource
        // alone. The import test turns it off to get the refusal.
        manager.setProperty(Ids::nuvraOverwriteResources, true);
    }

    static juce::File file(const juce::String& path) { return tempFolder().getChildFile(path); }

    // Leaves exactly the given bytes, and for empty data a file of length 0. The old file has to
    // go first, since create() accepts an existing file as it is and its content would survive an
    // empty write.
    static juce::File write(const juce::String& path, const juce::MemoryBlock& data)
    {
        file(path).getParentDirectory().createDirectory();
        file(path).deleteFile();
        EXPECT_TRUE(file(path).create()); // JUCE deletes a file that is replaced with nothing
        EXPECT_TRUE(data.isEmpty() || file(path).replaceWithData(data.getData(), data.getSize()));
        return file(path);
    }

    // The byte count leaves out the terminating null, so "hello" becomes a file of 5 bytes.
    static juce::File write(const juce::String& path, const juce::String& text)
    {
        return write(path, juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    static juce::MemoryBlock png(juce::Colour colour, int width = 8, int height = 8)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        image.clear(image.getBounds(), colour);
        juce::MemoryOutputStream stream;
        juce::PNGImageFormat().writeImageToStream(image, stream);
        return stream.getMemoryBlock();
    }

    // Builds a genuine WAV of 100 silent mono samples at 44100 Hz and 16 bits, since a resource's
    // type is judged from its content.
    static juce::MemoryBlock wav()
    {
        juce::MemoryOutputStream* stream = new juce::MemoryOutputStream();
        juce::AudioBuffer<float> samples(1, 100);
        samples.clear();
        {
            // The writer takes ownership of the stream and deletes it at the end of this block, so
            // the stream must not be deleted or read afterwards.
            std::unique_ptr<juce::AudioFormatWriter> writer(
                juce::WavAudioFormat().createWriterFor(stream, 44100.0, 1, 16, {}, 0));
            writer->writeFromAudioSampleBuffer(samples, 0, 100);
            // Brings the header up to date with the final length before the bytes are taken.
            writer->flush();
            // The returned block copies the data before the writer goes out of scope and takes the
            // stream with it.
            return {stream->getData(), stream->getDataSize()};
        }
    }

    // New resources are appended, so the last one is the one just added. The reference is valid
    // only until that resource is removed or the panel changes its folder.
    NuvraPanelResource& add(const juce::File& source, const juce::String& name = {})
    {
        EXPECT_EQ(resources().addResource(source, name), "");
        return *resources().getResource(resources().getNumResources() - 1);
    }

    NuvraPanelResourceManager& resources() { return panel.getResourceManager(); }
    juce::File folder() { return resources().getResourceDirectory(); }

    /** As Reload would find the source after a while: file times have a resolution of seconds on some systems. */
    static void rewrite(const juce::File& target, const juce::String& text)
    {
        target.replaceWithText(text);
        // The hash code is built from the path and the modification time, so moving the time 5
        // seconds ahead makes it differ even where file times are kept in whole seconds.
        target.setLastModificationTime(target.getLastModificationTime() + juce::RelativeTime::seconds(5));
    }
};
} // namespace

TEST_F(PanelResources, TheContentDecidesTheTypeBeforeTheExtension)
{
    // Each row sets content against extension. A picture or XML named .txt is still recognised,
    // plain bytes are Text or Data depending on .txt or .dat, and .TTF makes a Font whatever its
    // case and content. The lengths 14, 5 and 10 leave out the terminating null.
    const struct
    {
        const char* name;
        juce::MemoryBlock data;
        NuvraPanelResourceType type;
        const char* description;
    } cases[] = {
        {"logo.txt", png(juce::Colours::red), NuvraPanelResourceType::Image, "Image"},
        {"loop.wav", wav(), NuvraPanelResourceType::Audio, "Audio"},
        {"setup.txt", juce::MemoryBlock("<setup a=\"1\"/>", 14), NuvraPanelResourceType::Xml, "Xml"},
        {"notes.txt", juce::MemoryBlock("plain", 5), NuvraPanelResourceType::Text, "Text"},
        {"notes.dat", juce::MemoryBlock("plain", 5), NuvraPanelResourceType::Data, "Data"},
        {"font.TTF", juce::MemoryBlock("not a font", 10), NuvraPanelResourceType::Font, "Font"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& resource = add(write(juce::String("in/") + c.name, c.data));
        EXPECT_EQ(resource.getType(), c.type);
        EXPECT_EQ(resource.getTypeDescription(), c.description);
        EXPECT_EQ(resource.getTree()[Ids::resourceType].toString(), c.description);
    }

    // The value 9 is none of the types tested above and gets the description of plain data.
    EXPECT_EQ(NuvraPanelResource::getTypeDescription(static_cast<NuvraPanelResourceType>(9)), "Data");
}

TEST_F(PanelResources, TheTreeDescribesTheCopyAndNamesComeFromTheSource)
{
    // Only the last extension is dropped, so pic.big.png gives pic.big. A dot in the folder name
    // b.c does not count as one, and an explicit name wins over the file's.
    auto& dotted = add(write("in/pic.big.png", png(juce::Colours::red)));
    auto& plain = add(write("in/b.c/pic", "x"));
    auto& named = add(write("in/other.txt", "x"), "chosen");

    EXPECT_EQ(dotted.getName(), "pic.big");
    EXPECT_EQ(plain.getName(), "pic");
    EXPECT_EQ(named.getName(), "chosen");

    const auto& tree = dotted.getTree();
    const juce::StringArray order{"resourceHash",       "resourceLoadedTime", "resourceSize", "resourceFile",
                                  "resourceSourceFile", "resourceName",       "resourceType"};
    // Compared by index, so the order of the properties is fixed as well as their presence.
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(tree.getPropertyName(i).toString(), order[i]);

    EXPECT_EQ(tree[Ids::resourceFile].toString(), "pic.big.png");
    EXPECT_TRUE(dotted.getFile() == folder().getChildFile("pic.big.png"));
    EXPECT_EQ((juce::int64) tree[Ids::resourceSize], dotted.getFile().getSize());
    // The hash is the modification time in milliseconds plus a hash of the full path, so
    // subtracting the path's hash leaves the time. Unsigned arithmetic lets the difference wrap,
    // where signed overflow would be undefined.
    const auto modified = (juce::int64)((juce::uint64) dotted.getHashCode() -
                                        (juce::uint64) dotted.getFile().getFullPathName().hashCode64());
    // The margin of 999 ms allows for a time that was cut to whole seconds on one side.
    EXPECT_NEAR((double) modified, (double) dotted.getFile().getLastModificationTime().toMilliseconds(), 999.0);
    // Comparing two ValueTrees tests whether they are the same node, so this proves that the
    // manager lists the resource's own tree and not an equal copy.
    EXPECT_TRUE(resources().getManagerTree().getChild(0) == tree);
}

TEST_F(PanelResources, SourcesInTheSourceFolderAreStoredRelativeAndFollowThePanelFile)
{
    auto& inside = add(write("Synth/resources/knobs/big.png", png(juce::Colours::red)));
    auto& outside = add(write("art/big2.png", png(juce::Colours::blue)));

    EXPECT_EQ(inside.getTree()[Ids::resourceSourceFile].toString(), "knobs/big.png");
    EXPECT_EQ(outside.getTree()[Ids::resourceSourceFile].toString(), file("art/big2.png").getFullPathName());

    // A relative source is resolved against the panel file's present place, while an absolute one
    // stays put. No file needs to exist at the new location.
    panel.setProperty(Ids::panelFilePath, file("moved/Synth.panel").getFullPathName());
    EXPECT_TRUE(inside.getSourceFile() == file("moved/Synth/resources/knobs/big.png"));
    EXPECT_TRUE(outside.getSourceFile() == file("art/big2.png"));

    // From moved/Synth/resources the first path climbs two levels to moved/secret.txt. The second
    // reaches the same place after a detour through knobs, and the third tries it with
    // backslashes. Each must give an empty File and not a path outside the folder.
    for (const char* climbing : {"../../secret.txt", "knobs/../../../secret.txt", "..\\..\\secret.txt"})
    {
        inside.setSourceFromPanelFile(climbing);
        EXPECT_TRUE(inside.getSourceFile() == juce::File()) << climbing;
    }
}

TEST_F(PanelResources, ExportEntriesCarryTheFilesCurrentBytes)
{
    auto& abc = add(write("in/abc.dat", "abc"));
    auto& empty = add(write("in/empty.dat", ""));
    auto& gone = add(write("in/gone.dat", "x"));
    gone.getFile().deleteFile();

    const auto entry = abc.exportTree();
    // JUCE's own base64 form puts the byte count before the dot. The 3 bytes are 24 bits, which
    // makes 4 characters of 6 bits.
    EXPECT_EQ(entry[Ids::resourceData].toString(), "3.gI1X");
    EXPECT_EQ(entry.getPropertyName(entry.getNumProperties() - 1), Ids::resourceData);
    // The bytes go into a separate export entry. The live tree must not carry them, or the panel's
    // state would grow with every export.
    EXPECT_FALSE(abc.getTree().hasProperty(Ids::resourceData));
    // An empty file still exports a valid entry, whereas a missing copy gives an invalid tree.
    // Callers can tell the two apart.
    EXPECT_EQ(empty.exportTree()[Ids::resourceData].toString(), "0.");
    EXPECT_FALSE(gone.exportTree().isValid());

    // A file rewritten at the same size must not export its old bytes.
    abc.getFile().replaceWithText("xyz");
    juce::MemoryBlock xyz;
    xyz.fromBase64Encoding(abc.exportTree()[Ids::resourceData].toString());
    EXPECT_EQ(xyz.toString(), "xyz");
}

TEST_F(PanelResources, DataIsReadOnceAndAgainOnlyFromTheSource)
{
    const auto source = write("Synth/resources/table.dat", "1234");
    auto& resource = add(source);
    EXPECT_EQ(resource.asData().toString(), "1234");

    rewrite(resource.getFile(), "5678");
    const auto oldHash = resource.getHashCode();
    // load() renews the hash from the changed copy but keeps the bytes already read, so asData()
    // still answers 1234. Only reloadFromSource() replaces them.
    resource.load();
    EXPECT_NE(resource.getHashCode(), oldHash);
    EXPECT_EQ(resource.asData().toString(), "1234");

    rewrite(source, "abcd");
    EXPECT_TRUE(resource.reloadFromSource());
    EXPECT_EQ(resource.asData().toString(), "abcd");
    // A reload renews the copy on disk along with the bytes in memory.
    EXPECT_EQ(resource.getFile().loadFileAsString(), "abcd");

    source.deleteFile();
    EXPECT_TRUE(resource.reloadFromSource()) << "a missing source changes nothing";
    EXPECT_EQ(resource.asData().toString(), "abcd");
}

TEST_F(PanelResources, TypedViewsReadTheCopy)
{
    auto& text = add(write("in/notes.txt", "hello"));
    auto& xml = add(write("in/setup.xml", "<setup a=\"1\"/>"));
    auto& sound = add(write("in/loop.wav", wav()));
    // add() expects the DejaVu font to be installed at this path, so the test depends on the
    // system's fonts.
    auto& font = add(juce::File("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    auto& data = add(write("in/notes.dat", "x"));

    EXPECT_EQ(text.asText(), "hello");
    ASSERT_NE(xml.asXml(), nullptr);
    EXPECT_EQ(xml.asXml()->getStringAttribute("a"), "1");
    // A view that does not suit the type yields the empty value of its kind: null, the default
    // font or an invalid image. Callers may ask without checking the type first.
    EXPECT_EQ(text.asXml(), nullptr);
    EXPECT_EQ(font.asFont().getTypefaceName(), "DejaVu Sans");
    EXPECT_TRUE(data.asFont() == juce::Font());
    EXPECT_FALSE(data.asImage().isValid());
    EXPECT_EQ(data.asAudioFormat(), nullptr);

    auto* first = sound.asAudioFormat();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lengthInSamples, 100);
    auto* second = sound.asAudioFormat();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->sampleRate, 44100.0);

    text.getFile().deleteFile();
    // Text was read successfully above and is now empty, so it is taken from the copy on each
    // request, unlike the bytes of asData(), which are kept.
    EXPECT_EQ(text.asText(), "");
    EXPECT_EQ(text.getSize(), 0);
}

TEST_F(PanelResources, PicturesAreDecodedOnceUntilTheirFileChanges)
{
    const auto source = write("Synth/resources/knob.png", png(juce::Colours::red));
    auto& resource = add(source);

    const auto first = resource.asImage();
    ASSERT_TRUE(first.isValid());
    // An Image is a shared handle, so equal pixel data pointers mean that the picture was decoded
    // once and not merely decoded alike.
    EXPECT_EQ(resource.asImage().getPixelData(), first.getPixelData()) << "every control shares one picture";
    EXPECT_EQ(resources().getResourceAsImage(resource.getName()).getPixelData(), first.getPixelData());
    EXPECT_FALSE(resources().getResourceAsImage("none").isValid());

    // Unlike rewrite(), this does not push the file time ahead, so the hash has to change even for
    // writes made moments apart. A stale hash would leave the red picture in use.
    write("Synth/resources/knob.png", png(juce::Colours::blue));
    const auto oldHash = resource.getHashCode();
    resource.reloadFromSource();
    EXPECT_NE(resource.getHashCode(), oldHash);
    EXPECT_EQ(resource.asImage().getPixelAt(1, 1), juce::Colours::blue);
}

TEST_F(PanelResources, RemovalDeletesTheCopyAndReportsWhatItCannotDo)
{
    auto& a = add(write("in/a.dat", "a"));
    add(write("in/b.dat", "b"));
    add(write("in/c.dat", "c"));
    // Held as a value, because the reference a dangles once the resource is removed.
    const auto copyOfA = a.getFile();
    // Adding may have marked the panel as changed. Clearing the flag makes the check below speak
    // for the removal alone.
    panel.setPanelDirty(false);

    EXPECT_EQ(resources().removeResource(5), "Unable to remove result with index:5");
    EXPECT_EQ(resources().removeResource(-1), "Unable to remove result with index:-1");
    EXPECT_EQ(resources().removeResource(&a), "");
    EXPECT_FALSE(copyOfA.exists());
    EXPECT_TRUE(panel.isPanelDirty());

    // A pointer is first turned into an index, and one that is not found becomes -1, hence the
    // same message.
    EXPECT_EQ(resources().removeResource(nullptr), "Unable to remove result with index:-1");

    // Index 0 is b by now, since removing a moved the others up.
    resources().getResource(0)->getFile().deleteFile();
    EXPECT_EQ(resources().removeResource(0), "") << "a file deleted by hand counts as deleted";
    EXPECT_EQ(resources().getNumResources(), 1);
    // The tree must shrink with the list, or a removed resource would be saved with the panel.
    EXPECT_EQ(resources().getManagerTree().getNumChildren(), 1);
    EXPECT_EQ(resources().getResource(0)->getName(), "c");
}

TEST_F(PanelResources, LookUpsFindTheFirstOfANameAndForgetRemovedOnes)
{
    // The manager accepts two resources of one name and look-ups serve the earlier one. The source
    // files are named differently so that their copies do not collide.
    auto& first = add(write("in/knob.png", png(juce::Colours::red)), "knob");
    auto& second = add(write("in/knob2.png", png(juce::Colours::blue)), "knob");
    add(write("in/other.dat", "x"));

    EXPECT_EQ(resources().getResource("knob"), &first);
    EXPECT_EQ(resources().getResourceIndex("knob"), 0);
    EXPECT_EQ(resources().getResourceIndex("Knob"), -1);
    EXPECT_EQ(resources().getResource("Knob"), nullptr);
    // Only the name without folder and extension counts here, so a path that need not exist
    // matches other.dat.
    EXPECT_TRUE(resources().resourceExists(juce::File("/x/other.png")));
    EXPECT_EQ(resources().getResourcesCopy().size(), 3);

    ASSERT_EQ(resources().removeResource(0), "");
    // A look-up that remembered its first answer would return freed memory here. After the removal
    // the second holder takes over the name.
    EXPECT_EQ(resources().getResource("knob"), &second);
    EXPECT_TRUE(resources().getResourceAsFont("none") == juce::Font());
}

TEST_F(PanelResources, ANewUIDMovesToItsFolderAndAsksBeforeDeletingTheOldOne)
{
    const auto settings = manager.getSettingsFile().getPanelFolder("a1b2");
    // create() also makes the folder. A file that the panel never added is still picked up when
    // the panel moves there.
    settings.getChildFile("byhand.dat").create();

    panel.setProperty(Ids::panelUID, "a1b2");
    ASSERT_EQ(resources().getNumResources(), 1);
    EXPECT_EQ(resources().getResource(0)->getName(), "byhand");
    EXPECT_TRUE(dialogs().questions.empty());

    // A folder that holds nothing goes without a question.
    panel.setProperty(Ids::panelUID, "empty1");
    dialogs().answers = {"No"};
    panel.setProperty(Ids::panelUID, "c3d4");
    // Two moves, from a1b2 to empty1 and on to c3d4, raise one question, because empty1 held
    // nothing worth asking about.
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(dialogs().questions[0].text, "The resource directory has changed, do you want to delete the old one?");
    EXPECT_TRUE(settings.isDirectory());

    // Puts a file into c3d4, so that leaving it raises the question that Yes then answers.
    add(write("in/x.dat", "x"));
    dialogs().answers = {"Yes"};
    panel.setProperty(Ids::panelUID, "e5f6");
    EXPECT_FALSE(manager.getSettingsFile().getPanelFolder("c3d4").exists());
    EXPECT_EQ(resources().getNumResources(), 0);

    // None of these can serve as the name of a single folder: they climb, contain a separator or a
    // colon, or are empty. The panel is then left without a folder, and adding fails with a
    // message.
    for (const char* unusable : {"..", "a/b", "c:d", ""})
    {
        // Created afresh on each pass, so that a message from an earlier UID cannot satisfy the
        // check for a later one.
        LogCapture log;
        panel.setProperty(Ids::panelUID, unusable);
        EXPECT_TRUE(log.contains("failed to create resources directory")) << unusable;
        EXPECT_TRUE(resources().getResourceDirectory() == juce::File());
        EXPECT_NE(resources().addResource(file("in/x.dat")), "");
    }
}

TEST_F(PanelResources, ImportKeepsWhatExistsOrRefusesIt)
{
    // Builds an entry shaped like an exported one, with the encoded bytes inside it and no source
    // file.
    const auto entry = [](const char* name, const char* data)
    {
        return juce::ValueTree(
            Ids::resource,
            {{Ids::resourceName, name}, {Ids::resourceFile, juce::String(name) + ".dat"}, {Ids::resourceData, data}});
    };
    add(write("in/knob.dat", "mine"));

    // Reported as a success, although the local file keeps its content "mine" and the imported
    // bytes are dropped.
    EXPECT_EQ(resources().importResource(entry("knob", "3.gI1X")), "");
    EXPECT_EQ(resources().getResource("knob")->getFile().loadFileAsString(), "mine");

    manager.setProperty(Ids::nuvraOverwriteResources, false);
    EXPECT_EQ(resources().importResource(entry("knob", "3.gI1X")),
              "ImportResource resource: knobfailed, a resource with this name already exists");

    // Without a byte count and a dot the text cannot be decoded. This is found out before anything
    // is written, so no partial file is left.
    EXPECT_EQ(resources().importResource(entry("broken", "no stop")),
              "ImportResource resource: broken failed to decode base64 encoded data");
    EXPECT_FALSE(folder().getChildFile("broken.dat").exists());

    EXPECT_EQ(resources().importResource(entry("nothing", "0.")), "");
    EXPECT_EQ(resources().getResource("nothing")->getSize(), 0);
}

TEST_F(PanelResources, AFailedImportIsReportedAndThePanelStaysUsable)
{
    auto saved = makeSavedPanel("Synth", 2);
    saved.setProperty(Ids::panelUID, "elsewhere", nullptr);
    juce::ValueTree list(Ids::resourceExportList);
    // The broken entry comes first, so finding "good" afterwards proves that one failure does not
    // end the import.
    list.appendChild({Ids::resource, {{Ids::resourceName, "bad"}, {Ids::resourceData, "no stop"}}}, nullptr);
    list.appendChild(
        {Ids::resource, {{Ids::resourceName, "good"}, {Ids::resourceFile, "good.dat"}, {Ids::resourceData, "3.gI1X"}}},
        nullptr);
    saved.appendChild(list, nullptr);

    auto& partly = *manager.addPanel(saved);
    ASSERT_EQ(dialogs().getAlerts().size(), 1u);
    EXPECT_EQ(dialogs().getAlerts()[0].text, "ImportResource resource: bad failed to decode base64 encoded data");
    EXPECT_NE(partly.getResourceManager().getResource("good"), nullptr);
    EXPECT_EQ(partly.getNumModulators(), 2);
    // The flag must be cleared after a failure too, since a panel still marked as restoring
    // ignores its bootstrap.
    EXPECT_FALSE(partly.getRestoreState());

    // Declining the licence stops the load, but leaves a panel that works and saves elsewhere.
    list.appendChild({Ids::resourceLicense, {{Ids::resourceData, "terms"}}}, nullptr);
    // list is a handle to the node already inside saved, so the licence appended to it is part of
    // the saved panel. The new UID keeps this panel out of the folder filled by the first load.
    saved.setProperty(Ids::panelUID, "elsewhere2", nullptr);
    auto& declined = *manager.addPanel(saved);
    EXPECT_FALSE(declined.getRestoreState());
    // Even "good", which stands before the licence in the list, is absent, so the licence is
    // settled before any entry is imported.
    EXPECT_EQ(declined.getResourceManager().getNumResources(), 0);

    auto& added = *declined.createNewModulator(Ids::uiSlider);
    EXPECT_EQ(declined.getModulatorByName(added.getName()), &added);
    // Queued as the answer to the chooser that asks where to save.
    dialogs().files = {file("rescued.panel")};
    EXPECT_EQ(savePanelNow(declined), "");
    EXPECT_TRUE(NuvraPanel::openPanel(file("rescued.panel")).isValid());
    EXPECT_EQ(askSaveChangesNow(declined, false), true);
}

TEST_F(PanelResources, APanelFileCannotPullFilesFromOutsideItsFoldersIntoAnExport)
{
    write("secret.txt", "private");
    write("Synth/resources/own.txt", "own");
    write("Synth/elsewhere.txt", "panel folder");

    auto saved = makeSavedPanel("Synth");
    saved.setProperty(Ids::panelFilePath, file("Synth.panel").getFullPathName(), nullptr);
    auto list = saved.getOrCreateChildWithName(Ids::panelResources, nullptr);
    // Four ways to name a source: inside the source folder, climbing two levels from
    // Synth/resources to the secret, naming it outright, and an absolute path that is still inside
    // Synth. Only the second and third lie outside the panel's folders.
    const std::pair<const char*, juce::String> sources[] = {
        {"own", "own.txt"},
        {"climbing", "../../secret.txt"},
        {"absolute", file("secret.txt").getFullPathName()},
        {"panelFolder", file("Synth/elsewhere.txt").getFullPathName()}};
    for (const auto& [name, path] : sources)
        list.appendChild({Ids::resource, {{Ids::resourceName, name}, {Ids::resourceSourceFile, path}}}, nullptr);

    LogCapture log;
    auto& opened = *manager.addPanel(saved);
    auto& restored = opened.getResourceManager();
    EXPECT_NE(restored.getResource("own"), nullptr);
    EXPECT_NE(restored.getResource("panelFolder"), nullptr);
    EXPECT_EQ(restored.getResource("climbing"), nullptr);
    EXPECT_EQ(restored.getResource("absolute"), nullptr);
    EXPECT_TRUE(log.contains("outside the panel's folders", NuvraLog::Warning));
    // Four entries stay in the tree though two resources were loaded, so the tree's count and the
    // manager's may differ after a restore.
    EXPECT_EQ(restored.getManagerTree().getNumChildren(), 4) << "missing ones stay listed";

    // Nor through Reload: a source that the panel file names outside is not copied.
    auto& own = *restored.getResource("own");
    own.setSourceFromPanelFile(file("secret.txt").getFullPathName());
    own.reloadFromSource();
    EXPECT_EQ(own.getFile().loadFileAsString(), "own");

    // The user's own choice is copied.
    own.setSourceFile(file("secret.txt"));
    // This is the path that was just refused. What decides is the setter it came through, so paths
    // read from a panel file must go through setSourceFromPanelFile().
    own.reloadFromSource();
    EXPECT_EQ(own.getFile().loadFileAsString(), "private");
}

TEST_F(PanelResources, PicturesAndFontsFromResourcesDrawInEveryScheme)
{
    auto& picture = add(write("in/knob.png", png(juce::Colours::orange, 40, 40)));
    auto& font = add(juce::File("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    auto& text = add(write("in/label.txt", "Cutoff"));

    /** As a control shows them: the picture, and the text resource in the font resource. */
    struct Viewer : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            // Colours are looked up at paint time, so each scheme shows without rebuilding the
            // component.
            g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
            g.drawImageAt(image, 10, 10);
            g.setColour(findColour(juce::Label::textColourId));
            g.setFont(font.withHeight(28.0f));
            g.drawText(text, 60, 10, 150, 40, juce::Justification::centredLeft);
        }

        juce::Image image;
        juce::Font font;
        juce::String text;
    } viewer;

    viewer.image = picture.asImage();
    viewer.font = font.asFont();
    viewer.text = text.asText();
    viewer.setSize(220, 60);

    for (const auto& [scheme, image] : Pictures::renderInSchemes(viewer, "resource-views"))
    {
        SCOPED_TRACE(scheme.toStdString());
        // The 40 by 40 picture is drawn at 10, 10 and covers 10 to 50 both ways, so 30, 30 is its
        // centre.
        EXPECT_THAT(image.getPixelAt(30, 30), IsNearColour(juce::Colours::orange));
        // The picture and the text box end at y = 50 and the box at x = 210, so this corner shows
        // bare background.
        const auto background = image.getPixelAt(215, 55);
        // The area spans x 60 to 170 and y 15 to 45 within the text box. Measuring against the
        // scheme's own background makes the check work for light and dark schemes alike.
        EXPECT_GT(Pictures::shareDiffering(image, {60, 15, 110, 30}, background, 40), 0.1f) << "the text is drawn";
    }
}
