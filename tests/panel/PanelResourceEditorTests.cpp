/*
 * Drives a panel's resource table as a user would: sources written below a temporary folder are
 * added, sorted, selected, removed, moved and reloaded, and the outcome is read back from the
 * table and from the resource manager behind it. Dialogs are scripted, so a test queues files or
 * answers before the call that asks and inspects the recorded requests, questions and alerts
 * afterwards. Button clicks are asynchronous, so the message queue has to be delivered before
 * anything is checked.
 */
#include "panel/NuvraPanelResource.h"
#include "panel/NuvraPanelResourceEditor.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/PanelTest.h"
#include "support/Pictures.h"

namespace
{
struct ResourceEditor : PanelTest
{
    // The body runs after the editor member below is built, so the editor first sees the panel
    // without this path. The path gives the panel its source folder, which moving resources
    // depends on.
    ResourceEditor() { panel.setProperty(Ids::panelFilePath, file("Synth.panel").getFullPathName()); }

    static juce::File file(const juce::String& path) { return tempFolder().getChildFile(path); }

    // Files are zero-filled and told apart by size alone. Keep bytes above 0, because JUCE deletes
    // a file that is replaced with no data.
    static juce::File write(const juce::String& path, int bytes)
    {
        file(path).getParentDirectory().createDirectory();
        juce::MemoryBlock data(static_cast<size_t>(bytes), true);
        EXPECT_TRUE(file(path).replaceWithData(data.getData(), data.getSize()));
        return file(path);
    }

    NuvraPanelResourceManager& resources() { return panel.getResourceManager(); }

    // Reads the rows in displayed order, so it also checks sorting. A row whose resource has been
    // freed yields "(gone)" instead of being skipped, which keeps list positions equal to row
    // numbers.
    juce::StringArray shownNames()
    {
        juce::StringArray names;
        for (int row = 0; row < editor.getNumShown(); ++row)
            names.add(editor.getResourceAt(row) != nullptr ? editor.getResourceAt(row)->getName() : "(gone)");
        return names;
    }

    // As a member of the derived fixture it is built after the panel in PanelTest and destroyed
    // before it, so its reference to the panel's editor holds for its whole life.
    NuvraPanelResourceEditor editor{*panel.getEditor(true)};
};
} // namespace

