/*
 * Shows a folder as a file tree whose look, root and click methods come from the component's
 * properties. A background thread reads the folder into a contents list, the tree displays that
 * list, and clicks in the tree are passed to the Lua methods bound to them.
 * valueTreePropertyChanged applies each property to the tree, so the tree has to exist before
 * properties are written and until listening to them has ended. The outline is painted by the tree
 * itself, with its viewport inset to leave room for it.
 */
#include "components/NuvraFileListBox.h"

#include "components/NuvraDrawingHelpers.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "plugin/NuvraFontManager.h"

namespace
{
// Colours that can be set on the tree as they are: a property added here is applied on change
// without further code.
const std::pair<const juce::Identifier*, int> treeColours[] = {
    {&Ids::uiFileListBoxBgColour, juce::TreeView::backgroundColourId},
    {&Ids::uiFileListLineColour, juce::TreeView::linesColourId},
    {&Ids::uiFileListTextColour, juce::DirectoryContentsDisplayComponent::textColourId},
    {&Ids::uiFileListHighlightTextColour, juce::DirectoryContentsDisplayComponent::highlightColourId},
    {&Ids::uiFileListBoxOutlineColour, juce::ListBox::outlineColourId},
};

// A change to one of these makes applyScrollBarColours set all six again.
const juce::Identifier* const scrollBarProperties[] = {
    &Ids::uiFileListBoxVScrollBgColour, &Ids::uiFileListBoxVScrollThumbColour, &Ids::uiFileListBoxVScrollTrackColour,
    &Ids::uiFileListBoxHScrollBgColour, &Ids::uiFileListBoxHScrollThumbColour, &Ids::uiFileListBoxHScrollTrackColour,
};
} // namespace

// --- The tree ---

void NuvraFileTreeComponent::paint(juce::Graphics& g)
{
    // The fill stops short of the outline, so a translucent outline isn't tinted by the
    // background. With an outline of 2 on a 128 x 256 tree the fill is 124 x 252 at 2, 2; with 0
    // it covers everything and no frame is drawn.
    const int o = box.getProperty(Ids::uiFileListBoxOutline);
    const int w = getWidth(), h = getHeight();

    g.setColour(colourFromText(box.getProperty(Ids::uiFileListBoxBgColour)));
    g.fillRect(o, o, w - 2 * o, h - 2 * o);
    g.setColour(colourFromText(box.getProperty(Ids::uiFileListBoxOutlineColour)));
    g.drawRect(0, 0, w, h, o);
}

// --- The box ---

juce::File NuvraFileListBox::startingFolder()
{
    // The user's own files, not the whole file system.
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

juce::File NuvraFileListBox::rootFromText(const juce::String& text)
{
    // Backslashes are converted before the test, so "\Samples\Kicks" counts as absolute and
    // becomes "/Samples/Kicks". Text without a leading slash, empty text included, is not tried as
    // a path and gives the documents folder.
    const auto path = text.replaceCharacter('\\', '/');

    if (path.startsWithChar('/'))
        return juce::File(path);

    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}

NuvraFileListBox::NuvraFileListBox(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    // The list gets its folder before the tree is built on it, and the scan runs at low priority
    // to leave the processor to more urgent threads.
    setRoot(startingFolder());
    thread.startThread(juce::Thread::Priority::low);

    tree = std::make_unique<NuvraFileTreeComponent>(contents, *this);
    tree->addListener(this);
    attachInnerComponent(*tree);

    // The default colours are looked up before the box's own look is installed, so they come from
    // the look in force around it.
    const auto colourOf = [this](int colourId) { return colourToText(findDefaultColour(colourId)); };
    const auto font = getFontManager().fontToString(juce::Font(14.0f));

    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::uiFileListBoxBgColour,
         colourToText(findDefaultColour(juce::TextButton::buttonColourId).withAlpha((juce::uint8) 0))},
        {Ids::uiFileListLineColour, colourOf(juce::TextButton::textColourOffId)},
        {Ids::uiFileListIndentSize, 16},
        {Ids::uiFileListFont, font},
        {Ids::uiFileListTextColour, colourOf(juce::TextButton::textColourOffId)},
        {Ids::uiFileListHighlightTextColour, colourOf(juce::TextEditor::highlightColourId)},
        {Ids::uiFileListHighlightBgColour, colourOf(juce::TextEditor::highlightedTextColourId)},
        {Ids::uiFileListBoxHighlightFont, font},
        {Ids::uiFileListBoxOutline, 0},
        {Ids::uiFileListBoxOutlineColour, colourOf(juce::TextEditor::outlineColourId)},
        {Ids::uiFileListBoxVScrollBgColour, colourOf(juce::ScrollBar::backgroundColourId)},
        {Ids::uiFileListBoxVScrollThumbColour, colourOf(juce::ScrollBar::thumbColourId)},
        {Ids::uiFileListBoxVScrollTrackColour, colourOf(juce::ScrollBar::trackColourId)},
        {Ids::uiFileListBoxHScrollBgColour, colourOf(juce::ScrollBar::backgroundColourId)},
        {Ids::uiFileListBoxHScrollThumbColour, colourOf(juce::ScrollBar::thumbColourId)},
        {Ids::uiFileListBoxHScrollTrackColour, colourOf(juce::ScrollBar::trackColourId)},
        {Ids::uiFileListOpenButtonVisible, true},
        {Ids::uiFileListFileClicked, noneChoice},
        {Ids::uiFileListFileDoubleClicked, noneChoice},
        {Ids::uiFileListCurrentRoot, startingFolder().getFullPathName()},
    };
    writeDefaults(defaults);

    // Until this line the look is null, which JUCE takes as "use the parent's", so a font change
    // before it does no harm to the tree.
    look = std::make_unique<NuvraFileListBoxLF>(*this);
    tree->setLookAndFeel(look.get());
    setSize(128, 256);
}

