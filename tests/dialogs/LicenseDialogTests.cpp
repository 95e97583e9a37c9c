/*
 * Opens the two licence windows through a modal hook and compares their titles, icons and pictures
 * in each scheme. The hook runs while a window's content still exists and copies what is needed
 * into a Shown, and the checks work on those copies afterwards. The order of the two calls decides
 * the order of the records: the content box first, the agreement second.
 */
#include "dialogs/NuvraLicenseDialog.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace
{
/** What the user sees of each licence window, with its icon, in each scheme. */
struct Shown
{
    juce::String title;
    juce::MessageBoxIconType icon;
    std::vector<Pictures::Picture> pictures;
    juce::Rectangle<int> message;
};

// Must run inside the modal hook, while the options still hold the dialog. A content of another
// type is reported with EXPECT and gives an empty record, since googletest's ASSERT macros cannot
// be used in a function that returns a value.
Shown picture(juce::DialogWindow::LaunchOptions& options, const juce::String& name)
{
    auto* dialog = dynamic_cast<NuvraLicenseDialog*>(options.content.get());
    EXPECT_NE(dialog, nullptr);
    if (dialog == nullptr)
        return {};

    // Stays empty when the dialog has no label as a direct child; its x of 0 then fails the check
    // that the message starts right of the icon.
    juce::Rectangle<int> message;
    for (auto* child : dialog->getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            message = label->getBounds();

    return {options.dialogTitle, dialog->getIcon(), Pictures::renderInSchemes(*dialog, name), message};
}

/** The icon's disc in the scheme: the framework's translucent teal over the window's background. */
juce::Colour discColour(const juce::String& scheme)
{
    return Pictures::backgroundOf(scheme).overlaidWith(juce::Colour(0xff00b0b9).withAlpha(0.4f));
}
} // namespace

TEST(LicenseWindows, TheAgreementShowsTheQuestionIconAndTheContentBoxTheInformationIcon)
{
    std::vector<Shown> shown;
    dialogs().answers = {"Yes"};
    dialogs().onModal = [&](juce::DialogWindow::LaunchOptions& options)
    {
        // The title alone tells the two windows apart here and picks the name of the picture.
        shown.push_back(
            picture(options, options.dialogTitle == "License content" ? "license-content" : "license-agreement"));
        return 0;
    };

    NuvraLicenseDialog::askForLicense([](const std::optional<juce::String>&) {});
    NuvraLicenseDialog::askToAgreeAsync("Use it kindly.", [](bool) {});
    ASSERT_EQ(shown.size(), 2u);

    const auto& content = shown[0];
    const auto& agreement = shown[1];
    EXPECT_EQ(content.title, "License content");
    EXPECT_EQ(content.icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ(agreement.title, "License agreement");
    EXPECT_EQ(agreement.icon, juce::MessageBoxIconType::QuestionIcon);

    // The icon sits in the top left corner, left of the message; its sign shows through it.
    const juce::Rectangle<int> iconArea(8, 8, 48, 48);
    for (const auto* window : {&content, &agreement})
    {
        SCOPED_TRACE(window->title);
        EXPECT_GE(window->message.getX(), iconArea.getRight()) << "the message is beside the icon";
        for (const auto& [scheme, image] : window->pictures)
        {
            SCOPED_TRACE(scheme);
            // Samples (14, 32) and then (32, 14), 6 pixels in from the left and top edges of the
            // icon, where the disc is expected and the sign is not.
            EXPECT_THAT(image.getPixelAt(iconArea.getX() + 6, iconArea.getCentreY()), IsNearColour(discColour(scheme)));
            EXPECT_THAT(image.getPixelAt(iconArea.getCentreX(), iconArea.getY() + 6), IsNearColour(discColour(scheme)));
            EXPECT_THAT(image.getPixelAt(2, 2), IsNearColour(Pictures::backgroundOf(scheme))) << "outside the disc";
            // Of the 48 * 48 = 2304 pixels, those near the disc's colour and those near the
            // background are taken away. What remains are blended pixels.
            const int sign = iconArea.getWidth() * iconArea.getHeight() -
                             Pictures::countNear(image, iconArea, discColour(scheme), 12) -
                             Pictures::countNear(image, iconArea, Pictures::backgroundOf(scheme), 12);
            EXPECT_GT(sign, 0) << "the disc's rim";
            // Looks only at the middle 24 by 24 pixels, so the corners outside the disc cannot
            // count as the sign.
            EXPECT_GT(Pictures::countNear(image, iconArea.reduced(12), Pictures::backgroundOf(scheme)), 60)
                << "the sign is cut out of the disc";
        }
    }

    // The licence text is readable in both schemes.
    for (const auto& [scheme, image] : agreement.pictures)
    {
        const auto textArea = juce::Rectangle<int>(8, 64, 200, 24);
        // Sampled at (308, 88), well to the right of the short text, so it gives the editor's own
        // background to compare the text with.
        const auto editorBackground = image.getPixelAt(textArea.getRight() + 100, textArea.getBottom());
        EXPECT_GT(Pictures::shareDiffering(image, textArea, editorBackground, 40), 0.03f) << scheme;
    }

    // A question mark and an i are not the same picture.
    EXPECT_GT(Pictures::countChanged(content.pictures[0].image, agreement.pictures[0].image, iconArea), 60);
}
