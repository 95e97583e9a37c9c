/*
 * Exercises editing on a panel canvas by handing it mouse events, keys, file drops and menu
 * choices directly, then checks positions, selection, parents, undo and the saved tree. The
 * fixture opens a panel from a saved tree in edit mode and keeps the state of one gesture: a press
 * records component and position, and drag and release refer to them. Menus never appear on screen
 * where a MenuChoice is installed: it records what is offered and answers with an item's id.
 * Component references end with the component, so tests look controls up by name again after a
 * replacement, deletion or restart.
 */
#include "editor/EditorTest.h"

#include "components/NuvraComponent.h"
#include "components/NuvraComponentFactory.h"
#include "components/NuvraDrawingHelpers.h"
#include "components/NuvraGrouppingComponent.h"
#include "components/NuvraTabsComponent.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel_editor/NuvraComponentResizableBorder.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "shared/BinaryTree.h"
#include "shared/Utilities.h"
#include "support/Pictures.h"

#include <set>

namespace
{
// Builds a modulator tree with a component and a MIDI part. Controller number 7 serves as a mark:
// tests look for it after a paste or replacement to see that the MIDI part was kept. The index 0
// is only a start value, which open replaces.
juce::ValueTree savedControl(const juce::String& name, const juce::String& bounds,
                             const juce::String& type = "uiSlider")
{
    return {
        Ids::modulator,
        {{Ids::name, name}, {Ids::vstIndex, 0}},
        {{Ids::component, {{Ids::uiType, type}, {Ids::componentRectangle, bounds}, {Ids::componentVisibleName, name}}},
         {Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 7}}}}};
}

/** A panel in edit mode holding the named controls at the given bounds, with a second layer behind. */
struct CanvasEditing : EditorTest
{
    // Controls get host indices 0, 1, 2 and so on in the order given. Edit mode is set in the
    // saved panel, in its editor tree and once more on the live editor, and pending messages are
    // delivered before a test starts.
    NuvraPanel& open(std::initializer_list<std::pair<const char*, const char*>> controls, Properties editor = {})
    {
        auto saved = savedPanel(editor);
        saved.getChildWithName(Ids::uiPanelEditor).setProperty(Ids::uiPanelEditMode, true, nullptr);
        saved.setProperty(Ids::uiPanelEditMode, true, nullptr);
        int vstIndex = 0;
        for (const auto& [name, bounds] : controls)
            saved.appendChild(savedControl(name, bounds).setProperty(Ids::vstIndex, vstIndex++, nullptr), nullptr);

        panel = manager().addPanel(saved);
        panel->getEditor()->setProperty(Ids::uiPanelEditMode, true);
        deliverMessages();
        return *panel;
    }

    NuvraPanelCanvas& canvas() { return *panel->getCanvas(); }
    NuvraComponentSelection& selection() { return panel->getEditor()->getSelection(); }
    NuvraComponent& control(const juce::String& name) { return *panel->getModulatorByName(name)->getComponent(); }
    // Looked up on each call, so after layers are moved it gives the new front layer.
    juce::Component& layer() { return *canvas().getTopVisibleLayer(); }

    // The position is relative to the given component. The place of the press goes in as the
    // mouse-down position, from which the framework's drag offsets are measured, so pressedAt must
    // be set before this is called.
    juce::MouseEvent event(juce::Component& on, juce::Point<int> at, juce::ModifierKeys mods)
    {
        const juce::Time time(clock);
        return {juce::Desktop::getInstance().getMainMouseSource(),
                at.toFloat(),
                mods,
                juce::MouseInputSource::defaultPressure,
                0.0f,
                0.0f,
                0.0f,
                0.0f,
                &on,
                &on,
                time,
                pressedAt.toFloat(),
                time,
                1,
                false};
    }

    /** A press, as the layer and then the control report it to the canvas. */
    void press(juce::Component& on, juce::Point<int> at = {5, 5}, juce::ModifierKeys mods = left)
    {
        // Puts a second between gestures, while drags advance the clock by only 10 milliseconds.
        clock += 1000;
        pressedAt = at;
        pressedOn = &on;
        canvas().mouseDown(event(on, at, mods));
        // The same event arrives a second time, so handling a press must not act twice. The tests
        // depend on this: a control-click toggles once and choosing Lock from the menu flips it
        // once.
        canvas().mouseDown(event(on, at, mods));
    }

    // The offset counts from the press, not from the previous drag: {2, -3} followed by {5, -6}
    // ends at {5, -6}. A press must come first, as it sets the component used here.
    void drag(juce::Point<int> by, juce::ModifierKeys mods = left)
    {
        clock += 10;
        canvas().mouseDrag(event(*pressedOn, pressedAt + by, mods));
    }

    // Reports the place of the press without modifiers, so the last drag decides where a control
    // ends up.
    void release() { canvas().mouseUp(event(*pressedOn, pressedAt, {})); }

    // Replaces the selection and keeps the order of the names, which selectedNames gives back.
    void select(std::initializer_list<const char*> names)
    {
        selection().deselectAll();
        for (const auto* name : names)
            selection().addToSelection(&control(name));
    }

    juce::StringArray selectedNames()
    {
        juce::StringArray names;
        for (auto* component : selection())
            names.add(component->getOwner().getName());
        return names;
    }

    static inline const juce::ModifierKeys left{juce::ModifierKeys::leftButtonModifier};
    static inline const juce::ModifierKeys shiftLeft{juce::ModifierKeys::leftButtonModifier |
                                                     juce::ModifierKeys::shiftModifier};

    // Owned by the manager. It is null until open is called, and must be fetched again after a
    // restart.
    NuvraPanel* panel = nullptr;
    juce::int64 clock = 1000000;
    juce::Point<int> pressedAt;
    juce::Component* pressedOn = nullptr;
};