NuvraFileListBox::~NuvraFileListBox()
{
    // The order matters. Property changes and clicks are cut off first, then the tree lets go of
    // the look, which must not be deleted while in use. The tree is deleted while the contents
    // list it was built on still exists, and the thread is stopped before the members, that list
    // among them, are destroyed.
    componentTree.removeListener(this);
    tree->removeListener(this);
    tree->setLookAndFeel(nullptr);
    removeChildComponent(tree.get());
    tree.reset();
    thread.stopThread(2000);
}

void NuvraFileListBox::setRoot(const juce::File& folder)
{
    // The two flags ask for folders and files alike.
    contents.setDirectory(folder, true, true);
}

void NuvraFileListBox::resized()
{
    NuvraComponent::resized();
    // Resizing the tree makes JUCE stretch the viewport over all of it, so the inset has to come
    // afterwards.
    tree->setBounds(getUsableRect());
    insetViewport();
}

void NuvraFileListBox::insetViewport()
{
    // With an outline of 2, a 128 x 256 tree gets a viewport of 124 x 252 at 2, 2, matching the
    // area that the tree's paint fills.
    const int o = getProperty(Ids::uiFileListBoxOutline);
    if (auto* viewport = tree->getViewport())
        viewport->setBounds(o, o, tree->getWidth() - 2 * o, tree->getHeight() - 2 * o);
}

void NuvraFileListBox::setComponentValue(double newValue, bool)
{
    // The tree keeps its selection when given no file.
    if (const auto file = getSelectedFile(truncateTo<int>(newValue)); file != juce::File())
        tree->setSelectedFile(file);
    else
        tree->deselectAllFiles();
}

double NuvraFileListBox::getComponentMaxValue()
{
    return contents.getNumFiles(); // under the list's own lock
}

juce::String NuvraFileListBox::getComponentText()
{
    // With several files selected, only the first one's full path is given.
    return tree->getNumSelectedFiles() > 0 ? tree->getSelectedFile(0).getFullPathName() : juce::String();
}

void NuvraFileListBox::callMethod(const NuvraLuaMethodSlot& slot, const juce::File& file)
{
    // The script receives the owner and the file, not this box. Without a callable method the
    // click has no effect beyond the tree's own selection.
    if (isCallable(slot))
        getMethodManager()->call(slot, &owner, file);
}

void NuvraFileListBox::fileClicked(const juce::File& file, const juce::MouseEvent&)
{
    callMethod(clickedMethod, file);
}

void NuvraFileListBox::fileDoubleClicked(const juce::File& file)
{
    callMethod(doubleClickedMethod, file);
}

int NuvraFileListBox::getNumSelectedFiles() const
{
    return tree->getNumSelectedFiles();
}

juce::File NuvraFileListBox::getSelectedFile(int index) const
{
    // The index counts selected files, not listed ones; outside that range, negative included, the
    // result is an empty File, which setComponentValue checks for.
    return juce::isPositiveAndBelow(index, tree->getNumSelectedFiles()) ? tree->getSelectedFile(index) : juce::File();
}

