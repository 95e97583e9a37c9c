/*
 * Exposes the framework's MIDI message class to Lua scripts, with its factories, lookups and
 * queries. registerJuceMidiMessage first describes the whole class in a local object and then
 * hands it to the Lua state, so scripts see nothing of it before that last statement. Most methods
 * are bound straight to member functions; free functions and the Statics wrappers step in where an
 * overload must be picked, an argument narrowed or a calculation kept in range. The factories
 * return their messages by value, and nothing is remembered between calls. Raw byte pointers leave
 * under a type without a Lua class, so scripts cannot walk through memory with them.
 */
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using juce::MidiMessage;
using juce::uint8;

/** No Lua class stands for raw bytes: returning them is the binding library's "unregistered class" error. */
struct RawMidiBytes
{
};

// Passes on the framework's pointer under the unregistered type; no byte is copied or read.
// Because the message is the first parameter, the binding library can bind this free function as a
// method.
const RawMidiBytes* getRawData(const MidiMessage& message)
{
    return reinterpret_cast<const RawMidiBytes*>(message.getRawData());
}

// In a SysEx message the framework's pointer lies one past the opening 0xF0; for any other message
// it is null.
const RawMidiBytes* getSysExData(const MidiMessage& message)
{
    return reinterpret_cast<const RawMidiBytes*>(message.getSysExData());
}

// In a meta event the framework's pointer lies past the 0xFF, the type byte and the
// variable-length size, so at the payload itself.
const RawMidiBytes* getMetaEventData(const MidiMessage& message)
{
    return reinterpret_cast<const RawMidiBytes*>(message.getMetaEventData());
}

