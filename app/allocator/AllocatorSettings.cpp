// The allocator's settings, read by jemalloc as it starts in every program and benchmark
// that links it. A block of 8 MiB or more (the unpacked sheets and converted rows of a big
// import, a big paste's memory) would otherwise go to an arena of its own that hands its
// pages back to the system the moment it is freed, so that every big command faults them
// in again, a few microseconds a page, where a smaller one reuses pages already there.
// Such blocks now live in the ordinary arenas and are handed back as slowly as the rest.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "oversize_threshold:0";
}
