#pragma once

#include "shared/Juce.h"

/** The host's saved state: a magic number, a length, one line of UTF-8 XML and two zero bytes. */
juce::MemoryBlock writeStateChunk(const juce::XmlElement& state);

/** Null for anything that is not such a chunk. Bytes after the text are ignored. */
std::unique_ptr<juce::XmlElement> readStateChunk(const void* data, int size);
