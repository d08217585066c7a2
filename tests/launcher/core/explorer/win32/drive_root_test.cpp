// Windows only: a drive given as its letter and colon lists the drive's
// root folder, and the results event is a kernel event that a message loop
// can wait for.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>

#include "launcher/core/explorer/explorer_search.h"
#include "launcher/core/explorer/listing_worker.h"
#include "tests/launcher/core/explorer/worker_test_support.h"
#include "utility/text/char_class.h"

namespace {

TEST(ListingWorkerWindows, ADriveLetterAndColonListsTheDriveRoot) {
  auto results = std::make_shared<tansy::AutoResetEvent>();
  ListingWorker worker(results, systemFolderSource());
  worker.postBudget(1 << 24);
  worker.postList(u"C:", tagCookie(1));
  const auto answer = nextAnswer(worker, *results);
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->success);
  const std::vector<std::u16string> names = namesOf(*answer->listing);
  EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::u16string& name) {
    return tansy::toLowerCopy(name) == u"windows";
  }));
  EXPECT_EQ(std::count(names.begin(), names.end(), u"."), 0);
  EXPECT_EQ(answer->listing->path(answer->listing->entries()[0]).substr(0, 3), u"C:/");
}

TEST(ExplorerSearchWindows, TheResultsEventCanBeDuplicatedForAMessageLoop) {
  ExplorerSearch search;
  HANDLE own = static_cast<HANDLE>(search.resultsEvent().nativeHandle());
  ASSERT_NE(own, nullptr);
  HANDLE copy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  search.resultsEvent().signal();
  EXPECT_EQ(WaitForSingleObject(copy, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(copy, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "auto-reset";
  CloseHandle(copy);
}

}  // namespace
