// A command list shaped like the lists users keep, for the benchmarks whose
// algorithms the sample list (sample_database.h) treats too kindly: commands
// in no particular order; many sharing a keyword (a quarter of them drawn
// from a thousand common words by a Zipf law, so that at a million the most
// common lowered keyword has some thirty thousand commands, in several
// spellings of case); a fifth exact copies of another command; paths of
// about forty units that share long beginnings; usages in no order, skewed
// (the top one percent of the commands hold about a third of them), their
// texts one to three units of their command's keyword. The same numbers
// give the same list.
#ifndef BENCH_SUPPORT_REAL_SHAPED_DATABASE_H
#define BENCH_SUPPORT_REAL_SHAPED_DATABASE_H

#include "command_db/command_list.h"

FilterDatabase realShapedDatabase(int commands, int usages);

#endif