void NuvraFileListBox::deselectAllFiles()
{
    tree->deselectAllFiles();
}

void NuvraFileListBox::scrollToTop()
{
    tree->scrollToTop();
}

void NuvraFileListBox::setSelectedFile(const juce::File& file)
{
    const auto root = getRoot();
    // Any depth below the root is accepted: with root /a/b, /a/b/c/d.wav is passed to the tree,
    // while /a/x.wav clears the selection.
    if (file == root || file.isAChildOf(root))
        tree->setSelectedFile(file);
    else
        tree->deselectAllFiles();
}

void NuvraFileListBox::refresh()
{
    tree->refresh();
}

void NuvraFileListBox::applyScrollBarColours()
{
    // The scroll bars belong to the tree's viewport, so their colours are set on the bars
    // themselves and not on the tree.
    auto* viewport = tree->getViewport();
    if (viewport == nullptr)
        return;

    const auto apply = [this](juce::ScrollBar& bar, const juce::Identifier& background, const juce::Identifier& thumb,
                              const juce::Identifier& track)
    {
        bar.setColour(juce::ScrollBar::backgroundColourId, getColourProperty(background));
        bar.setColour(juce::ScrollBar::thumbColourId, getColourProperty(thumb));
        bar.setColour(juce::ScrollBar::trackColourId, getColourProperty(track));
    };

    apply(viewport->getHorizontalScrollBar(), Ids::uiFileListBoxHScrollBgColour, Ids::uiFileListBoxHScrollThumbColour,
          Ids::uiFileListBoxHScrollTrackColour);
    apply(viewport->getVerticalScrollBar(), Ids::uiFileListBoxVScrollBgColour, Ids::uiFileListBoxVScrollThumbColour,
          Ids::uiFileListBoxVScrollTrackColour);
}

void NuvraFileListBox::valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property)
{
    // Changes in other trees are dropped here and don't reach the base either.
    if (changed != componentTree)
        return;

    bool handled = false;

    for (const auto& [name, colourId] : treeColours)
        if (property == *name)
        {
            tree->setColour(colourId, getColourProperty(property));
            tree->repaint();
            handled = true;
        }

    for (const auto* name : scrollBarProperties)
        if (property == *name)
        {
            applyScrollBarColours();
            handled = true;
        }

    // Colours are done by now; the empty branch keeps them from the base handler but still lets
    // them reach the layout at the end.
    if (handled)
    {
    }
    else if (property == Ids::uiFileListIndentSize)
    {
        const int size = getProperty(property);
        if (size != tree->getIndentSize())
            tree->setIndentSize(size);
    }
    else if (property == Ids::uiFileListFont)
    {
        // JUCE ignores setting a look that is already set. Clearing it first makes the second call
        // count as a change, so the tree picks up the new font.
        tree->setLookAndFeel(nullptr);
        tree->setLookAndFeel(look.get());
    }
    else if (property == Ids::uiFileListBoxOutline)
    {
        // The outline's width decides both the viewport's inset and the painted frame, so both are
        // renewed.
        insetViewport();
        tree->repaint();
    }
    else if (property == Ids::uiFileListOpenButtonVisible)
    {
        tree->setOpenCloseButtonsVisible(getProperty(property));
    }
    else if (property == Ids::uiFileListFileClicked || property == Ids::uiFileListFileDoubleClicked)
    {
        // An empty text keeps the method bound before.
        if (getProperty(property).toString().isEmpty())
            return;

        // Both click properties share this branch, and the name decides which slot is bound. The
        // early return above also skips the layout at the end.
        bindMethod(property == Ids::uiFileListFileClicked ? clickedMethod : doubleClickedMethod, getProperty(property));
    }
    else if (property == Ids::uiFileListCurrentRoot)
    {
        // The folder is switched before the refresh, so that the tree is rebuilt from the new one.
        setRoot(rootFromText(getProperty(property).toString()));
        tree->refresh();
    }
    else if (property != Ids::uiFileListHighlightBgColour && property != Ids::uiFileListBoxHighlightFont)
    {
        // The highlight background and highlight font are held back from the base and change
        // nothing on the tree here; they only lead to the layout below.
        NuvraComponent::valueTreePropertyChanged(changed, property);
    }

    // Restoring sets many properties in a row, so the layout is skipped for each of them while it
    // lasts.
    if (!isRestoring())
        resized();
}
