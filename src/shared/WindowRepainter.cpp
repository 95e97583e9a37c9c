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
    std::vector<juce::Component*> shown;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window != nullptr && window->isVisible())
            shown.push_back(window);

    const bool someWindowWent = std::any_of(
        shownWindows.begin(), shownWindows.end(),
        [&shown](const auto& window)
        { return window == nullptr || std::find(shown.begin(), shown.end(), window.getComponent()) == shown.end(); });

    // Whole windows: where the gone one stood is not known any more, and a dialog closes seldom.
    if (someWindowWent)
        for (auto* window : shown)
            window->repaint();

    shownWindows.assign(shown.begin(), shown.end());
}
