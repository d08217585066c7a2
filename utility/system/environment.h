// Keeps the process environment in step with the variables that the user
// and the machine have set in the registry, so that programs started later
// see the current values. Windows build only.
//
// The environment is rebuilt as Windows builds a new logon's environment:
// the machine's variables, then the user's (HKEY_CURRENT_USER\Environment)
// overriding them, except "Path", which becomes the machine's value, ";" and
// the user's. REG_EXPAND_SZ values are expanded after all plain values are
// set, so they may refer to any of them.
//
// Both functions change or read the process-wide environment: call them from
// one thread only (the launcher's window thread).
#ifndef TANSY_UTILITY_SYSTEM_ENVIRONMENT_H
#define TANSY_UTILITY_SYSTEM_ENVIRONMENT_H

#include <string>
#include <vector>

namespace tansy {

// Names of the variables a refresh has set; the caller keeps it between
// calls so that the next refresh can delete the ones that are gone.
using EnvironmentNames = std::vector<std::u16string>;

// The names of the variables in the registry now, setting nothing.
EnvironmentNames recordEnvironmentNames();

// Deletes every variable in names from the process environment, sets the
// variables of the registry and replaces names with the ones set.
void refreshEnvironment(EnvironmentNames& names);

}  // namespace tansy

#endif
