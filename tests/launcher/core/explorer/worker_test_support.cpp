#include "tests/launcher/core/explorer/worker_test_support.h"

#include <cstring>

Cookie tagCookie(std::uint32_t tag) {
  Cookie cookie;
  std::memcpy(cookie.bytes.data(), &tag, sizeof tag);
  cookie.size = sizeof tag;
  return cookie;
}

std::optional<TakenAnswer> nextAnswer(ListingWorker& worker, tansy::AutoResetEvent& results,
                                      std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    worker.flush();
    Response response;
    if (worker.peek(response)) {
      TakenAnswer answer;
      answer.kind = response.kind;
      answer.success = response.success;
      answer.excess = response.excess;
      std::memcpy(&answer.tag, response.cookie.bytes.data(), sizeof answer.tag);
      answer.listing = worker.pop();
      return answer;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return std::nullopt;
    // Only the event brings the next look, as in the window: a wake-up that
    // the worker never gives shows as no answer.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    if (!results.waitFor(static_cast<std::uint32_t>(left))) return std::nullopt;
  }
}

std::vector<std::u16string> namesOf(const FolderListing& listing) {
  std::vector<std::u16string> names;
  for (const FolderEntry& entry : listing.entries()) names.emplace_back(listing.name(entry));
  return names;
}

ExplorerSearch::Answer settle(ExplorerSearch& search) {
  for (;;) {
    const ExplorerSearch::Answer answer = search.poll();
    if (answer != ExplorerSearch::Answer::waiting) return answer;
    // The window polls only when the event says so; a search that waits
    // without a wake-up on its way has stopped for good.
    if (!search.resultsEvent().waitFor(10000)) return answer;
  }
}

std::vector<std::u16string> shown(const ExplorerSearch& search) {
  std::vector<std::u16string> texts;
  for (std::size_t i = 0; i < search.resultCount(); ++i) {
    texts.push_back(search.resultDisplayText(i));
  }
  return texts;
}

std::u16string decimal(int number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}
