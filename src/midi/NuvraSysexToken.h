#pragma once

#include <vector>

/** What one byte of a SysEx formula stands for; the formula items are given alongside. */
enum class NuvraSysexTokenType
{
    ByteValue = 0,          // xx
    Channel = 1,            // yy
    ChannelNibble = 2,      // 1y
    LSB7bitValue = 3,       // LS
    MSB7bitValue = 4,       // MS
    LSB4bitValue = 5,       // ls
    MSB4bitValue = 6,       // ms
    GlobalVariable = 7,     // k0, o0, p0, n0
    ComplementChecksum = 8, // z5
    HexDigit4 = 9,          // r1
    HexDigit3 = 10,         // r2
    HexDigit2 = 11,         // r3
    HexDigit1 = 12,         // r4
    Ignore = 13,            // ii
    Formula = 14,           // v
    LUA = 15,               // u
    SumChecksum = 16,       // w5
    CurrentProgram = 17,    // tp
    CurrentBank = 18,       // tb
    Constant = 19
};

/** The part of a value that one byte carries. Multi-message lists and formulas share the kinds. */
using NuvraSplitKind = NuvraSysexTokenType;

/** One byte position of a SysEx formula. */
struct NuvraSysexToken
{
    int position = 0;
    /** The high nibble of a channel byte, a global variable's index or a checksum's byte count. */
    int additionalData = 0;
    NuvraSysexTokenType type = NuvraSysexTokenType::Constant;
    char identifier = 0;
};

using NuvraSysexTokens = std::vector<NuvraSysexToken>;
