/*
 * Checks a list box that shows the files of a folder: its root, its entries, selection by path,
 * the Lua methods called on clicks, and its painting. The fixture lays out a small folder tree
 * with links inside and out of it, and create() adds the control through the panel's canvas. The
 * folder is read in the background, so the tests go through listed() before they count, select or
 * picture entries.
 */
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraFileListBox.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
struct FileListBox : testing::Test, ModulatorRig
{
    /** root/inside/deep.txt, root/notes.txt, a link inside to inside, and a link leading out of the root. */
    FileListBox()
    {
        // Clears what an earlier test may have left, so that the listing holds just the entries
        // made below.
        root.deleteRecursively();
        outside.deleteRecursively();
        root.getChildFile("inside").createDirectory();
        root.getChildFile("inside/deep.txt").replaceWithText("deep");
        root.getChildFile("notes.txt").replaceWithText("notes");
        // Creates the folder along with the file, as nothing has made "elsewhere" before this.
        outside.getChildFile("secret.txt").create();
        outside.getChildFile("secret.txt").replaceWithText("secret");
        // The file the call is made on is the target, and the argument is the link to create.
        root.getChildFile("inside").createSymbolicLink(root.getChildFile("shortcut"), true);
        outside.createSymbolicLink(root.getChildFile("escape"), true);
        outside.getChildFile("secret.txt").createSymbolicLink(root.getChildFile("secret.txt"), true);
    }

    NuvraFileListBox& create()
    {
        auto& canvas = *panel.getEditor(true)->getCanvas();
        return dynamic_cast<NuvraFileListBox&>(*canvas.addComponentOfType(Ids::uiFileListBox, {0, 0}));
    }

    static juce::StringArray listed(NuvraFileListBox& box)
    {
        auto& contents = box.getContents();
        // Loading runs outside the message thread, so the count is not final until it has ended.
        EXPECT_TRUE(waitUntil([&] { return !contents.isStillLoading(); }));
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50); // the tree takes the entries

        juce::StringArray names;
        for (int i = 0; i < contents.getNumFiles(); ++i)
            names.add(contents.getFile(i).getFileName());
        // The sort makes the result independent of the order in which the box lists folders and
        // files.
        names.sort(false);
        return names;
    }

    juce::File root = tempFolder().getChildFile("listed");
    juce::File outside = tempFolder().getChildFile("elsewhere");
};
} // namespace

TEST_F(FileListBox, StartsInTheHomeFolderWithItsDefaults)
{
    auto& box = create();
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    EXPECT_EQ(box.getRoot(), home) << "the user's own files, not the whole file system";
    EXPECT_EQ(box.getProperty(Ids::uiFileListCurrentRoot), juce::var(home.getFullPathName()));
    // Compares the size alone, since the position depends on the canvas.
    EXPECT_EQ(box.getBounds().withZeroOrigin(), juce::Rectangle<int>(128, 256));
    EXPECT_EQ(box.getTree().getIndentSize(), 16);
    EXPECT_TRUE(box.getTree().areOpenCloseButtonsVisible());
    EXPECT_EQ(colourFromText(box.getProperty(Ids::uiFileListBoxBgColour)).getAlpha(), 0);
    EXPECT_EQ(box.getComponentValue(), 1.0);
    EXPECT_EQ(box.getContents().getFilter(), nullptr);
}

TEST_F(FileListBox, ListsEverythingInTheRootLinksTooAndSelectsByPath)
{
    auto& box = create();
    box.setProperty(Ids::uiFileListCurrentRoot, root.getFullPathName());
    // Just the top level is listed: deep.txt is missing, and each of the three links counts as an
    // entry of its own. That makes five, which is also the maximum value below.
    EXPECT_EQ(listed(box), juce::StringArray({"escape", "inside", "notes.txt", "secret.txt", "shortcut"}))
        << "a linked folder of a sample library is listed wherever it leads";
    EXPECT_EQ(box.getComponentMaxValue(), 5.0);

    box.setSelectedFile(root.getChildFile("notes.txt"));
    EXPECT_EQ(box.getComponentText(), root.getChildFile("notes.txt").getFullPathName());
    box.setComponentValue(0, true);
    EXPECT_EQ(box.getNumSelectedFiles(), 1) << "0 keeps the selection";
    box.setComponentValue(1, true);
    EXPECT_EQ(box.getNumSelectedFiles(), 0) << "another index clears it";

    // This entry is a link under the root to a file outside it. The link's own path is what is
    // compared and returned, so it can be selected, while the target's real path on the next
    // attempt cannot.
    box.setSelectedFile(root.getChildFile("secret.txt"));
    EXPECT_EQ(box.getComponentText(), root.getChildFile("secret.txt").getFullPathName());
    box.setSelectedFile(outside.getChildFile("secret.txt"));
    EXPECT_EQ(box.getNumSelectedFiles(), 0) << "a file that is not under the root is not selected";
    // An index past the selection gives an empty file.
    EXPECT_EQ(box.getSelectedFile(5), juce::File());
}

