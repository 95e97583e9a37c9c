#pragma once

/** The most pixels that a side of a window may have. Sizes come from panel files and host state, and far above this
    X11 refuses the window or the picture of it no longer fits into memory.
*/
constexpr int maxWindowSize = 8192;