// Each wrapper has one fixed signature, so its address can be given to def without a cast that
// names an overload. Most pass straight on to the framework; noteInHertz and timeSignature work
// out their values here. For instance, noteInHertz(81, 440) is 440 * 2^((81 - 69) / 12) = 880, one
// octave above note 69.
struct Statics
{
    // The framework gives null for a number that has no name in its table; the next three lookups
    // do the same.
    static const char* controllerName(int number) { return MidiMessage::getControllerName(number); }
    static const char* rhythmName(int note) { return MidiMessage::getRhythmInstrumentName(note); }
    // Takes a bank, not a program: General MIDI groups its programs in banks of 8, so program 25
    // belongs to bank 25 / 8 = 3.
    static const char* bankName(int bank) { return MidiMessage::getGMInstrumentBankName(bank); }
    static const char* instrumentName(int program) { return MidiMessage::getGMInstrumentName(program); }
    // The framework's formula, without its integer subtraction, which overflows for the most negative note.
    static double noteInHertz(int note, double a) { return a * std::pow(2.0, (static_cast<double>(note) - 69) / 12.0); }
    // middleC is the octave number that note 60 receives: with 3, note 60 is "C3" and note 61 is
    // "C#3", or "Db3" when sharps is false. Without octave the number is left off.
    static juce::String noteName(int note, bool sharps, bool octave, int middleC)
    {
        return MidiMessage::getMidiNoteName(note, sharps, octave, middleC);
    }
    // The cast keeps the low 8 bits only, so 400 is read as 144 (0x90), a note-on status byte, and
    // gives 3.
    static int lengthFromFirstByte(int byte) { return MidiMessage::getMessageLengthFromFirstByte((uint8) byte); }
    static int readVariableLengthVal(LuaNoData, int&) { return 0; }
    static MidiMessage sysEx(LuaNoData data, int size)
    {
        return MidiMessage::createSysExMessage(static_cast<const void*>(data), size);
    }
    // The framework's volume runs from 0 to 1, and the result is a SysEx message, which addresses
    // the device and not one channel.
    static MidiMessage masterVolume(float volume) { return MidiMessage::masterVolume(volume); }
    static MidiMessage clock() { return MidiMessage::midiClock(); }
    static MidiMessage stop() { return MidiMessage::midiStop(); }
    static MidiMessage continueMessage() { return MidiMessage::midiContinue(); }
    static MidiMessage start() { return MidiMessage::midiStart(); }
    static MidiMessage endOfTrack() { return MidiMessage::endOfTrack(); }
    // The framework counts channels from 1, while the data byte of the event counts from 0:
    // channel 1 is stored as 0.
    static MidiMessage channelMetaEvent(int channel) { return MidiMessage::midiChannelMetaEvent(channel); }
    // The value is the length of a quarter note, so a larger one is slower: 500000 microseconds
    // make 60000000 / 500000 = 120 beats per minute.
    static MidiMessage tempo(int microseconds) { return MidiMessage::tempoMetaEvent(microseconds); }
    static MidiMessage controllersOff(int channel) { return MidiMessage::allControllersOff(channel); }
    // Sound off (controller 120) silences the channel at once, whereas notesOff (controller 123)
    // releases the notes, which may still fade out.
    static MidiMessage soundOff(int channel) { return MidiMessage::allSoundOff(channel); }
    static MidiMessage notesOff(int channel) { return MidiMessage::allNotesOff(channel); }
    /** The framework doubles an int until it reaches the denominator, which overflows for one above 2^30 and
        never ends: the power of two is counted here, as the framework would. */
    static MidiMessage timeSignature(int numerator, int denominator)
    {
        // Ends as the smallest power whose value is not below the denominator: 8 gives 3, and 6
        // gives 3 as well, since 4 is too small. A denominator of 1, 0 or less never enters the
        // loop and gives 0.
        int powerOfTwo = 0;
        // The shift is done in 64 bits because 1 << 31 does not fit a positive int. The largest
        // int, 2^31 - 1, is above 2^30 and therefore ends at 31, which is also the limit of the
        // loop.
        while (powerOfTwo < 31 && (juce::int64(1) << powerOfTwo) < denominator)
            ++powerOfTwo;
        // 0xff 0x58 marks a time signature meta event and 0x04 says that four data bytes follow.
        // The file format stores the denominator as its power of two, so 6/8 is written as 6 and
        // 3.
        return MidiMessage(0xff, 0x58, 0x04, numerator, powerOfTwo, 1, 96);
    }
    // Applies to the whole channel; aftertouch below is the form for a single note.
    static MidiMessage pressure(int channel, int value) { return MidiMessage::channelPressureChange(channel, value); }
    // The position has 14 bits, 0 to 16383, with the wheel at rest at 8192. It travels as two
    // 7-bit halves, low one first: 8192 becomes 0 and 64.
    static MidiMessage pitchWheel(int channel, int position) { return MidiMessage::pitchWheel(channel, position); }
    static MidiMessage program(int channel, int number) { return MidiMessage::programChange(channel, number); }
    // Channels are counted from 1 to 16 here as in the other channel messages, while the status
    // byte holds them from 0: channel 1 gives 0xB0 and channel 16 gives 0xBF.
    static MidiMessage controller(int channel, int number, int value)
    {
        return MidiMessage::controllerEvent(channel, number, value);
    }
    static MidiMessage aftertouch(int channel, int note, int amount)
    {
        return MidiMessage::aftertouchChange(channel, note, amount);
    }
    // The exact type of velocity selects the framework's overload. This one takes the MIDI value
    // itself, 0 to 127; changing the parameter to int would make the call ambiguous.
    static MidiMessage noteOffByte(int channel, int note, uint8 velocity)
    {
        return MidiMessage::noteOff(channel, note, velocity);
    }
    // Here velocity is a fraction from 0 to 1 that the framework scales to the MIDI range, so 1.0
    // becomes 127.
    static MidiMessage noteOffFloat(int channel, int note, float velocity)
    {
        return MidiMessage::noteOff(channel, note, velocity);
    }
    // MIDI receivers treat a note-on with velocity 0 as a note-off, and the framework's isNoteOn
    // does not count it as a note-on unless asked to.
    static MidiMessage noteOnByte(int channel, int note, uint8 velocity)
    {
        return MidiMessage::noteOn(channel, note, velocity);
    }
    static MidiMessage noteOnFloat(int channel, int note, float velocity)
    {
        return MidiMessage::noteOn(channel, note, velocity);
    }

    // Reverses timeSignature: the stored power 3 comes back as the denominator 8, so a message
    // made with 6 reports 8. For a message that is no time signature the framework fills in 4 and
    // 4.
    static void getTimeSignatureInfo(const MidiMessage& message, int& numerator, int& denominator)
    {
        message.getTimeSignatureInfo(numerator, denominator);
    }
};

// An empty tag that gives Lua a class of this name, without constructor or members. The frame rate
// values themselves are constants of MidiMessage.
struct SmpteTimecodeType
{
};
} // namespace

