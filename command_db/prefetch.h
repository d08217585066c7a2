// A hint that memory is about to be read. The pool sort and the file writer
// visit strings all over the heap in an order they know ahead, and would
// otherwise wait for each one in turn.
#ifndef RUVO_COMMAND_DB_PREFETCH_H
#define RUVO_COMMAND_DB_PREFETCH_H

inline void prefetch(const void* address) { __builtin_prefetch(address); }

#endif