TEST(CanvasSnapping, RoundsToTheNearestMultipleWithHalvesUpward)
{
    // Halves go towards the larger number on both sides of zero: 4 and 12 become 8 and 16, while
    // -4 becomes 0 and only -5 reaches -8. A step of 0 leaves the value alone even with snapping
    // on, so there is no division by it.
    const struct
    {
        int value, step;
        bool snap;
        int expected;
    } cases[] = {{3, 8, true, 0},    {4, 8, true, 8},   {12, 8, true, 16}, {-4, 8, true, 0}, {-5, 8, true, -8},
                 {13, 8, false, 13}, {13, 0, true, 13}, {7, 2, true, 8},   {21, 8, true, 24}};

    for (const auto& c : cases)
        EXPECT_EQ(NuvraPanelCanvas::snapValue(c.value, c.step, c.snap), c.expected)
            << c.value << " by " << c.step << (c.snap ? "" : " without snapping");
}

TEST_F(CanvasEditing, AClickSelectsOneControlAndADragMovesItOnTheGridAsOneUndoableChange)
{
    open({{"Cutoff", "13 21 40 40"}, {"Resonance", "100 100 40 40"}},
         {{Ids::uiPanelSnapActive, true}, {Ids::uiPanelSnapSize, 8}});
    auto& cutoff = control("Cutoff");
    auto& undo = *panel->getUndoManager();
    // Taken after opening, so only changes made by the gestures below are counted.
    const int changes = panel->getChangeCount();

    press(cutoff);
    EXPECT_EQ(selectedNames(), juce::StringArray{"Cutoff"});
    // The press already opens the undo transaction that the drags will fill, even though a mere
    // click then counts as no change.
    EXPECT_EQ(undo.getCurrentTransactionName(), "Move Cutoff");
    release();
    EXPECT_EQ(panel->getChangeCount(), changes) << "a click changes nothing";

    press(cutoff);
    drag({2, -3});
    drag({5, -6});
    release();
    deliverMessages();
    // Measured from the start at (13, 21): 13 + 5 = 18 and 21 - 6 = 15, and both snap to 16 in
    // steps of 8.
    EXPECT_EQ(cutoff.getPosition(), juce::Point(16, 16));
    EXPECT_EQ(cutoff.getProperty(Ids::componentRectangle), juce::var("16 16 40 40"));
    EXPECT_EQ(panel->getChangeCount(), changes + 1) << "one gesture, one change";

    EXPECT_TRUE(undo.undoStep());
    EXPECT_EQ(cutoff.getPosition(), juce::Point(13, 21)) << "the whole gesture is undone at once";

    // A gesture whose release never came is ended by the next press, so later edits count again.
    const int beforeLost = panel->getChangeCount();
    press(cutoff);
    drag({8, 8});
    // This press on the empty layer closes the open gesture and counts its one change. The press
    // and release on the layer itself add none.
    press(layer(), {300, 300});
    release();
    EXPECT_EQ(panel->getChangeCount(), beforeLost + 1);
    EXPECT_FALSE(undo.isMouseAction());
}

TEST_F(CanvasEditing, SeveralControlsMoveTogetherOnlyWithShiftAndLockedOnesStay)
{
    open({{"A", "3 3 20 20"}, {"B", "13 13 20 20"}, {"Locked", "60 60 20 20"}},
         {{Ids::uiPanelSnapActive, true}, {Ids::uiPanelSnapSize, 8}});
    control("Locked").setProperty(Ids::componentIsLocked, true);
    select({"A", "B", "Locked"});

    press(control("A"), {5, 5}, shiftLeft);
    EXPECT_EQ(selectedNames(), (juce::StringArray{"A", "B", "Locked"})) << "shift keeps the selection";
    // The press with shift kept all three selected, but the modifier is read again on each drag.
    // The gesture stays open, so the next drag with shift still moves them.
    drag({5, 5}, left);
    EXPECT_EQ(control("A").getPosition(), juce::Point(3, 3)) << "without shift nothing moves";
    drag({5, 5}, shiftLeft);
    release();

    EXPECT_EQ(control("A").getPosition(), juce::Point(8, 8));
    // The places fit an offset that is snapped first, 5 to 8, with the result snapped again: 3 + 8
    // = 11 gives 8, and 13 + 8 = 21 gives 24. Snapping 13 + 5 = 18 alone would give 16.
    EXPECT_EQ(control("B").getPosition(), juce::Point(24, 24));
    EXPECT_EQ(control("Locked").getPosition(), juce::Point(60, 60));
    EXPECT_EQ(panel->getUndoManager()->getUndoDescription(), "Move multiple");

    // A locked panel moves nothing by dragging; the arrows still do.
    panel->getEditor()->setProperty(Ids::uiPanelLock, true);
    press(control("A"), {5, 5}, shiftLeft);
    drag({40, 40}, shiftLeft);
    release();
    EXPECT_EQ(control("A").getPosition(), juce::Point(8, 8));
    // An arrow moves the selection and still returns false, so the key counts as unhandled and can
    // travel on. The step is one pixel, 8 to 9, although snapping to 8 is active.
    EXPECT_FALSE(canvas().keyPressed(juce::KeyPress(juce::KeyPress::rightKey), &layer()));
    EXPECT_EQ(control("A").getPosition(), juce::Point(9, 8));
    EXPECT_EQ(control("Locked").getPosition(), juce::Point(61, 60)) << "nudging ignores locks";
}

