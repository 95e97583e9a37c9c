#pragma once

#include "components/NuvraComponent.h"

class NuvraFileListBox;

/** The tree of a file list box: paints the box's background and frame under the rows. */
class NuvraFileTreeComponent : public juce::FileTreeComponent
{
public:
    NuvraFileTreeComponent(juce::DirectoryContentsList& list, NuvraFileListBox& owner)
        : juce::FileTreeComponent(list), box(owner)
    {
    }

    void paint(juce::Graphics& g) override;

private:
    NuvraFileListBox& box;
};

/** The tree's look: the framework's, with the colours set on the tree. */
class NuvraFileListBoxLF : public juce::LookAndFeel_V4
{
public:
    explicit NuvraFileListBoxLF(NuvraFileListBox& owner) : box(owner) {}

private:
    [[maybe_unused]] NuvraFileListBox& box;
};

/** A folder of the file system as an expandable tree, read in the background. A click or double click calls a panel
    method with the modulator and the file. Nothing in the listing leads outside the root folder, also not through
    links. */
class NuvraFileListBox : public NuvraComponent, public juce::FileBrowserListener
{
public:
    explicit NuvraFileListBox(NuvraModulator& owner);
    ~NuvraFileListBox() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    /** Selects the selected file at that index: 0 keeps the selection, any other index clears it. */
    void setComponentValue(double newValue, bool sendChangeMessage) override;
    double getComponentValue() override { return 1.0; }
    int getComponentMidiValue() override { return 1; }
    /** The number of entries of the root folder. */
    double getComponentMaxValue() override;
    juce::String getComponentText() override;

    void selectionChanged() override {}
    void fileClicked(const juce::File& file, const juce::MouseEvent& event) override;
    void fileDoubleClicked(const juce::File& file) override;
    void browserRootChanged(const juce::File&) override {}

    // What scripts call.
    int getNumSelectedFiles() const;
    juce::File getSelectedFile(int index) const;
    void deselectAllFiles();
    void scrollToTop();
    /** Clears the selection when the file is not under the root. */
    void setSelectedFile(const juce::File& file);
    void refresh();

    /** The folder that a root text names: Windows-made paths are read with "/" for "\"; a text that is not an
        absolute path gives the documents folder. */
    static juce::File rootFromText(const juce::String& text);
    /** Where a new box starts: the user's home folder. */
    static juce::File startingFolder();

    juce::File getRoot() const { return contents.getDirectory(); }
    NuvraFileTreeComponent& getTree() noexcept { return *tree; }
    juce::DirectoryContentsList& getContents() noexcept { return contents; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void setRoot(const juce::File& folder);
    void applyScrollBarColours();
    void insetViewport();
    void callMethod(const NuvraLuaMethodSlot& slot, const juce::File& file);

    juce::TimeSliceThread thread{"NUVRA FILE LIST BOX THREAD"};
    juce::DirectoryContentsList contents{nullptr, thread};
    std::unique_ptr<NuvraFileTreeComponent> tree;
    std::unique_ptr<NuvraFileListBoxLF> look;
    NuvraLuaMethodSlot clickedMethod, doubleClickedMethod;
};
