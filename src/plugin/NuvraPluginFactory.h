#pragma once

class NuvraProcessor;

/** The plug-in's entry tells the module's VST3 factory of each processor that the framework creates for it. */
void nuvraProcessorCreated(NuvraProcessor& processor);
