// Only the sanitized builds put this into the bundle.
//
// The sanitizers' runtime records each thread's block of a loaded module's thread-local data, so that the leak check
// can scan it. When such a block starts 16 bytes into a page, the runtime takes the 16 bytes before it for a header of
// an old C library that held the block's start and size; here they are its own allocator's header, and the leak check
// at exit scans a range of some hundred gigabytes from a small address and dies ("Tracer caught signal 11"). The
// bundle's block is a small allocation, 16 bytes into a page one time in 64, once for each thread that reaches it and
// each copy of the bundle a host loads. A block aligned to more than 16 bytes is placed by the C library at a multiple
// of its alignment, which is never 16 bytes into a page.
alignas(64) [[gnu::used]] thread_local char nuvraSanitizedTlsAlignment;