void registerJuceMidiMessage(lua_State* state)
{
    using luabind::constructor;
    using luabind::def;
    using luabind::value;

    luabind::class_<MidiMessage> message("MidiMessage");
    // Constructors and functions that share a name are overloads, told apart by the arguments of
    // the call. Functions in scope are called on the class, those added with def on a message. The
    // constants are plain integers, so the two groups overlap: mmc_stop and fps25 are both 1.
    message.def(constructor<>())
        .def(constructor<const MidiMessage&>())
        .def(constructor<const MidiMessage&, double>())
        .def(constructor<int, int, int, double>())
        .def(constructor<int, int, double>())
        .def(constructor<int, double>())
        .def(constructor<LuaNoData, int, double>())
        .def(constructor<LuaNoData, int, int&, int, double>())
        .scope[def("getControllerName", Statics::controllerName), def("getRhythmInstrumentName", Statics::rhythmName),
               def("getGMInstrumentBankName", Statics::bankName), def("getGMInstrumentName", Statics::instrumentName),
               def("getMidiNoteInHertz", Statics::noteInHertz), def("getMidiNoteName", Statics::noteName),
               def("getMessageLengthFromFirstByte", Statics::lengthFromFirstByte),
               def("readVariableLengthVal", Statics::readVariableLengthVal), def("createSysExMessage", Statics::sysEx),
               def("masterVolume", Statics::masterVolume), def("midiClock", Statics::clock),
               def("midiStop", Statics::stop), def("midiContinue", Statics::continueMessage),
               def("midiStart", Statics::start), def("endOfTrack", Statics::endOfTrack),
               def("midiChannelMetaEvent", Statics::channelMetaEvent), def("tempoMetaEvent", Statics::tempo),
               def("allControllersOff", Statics::controllersOff), def("allSoundOff", Statics::soundOff),
               def("allNotesOff", Statics::notesOff), def("timeSignatureMetaEvent", Statics::timeSignature),
               def("channelPressureChange", Statics::pressure), def("pitchWheel", Statics::pitchWheel),
               def("programChange", Statics::program), def("controllerEvent", Statics::controller),
               def("aftertouchChange", Statics::aftertouch), def("noteOff", Statics::noteOffByte),
               def("noteOff", Statics::noteOffFloat), def("noteOn", Statics::noteOnByte),
               def("noteOn", Statics::noteOnFloat)]
        .enum_("constants")[value("mmc_stop", 1), value("mmc_play", 2), value("mmc_deferredplay", 3),
                            value("mmc_fastforward", 4), value("mmc_rewind", 5), value("mmc_recordStart", 6),
                            value("mmc_recordStop", 7), value("mmc_pause", 9), value("fps24", 0), value("fps25", 1),
                            value("fps30drop", 2), value("fps30", 3)]
        .def("getRawData", getRawData)
        .def("getRawDataSize", bindable(&MidiMessage::getRawDataSize))
        .def("getTimeStamp", bindable(&MidiMessage::getTimeStamp))
        .def("setTimeStamp", bindable(&MidiMessage::setTimeStamp))
        .def("addToTimeStamp", bindable(&MidiMessage::addToTimeStamp))
        .def("getChannel", bindable(&MidiMessage::getChannel))
        .def("isForChannel", bindable(&MidiMessage::isForChannel))
        .def("setChannel", bindable(&MidiMessage::setChannel))
        .def("isSysEx", bindable(&MidiMessage::isSysEx))
        .def("getSysExData", getSysExData)
        .def("getSysExDataSize", bindable(&MidiMessage::getSysExDataSize))
        .def("isNoteOn", bindable(&MidiMessage::isNoteOn))
        .def("isNoteOff", bindable(&MidiMessage::isNoteOff))
        .def("isNoteOnOrOff", bindable(&MidiMessage::isNoteOnOrOff))
        .def("getNoteNumber", bindable(&MidiMessage::getNoteNumber))
        .def("setNoteNumber", bindable(&MidiMessage::setNoteNumber))
        .def("getVelocity", bindable(&MidiMessage::getVelocity))
        .def("getFloatVelocity", bindable(&MidiMessage::getFloatVelocity))
        .def("setVelocity", bindable(&MidiMessage::setVelocity))
        .def("multiplyVelocity", bindable(&MidiMessage::multiplyVelocity))
        .def("isSustainPedalOn", bindable(&MidiMessage::isSustainPedalOn))
        .def("isSustainPedalOff", bindable(&MidiMessage::isSustainPedalOff))
        .def("isSostenutoPedalOn", bindable(&MidiMessage::isSostenutoPedalOn))
        .def("isSostenutoPedalOff", bindable(&MidiMessage::isSostenutoPedalOff))
        .def("isSoftPedalOn", bindable(&MidiMessage::isSoftPedalOn))
        .def("isSoftPedalOff", bindable(&MidiMessage::isSoftPedalOff))
        .def("isProgramChange", bindable(&MidiMessage::isProgramChange))
        .def("getProgramChangeNumber", bindable(&MidiMessage::getProgramChangeNumber))
        .def("isPitchWheel", bindable(&MidiMessage::isPitchWheel))
        .def("getPitchWheelValue", bindable(&MidiMessage::getPitchWheelValue))
        .def("isAftertouch", bindable(&MidiMessage::isAftertouch))
        .def("getAfterTouchValue", bindable(&MidiMessage::getAfterTouchValue))
        .def("isChannelPressure", bindable(&MidiMessage::isChannelPressure))
        .def("getChannelPressureValue", bindable(&MidiMessage::getChannelPressureValue))
        .def("isController", bindable(&MidiMessage::isController))
        .def("getControllerNumber", bindable(&MidiMessage::getControllerNumber))
        .def("getControllerValue", bindable(&MidiMessage::getControllerValue))
        .def("isControllerOfType", bindable(&MidiMessage::isControllerOfType))
        .def("isAllNotesOff", bindable(&MidiMessage::isAllNotesOff))
        .def("isAllSoundOff", bindable(&MidiMessage::isAllSoundOff))
        .def("isMetaEvent", bindable(&MidiMessage::isMetaEvent))
        .def("getMetaEventType", bindable(&MidiMessage::getMetaEventType))
        .def("getMetaEventData", getMetaEventData)
        .def("getMetaEventLength", bindable(&MidiMessage::getMetaEventLength))
        .def("isTrackMetaEvent", bindable(&MidiMessage::isTrackMetaEvent))
        .def("isEndOfTrackMetaEvent", bindable(&MidiMessage::isEndOfTrackMetaEvent))
        .def("isTrackNameEvent", bindable(&MidiMessage::isTrackNameEvent))
        .def("isTextMetaEvent", bindable(&MidiMessage::isTextMetaEvent))
        .def("getTextFromTextMetaEvent", &MidiMessage::getTextFromTextMetaEvent)
        .def("isTempoMetaEvent", bindable(&MidiMessage::isTempoMetaEvent))
        .def("getTempoMetaEventTickLength", bindable(&MidiMessage::getTempoMetaEventTickLength))
        .def("getTempoSecondsPerQuarterNote", bindable(&MidiMessage::getTempoSecondsPerQuarterNote))
        .def("isTimeSignatureMetaEvent", bindable(&MidiMessage::isTimeSignatureMetaEvent))
        .def("getTimeSignatureInfo", Statics::getTimeSignatureInfo)
        .def("isKeySignatureMetaEvent", bindable(&MidiMessage::isKeySignatureMetaEvent))
        .def("getKeySignatureNumberOfSharpsOrFlats", bindable(&MidiMessage::getKeySignatureNumberOfSharpsOrFlats))
        .def("isMidiChannelMetaEvent", bindable(&MidiMessage::isMidiChannelMetaEvent))
        .def("getMidiChannelMetaEventChannel", bindable(&MidiMessage::getMidiChannelMetaEventChannel))
        .def("isActiveSense", bindable(&MidiMessage::isActiveSense))
        .def("isMidiStart", bindable(&MidiMessage::isMidiStart))
        .def("isMidiContinue", bindable(&MidiMessage::isMidiContinue))
        .def("isMidiStop", bindable(&MidiMessage::isMidiStop))
        .def("isMidiClock", bindable(&MidiMessage::isMidiClock))
        .def("isSongPositionPointer", bindable(&MidiMessage::isSongPositionPointer))
        .def("getSongPositionPointerMidiBeat", bindable(&MidiMessage::getSongPositionPointerMidiBeat));

    // The module has no name, so both classes become globals of this Lua state.
    luabind::module(state)[message, luabind::class_<SmpteTimecodeType>("SmpteTimecodeType")];
}