TEST_F(CanvasEditing, ControlClickTogglesAndTheLassoTakesOnlyTheFrontLayersControls)
{
    open({{"A", "10 10 20 20"}, {"B", "60 10 20 20"}, {"C", "200 200 20 20"}, {"Behind", "30 30 20 20"}});
    // The new layer must be moved to the rear before the control is sent, because the menu id
    // chosen below goes by the order of the layers. After the move, the first layer item means
    // this one.
    auto* back = canvas().addLayer();
    canvas().moveLayer(back, true);
    select({"Behind"});
    canvas().sendSelectionToLayer(NuvraPanelCanvas::firstLayerItem);
    ASSERT_EQ(control("Behind").getParentComponent(), back);
    // Makes sure the front layer is a different one; otherwise the lasso below would prove nothing
    // about layers.
    ASSERT_NE(&layer(), back);

    // From the empty spot at (5, 5) to (100, 60): A and B, not C, not the control on the layer behind.
    press(layer(), {5, 5});
    drag({95, 55});
    release();
    EXPECT_EQ(selectedNames(), (juce::StringArray{"A", "B"}));

    press(control("A"), {1, 1}, left.withFlags(juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(selectedNames(), juce::StringArray{"B"});
    // A control that was not selected is added at the end, after B.
    press(control("C"), {1, 1}, left.withFlags(juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(selectedNames(), (juce::StringArray{"B", "C"}));

    press(layer(), {300, 300});
    release();
    EXPECT_TRUE(selectedNames().isEmpty()) << "a press on the background clears the selection";
}

TEST_F(CanvasEditing, TheLassoIsAnOutlineInTheLooksHighlightOverAClearArea)
{
    // A lies below the lasso drawn here, which ends at y 160, so neither the control nor its frame
    // can touch the sampled pixels.
    open({{"A", "200 200 40 40"}}, {{Ids::uiPanelSnapSize, 0}});

    for (const auto& scheme : Pictures::schemes)
    {
        panel->getEditor()->setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme);
        const auto background = colourFromText(panel->getEditor()->getProperty(Ids::uiPanelBackgroundColour));
        const auto outline = canvas().getLookAndFeel().findColour(juce::PopupMenu::highlightedBackgroundColourId);
        // If the highlight were close to the background, the edge checks below could pass without
        // an outline being drawn.
        ASSERT_FALSE(Pictures::isNear(outline, background, 20)) << scheme;

        press(layer(), {40, 40});
        drag({200, 120});
        // Rendered between drag and release, while the lasso is still open.
        const auto picture = Pictures::render(canvas(), "canvas-lasso-" + scheme, background);
        release();

        EXPECT_THAT(picture.getPixelAt(40, 100), IsNearColour(outline)) << scheme << ": its left edge";
        // From (40, 40) a drag of 200 across makes the right edge 240, which is exclusive, so the
        // last column is 239.
        EXPECT_THAT(picture.getPixelAt(239, 100), IsNearColour(outline)) << scheme << ": its right edge";
        EXPECT_THAT(picture.getPixelAt(140, 100), IsNearColour(background)) << scheme << ": the inside shows through";
        EXPECT_THAT(picture.getPixelAt(300, 100), IsNearColour(background)) << scheme;
    }
}

TEST_F(CanvasEditing, KeysNudgeInEitherModeAndDeleteCopyAndPasteOnlyInEditMode)
{
    open({{"A", "10 10 20 20"}, {"B", "50 10 20 20"}});
    select({"A"});
    // Each step starts where the one before ended: up, left, down and right lead round a square
    // back to (10, 10). With shift held, the right arrow does not move the control.
    const struct
    {
        juce::KeyPress key;
        juce::Point<int> position;
    } arrows[] = {{juce::KeyPress(juce::KeyPress::upKey), {10, 9}},
                  {juce::KeyPress(juce::KeyPress::leftKey), {9, 9}},
                  {juce::KeyPress(juce::KeyPress::downKey), {9, 10}},
                  {juce::KeyPress(juce::KeyPress::rightKey), {10, 10}},
                  {juce::KeyPress(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0), {10, 10}}};
    for (const auto& arrow : arrows)
    {
        EXPECT_FALSE(canvas().keyPressed(arrow.key, &layer())) << arrow.key.getTextDescription();
        EXPECT_EQ(control("A").getPosition(), arrow.position) << arrow.key.getTextDescription();
    }

    const auto ctrl = [](char key) { return juce::KeyPress(key, juce::ModifierKeys::ctrlModifier, 0); };
    EXPECT_TRUE(canvas().keyPressed(ctrl('c'), &layer()));
    // Pasting adds the third modulator and selects it alone, so the delete key below removes the
    // copy and brings the count back to 2. A plain c without control is not handled.
    EXPECT_TRUE(canvas().keyPressed(ctrl('v'), &layer()));
    EXPECT_EQ(panel->getNumModulators(), 3);
    EXPECT_FALSE(canvas().keyPressed(juce::KeyPress('c'), &layer()));
    EXPECT_EQ(selection().getNumSelected(), 1) << "the copy is selected";
    EXPECT_TRUE(canvas().keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &layer()));
    EXPECT_EQ(panel->getNumModulators(), 2);

    panel->getEditor()->setProperty(Ids::uiPanelEditMode, false);
    select({"A"});
    EXPECT_FALSE(canvas().keyPressed(juce::KeyPress(juce::KeyPress::downKey), &layer()));
    EXPECT_EQ(control("A").getPosition(), juce::Point(10, 11)) << "arrows move in run mode too";
    EXPECT_FALSE(canvas().keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &layer()));
    EXPECT_EQ(panel->getNumModulators(), 2);
}

TEST_F(CanvasEditing, AligningMovesEveryControlToTheEdgeOfTheSelectionsBox)
{
    open({{"A", "10 40 90 20"}, {"B", "20 10 120 30"}, {"C", "30 70 90 10"}});
    // Each case starts from the places the previous one left, so the order matters. The first box
    // reaches x 140, giving A 140 - 90 = 50 and B 140 - 120 = 20. The left edge is then 20 and the
    // top 10. For the bottom, B ends at 10 + 30 = 40, so A goes to 40 - 20 = 20 and C to 40 - 10 =
    // 30.
    const struct
    {
        int id;
        juce::Point<int> a, b, c;
    } cases[] = {{NuvraPanelCanvas::alignRight, {50, 40}, {20, 10}, {50, 70}},
                 {NuvraPanelCanvas::alignLeft, {20, 40}, {20, 10}, {20, 70}},
                 {NuvraPanelCanvas::alignTop, {20, 10}, {20, 10}, {20, 10}},
                 {NuvraPanelCanvas::alignBottom, {20, 20}, {20, 10}, {20, 30}}};

    select({"A", "B", "C"});
    for (const auto& c : cases)
    {
        canvas().alignSelection(c.id);
        EXPECT_EQ(control("A").getPosition(), c.a) << c.id;
        EXPECT_EQ(control("B").getPosition(), c.b) << c.id;
        EXPECT_EQ(control("C").getPosition(), c.c) << c.id;
    }
}

TEST_F(CanvasEditing, TheClipboardDocumentCarriesTheCopiesWithoutTheirParameterIndex)
{
    open({{"A", "10 10 40 20"}, {"B", "100 50 30 30"}});
    select({"A", "B"});
    canvas().copyToClipboard();

    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n")) << text;
    const auto document = valueTreeFromXmlString(text);
    ASSERT_TRUE(document.hasType(Ids::uiPanelClipboardTree)) << text;
    // The box around both controls: from (10, 10) to B's far corner at (130, 80), hence 120 by 70.
    EXPECT_EQ(document[Ids::selectionRect], juce::var("10 10 120 70"));
    ASSERT_EQ(document.getNumChildren(), 2);
    for (const auto& copy : document)
    {
        EXPECT_TRUE(copy.hasType(Ids::modulator));
        // The index is left out, since a copy that kept it would claim the host parameter of its
        // original.
        EXPECT_FALSE(copy.hasProperty(Ids::vstIndex));
        EXPECT_TRUE(copy.getChildWithName(Ids::midi).isValid()) << "the MIDI goes with the copy";
    }

    // The keyboard's paste: half a control's size away, selected alone, under names of their own.
    canvas().pasteFromClipboard();
    auto pasted = selection().getItemArray();
    ASSERT_EQ(pasted.size(), 2);
    // Each copy moves by half its own size: A by (20, 10) to (30, 20), and B by (15, 15) to (115,
    // 65).
    EXPECT_EQ(pasted[0]->getPosition(), juce::Point(30, 20));
    EXPECT_EQ(pasted[1]->getPosition(), juce::Point(115, 65));
    canvas().pasteFromClipboard();

    juce::StringArray names;
    juce::Array<int> vstIndexes;
    // Collects distinct values only, so two equal names or indices would make the sizes fall short
    // of 6: two originals and two pastes of two.
    for (auto* modulator : panel->getModulators())
    {
        names.addIfNotAlreadyThere(modulator->getName());
        vstIndexes.addIfNotAlreadyThere(modulator->getObjectTree()[Ids::vstIndex]);
        EXPECT_EQ(modulator->getComponent()->getParentComponent(), &layer());
    }
    EXPECT_EQ(names.size(), 6) << names.joinIntoString(", ");
    EXPECT_EQ(vstIndexes.size(), 6) << "every copy is a host parameter of its own";
    EXPECT_EQ(panel->getModulatorByName(selectedNames()[0])
                  ->getObjectTree()
                  .getChildWithName(Ids::midi)[Ids::midiMessageNuvraNumber],
              juce::var(7));

    // The menu's paste: the block's corner at the click, on the clicked layer, the selection as it was.
    select({"A"});
    canvas().pasteFromClipboardAt({200, 200}, &layer());
    EXPECT_EQ(selectedNames(), juce::StringArray{"A"});
    auto* last = panel->getModulators().getLast()->getComponent();
    // The copied box starts at (10, 10) and is put at (200, 200). B lay (90, 40) from that corner,
    // so its copy lands on (290, 240) and keeps the layout of the block.
    EXPECT_EQ(last->getPosition(), juce::Point(290, 240));

    // The second text is well-formed XML that even contains a modulator, but the wrong root makes
    // it foreign all the same.
    for (const auto* foreign : {"just text", "<other><modulator name=\"x\"/></other>"})
    {
        juce::SystemClipboard::copyTextToClipboard(foreign);
        const int before = panel->getNumModulators();
        canvas().pasteFromClipboard();
        EXPECT_EQ(panel->getNumModulators(), before) << foreign;
    }
}

TEST_F(CanvasEditing, AnExportedComponentFileDropsBackInAsACopy)
{
    open({{"Knob 1", "10 10 40 40"}});
    auto& knob = control("Knob 1");
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    const auto folder = tempFolder().getChildFile("exports");
    folder.createDirectory();

    // Queues the answer to the next file dialog. The .txt ending is deliberate: the export must
    // replace it with its own.
    dialogs().files.push_back(folder.getChildFile("preset.txt"));
    canvas().exportComponent(&knob);
    ASSERT_EQ(dialogs().fileRequests.size(), 1u);
    EXPECT_EQ(dialogs().fileRequests[0].initialFile, documents.getChildFile("Knob 1.component"));
    EXPECT_EQ(dialogs().fileRequests[0].patterns, "*.component");
    const auto file = folder.getChildFile("preset.component");
    ASSERT_TRUE(file.existsAsFile()) << "the extension is the component file's";

    // Exported again over the same file: the proposal is the last folder, and the file holds only the new tree.
    file.appendText(juce::String::repeatedString("x", 5000));
    dialogs().files.push_back(file);
    canvas().exportComponent(&knob);
    EXPECT_EQ(dialogs().fileRequests[1].initialFile, folder.getChildFile("Knob 1.component"));
    juce::MemoryBlock data;
    file.loadFileAsData(data);
    EXPECT_TRUE(treeFromBinary(data, false).isEquivalentTo(knob.getOwner().getObjectTree()));
    // Reading a tree back may not notice bytes left over at the end, so the size is compared too.
    // Writing over the start of the longer file would fail here.
    EXPECT_EQ(data.getSize(), treeToBinary(knob.getOwner().getObjectTree(), false).getSize());

    // Cancelled: nothing written. Then dropped in, a broken file and an empty path skipped on the way.
    dialogs().files.push_back({});
    canvas().exportComponent(&knob);
    const auto broken = folder.getChildFile("broken.component");
    broken.replaceWithText("not a tree");
    // Only the third path yields a control, and it must land exactly on the drop point; the ones
    // before it neither stop the drop nor shift the place.
    canvas().filesDropped({"", broken.getFullPathName(), file.getFullPathName()}, 120, 80);
    ASSERT_EQ(panel->getNumModulators(), 2);
    auto* copy = panel->getModulators().getLast()->getComponent();
    EXPECT_EQ(copy->getBounds(), juce::Rectangle<int>(120, 80, 40, 40));
    EXPECT_NE(copy->getOwner().getName(), "Knob 1");

    // Dropped twice, each copy is a host parameter of its own: the file's index is the original's.
    canvas().filesDropped({file.getFullPathName()}, 200, 80);
    ASSERT_EQ(panel->getNumModulators(), 3);
    std::set<int> indices;
    for (auto* modulator : panel->getModulators())
        indices.insert((int) modulator->getObjectTree()[Ids::vstIndex]);
    EXPECT_EQ(indices.size(), 3u) << "original, first and second copy";
    // Keeping the indices distinct must not renumber the original, whose parameter would otherwise
    // change.
    EXPECT_EQ(knob.getOwner().getObjectTree()[Ids::vstIndex], juce::var(0));
}

TEST_F(CanvasEditing, ADroppedImageBecomesAResourceAndAnImageControlOfItsSize)
{
    open({});
    juce::Image logo(juce::Image::ARGB, 30, 20, true);
    logo.clear(logo.getBounds(), juce::Colours::red);
    const auto file = tempFolder().getChildFile("logo.png");
    {
        // The inner scope closes the stream, so the picture is written out in full before the file
        // is dropped.
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(logo, out));
    }
    const auto panelFile = tempFolder().getChildFile("other.panel");
    panelFile.replaceWithText("<panel/>");

    canvas().filesDropped({file.getFullPathName(), panelFile.getFullPathName()}, 40, 30);

    ASSERT_EQ(panel->getNumModulators(), 1) << "a panel file is left to the script";
    auto& image = *panel->getModulators().getFirst()->getComponent();
    EXPECT_EQ(NuvraComponentFactory::getComponentType(&image), Ids::uiImage);
    // The resource takes the file's name without its extension, and the control refers to it by
    // that name.
    EXPECT_EQ(image.getProperty(Ids::uiImageResource), juce::var("logo"));
    EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(40, 30, 30, 20));
    EXPECT_NE(panel->getResourceManager().getResource("logo"), nullptr);
}

