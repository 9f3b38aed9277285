/*
 * Reports a failed fuzz invariant on stderr, then aborts the run.
 */
#include "fuzzinput.h"

#include <cstdio>
#include <cstdlib>

namespace krv::fuzz {

void fail(const char *what)
{
    std::fprintf(stderr, "fuzz invariant failed: %s\n", what);
    std::abort();
}

} // namespace krv::fuzz
