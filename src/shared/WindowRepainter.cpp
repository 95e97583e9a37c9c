#include "shared/WindowRepainter.h"

namespace
{
WindowRepainter* installed = nullptr;
}

void WindowRepainter::install()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (installed != nullptr)
        return;

    // The desktop first, so that it is deleted at shut-down after this, which still needs it.
    juce::Desktop::getInstance();
    installed = new WindowRepainter();
}

WindowRepainter::WindowRepainter()
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
    globalFocusChanged(nullptr);
}

WindowRepainter::~WindowRepainter()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    installed = nullptr;
}

void WindowRepainter::globalFocusChanged(juce::Component*)
{
    auto& desktop = juce::Desktop::getInstance();
    std::vector<juce::Component*> shown, dialogs;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window != nullptr && window->isVisible())
        {
            shown.push_back(window);
            // Boxes and dialog windows; menus and tooltips close under a moving mouse, which repaints anyway.
            if (dynamic_cast<juce::TopLevelWindow*>(window) != nullptr)
                dialogs.push_back(window);
        }

    const bool someWindowWent = std::any_of(
        shownDialogs.begin(), shownDialogs.end(),
        [&shown](const auto& window)
        { return window == nullptr || std::find(shown.begin(), shown.end(), window.getComponent()) == shown.end(); });

    // Whole windows: where the gone one stood is not known any more, and a dialog closes seldom.
    if (someWindowWent)
        for (auto* window : shown)
            window->repaint();

    shownDialogs.assign(dialogs.begin(), dialogs.end());
}