// Checks only that the wanted texts are present; order and extra entries do not matter.
bool containsAll(const juce::StringArray& shown, std::initializer_list<const char*> wanted)
{
    for (const auto* text : wanted)
        if (!shown.contains(text))
            return false;
    return true;
}

/** Chooses the item with that text in the next menu shown, and keeps what the menu offered. */
struct MenuChoice
{
    // The canvas keeps a function that points to this object, so the object must stay alive and in
    // place while the canvas can still show menus.
    explicit MenuChoice(NuvraPanelCanvas& canvas)
    {
        canvas.setMenuShowerForTesting(
            [this](juce::PopupMenu& menu)
            {
                // Cleared for each menu, so the lists describe the latest one only, while menus
                // goes on counting.
                shown.clear();
                ticked.clear();
                disabled.clear();
                int id = 0;
                // Walks into submenus too, so their items are offered and chosen by text like
                // those of the main menu.
                for (juce::PopupMenu::MenuItemIterator items(menu, true); items.next();)
                {
                    const auto& item = items.getItem();
                    if (item.itemID == 0)
                        continue;
                    shown.add(item.text);
                    if (item.isTicked)
                        ticked.add(item.text);
                    if (!item.isEnabled)
                        disabled.add(item.text);
                    // The first item with the text wins. Without a match the id stays 0, which the
                    // framework uses for a dismissed menu, so an empty choose only looks at what
                    // is offered.
                    if (item.text == choose && id == 0)
                        id = item.itemID;
                }
                ++menus;
                return id;
            });
    }

