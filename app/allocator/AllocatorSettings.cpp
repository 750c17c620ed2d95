// The allocator's settings, read by jemalloc as it starts in every program and benchmark
// that links it.
// - A block of 8 MiB or more (the unpacked sheets and converted rows of a big import, a big
//   paste's memory) would otherwise go to an arena of its own that hands its pages back to
//   the system the moment it is freed, so that every big command faults them in again, a
//   few microseconds a page, where a smaller one reuses pages already there. Such blocks now
//   live in the ordinary arenas and are handed back as slowly as the rest.
// - The pages a big command frees (a full output window cleared, an import's rows) merge
//   into one large free range. By default a small allocation may not be cut from a range
//   more than 64 times its size, so the next command took fresh pages from the system for
//   every small block while those pages lay unused: here any free range may serve.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "oversize_threshold:0,lg_extent_max_active_fit:20";
}
