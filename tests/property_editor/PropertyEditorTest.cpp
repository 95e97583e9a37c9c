#include "property_editor/PropertyEditorTest.h"

#include "lookandfeel/NuvraColourSchemes.h"

void typeInto(juce::Label& label, const juce::String& text)
{
    ASSERT_TRUE(label.isEditable());

    // An editor takes the keyboard focus, which needs a window.
    auto* top = label.getTopLevelComponent();
    if (!top->isOnDesktop())
        top->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    top->setVisible(true);
    label.showEditor();
    ASSERT_NE(label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->selectAll();
    label.getCurrentTextEditor()->insertTextAtCaret(text);
    label.hideEditor(false);
}

void setClipboard(const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard(text);
    deliverMessages();
}

void chooseItem(juce::ComboBox& box, const juce::String& text)
{
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText(i) == text)
            return box.setSelectedId(box.getItemId(i), juce::sendNotificationSync);

    FAIL() << "no item " << text;
}

std::vector<juce::Image> pictureInSchemes(const juce::String& name, int width, int height,
                                          const std::function<std::unique_ptr<juce::Component>()>& make)
{
    std::vector<juce::Image> pictures;

    for (const auto* scheme : {"Light", "Dark"})
    {
        const auto look = createLookAndFeelForScheme(juce::String("V4 ") + scheme, false);
        juce::LookAndFeel::setDefaultLookAndFeel(look.get());
        {
            const auto editor = make();
            editor->setSize(width, height);
            deliverMessages();

            juce::Image image(juce::Image::ARGB, width, height, true);
            juce::Graphics g(image);
            g.fillAll(look->findColour(juce::ResizableWindow::backgroundColourId));
            editor->paintEntireComponent(g, true);

            const auto file =
                juce::File(NUVRA_TEST_OUTPUT_DIR).getChildFile("property-" + name + "-" + scheme + ".png");
            file.getParentDirectory().createDirectory();
            file.deleteFile();
            juce::FileOutputStream stream(file);
            juce::PNGImageFormat().writeImageToStream(image, stream);
            pictures.push_back(image);
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    return pictures;
}
