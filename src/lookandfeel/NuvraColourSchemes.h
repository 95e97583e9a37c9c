#pragma once

#include "shared/Juce.h"

#include <memory>
#include <optional>

using NuvraColourScheme = juce::LookAndFeel_V4::ColourScheme;

NuvraColourScheme getJetBlackColourScheme();
NuvraColourScheme getYamDXColourScheme();
NuvraColourScheme getAkAPCColourScheme();
NuvraColourScheme getAkMPCColourScheme();
NuvraColourScheme getLexiBlueColourScheme();
NuvraColourScheme getKurzGreenColourScheme();
NuvraColourScheme getKorGreyColourScheme();
NuvraColourScheme getKorGoldColourScheme();
NuvraColourScheme getArturOrangeColourScheme();
NuvraColourScheme getAiraGreenColourScheme();

/** One of JUCE's four schemes or our ten, by its bare name such as "Dark". Case matters. */
std::optional<NuvraColourScheme> findColourScheme(const juce::String& name);

/** A new look for "V1", "V2", "V3" or "V4 " and a scheme's name; null for any other text.
    A plain "V4" means the light look for a panel and none for a widget. The looks that panels' controls are drawn
    with keep their labels' layouts (NuvraLabelLook); the others are the framework's own. */
std::unique_ptr<juce::LookAndFeel> createLookAndFeelForScheme(const juce::String& lookName, bool isPanelLook,
                                                              bool keepsLabelLayouts = false);

/** The look with labels' layouts kept that controls of this name share, as createLookAndFeelForScheme makes for a
    widget. It lives while any control holds it; controls draw with it and never change it. Message thread only. */
std::shared_ptr<juce::LookAndFeel> shareControlLookForScheme(const juce::String& lookName);