TEST_F(FileListBox, PicturedAsItFirstOpens)
{
    // Its home is the folder of the fixture, so that the picture shows the same rows on every machine.
    struct Home
    {
        // juce reads the home folder from this variable on Linux, so changing it moves the folder
        // that a new box starts in. The destructor puts the old value back even when the test ends
        // early.
        explicit Home(const juce::File& folder) { ::setenv("HOME", folder.getFullPathName().toRawUTF8(), 1); }
        ~Home() { ::setenv("HOME", before.toRawUTF8(), 1); }
        // Member initialisers run before the constructor's body, so this still reads the old home
        // folder.
        const juce::String before = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName();
    };
    // Has to come before create(), because the box takes its root when it is made.
    const Home home(root);
    auto& editor = *panel.getEditor(true);

    for (const auto& scheme : Pictures::schemes)
    {
        SCOPED_TRACE(scheme);
        // The scheme is set before the box is made, so that the default text colour checked below
        // belongs to it.
        editor.setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme);
        auto& box = create();
        EXPECT_EQ(box.getRoot(), root);
        // The names are not needed here; the call waits until the rows can be painted.
        listed(box);

        const auto background = Pictures::backgroundOf(scheme);
        const auto picture = Pictures::render(box, "file-list-box-opened-" + scheme, background);
        const auto text = colourFromText(box.getProperty(Ids::uiFileListTextColour));
        // Perceived brightness runs from 0 to 1, so the text has to differ from the canvas by more
        // than two fifths of the range.
        EXPECT_GT(std::abs(text.getPerceivedBrightness() - background.getPerceivedBrightness()), 0.4f)
            << "names that can be read on the canvas";
        // The tree's area in the box's own coordinates, which are those of the picture.
        const auto rows = box.getLocalArea(&box.getTree(), box.getTree().getLocalBounds());
        constexpr int rowHeight = 22;
        // Five rows of 22 pixels fill the top 110; the next check starts at 112, which leaves 2
        // pixels of slack for the edge of the last row.
        EXPECT_GT(Pictures::countNear(picture, rows.withHeight(5 * rowHeight), text, 60), 50) << "the five names";
        EXPECT_EQ(Pictures::countNear(picture, rows.withTrimmedTop(5 * rowHeight + 2), text, 60), 0)
            << "nothing below them";
    }
}

TEST_F(FileListBox, ReadsRootsMadeOnWindowsAndFallsBackToTheDocuments)
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // Backslashes are read as separators, so the first case finds the same folder as the second. A
    // drive path that does not exist here, a relative name and an empty text lead to the documents
    // folder.
    const std::pair<juce::String, juce::File> cases[] = {
        {root.getFullPathName().replaceCharacter('/', '\\'), root},
        {root.getFullPathName(), root},
        {"C:\\Users\\synth\\Patches", documents},
        {"Patches", documents},
        {"", documents},
    };

    auto& box = create();
    for (const auto& [text, folder] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(NuvraFileListBox::rootFromText(text), folder);
        box.setProperty(Ids::uiFileListCurrentRoot, text);
        EXPECT_EQ(box.getRoot(), folder);
        EXPECT_EQ(box.getProperty(Ids::uiFileListCurrentRoot), juce::var(text)) << "the text is kept";
    }
}

TEST_F(FileListBox, ClicksCallThePanelsMethodsWithTheModulatorAndTheFile)
{
    // Each call appends to one Lua global, so the text records which methods ran and in which
    // order.
    addLuaMethod(panel, "clicked",
                 "function clicked(mod, file) calls = (calls or '') .. mod:getName() .. ':' .. file:getFileName() "
                 ".. ' ' end");
    addLuaMethod(panel, "opened", "function opened(mod, file) calls = (calls or '') .. 'open ' end");

    auto& box = create();
    box.setProperty(Ids::uiFileListCurrentRoot, root.getFullPathName());
    box.setProperty(Ids::uiFileListFileClicked, "clicked");
    box.setProperty(Ids::uiFileListFileDoubleClicked, "opened");

    const auto notes = root.getChildFile("notes.txt");
    const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &box, &box, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1,
                                 false);
    // The callbacks are called directly, so no window or real pointer is needed.
    box.fileClicked(notes, click);
    box.fileDoubleClicked(notes);
    EXPECT_EQ(evalLua(panel, "calls"), box.getOwner().getName() + ":notes.txt open ");

    // The two properties are cleared in different ways: the click still reaches its method and
    // adds one more entry, while the double click adds no "open".
    box.setProperty(Ids::uiFileListFileClicked, "");
    box.fileClicked(notes, click);
    box.setProperty(Ids::uiFileListFileDoubleClicked, noneChoice);
    box.fileDoubleClicked(notes);
    EXPECT_EQ(evalLua(panel, "calls"),
              box.getOwner().getName() + ":notes.txt open " + box.getOwner().getName() + ":notes.txt ")
        << "an empty name keeps the method; \"-- None\" stops the calls";
}

TEST_F(FileListBox, DrawsItsRowsOverItsBackgroundAndFrame)
{
    auto& box = create();
    box.setProperty(Ids::uiFileListCurrentRoot, root.getFullPathName());
    // Hides the name label, so that its text cannot add to the pixels counted as file names.
    box.setProperty(Ids::componentLabelVisible, false);
    box.setProperty(Ids::uiFileListBoxBgColour, "ff203040");
    box.setProperty(Ids::uiFileListBoxOutline, 3);
    box.setProperty(Ids::uiFileListBoxOutlineColour, "ffff0000");
    box.setProperty(Ids::uiFileListTextColour, "ffffffff");
    listed(box);

    for (const auto& picture : Pictures::renderInSchemes(box, "file-list-box"))
    {
        SCOPED_TRACE(picture.scheme);
        // With an outline of 3 the frame covers x 0 to 2, so x = 1 lies inside it.
        EXPECT_THAT(picture.image.getPixelAt(1, 100), IsNearColour(juce::Colours::red)) << "the frame";
        // Five rows of 22 pixels below a frame of 3 end at 113, so y = 200 is clear of the names.
        EXPECT_THAT(picture.image.getPixelAt(60, 200), IsNearColour(juce::Colour(0xff203040))) << "the background";
        // The box is 128 wide, and 3 pixels of frame on either side leave 122; 66 is the height of
        // three rows.
        EXPECT_GT(Pictures::countNear(picture.image, {3, 3, 122, 66}, juce::Colours::white, 60), 30)
            << "the names of the three entries";
    }
}
