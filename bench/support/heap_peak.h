// Counts the bytes held through operator new in a benchmark program, so that
// a benchmark can report the peak memory of one operation. Linking this
// library replaces the program's operator new and delete.
#ifndef BENCH_SUPPORT_HEAP_PEAK_H
#define BENCH_SUPPORT_HEAP_PEAK_H

#include <cstddef>

namespace heap_peak {

// Starts a measurement: the peak becomes the bytes held now.
void reset();
// The largest number of bytes held since reset(), minus those held then.
std::size_t peakSinceReset();
// The bytes held now.
std::size_t held();

}  // namespace heap_peak

#endif
