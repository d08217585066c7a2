// The exception a piece of code throws, for checking its kind and texts:
//   const auto e = test_support::thrownBy<tansy::Exception>([&] { reader.read(); });
//   ASSERT_TRUE(e);
//   EXPECT_EQ(e->detail(), u"...");
#ifndef TESTS_SUPPORT_THROWN_H
#define TESTS_SUPPORT_THROWN_H

#include <gtest/gtest.h>

#include <optional>

namespace test_support {

// The E that f throws (copied, so E must not be a base of what is thrown
// whose copy would lose what the test checks). Without an exception the
// test fails and the answer is empty; an exception of another type passes
// through to GoogleTest, which reports it.
template <typename E, typename F>
std::optional<E> thrownBy(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e;
  }
  ADD_FAILURE() << "no exception";
  return std::nullopt;
}

}  // namespace test_support

#endif
