#pragma once

/** Whether the module hosts any number of panels or is an exported instance of exactly one. */
enum NuvraInstance
{
    InstanceSingle = 0,
    InstanceMulti = 1,
    InstanceSingleRestriced = 2
};
