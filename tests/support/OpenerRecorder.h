#pragma once

#include "shared/NuvraLauncher.h"
#include "support/TestSupport.h"

/** Stands in for the desktop's opener while it lives: writes each argument it gets on a line of its own. */
struct OpenerRecorder
{
    OpenerRecorder()
    {
        record.deleteFile();
        program.replaceWithText("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" +
                                    record.getFullPathName() + "\"; done\n",
                                false, false, "\n");
        program.setExecutePermission(true);
        NuvraLauncher::setOpenerForTesting(program);
    }

    virtual ~OpenerRecorder() { NuvraLauncher::setOpenerForTesting({}); }

    /** The opener runs detached, so its record may come a moment later: waits for the expected number of lines (a
        short while when none are expected). */
    juce::StringArray arguments(int expected)
    {
        juce::StringArray lines;
        waitUntil(
            [&]
            {
                lines = juce::StringArray::fromLines(record.loadFileAsString().trimEnd());
                lines.removeEmptyStrings();
                return lines.size() >= expected && expected > 0;
            },
            expected > 0 ? 5000 : 300);
        return lines;
    }

    const juce::File program = tempFolder().getChildFile("opener.sh");
    const juce::File record = tempFolder().getChildFile("opened.txt");
};
