// Bulk-build sorting against a plain reference: keys as unsigned bytes, then
// record numbers; unique tags keep the first record of a key, exact twins
// appear once. Keys share long prefixes and repeat, so every pass of the
// sort (short buckets, long equal runs, keys past 8 bytes) is exercised.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dbf/cdx.h"

using quim::dbf::CdxEntries;
using quim::dbf::sort_cdx_entries;

namespace {

TEST(CdxSort, MatchesAReferenceSortForEveryKeyLength) {
  std::mt19937 rng(5);
  // The larger run is split over threads, whose buckets end in either buffer.
  for (std::uint16_t kl : {1, 6, 8, 9, 16, 38, 240}) {
    for (auto [n, threads, unique] : {std::tuple{std::size_t(5000), 1u, false}, {std::size_t(5000), 1u, true},
                                      {std::size_t(40000), 4u, false}, {std::size_t(40000), 4u, true}}) {
      CdxEntries e;
      std::vector<std::pair<std::string, std::uint32_t>> ref;
      for (std::size_t i = 0; i < n; ++i) {
        std::string k(kl, ' ');
        // A common prefix, a few distinct bytes (0 and 255 among them), blanks.
        for (std::size_t j = 0; j < kl; ++j) {
          const unsigned pick = rng() % 4;
          k[j] = j < kl / 3 ? 'P' : pick == 0 ? '\0' : pick == 1 ? '\xff' : pick == 2 ? 'a' : ' ';
          if (j > kl / 3 + 3) k[j] = ' ';
        }
        std::uint32_t recno = std::uint32_t(rng() % (n * 3 / 5) + 1);  // repeats: twins and equal keys
        e.keys += k;
        e.recnos.push_back(recno);
        ref.emplace_back(k, recno);
      }
      std::sort(ref.begin(), ref.end());
      ref.erase(std::unique(ref.begin(), ref.end()), ref.end());
      if (unique)
        ref.erase(std::unique(ref.begin(), ref.end(), [](auto& a, auto& b) { return a.first == b.first; }),
                  ref.end());
      sort_cdx_entries(e, kl, unique, threads);
      ASSERT_EQ(e.size(), ref.size()) << "key length " << kl << (unique ? " unique" : "") << " threads " << threads;
      for (std::size_t i = 0; i < ref.size(); ++i) {
        ASSERT_EQ(e.keys.substr(i * kl, kl), ref[i].first) << "key length " << kl << " entry " << i;
        ASSERT_EQ(e.recnos[i], ref[i].second) << "key length " << kl << " entry " << i;
      }
    }
  }
}

}  // namespace
