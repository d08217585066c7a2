// Counts the bytes held through operator new in this program, so that a
// benchmark can report the peak memory of one operation.
#ifndef BENCH_COMMAND_DB_HEAP_PEAK_H
#define BENCH_COMMAND_DB_HEAP_PEAK_H

#include <cstddef>

namespace heap_peak {

// Starts a measurement: the peak becomes the bytes held now.
void reset();
// The largest number of bytes held since reset(), minus those held then.
std::size_t peakSinceReset();

}  // namespace heap_peak

#endif
