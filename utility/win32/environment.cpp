#include "utility/system/environment.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "utility/exception.h"
#include "utility/text/char_class.h"
#include "utility/win32/wide_text.h"

namespace tansy {

using win32::wide;
namespace {

struct Variable {
  std::u16string name;
  std::u16string value;
  bool expand;  // REG_EXPAND_SZ: expanded once everything plain is set
};

class RegistryKey {
 public:
  RegistryKey(HKEY root, const wchar_t* path) {
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~RegistryKey() {
    if (key_) RegCloseKey(key_);
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The string values of one key in enumeration order; a key that cannot be
// opened has none.
std::vector<Variable> readVariables(HKEY root, const wchar_t* path) {
  std::vector<Variable> variables;
  RegistryKey key(root, path);
  if (!key.get()) return variables;

  DWORD longestName = 0;
  DWORD longestData = 0;
  LONG status = RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, &longestName, &longestData, nullptr, nullptr);
  if (status != ERROR_SUCCESS) throw WinApiError(u"", static_cast<std::uint32_t>(status));
  // Room for the NUL of the name, and for a NUL the data may lack.
  std::vector<wchar_t> name(longestName + 1);
  std::vector<BYTE> data(longestData + sizeof(wchar_t));

  for (DWORD index = 0;;) {
    // Both lengths are in-out: set them anew for every call, or a shorter
    // value would leave them too small for the next one.
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD dataLength = static_cast<DWORD>(data.size() - sizeof(wchar_t));
    DWORD type = 0;
    status = RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type, data.data(),
                           &dataLength);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status == ERROR_MORE_DATA) {
      // A value grew since the key was measured: grow geometrically and try
      // the same index again, which ends because the value is finite.
      name.resize(std::max<std::size_t>(name.size() * 2, nameLength + 1));
      data.resize(std::max<std::size_t>(data.size() * 2, dataLength + sizeof(wchar_t)));
      continue;
    }
    if (status != ERROR_SUCCESS) throw WinApiError(u"", static_cast<std::uint32_t>(status));
    ++index;
    if (type != REG_SZ && type != REG_EXPAND_SZ) continue;

    std::size_t units = dataLength / sizeof(wchar_t);
    const char16_t* text = reinterpret_cast<const char16_t*>(data.data());
    while (units > 0 && text[units - 1] == u'\0') --units;
    variables.push_back({std::u16string(reinterpret_cast<const char16_t*>(name.data()), nameLength),
                         std::u16string(text, units), type == REG_EXPAND_SZ});
  }
  return variables;
}

// Names of variables, like those of registry values, ignore case.
bool sameName(const std::u16string& a, const std::u16string& b) { return compareNoCase(a, b) == 0; }

std::vector<Variable> registryVariables() {
  std::vector<Variable> merged = readVariables(
      HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment");
  for (Variable& user : readVariables(HKEY_CURRENT_USER, L"Environment")) {
    auto found = std::find_if(merged.begin(), merged.end(),
                              [&](const Variable& v) { return sameName(v.name, user.name); });
    if (found == merged.end()) {
      merged.push_back(std::move(user));
    } else if (sameName(found->name, u"Path")) {
      found->value += u';';
      found->value += user.value;
      found->expand = found->expand || user.expand;
    } else {
      found->value = std::move(user.value);
      found->expand = user.expand;
    }
  }
  return merged;
}

std::u16string expand(const std::u16string& text) {
  std::vector<wchar_t> buffer(text.size() + 1);
  for (;;) {
    const DWORD needed =
        ExpandEnvironmentStringsW(wide(text), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (needed == 0) throw WinApiError(u"");
    if (needed <= buffer.size()) {
      // needed counts the NUL.
      return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), needed - 1);
    }
    buffer.resize(needed);
  }
}

void setVariable(const std::u16string& name, const std::u16string& value) {
  if (!SetEnvironmentVariableW(wide(name), wide(value))) throw WinApiError(u"");
}

}  // namespace

EnvironmentNames recordEnvironmentNames() {
  EnvironmentNames names;
  for (Variable& variable : registryVariables()) names.push_back(std::move(variable.name));
  return names;
}

void refreshEnvironment(EnvironmentNames& names) {
  // Read before deleting anything: a registry read that fails must not leave
  // the process (and every program it starts) without TEMP or Path.
  std::vector<Variable> variables = registryVariables();
  for (const std::u16string& name : names) SetEnvironmentVariableW(wide(name), nullptr);

  EnvironmentNames set;
  for (const Variable& variable : variables) {
    if (variable.expand) continue;
    setVariable(variable.name, variable.value);
  }
  for (const Variable& variable : variables) {
    if (!variable.expand) continue;
    setVariable(variable.name, expand(variable.value));
  }
  for (Variable& variable : variables) set.push_back(std::move(variable.name));
  names = std::move(set);
}

}  // namespace tansy
