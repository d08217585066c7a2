// The command list the conversion and keyword manager benchmarks measure
// on: keywords of 4 to 12 units, a fifth of them beginning in Japanese;
// paths of some 40 units; a third of the commands with arguments, half with
// a comment (with the characters XML escapes); usages of one to three units
// of their command's keyword, spread over all commands. Every text has a
// CP932 form. The same numbers give the same list.
#ifndef BENCH_SUPPORT_SAMPLE_DATABASE_H
#define BENCH_SUPPORT_SAMPLE_DATABASE_H

#include "command_db/command_list.h"

FilterDatabase sampleDatabase(int commands, int usages);

#endif
