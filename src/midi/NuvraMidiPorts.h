#pragma once

#include "shared/Juce.h"

/** Where the devices get their ports from: the system's MIDI services, unless tests have put in their own. */
class NuvraMidiPorts
{
public:
    /** Delivers to its callback until it is deleted; deleting waits for a call in progress. */
    struct Input
    {
        virtual ~Input() = default;
    };

    struct Output
    {
        virtual ~Output() = default;
        virtual void send(const juce::MidiMessage& message) = 0;
    };

    virtual ~NuvraMidiPorts() = default;

    virtual juce::Array<juce::MidiDeviceInfo> listInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> listOutputs() = 0;

    /** Null when the port does not open. Messages come stamped with their time of arrival, in seconds of
        juce::Time::getMillisecondCounter.
    */
    virtual std::unique_ptr<Input> openInput(const juce::String& identifier, juce::MidiInputCallback& callback) = 0;
    virtual std::unique_ptr<Output> openOutput(const juce::String& identifier) = 0;

    static NuvraMidiPorts& get();

protected:
    /** Null brings the system's ports back. */
    static void replaceWith(NuvraMidiPorts* ports);
};
