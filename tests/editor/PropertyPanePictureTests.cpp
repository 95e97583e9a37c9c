/*
 * Renders the pane with nothing, a slider and a combo selected, in each colour scheme, then reads
 * the laid-out text back from the components. collect gathers the rows and expression boxes,
 * brokenWordsIn checks each label's drawn lines, and splitWordsIn checks the wrapping in each box.
 * Both helpers return something empty when all is well, so a failure prints the words concerned.
 */
#include "editor/EditorTest.h"

#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "property_editor/NuvraPanelProperties.h"
#include "property_editor/NuvraPropertyComponent.h"
#include "property_editor/TextEditors.h"
#include "support/Pictures.h"

// The property pane as a user first sees it, in the window at its default size: every label and expression can be
// read, word by word.

namespace
{
using PropertyPanePictures = EditorTest;

// A single character, which is why brokenWordsIn drops exactly one from a shortened line.
const juce::String ellipsis = juce::String::charToString((juce::juce_wchar) 0x2026);

juce::ValueTree control(const juce::String& name, const juce::Identifier& type, const juce::String& bounds)
{
    return {Ids::modulator,
            {{Ids::name, name}},
            {{Ids::component, {{Ids::uiType, type.toString()}, {Ids::componentRectangle, bounds}}}}};
}

// Goes depth first and also looks inside components that match. It appends without clearing, and
// the pointers are borrowed, so a list is good only while the pane keeps those children.
template <typename Type>
void collect(juce::Component& parent, std::vector<Type*>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*>(child))
            found.push_back(typed);
        collect(*child, found);
    }
}

/** Where the label's drawn lines break a word, or leave words out without an ellipsis; empty when they do not. */
juce::String brokenWordsIn(const NuvraPropertyComponent& row)
{
    auto words = juce::StringArray::fromTokens(row.getLabelText(), " \t\r\n", "");
    words.removeEmptyStrings();
    const auto& label = row.getLabelLayout();

    // Runs on across the lines, so the drawn words have to match the label's words in order.
    // "Background colour" drawn as "Backgr" and "ound colour" fails at once, because "Backgr" is
    // not "Background".
    int next = 0;
    for (int i = 0; i < label.layout.getNumLines(); ++i)
    {
        auto line =
            label.text
                .substring(label.layout.getLine(i).stringRange.getStart(), label.layout.getLine(i).stringRange.getEnd())
                .trim();
        const bool cut = line.endsWith(ellipsis);
        line = line.dropLastCharacters(cut ? 1 : 0);

        for (const auto& word : juce::StringArray::fromTokens(line, " ", ""))
            if (word != words[next++])
                return "line " + juce::String(i + 1) + " \"" + line + "\" of \"" + row.getLabelText() + "\"";

        // After an ellipsis the remaining words may be missing; without one, the last line of the
        // function demands that all were seen.
        if (cut)
            return {};
    }
    return next == words.size() ? juce::String() : "\"" + row.getLabelText() + "\" lacks its end and an ellipsis";
}

/** The words of the box that its lines split, as the box shows them. */
juce::StringArray splitWordsIn(juce::TextEditor& box)
{
    juce::StringArray split;
    const auto text = box.getText();
    for (int start = 0; start < text.length();)
    {
        if (juce::CharacterFunctions::isWhitespace(text[start]))
        {
            ++start;
            continue;
        }
        int end = start;
        while (end < text.length() && !juce::CharacterFunctions::isWhitespace(text[end]))
            ++end;
        // The range excludes end. A word that wraps covers an area on two lines, so it has more
        // than one rectangle.
        if (box.getTextBounds({start, end}).getNumRectangles() > 1)
            split.add(text.substring(start, end));
        start = end;
    }
    return split;
}
} // namespace

TEST_F(PropertyPanePictures, AtTheDefaultSizeEveryLabelAndExpressionShowsWholeWords)
{
    auto saved = savedPanel();
    saved.appendChild(control("Cutoff", Ids::uiSlider, "20 20 64 64"), nullptr);
    saved.appendChild(control("Wave", Ids::uiCombo, "120 20 120 32"), nullptr);
    auto& panel = *manager().addPanel(saved);
    // The pane shows in edit mode; hidden, its sheet waits to be shown.
    panel.getEditor()->setProperty(Ids::uiPanelEditMode, true);
    deliverMessages();

    struct Shot
    {
        const char* name;
        const char* selected;
    };
    const Shot shots[] = {{"panel", nullptr}, {"slider", "Cutoff"}, {"combo", "Wave"}};

    for (const auto& [name, selected] : shots)
    {
        SCOPED_TRACE(name);
        // The copy of selected is needed because a C++17 lambda may not capture a structured
        // binding. The window is reopened before it is sized, since the new one would not have the
        // old one's size, and messages are delivered last so that the pane has caught up with the
        // selection.
        const auto show = [&, selected = selected](const juce::String& scheme)
        {
            manager().setProperty(Ids::nuvraColourScheme, scheme);
            panel.getEditor()->setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme);
            reopenWindow();
            window->setSize(800, 634);
            auto& selection = panel.getEditor()->getSelection();
            selection.deselectAll();
            if (selected != nullptr)
                selection.selectOnly(panel.getModulatorByName(selected)->getComponent());
            deliverMessages();
        };

        // Taken before show reopens the window and used afterwards, so the pane has to outlive the
        // window.
        auto& pane = *panel.getEditor()->getPropertyPane();
        for (const auto& [scheme, picture] :
             Pictures::renderInSchemes(pane, "property-pane-" + juce::String(name), show))
        {
            // Rules out a blank pane, for which the text checks below would have nothing to find.
            EXPECT_GT(Pictures::shareDiffering(picture, picture.getBounds(), Pictures::backgroundOf(scheme), 12), 0.1f)
                << scheme;
        }

        // Collected after the rendering and anew for each shot, so no row from an earlier
        // selection is touched.
        std::vector<NuvraPropertyComponent*> rows;
        collect(pane, rows);
        // The loop below would pass on an empty list.
        ASSERT_GT(rows.size(), 10u);
        int shortened = 0;
        for (auto* row : rows)
        {
            EXPECT_EQ(brokenWordsIn(*row), "");
            shortened += row->getLabelLayout().shortened ? 1 : 0;
            // The tooltip carries the full text just where the label had to be shortened, and is
            // empty elsewhere.
            EXPECT_EQ(row->getTooltip(), row->getLabelLayout().shortened ? row->getLabelText() : juce::String())
                << row->getLabelText();
        }
        EXPECT_GT(shortened, 0) << "at this size some labels do not fit";

        std::vector<NuvraExpressionProperty*> expressions;
        collect(pane, expressions);
        for (auto* expression : expressions)
            EXPECT_EQ(splitWordsIn(expression->getTextEditor()), juce::StringArray())
                << expression->getTextEditor().getText();
        // Other selections may show no expressions at all, which would leave the loop above
        // without a single check; the slider guarantees some.
        if (juce::String(name) == "slider")
        {
            EXPECT_GE(expressions.size(), 2u) << "the slider's modulator has its expressions";
        }
    }
}