TEST_F(ResourceEditor, DescribesSizesAsTheFrameworkDoesWithTheBytes)
{
    // The exact byte count follows in brackets because the rounded text loses it: 1234 / 1024 is
    // about 1.205, shown as 1.2 KB. Only a count of 1 takes the singular.
    const std::pair<juce::int64, const char*> cases[] = {
        {1, "1 byte (1)"}, {0, "0 bytes (0)"}, {1234, "1.2 KB (1234)"}, {3 * 1024 * 1024, "3.0 MB (3145728)"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(NuvraPanelResourceEditor::describeSize(bytes), text);
}

TEST_F(ResourceEditor, SortsByNameNaturallyAndBySizeOnDisk)
{
    // Plain character order would put Knob2 first, as capitals precede small letters, and knob10
    // before knob2. The sizes 30, 10 and 20 follow neither name order, so sorting by the wrong
    // column shows.
    resources().addResource(write("in/knob10.dat", 30));
    resources().addResource(write("in/Knob2.dat", 10));
    resources().addResource(write("in/alpha.dat", 20));
    // The files went straight to the manager and not through the editor, so the table is refreshed
    // by hand.
    editor.updateTable();
    EXPECT_EQ(shownNames(), juce::StringArray({"alpha", "Knob2", "knob10"}));

    // Column 2 is the size and column 1 the name; false turns the order round, here to 30, 20, 10.
    editor.sortOrderChanged(2, false);
    EXPECT_EQ(shownNames(), juce::StringArray({"knob10", "alpha", "Knob2"}));
    editor.sortOrderChanged(1, false);
    EXPECT_EQ(shownNames(), juce::StringArray({"knob10", "Knob2", "alpha"}));
}

TEST_F(ResourceEditor, AddTakesEveryFileChosenInTheChoosersOrder)
{
    // The order b, a, c is not alphabetical, so a list sorted on its way from the chooser would
    // fail below.
    dialogs().files = {write("in/b.dat", 1), write("in/a.dat", 2), write("in/c.dat", 3)};
    editor.getAddButton().triggerClick();
    deliverMessages();

    ASSERT_EQ(dialogs().fileRequests.size(), 1u);
    EXPECT_EQ(dialogs().fileRequests[0].kind, NuvraDialogs::FileRequest::openFiles);
    EXPECT_EQ(dialogs().fileRequests[0].title, "Resource file");
    EXPECT_EQ(dialogs().fileRequests[0].patterns, "*.*");

    // Taken from the manager, since the table sorts its rows and would hide the order of adding.
    juce::StringArray added;
    for (int i = 0; i < resources().getNumResources(); ++i)
        added.add(resources().getResource(i)->getName());
    EXPECT_EQ(added, juce::StringArray({"b", "a", "c"}));
    EXPECT_EQ(editor.getNumShown(), 3);

    // Cancelled: nothing more.
    editor.getAddButton().triggerClick();
    deliverMessages();
    EXPECT_EQ(resources().getNumResources(), 3);
}

TEST_F(ResourceEditor, AddingAnExistingNameAsksAndReplacesAtTheEnd)
{
    // With overwriting off, a clash of names leads to a question. Names come from the file name
    // without folder or extension, so other/a.dat clashes with in/a.dat.
    manager.setProperty(Ids::nuvraOverwriteResources, false);
    editor.addResources({write("in/a.dat", 1), write("in/b.dat", 2)});
    EXPECT_EQ(manager.getProperty(Ids::nuvraLastBrowsedResourceDir).toString(), file("in").getFullPathName());

    dialogs().answers = {"No"};
    editor.addResources({write("other/a.dat", 5), write("other/c.dat", 1)});
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(dialogs().questions[0].title, "Are you sure?");
    EXPECT_EQ(dialogs().questions[0].text, "Resource: a already exists. Overwrite?");
    EXPECT_EQ(resources().getNumResources(), 2); // c is not added either

    dialogs().answers = {"Yes"};
    editor.addResources({file("other/a.dat")});
    // Replacing removes the old entry and appends the new one, so the order a, b becomes b, a.
    // Size 5 proves that the bytes are those of the second file.
    EXPECT_EQ(resources().getResource(1)->getName(), "a");
    EXPECT_EQ(resources().getResource(1)->getSize(), 5);
}

TEST_F(ResourceEditor, RemovesTheSelectedRows)
{
    editor.addResources({write("in/a.dat", 1), write("in/b.dat", 1), write("in/c.dat", 1)});
    editor.getTable().selectRow(0);
    // The last argument keeps the earlier selection, so rows 0 and 2 are both selected. Removing
    // the first shifts the rows after it, which would expose a removal working with outdated
    // indexes.
    editor.getTable().selectRow(2, false, false);
    editor.removeSelected();
    EXPECT_EQ(shownNames(), juce::StringArray({"b"}));

    editor.removeSelected(); // nothing selected: only refreshed
    EXPECT_EQ(resources().getNumResources(), 1);
}

TEST_F(ResourceEditor, AResourceFolderChangeLeavesNoRowNamingAFreedResource)
{
    editor.addResources({write("in/a.dat", 1), write("in/b.dat", 1)});
    ASSERT_EQ(editor.getNumShown(), 2);

    // A new UID makes the manager switch folders and free its resources while the table still has
    // two rows. Those rows must look up to null and not to a dangling pointer.
    panel.setProperty(Ids::panelUID, "f00d1");
    EXPECT_EQ(shownNames(), juce::StringArray({"(gone)", "(gone)"}));
    EXPECT_EQ(editor.describeResource(0), "");

    // Painting, reloading and moving skip what is gone.
    editor.setBounds(0, 0, 216, 340);
    Pictures::render(editor, "resource-editor-after-folder-change", juce::Colours::white);
    editor.reloadResources();
    editor.getTable().selectRow(1);
    editor.removeSelected();
    // Removal refreshes the table even when the selected row has nothing behind it, so the two
    // counts agree again.
    EXPECT_EQ(editor.getNumShown(), resources().getNumResources());
}

TEST_F(ResourceEditor, DescribesAPictureAndPaintsTheTable)
{
    // A real PNG is needed because the type is found from the content. Width and height differ so
    // that swapping them would be noticed.
    juce::Image image(juce::Image::ARGB, 8, 4, true);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(image, png);
    file("in").createDirectory();
    file("in/logo.png").replaceWithData(png.getData(), png.getDataSize());
    editor.addResources({file("in/logo.png"), write("in/notes.dat", 1234)});

    const auto text = editor.describeResource(0);
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("Type: Image\nWidth: 8\nHeight: 4\nHas alpha: 1\n"));
    EXPECT_THAT(text.toStdString(), testing::StartsWith("Load time: "));
    EXPECT_THAT(text.toStdString(),
                testing::HasSubstr("Source file: " + file("in/logo.png").getFullPathName().toStdString()));

    editor.setBounds(0, 0, 216, 340);
    editor.getTable().selectRow(1);
    const auto picture = Pictures::render(editor, "resource-editor", juce::Colours::white);
    // In the 216 by 340 editor the 64 by 24 buttons end 4 pixels above the bottom, 312 + 24 = 336,
    // and Reload touches the right edge, 152 + 64 = 216.
    EXPECT_EQ(editor.getAddButton().getBounds(), juce::Rectangle<int>(0, 312, 64, 24));
    EXPECT_EQ(editor.getReloadButton().getBounds(), juce::Rectangle<int>(152, 312, 64, 24));
    // The selected second row is painted blue.
    const auto selected = picture.getPixelAt(100, 22 + 22 + 11);
    // The sampled height is 22 + 22 + 11 = 55, below the header and the first row and halfway down
    // the second. Grey has equal channels, so a lead of 60 for blue rules out an unselected row.
    EXPECT_GT(selected.getBlue(), selected.getRed() + 60);
}

TEST_F(ResourceEditor, MovesResourcesIntoThePanelsFolderAfterAsking)
{
    const auto folder = NuvraPanelResource::getSourceFolder(panel);
    // write() resolves paths below the temporary folder, so the panel's folder is expressed
    // relative to it.
    const auto relative = folder.getRelativePathFrom(tempFolder());
    folder.deleteRecursively();
    editor.addResources({write("in/a.dat", 1), write("in/b.dat", 2), write("in/c.dat", 3), write("in/gone.dat", 1)});
    // Deleted only after adding: the resource stays listed but its source can no longer be copied,
    // which causes the second warning below.
    file("in/gone.dat").deleteFile();
    write(relative + "/c.dat", 9); // a file of that name is there already

    dialogs().answers = {"No"};
    editor.moveToPanelFolder();
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(dialogs().questions[0].title, "Move resources to panel folder");
    EXPECT_EQ(dialogs().questions[0].text,
              "Do you want to move all resources to the panel folder (location=" + folder.getFullPathName() + ")?");
    EXPECT_EQ(resources().getResource("a")->getSourceFile(), file("in/a.dat")) << "No moves nothing";

    dialogs().answers = {"Yes"};
    editor.moveToPanelFolder();
    // A successful move points the resource at the new file, while a skipped resource keeps its
    // old source.
    const std::pair<const char*, const char*> sources[] = {{"a", "moved"}, {"b", "moved"}, {"c", "in"}, {"gone", "in"}};
    for (const auto& [name, place] : sources)
        EXPECT_EQ(resources().getResource(name)->getSourceFile(), juce::String(place) == "moved"
                                                                      ? folder.getChildFile(name + juce::String(".dat"))
                                                                      : file("in/" + juce::String(name) + ".dat"))
            << name;
    EXPECT_EQ(folder.getChildFile("b.dat").getSize(), 2);
    EXPECT_EQ(folder.getChildFile("c.dat").getSize(), 9) << "the file there is kept";
    EXPECT_TRUE(file("in/a.dat").existsAsFile()) << "copied, not taken away";

    juce::StringArray warnings;
    for (const auto& alert : dialogs().getAlerts())
        warnings.add(alert.text);
    const juce::String existing =
        "Target file '" + folder.getChildFile("c.dat").getFullPathName() + "' already exists, resource will be skiped.";
    const juce::String uncopied = "Could not copy resource to file '" +
                                  folder.getChildFile("gone.dat").getFullPathName() + "', resource will be skiped.";
    // Warnings come in resource order, c before gone, and one failure does not stop the rest.
    EXPECT_EQ(warnings, juce::StringArray(existing, uncopied));

    // Moved once, a second move has nothing left to do but the two that cannot go.
    dialogs().answers = {"Yes"};
    editor.moveToPanelFolder();
    // Two alerts from the first move and two from this one. Had a and b been tried again, their
    // files would already exist and the total would be 6.
    EXPECT_EQ(dialogs().getAlerts().size(), 4u);
    EXPECT_EQ(resources().getResource("a")->getSourceFile(), folder.getChildFile("a.dat"));
}

TEST_F(ResourceEditor, AMoveWithoutAPanelFileSaysSoAndMovesNothing)
{
    editor.addResources({write("in/a.dat", 1)});
    // Without a panel file there is no source folder, hence the empty path quoted in the alert.
    panel.setProperty(Ids::panelFilePath, "");

    dialogs().answers = {"Yes"};
    editor.moveToPanelFolder();
    ASSERT_EQ(dialogs().getAlerts().size(), 1u);
    EXPECT_EQ(dialogs().getAlerts()[0].text, "Failed to access resources folder ''.");
    EXPECT_EQ(resources().getResource("a")->getSourceFile(), file("in/a.dat"));
}

TEST_F(ResourceEditor, ReloadTakesTheSourcesAgainTheSelectedOnesOrAll)
{
    editor.addResources({write("in/a.dat", 1), write("in/b.dat", 1)});
    // Only the sources change here. The manager's own copies stay at 1 byte until a reload fetches
    // them.
    write("in/a.dat", 5);
    write("in/b.dat", 6);

    editor.getTable().selectRow(1);
    editor.reloadResources();
    EXPECT_EQ(resources().getResource("a")->getSize(), 1) << "not selected";
    EXPECT_EQ(resources().getResource("b")->getSize(), 6);

    editor.getTable().deselectAllRows();
    // Kept as a value before the reload, because the tree it comes from is updated in place.
    const auto hashBefore = resources().getResource("a")->getTree()[Ids::resourceHash];
    editor.getReloadButton().triggerClick();
    deliverMessages();
    EXPECT_EQ(resources().getResource("a")->getSize(), 5) << "with none selected, all are reloaded";
    EXPECT_NE(resources().getResource("a")->getTree()[Ids::resourceHash], hashBefore)
        << "a new hash, so that controls decode it afresh";
    EXPECT_EQ(shownNames(), juce::StringArray({"a", "b"}));
}
