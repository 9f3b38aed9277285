// AddressSanitizer settings of the libFuzzer programs (not of the corpus replays, which keep
// the full reports). Millions of short runs that each allocate a few thousand small blocks
// spend most of their time recording where every block was allocated, filling it and cycling
// it through a 256 MB quarantine of fresh pages; without that they run 2-3 times as fast and
// still catch every overflow and use after free within the last 16 MB freed. A finding is
// replayed with fuzz_<name>_replay for the full report. ASAN_OPTIONS still overrides these.
extern "C" const char *__asan_default_options()
{
    return "malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16";
}