    juce::String choose;
    juce::StringArray shown, ticked, disabled;
    int menus = 0;
};

TEST_F(CanvasEditing, TheComponentMenuLocksRestacksAndReplacesKeepingTheModulator)
{
    open({{"A", "10 10 40 40"}, {"B", "20 20 40 40"}});
    MenuChoice menu(canvas());
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);

    menu.choose = "Lock";
    press(control("A"), {5, 5}, right);
    EXPECT_EQ(selectedNames(), juce::StringArray{"A"});
    EXPECT_TRUE(containsAll(menu.shown, {"Export component", "Send to back", "Send to front", "Copy", "Paste"}));
    EXPECT_FALSE(menu.shown.contains("Delete with children")) << "only for groups and tabs";
    EXPECT_FALSE(menu.shown.contains("Align to top")) << "only with two selected";
    EXPECT_TRUE(menu.ticked.isEmpty());
    EXPECT_TRUE((bool) control("A").getProperty(Ids::componentIsLocked));
    // The tick is recorded before the choice takes effect: this menu still shows Lock ticked, and
    // choosing it then unlocks the control.
    press(control("A"), {5, 5}, right);
    EXPECT_EQ(menu.ticked, juce::StringArray{"Lock"});
    EXPECT_FALSE((bool) control("A").getProperty(Ids::componentIsLocked)) << "chosen again it unlocks";

    menu.choose = "Send to back";
    press(control("B"), {5, 5}, right);
    // Index 0 is the rearmost child, as the framework paints children in index order.
    EXPECT_EQ(layer().getIndexOfChildComponent(&control("B")), 0);
    EXPECT_TRUE((bool) control("B").getProperty(Ids::componentSentBack));

    control("A").setProperty(Ids::componentVisibleName, "Big A");
    menu.choose = "uiButton";
    press(control("A"), {5, 5}, right);
    // Looked up again because replacing puts another component object behind the same modulator; a
    // reference to the old one would be stale.
    auto& button = control("A");
    EXPECT_EQ(NuvraComponentFactory::getComponentType(&button), Ids::uiButton);
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(10, 10, 40, 40));
    EXPECT_EQ(button.getProperty(Ids::componentVisibleName), juce::var("Big A"));
    EXPECT_EQ(button.getParentComponent(), &layer());
    EXPECT_EQ(panel->getModulatorByName("A")->getObjectTree().getChildWithName(Ids::midi)[Ids::midiMessageNuvraNumber],
              juce::var(7));
    EXPECT_TRUE(selection().getNumSelected() == 0);

    // With nothing selected a menu on the background offers no copy, cut or delete.
    menu.choose = "";
    // A left press here would clear the selection first. This one finds it already empty after the
    // replacement, so the three entries are shown but disabled.
    press(layer(), {300, 300}, right);
    EXPECT_EQ(menu.disabled, (juce::StringArray{"Copy", "Cut", "Delete"}));
}

