#include "utility/system/environment.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tansy {
namespace {

const wchar_t* const machineKey =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const wchar_t* const userKey = L"Environment";

struct RegistryValue {
  DWORD type;
  std::vector<BYTE> data;
};

std::optional<RegistryValue> readValue(HKEY root, const wchar_t* key, const wchar_t* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegGetValueW(root, key, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  RegistryValue value{type, std::vector<BYTE>(size)};
  if (RegGetValueW(root, key, name, RRF_RT_ANY | RRF_NOEXPAND, &type, value.data.data(), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.data.resize(size);
  return value;
}

void writeValue(HKEY root, const wchar_t* key, const wchar_t* name, DWORD type, const void* data,
                DWORD size) {
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size),
            ERROR_SUCCESS);
  RegCloseKey(handle);
}

void writeText(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& text,
               DWORD type = REG_SZ) {
  writeValue(root, key, name, type, text.c_str(),
             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void deleteValue(HKEY root, const wchar_t* key, const wchar_t* name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key, 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS) return;
  RegDeleteValueW(handle, name);
  RegCloseKey(handle);
}

std::optional<std::wstring> variable(const wchar_t* name) {
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  return std::wstring(buffer.data(), length);
}

std::wstring expanded(const std::wstring& text) {
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      ExpandEnvironmentStringsW(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  return std::wstring(buffer.data(), length ? length - 1 : 0);
}

std::wstring textOf(const RegistryValue& value) {
  std::wstring text(reinterpret_cast<const wchar_t*>(value.data.data()),
                    value.data.size() / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

bool contains(const EnvironmentNames& names, const std::u16string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Writes test variables into the Wine prefix's registry and takes them out
// again, with the user's Path as it was.
class EnvironmentRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override { savedUserPath_ = readValue(HKEY_CURRENT_USER, userKey, L"Path"); }

  void TearDown() override {
    for (const wchar_t* name : {L"RUVO_TEST_USER", L"RUVO_TEST_EXPAND", L"RUVO_TEST_BOTH",
                                L"RUVO_TEST_LONG", L"RUVO_TEST_DWORD"}) {
      deleteValue(HKEY_CURRENT_USER, userKey, name);
    }
    for (const wchar_t* name : {L"RUVO_TEST_BOTH", L"RUVO_TEST_MACHINE"}) {
      deleteValue(HKEY_LOCAL_MACHINE, machineKey, name);
    }
    if (savedUserPath_) {
      writeValue(HKEY_CURRENT_USER, userKey, L"Path", savedUserPath_->type,
                 savedUserPath_->data.data(), static_cast<DWORD>(savedUserPath_->data.size()));
    } else {
      deleteValue(HKEY_CURRENT_USER, userKey, L"Path");
    }
    EnvironmentNames names = recordEnvironmentNames();
    refreshEnvironment(names);
  }

  std::optional<RegistryValue> savedUserPath_;
};

TEST_F(EnvironmentRefreshTest, RebuildsMachineThenUserVariables) {
  writeText(HKEY_LOCAL_MACHINE, machineKey, L"RUVO_TEST_MACHINE", L"machine only");
  writeText(HKEY_LOCAL_MACHINE, machineKey, L"RUVO_TEST_BOTH", L"machine");
  writeText(HKEY_CURRENT_USER, userKey, L"RUVO_TEST_BOTH", L"user");
  writeText(HKEY_CURRENT_USER, userKey, L"RUVO_TEST_USER", L"user value");
  // Expanded after the plain values are set, so it sees the user's variable.
  writeText(HKEY_CURRENT_USER, userKey, L"RUVO_TEST_EXPAND", L"%RUVO_TEST_USER%/x", REG_EXPAND_SZ);
  // Longer than any first guess of a buffer.
  const std::wstring longValue(20000, L'L');
  writeText(HKEY_CURRENT_USER, userKey, L"RUVO_TEST_LONG", longValue);
  const DWORD number = 7;
  writeValue(HKEY_CURRENT_USER, userKey, L"RUVO_TEST_DWORD", REG_DWORD, &number, sizeof number);
  writeText(HKEY_CURRENT_USER, userKey, L"Path", L"C:\\ruvo-user-path");

  EnvironmentNames names = recordEnvironmentNames();
  EXPECT_TRUE(contains(names, u"RUVO_TEST_USER"));
  EXPECT_FALSE(contains(names, u"RUVO_TEST_DWORD"));
  // Recording sets nothing.
  EXPECT_FALSE(variable(L"RUVO_TEST_USER"));

  refreshEnvironment(names);
  EXPECT_EQ(variable(L"RUVO_TEST_MACHINE"), L"machine only");
  EXPECT_EQ(variable(L"RUVO_TEST_BOTH"), L"user");
  EXPECT_EQ(variable(L"RUVO_TEST_USER"), L"user value");
  EXPECT_EQ(variable(L"RUVO_TEST_EXPAND"), L"user value/x");
  EXPECT_EQ(variable(L"RUVO_TEST_LONG"), longValue);
  EXPECT_FALSE(variable(L"RUVO_TEST_DWORD"));
  // One name per variable, even when both places define it.
  EXPECT_EQ(std::count(names.begin(), names.end(), u"RUVO_TEST_BOTH"), 1);

  const std::optional<RegistryValue> machinePath =
      readValue(HKEY_LOCAL_MACHINE, machineKey, L"Path");
  ASSERT_TRUE(machinePath);
  EXPECT_EQ(variable(L"Path"), expanded(textOf(*machinePath)) + L";C:\\ruvo-user-path");

  // The variables Windows gives every logon keep working values.
  for (const wchar_t* name : {L"TEMP", L"TMP"}) {
    const std::optional<std::wstring> value = variable(name);
    ASSERT_TRUE(value) << name;
    EXPECT_FALSE(value->empty());
    EXPECT_EQ(value->find(L'%'), std::wstring::npos) << *value;
  }
}

TEST_F(EnvironmentRefreshTest, DropsVariablesThatWereRemoved) {
  writeText(HKEY_CURRENT_USER, userKey, L"RUVO_TEST_USER", L"here");
  EnvironmentNames names = recordEnvironmentNames();
  refreshEnvironment(names);
  ASSERT_EQ(variable(L"RUVO_TEST_USER"), L"here");

  deleteValue(HKEY_CURRENT_USER, userKey, L"RUVO_TEST_USER");
  refreshEnvironment(names);
  EXPECT_FALSE(variable(L"RUVO_TEST_USER"));
  EXPECT_FALSE(contains(names, u"RUVO_TEST_USER"));
}

}  // namespace
}  // namespace tansy
