// Driving a ListingWorker from a test as the window thread would.
#ifndef TESTS_LAUNCHER_CORE_EXPLORER_WORKER_TEST_SUPPORT_H
#define TESTS_LAUNCHER_CORE_EXPLORER_WORKER_TEST_SUPPORT_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/core/explorer/explorer_search.h"
#include "launcher/core/explorer/listing_worker.h"

// One answer as the window thread takes it.
struct TakenAnswer {
  ResponseKind kind = ResponseKind::listed;
  bool success = false;
  std::unique_ptr<FolderListing> listing;
  std::uint32_t excess = 0;
  std::uint32_t tag = 0;  // the cookie the test sent
};

Cookie tagCookie(std::uint32_t tag);

// The next answer, waiting for the results event up to the time; none when
// it runs out. Moves queued requests on each time the event is signalled,
// as the window does.
std::optional<TakenAnswer> nextAnswer(ListingWorker& worker, tansy::AutoResetEvent& results,
                                      std::chrono::milliseconds limit = std::chrono::seconds(10));

// The names of a listing in its order.
std::vector<std::u16string> namesOf(const FolderListing& listing);

// Polls as the window does: again each time the results event is
// signalled, until the search answers something other than waiting. When
// the event stays quiet for ten seconds the search has stalled: waiting.
ExplorerSearch::Answer settle(ExplorerSearch& search);

// The number in decimal digits.
std::u16string decimal(int number);

// The display texts of the results.
std::vector<std::u16string> shown(const ExplorerSearch& search);

#endif