TEST_F(CanvasEditing, WithSeveralSelectedTheMultiSelectionMenuOpensAndSendsThemToALayer)
{
    open({{"A", "10 10 20 20"}, {"B", "40 10 20 20"}, {"C", "70 10 20 20"}});
    canvas().addLayer()->setProperty(Ids::uiPanelCanvasLayerName, "second");
    auto* third = canvas().addLayer();
    third->setProperty(Ids::uiPanelCanvasLayerName, "third");
    MenuChoice menu(canvas());
    select({"A", "B", "C"});

    menu.choose = "third";
    // Unlike a left press, a right press on the background keeps the three controls selected, and
    // their number brings up the other menu.
    press(layer(), {300, 300}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE(containsAll(menu.shown, {"Align to top", "Align to right", "New layer", "second", "uiButton"}));
    EXPECT_FALSE(menu.shown.contains("Lock")) << "the multi-selection menu, not the control's";
    for (const auto* name : {"A", "B", "C"})
    {
        EXPECT_EQ(control(name).getParentComponent(), third) << name;
        // Both the parent on screen and the saved layer id must change, since the id is what
        // stands in the control's properties.
        EXPECT_EQ(control(name).getProperty(Ids::componentLayerUid), juce::var(third->getUid())) << name;
    }

    menu.choose = "Delete";
    // A right press on a control that is already selected keeps the whole selection, so Delete
    // removes the three controls and not just A.
    press(control("A"), {2, 2}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(panel->getNumModulators(), 0);
}

TEST_F(CanvasEditing, TheCanvasMenuAddsAControlWhereItWasOpened)
{
    open({});
    MenuChoice menu(canvas());
    menu.choose = "uiToggleButton";
    press(layer(), {120, 64}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ(panel->getNumModulators(), 1);
    auto& added = *panel->getModulators().getFirst()->getComponent();
    // The control takes the place of the right press as its top left corner, without any snapping
    // to be seen here.
    EXPECT_EQ(added.getPosition(), juce::Point(120, 64));
    EXPECT_EQ(added.getParentComponent(), &layer());

    // In run mode a plain control shows no menu of its own.
    panel->getEditor()->setProperty(Ids::uiPanelEditMode, false);
    const int before = menu.menus;
    press(added, {2, 2}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    // The hook is still called once, but with a menu that has no items, so the count rises while
    // the list stays empty.
    EXPECT_EQ(menu.menus, before + 1);
    EXPECT_TRUE(menu.shown.isEmpty());
}

TEST_F(CanvasEditing, SelectingOrClearingPutsATransformedControlBackAndLockedOnesShowNoFrame)
{
    open({{"A", "10 10 40 40"}, {"Locked", "60 60 40 40"}});
    auto& a = control("A");
    // The scale stands in for any transform left on a control. Both ways of changing the
    // selection, picking one control and clearing, must take it off.
    a.setTransform(juce::AffineTransform::scale(2.0f));
    selection().selectOnly(&a);
    EXPECT_FALSE(a.isTransformed());
    a.setTransform(juce::AffineTransform::scale(2.0f));
    selection().deselectAllComponents();
    EXPECT_FALSE(a.isTransformed());

    control("Locked").setProperty(Ids::componentIsLocked, true);
    select({"A", "Locked"});
    deliverMessages();
    EXPECT_TRUE(a.getResizableFrame().isVisible());
    EXPECT_FALSE(control("Locked").getResizableFrame().isVisible());
}

TEST_F(CanvasEditing, TheFrameOfASelectedControlIsTranslucentOrangeInBothSchemes)
{
    // The background is a neutral grey with equal red and blue, so a surplus of red in a pixel
    // must come from the control or its frame.
    open({{"A", "40 40 100 50"}}, {{Ids::uiPanelBackgroundColour, "ff808080"}});
    auto& a = control("A");
    selection().selectOnly(&a);
    deliverMessages();
    auto& frame = a.getResizableFrame();
    ASSERT_EQ(frame.getBorderThickness(), juce::BorderSize<int>(6));

    for (const auto& [scheme, picture] :
         Pictures::renderInSchemes(canvas(), "canvas-selection-frame",
                                   [&](const juce::String& scheme)
                                   { panel->getEditor()->setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme); }))
    {
        SCOPED_TRACE(scheme);
        // The control starts at (40, 40). (50, 2) inside it lies within the 6 pixel border at the
        // top, and (50, 25) is its middle.
        const auto outer = picture.getPixelAt(40 + 50, 40 + 2), inside = picture.getPixelAt(40 + 50, 40 + 25);
        EXPECT_GT(outer.getRed(), outer.getBlue() + 40) << "orange over the control's edge: " << outer.toString();
        EXPECT_FALSE(Pictures::isNear(inside, outer, 20)) << "the control shows inside the frame";
        // The line just outside the inner edge: (5, 5, 90, 40) in the control.
        const auto line = picture.getPixelAt(40 + 5, 40 + 25), beside = picture.getPixelAt(40 + 3, 40 + 25);
        EXPECT_GT(line.getRed() - line.getBlue(), beside.getRed() - beside.getBlue()) << "drawn twice on the line";
    }
}
} // namespace

namespace
{
/** A group on the canvas at that place, holding the given controls at their places inside it. */
NuvraComponent& groupOf(NuvraPanelCanvas& canvas, juce::Rectangle<int> area,
                        std::initializer_list<std::pair<NuvraComponent*, juce::Point<int>>> members)
{
    // The group is first made on the canvas and sized, and only then takes its members.
    auto& group = *canvas.addNewComponentAt(Ids::uiGroup, area.getPosition());
    group.setSize(area.getWidth(), area.getHeight());
    for (const auto& [member, position] : members)
    {
        dynamic_cast<NuvraGrouppingComponent&>(group).setOwned(member, 0, true);
        // Set after the handover, because a position is relative to the parent, and the parent has
        // just changed from the layer to the group.
        member->setTopLeftPosition(position);
    }
    return group;
}

using CanvasContainers = CanvasEditing;

TEST_F(CanvasContainers, TheLassoTakesAGroupAloneAndItsControlsReturnToALayerWhenItGoesAlone)
{
    open({{"Inner knob", "0 0 40 40"}, {"Outer knob", "0 0 40 40"}});
    // The inner group gets its knob while it still stands on the canvas and is then handed to the
    // outer group as a member, so (20, 40) is only its first place.
    auto& inner = groupOf(canvas(), {20, 40, 100, 80}, {{&control("Inner knob"), {8, 8}}});
    auto& outer = groupOf(canvas(), {100, 100, 240, 160}, {{&inner, {10, 10}}, {&control("Outer knob"), {150, 20}}});
    const auto innerName = inner.getOwner().getName(), outerName = outer.getOwner().getName();
    const auto onScreen = [&](NuvraComponent& c)
    { return canvas().getLocalArea(c.getParentComponent(), c.getBounds()); };
    // Taken in canvas coordinates before the deletion. Once the controls lie directly on a layer
    // their own bounds can be compared with these.
    const auto innerPlace = onScreen(inner), knobPlace = onScreen(control("Outer knob"));

    // The lasso runs from (90, 90) to (150, 150). It reaches the outer group's corner at (100,
    // 100) and also part of the inner group, which must still not be selected.
    press(layer(), {90, 90});
    drag({60, 60});
    release();
    EXPECT_EQ(selectedNames(), juce::StringArray{outerName}) << "not the controls inside it";

    canvas().deleteSelectedComponents();
    EXPECT_EQ(panel->getModulatorByName(outerName), nullptr);
    for (auto* left : {&inner, &control("Outer knob")})
    {
        EXPECT_EQ(left->getParentComponent(), &layer()) << left->getOwner().getName();
        EXPECT_TRUE(left->isVisible());
        EXPECT_FALSE((bool) left->getProperty(Ids::componentGroupped));
    }
    EXPECT_EQ(inner.getBounds(), innerPlace) << "where it was shown";
    EXPECT_EQ(control("Outer knob").getBounds(), knobPlace);
    // The search goes up through the parents, because other components may lie between a control
    // and the group that holds it.
    EXPECT_EQ(control("Inner knob").getParentComponent()->findParentComponentOfClass<NuvraComponent>(), &inner)
        << "the inner group keeps its own";
}

TEST_F(CanvasContainers, WithChildrenAContainerIsDeletedOrCopiedWithWhatItHoldsDirectly)
{
    open({{"Inner knob", "0 0 40 40"}, {"Outer knob", "0 0 40 40"}});
    auto& inner = groupOf(canvas(), {20, 40, 100, 80}, {{&control("Inner knob"), {8, 8}}});
    auto& outer = groupOf(canvas(), {100, 100, 240, 160}, {{&inner, {10, 10}}, {&control("Outer knob"), {150, 20}}});
    MenuChoice menu(canvas());

    // The group document: the container with the controls it holds.
    menu.choose = "Copy with children";
    // (50, 2) is above the knob at (8, 8), so the press belongs to the group itself.
    press(inner, {50, 2}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE(containsAll(menu.shown, {"Delete with children", "Copy with children"}));
    const auto document = valueTreeFromXmlString(juce::SystemClipboard::getTextFromClipboard());
    ASSERT_TRUE(document.hasType(Ids::groupTree));
    EXPECT_EQ(document.getNumChildren(), 1);
    // As with the plain copy, no host index travels along.
    EXPECT_FALSE(document.getChild(0).getChildWithName(Ids::modulator).hasProperty(Ids::vstIndex));

    const int before = panel->getNumModulators();
    canvas().pasteFromClipboard();
    ASSERT_EQ(panel->getNumModulators(), before + 2);
    // New modulators are added at the end, so the old count is the index of the pasted group and
    // the knob follows it.
    auto* pastedGroup = panel->getModulatorByIndex(before)->getComponent();
    auto* pastedKnob = panel->getModulatorByIndex(before + 1)->getComponent();
    // Half of 100 by 80 is (50, 40). Only the container moves by this; its knob keeps its place
    // inside.
    EXPECT_EQ(pastedGroup->getBounds(), inner.getBounds().translated(50, 40)) << "half its size away";
    EXPECT_EQ(pastedKnob->getParentComponent()->findParentComponentOfClass<NuvraComponent>(), pastedGroup);
    EXPECT_EQ(pastedKnob->getPosition(), juce::Point(8, 8)) << "where it was inside the copied group";

    // The outer group goes with the inner group and its own knob; the inner group's knob stays, on a layer.
    const auto outerName = outer.getOwner().getName(), innerName = inner.getOwner().getName();
    canvas().deleteWithChildren(&outer);
    for (const auto& gone : {outerName, innerName, juce::String("Outer knob")})
        EXPECT_EQ(panel->getModulatorByName(gone), nullptr) << gone;
    ASSERT_NE(panel->getModulatorByName("Inner knob"), nullptr);
    EXPECT_EQ(control("Inner knob").getParentComponent(), &layer());
    EXPECT_TRUE(control("Inner knob").isVisible());
}
TEST_F(CanvasContainers, AReplacementStaysOnTheTabOfTheControlItReplaces)
{
    open({{"Knob", "0 0 40 40"}});
    auto& tabs = dynamic_cast<NuvraTabsComponent&>(*canvas().addNewComponentAt(Ids::uiTabs, {20, 20}));
    tabs.setSize(300, 200);
    // Setting the property acts as a command that adds a tab, so it is repeated until page 1, the
    // second tab, exists.
    while (tabs.getPage(1) == nullptr)
        tabs.setProperty(Ids::uiTabsAddTab, true);
    tabs.setOwned(&control("Knob"), 1, true);
    ASSERT_EQ(control("Knob").getParentComponent(), tabs.getPage(1));

    MenuChoice menu(canvas());
    menu.choose = "uiButton";
    press(control("Knob"), {5, 5}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));

    auto& button = control("Knob");
    EXPECT_EQ(NuvraComponentFactory::getComponentType(&button), Ids::uiButton);
    EXPECT_EQ(button.getParentComponent(), tabs.getPage(1)) << "not on the first tab";
    // The tab index and the name of the tabs control must be carried over as well as the parent,
    // since they describe the place in the button's properties.
    EXPECT_EQ(button.getProperty(Ids::componentTabId), juce::var(1));
    EXPECT_EQ(button.getProperty(Ids::componentTabName), juce::var(tabs.getOwner().getName()));
}

TEST_F(CanvasContainers, ControlsSentToALayerLeaveTheirGroupAlsoWhenThePanelOpensAgain)
{
    open({{"In group", "0 0 40 40"}, {"Also", "0 0 40 40"}});
    auto& group =
        groupOf(canvas(), {100, 100, 200, 120}, {{&control("In group"), {8, 8}}, {&control("Also"), {60, 8}}});
    const auto groupName = group.getOwner().getName();
    auto* second = canvas().addLayer();
    second->setProperty(Ids::uiPanelCanvasLayerName, "second");
    // The id and the group's name are kept because the pointers taken here do not outlast the
    // restart below.
    const auto secondUid = second->getUid();

    MenuChoice menu(canvas());
    menu.choose = "second";
    press(control("In group"), {5, 5}, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));

    auto& sent = control("In group");
    EXPECT_EQ(sent.getParentComponent(), second);
    EXPECT_FALSE((bool) sent.getProperty(Ids::componentGroupped));
    EXPECT_EQ(sent.getProperty(Ids::componentGroupName).toString(), "");
    // Also must remain as the group's only member, so sending one control away leaves its
    // neighbours alone.
    EXPECT_EQ(group.getOwnedChildren(), juce::Array<NuvraComponent*>{&control("Also")});

    // Saved and opened again: it stays where it was sent, and the other stays in the group.
    const auto saved = juce::ValueTree::fromXml(*manager().saveState());
    restart();
    manager().restoreState(saved);
    deliverMessages();
    // The old panel went with the restart; the helpers canvas and control use this pointer and
    // need the restored one first.
    panel = manager().getActivePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(control("In group").getParentComponent(), canvas().getLayer(secondUid));
    // Compared through the group's name, as the restored group is a new component.
    EXPECT_EQ(control("Also").getParentComponent()->findParentComponentOfClass<NuvraComponent>(),
              panel->getModulatorByName(groupName)->getComponent());
}

} // namespace

// Sets the modulator's value and the visible tab apart, 0 against 2, and pastes the control. Had
// the paste followed the value handed back, the copy would open on tab 0, so a result of 2 shows
// that the saved tab wins and the value still stays 0.
TEST_F(CanvasContainers, APastedTabsControlShowsTheTabItsCopyShowed)
{
    // An exported instance hands a pasted copy its saved value back, as it does on a load.
    restartAsInstance(InstanceSingle, {{Ids::uiPanelEditMode, true}});
    open({{"Knob", "0 0 40 40"}});
    auto& tabs = dynamic_cast<NuvraTabsComponent&>(*canvas().addNewComponentAt(Ids::uiTabs, {20, 20}));
    tabs.setSize(300, 200);
    // Continues until page 2, the third tab, exists, since both the knob and the click below need
    // it.
    while (tabs.getPage(2) == nullptr)
        tabs.setProperty(Ids::uiTabsAddTab, true);
    tabs.setOwned(&control("Knob"), 2, true);
    // Fixes the value at 0 before the click, so that the later checks start from a known
    // difference between value and tab.
    tabs.getOwner().getProcessor().setValue({0, changedByGUI});
    deliverMessages();
    tabs.getTabs().getTabbedButtonBar().setCurrentTabIndex(2); // as a click on the third tab
    deliverMessages();
    ASSERT_EQ(tabs.getOwner().getModulatorValue(), 0) << "a click leaves the value";

    // The plain copy, and the copy with the control it holds.
    for (const bool withChildren : {false, true})
    {
        SCOPED_TRACE(withChildren ? "with children" : "plain");
        select({});
        // Added by pointer, as the tabs control was given its name by the canvas and not by the
        // test.
        selection().addToSelection(&tabs);
        if (withChildren)
            canvas().copyWithChildren(&tabs);
        else
            canvas().copyToClipboard();

        const int before = panel->getNumModulators();
        canvas().pasteFromClipboard();
        deliverMessages();
        ASSERT_GT(panel->getNumModulators(), before);
        auto& pasted = dynamic_cast<NuvraTabsComponent&>(*panel->getModulatorByIndex(before)->getComponent());
        EXPECT_EQ(pasted.getTabs().getCurrentTabIndex(), 2);
        EXPECT_EQ(pasted.getProperty(Ids::uiTabsCurrentTab), juce::var(2));
        EXPECT_EQ(pasted.getOwner().getModulatorValue(), 0);
        if (withChildren)
        {
            // The held knob follows its container in the list and must land on the same page it
            // was copied from.
            EXPECT_EQ(panel->getModulatorByIndex(before + 1)->getComponent()->getParentComponent(), pasted.getPage(2));
        }
    }
}
