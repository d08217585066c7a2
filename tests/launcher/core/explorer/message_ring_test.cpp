// The byte ring between the window thread and the folder reader: order,
// wrapping at the end of the buffer, a full ring, records that can never
// fit, and two threads pushing millions of records of random sizes through
// it.
#include "launcher/core/explorer/message_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <thread>
#include <vector>

namespace {

std::vector<unsigned char> recordBytes(std::uint32_t sequence, std::size_t size) {
  std::vector<unsigned char> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<unsigned char>(sequence * 131 + i * 7);
  }
  return bytes;
}

std::vector<unsigned char> popRecord(MessageRing& ring) {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  if (!ring.peek(data, size)) return {};
  std::vector<unsigned char> bytes(data, data + size);
  ring.pop();
  return bytes;
}

TEST(MessageRing, DeliversRecordsInOrderAtTheirSizes) {
  MessageRing ring(256);
  for (std::uint32_t i = 0; i < 5; ++i) ASSERT_TRUE(ring.push(recordBytes(i, i * 3).data(), i * 3));
  for (std::uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(popRecord(ring), recordBytes(i, i * 3)) << "record " << i;
  }
  const unsigned char* data;
  std::size_t size;
  EXPECT_FALSE(ring.peek(data, size));
}

TEST(MessageRing, AReservationCanBeCommittedShorter) {
  MessageRing ring(128);
  unsigned char* out = ring.reserve(40);
  ASSERT_NE(out, nullptr);
  out[0] = 7;
  out[1] = 8;
  ring.commit(2);
  EXPECT_EQ(popRecord(ring), (std::vector<unsigned char>{7, 8}));
}

// From every position in the buffer, an emptied ring takes a record of the
// largest size it promises, and refuses one byte more.
TEST(MessageRing, AnEmptyRingTakesTheLargestRecordWhereverItStands) {
  MessageRing ring(256);
  EXPECT_EQ(ring.maxPayload(), 120u);
  for (int step = 0; step < 64; ++step) {
    EXPECT_EQ(ring.reserve(ring.maxPayload() + 1), nullptr) << "step " << step;
    ASSERT_TRUE(ring.push(recordBytes(step, ring.maxPayload()).data(), ring.maxPayload()))
        << "step " << step;
    EXPECT_EQ(popRecord(ring), recordBytes(step, ring.maxPayload())) << "step " << step;
    // Move on by one small record.
    ASSERT_TRUE(ring.push(recordBytes(step, step % 9).data(), step % 9));
    EXPECT_EQ(popRecord(ring), recordBytes(step, step % 9));
  }
}

TEST(MessageRing, AFullRingRefusesUntilTheConsumerTakesARecord) {
  MessageRing ring(128);
  int pushed = 0;
  while (ring.push(recordBytes(pushed, 12).data(), 12)) ++pushed;
  // 128 bytes of 24-byte records, one unit kept free.
  EXPECT_EQ(pushed, 5);
  EXPECT_EQ(popRecord(ring), recordBytes(0, 12));
  // The freed record's place at the start, less the unit kept free.
  EXPECT_FALSE(ring.push(recordBytes(pushed, 12).data(), 12));
  EXPECT_TRUE(ring.push(recordBytes(pushed, 8).data(), 8));
  for (int i = 1; i < pushed; ++i) EXPECT_EQ(popRecord(ring), recordBytes(i, 12)) << "record " << i;
  EXPECT_EQ(popRecord(ring), recordBytes(pushed, 8));
}

// One thread, random pushes and pops against a queue: every record comes
// out whole and in order across many wraps; a refused push happens only
// while the ring holds something.
TEST(MessageRing, AgreesWithAQueueAcrossWraps) {
  MessageRing ring(512);
  std::deque<std::vector<unsigned char>> model;
  std::mt19937 random(7);
  std::uint32_t sequence = 0;
  for (int step = 0; step < 200000; ++step) {
    if (random() % 2 == 0) {
      const std::size_t size = random() % (ring.maxPayload() + 1);
      const std::vector<unsigned char> bytes = recordBytes(sequence, size);
      if (ring.push(bytes.data(), size)) {
        model.push_back(bytes);
        ++sequence;
      } else {
        ASSERT_FALSE(model.empty())
            << "an empty ring refused " << size << " bytes at step " << step;
      }
    } else if (!model.empty()) {
      const unsigned char* data;
      std::size_t size;
      ASSERT_TRUE(ring.peek(data, size)) << "step " << step;
      ASSERT_EQ(std::vector<unsigned char>(data, data + size), model.front()) << "step " << step;
      ring.pop();
      model.pop_front();
    }
  }
  EXPECT_GT(sequence, 50000u);
}

// Millions of records of random sizes from one thread to another: none
// lost, duplicated, reordered or torn. Both threads draw the sizes from
// the same sequence of random numbers.
TEST(MessageRing, TwoThreadsPassMillionsOfRecordsIntact) {
  constexpr std::uint32_t count = 2000000;
  constexpr unsigned seed = 20240611;
  MessageRing ring(4096);
  auto sizeOf = [](std::mt19937& random) {
    return random() % 3 == 0 ? random() % 600 : random() % 40;
  };

  std::thread producer([&] {
    std::mt19937 random(seed);
    for (std::uint32_t sequence = 0; sequence < count; ++sequence) {
      const std::size_t size = sizeOf(random);
      unsigned char* out;
      while ((out = ring.reserve(size)) == nullptr) std::this_thread::yield();
      for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<unsigned char>(sequence * 131 + i * 7);
      }
      if (size >= 4) std::memcpy(out, &sequence, 4);
      ring.commit(size);
    }
  });

  std::mt19937 random(seed);
  std::uint32_t bad = 0;
  std::uint32_t firstBad = count;
  for (std::uint32_t sequence = 0; sequence < count; ++sequence) {
    const std::size_t expected = sizeOf(random);
    const unsigned char* data;
    std::size_t size;
    while (!ring.peek(data, size)) std::this_thread::yield();
    bool intact = size == expected;
    if (intact && size >= 4) {
      std::uint32_t stamped;
      std::memcpy(&stamped, data, 4);
      intact = stamped == sequence;
    }
    for (std::size_t i = 4; intact && i < size; ++i) {
      intact = data[i] == static_cast<unsigned char>(sequence * 131 + i * 7);
    }
    if (!intact) {
      ++bad;
      firstBad = std::min(firstBad, sequence);
    }
    ring.pop();
  }
  producer.join();
  EXPECT_EQ(bad, 0u) << "first bad record: " << firstBad;
  const unsigned char* data;
  std::size_t size;
  EXPECT_FALSE(ring.peek(data, size)) << "records beyond the last one";
}

}  // namespace
