// Command databases for the benchmarks: keywords as a Windows user's list
// holds them (program names, abbreviations, camelCase, kebab-case, digits,
// kana and kanji) with paths, args and comments; and an adversarial set of
// long keywords of repeated letters and word patterns.
#ifndef BENCH_COMMAND_DB_DATABASE_GENERATOR_H
#define BENCH_COMMAND_DB_DATABASE_GENERATOR_H

#include <cstdint>
#include <string>
#include <vector>

#include "command_db/command_database.h"
#include "command_db/command_list.h"

// count commands, the same for the same seed, with some history.
FilterDatabase realisticCommands(std::uint32_t count, std::uint32_t seed = 1);
// ordinary commands plus adversarial ones of up to 255 code units.
FilterDatabase adversarialCommands(std::uint32_t ordinary, std::uint32_t adversarial);
// A new user's list of count commands, no history (so that every keystroke
// goes through to the fuzzy stage), one in a thousand of them adversarial.
FilterDatabase keystrokeCommands(std::uint32_t count);
// The list as a launcher database (through the file format, which is fast
// for any size, where adding one by one rebuilds the pool every time).
void loadList(const FilterDatabase& list, CommandDatabase& db);
std::string fileBytes(const FilterDatabase& list);

#endif
