// Page layouts of compound index files: the fixture pages decode and encode
// back to the same bytes, compressed leaves round-trip, and malformed pages
// are refused with the page named, never read past their end.
#include "platform/dbf/cdx_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/dbf/cdx.h"

using namespace quim::dbf;
namespace cx = quim::dbf::cdx;

namespace {

std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(QUIM_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::uint8_t* at(const std::string& s, std::size_t off) {
  return reinterpret_cast<const std::uint8_t*>(s.data()) + off;
}

cx::Node make_leaf(const std::vector<std::string>& keys, std::uint32_t first_recno = 1) {
  cx::Node n;
  n.attr = cx::kLeaf | cx::kRoot;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    n.keys.insert(n.keys.end(), keys[i].begin(), keys[i].end());
    n.recnos.push_back(first_recno + std::uint32_t(i) * 977);
  }
  return n;
}

// The description of a corruption error, or "" when none was raised.
template <class F>
std::string error_of(F fn) {
  try {
    fn();
  } catch (const CdxError& e) {
    EXPECT_EQ(e.info().GENCODE, quim::rt::EG_CORRUPTION);
    return e.info().DESCRIPTION;
  }
  return "";
}

}  // namespace

// Every header and tree page of both fixture files decodes and encodes back
// to exactly the bytes the other implementation wrote.
TEST(CdxFormat, FixturePagesEncodeBackByteForByte) {
  for (const char* file : {"PARTY.CDX", "BIGLINE.CDX"}) {
    SCOPED_TRACE(file);
    const std::string bytes = read_fixture(file);
    ASSERT_GT(bytes.size(), 2048u);
    cx::TagHeader fh = cx::decode_header(at(bytes, 0), file, 0);
    EXPECT_EQ(fh.key_length, 10);
    EXPECT_EQ(fh.options, cx::kCompact | cx::kCompound | cx::kDirectory);
    cx::Node dir;
    cx::decode_node(at(bytes, fh.root), fh.root, fh.key_length, ' ', dir, file);
    ASSERT_GT(dir.size(), 0u);
    std::uint8_t out[cx::kHeaderSize];
    int leaves = 0, interiors = 0;
    for (std::size_t t = 0; t < dir.size(); ++t) {
      std::uint32_t hoff = dir.recnos[t];
      cx::TagHeader h = cx::decode_header(at(bytes, hoff), file, hoff);
      cx::encode_header(h, out, file);
      EXPECT_EQ(0, std::memcmp(out, at(bytes, hoff), cx::kHeaderSize)) << "header at " << hoff;
      std::vector<std::uint32_t> todo{h.root};
      while (!todo.empty()) {
        std::uint32_t off = todo.back();
        todo.pop_back();
        cx::Node n;
        cx::decode_node(at(bytes, off), off, h.key_length, ' ', n, file);
        if (!n.leaf()) {
          todo.insert(todo.end(), n.children.begin(), n.children.end());
          ++interiors;
        } else {
          ++leaves;
        }
        ASSERT_TRUE(cx::encode_node(n, h.key_length, ' ', out));
        ASSERT_EQ(0, std::memcmp(out, at(bytes, off), cx::kPage)) << "page at " << off;
      }
    }
    EXPECT_GT(leaves, 10);
    EXPECT_GT(interiors, 2);
  }
}

TEST(CdxFormat, LeafCompressionRoundTrips) {
  struct Case {
    const char* what;
    std::uint16_t kl;
    char pad;
    std::vector<std::string> keys;
    std::size_t stored;  // key bytes the page keeps
  };
  const std::vector<Case> cases = {
      {"shared prefixes and blanks", 6, ' ', {"AB    ", "ABC   ", "ABCD  ", "ABD   ", "B     "}, 2 + 1 + 1 + 1 + 1},
      {"all blanks and equal keys", 4, ' ', {"    ", "    ", "A   ", "A   ", "AA  "}, 0 + 0 + 1 + 0 + 1},
      {"a key shorter than its predecessor's prefix", 4, ' ', {"AB  ", "A   "}, 2 + 0},
      {"high bytes are data", 3, ' ', {"\x80\x80 ", "\x80\x80\xff", "\xff\xff\xff"}, 2 + 1 + 3},
      {"binary keys drop zeros", 4, '\0', {std::string("A\0\0\0", 4), std::string("A \0\0", 4)}, 1 + 1},
      {"blanks inside binary keys stay", 4, '\0', {"A   ", "B   "}, 4 + 4},
      {"long keys", 200, ' ', {std::string(199, 'x') + "y", std::string(200, 'x')}, 200 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cx::Node n = make_leaf(c.keys);
    std::uint8_t page[cx::kPage];
    ASSERT_TRUE(cx::encode_node(n, c.kl, std::uint8_t(c.pad), page));
    unsigned eb = cx::leaf_entry_bytes(c.kl, n.recnos.back());
    EXPECT_EQ(cx::leaf_bytes(n, c.kl, std::uint8_t(c.pad)), c.stored + eb * c.keys.size());
    EXPECT_EQ(cx::get_le16(page + 12), cx::kLeafSpace - c.stored - eb * c.keys.size());  // free bytes
    cx::Node back;
    cx::decode_node(page, 4096, c.kl, std::uint8_t(c.pad), back, "X.CDX");
    EXPECT_EQ(back.keys, n.keys);
    EXPECT_EQ(back.recnos, n.recnos);
    EXPECT_EQ(back.attr, n.attr);
  }
  // A leaf that does not fit is refused, not cut.
  std::vector<std::string> many;
  for (int i = 0; i < 200; ++i) many.push_back(std::to_string(100000 + i * 7919));
  std::uint8_t page[cx::kPage];
  EXPECT_FALSE(cx::encode_node(make_leaf(many), 6, ' ', page));
  // Large record numbers widen the entries.
  EXPECT_EQ(cx::leaf_entry_bytes(6, 3000), 3u);
  EXPECT_EQ(cx::leaf_entry_bytes(10, 1u << 20), 4u);
  EXPECT_EQ(cx::leaf_entry_bytes(240, 0xFFFFFFFFu), 6u);
  cx::Node big = make_leaf({"A", "B"}, 0xFFFFFF00u);
  ASSERT_TRUE(cx::encode_node(big, 1, ' ', page));
  cx::Node back;
  cx::decode_node(page, 4096, 1, ' ', back, "X.CDX");
  EXPECT_EQ(back.recnos, big.recnos);
}

// The shared-prefix and trailing-pad counts are taken several bytes at a
// time; they must agree with a byte-by-byte count for every key length and
// wherever the first difference or the last non-pad byte falls (inside or at
// the edge of an eight-byte step), and pages of such keys must round-trip.
TEST(CdxFormat, CompressionCountsAgreeWithAByteByByteCount) {
  auto plain = [](const std::string* prev, const std::string& key, char pad) {
    unsigned trail = 0;
    while (trail < key.size() && key[key.size() - 1 - trail] == pad) ++trail;
    unsigned dup = 0;
    if (prev)
      while (dup < key.size() - trail && (*prev)[dup] == key[dup]) ++dup;
    return unsigned(key.size()) - dup - trail;
  };
  std::mt19937 rng(11);
  for (char pad : {' ', '\0'}) {
    for (std::uint16_t kl : {1, 5, 7, 8, 9, 15, 16, 17, 38, 64, 240}) {
      SCOPED_TRACE("key length " + std::to_string(kl) + (pad ? ", blank pad" : ", zero pad"));
      std::vector<std::string> keys;
      for (int i = 0; i < 400; ++i) {
        // A key that shares a random prefix with the previous one, then has
        // random bytes (pad bytes among them) and a random run of pad bytes.
        std::string k(kl, pad);
        const std::size_t shared = keys.empty() ? 0 : rng() % (kl + 1u);
        const std::size_t body = shared + rng() % (kl + 1u - shared);
        for (std::size_t j = 0; j < body; ++j)
          k[j] = j < shared ? keys.back()[j] : (rng() % 4 == 0 ? pad : char('A' + rng() % 3));
        keys.push_back(k);
      }
      for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string* prev = i ? &keys[i - 1] : nullptr;
        ASSERT_EQ(cx::stored_key_bytes(prev ? at(*prev, 0) : nullptr, at(keys[i], 0), kl, std::uint8_t(pad)),
                  plain(prev, keys[i], pad))
            << "key " << i;
      }
      // Sorted keys as a page holds them, as many as fit.
      std::sort(keys.begin(), keys.end());
      std::vector<std::string> page_keys;
      for (const auto& k : keys) {
        page_keys.push_back(k);
        if (cx::leaf_bytes(make_leaf(page_keys), kl, std::uint8_t(pad)) > cx::kLeafSpace) {
          page_keys.pop_back();
          break;
        }
      }
      cx::Node n = make_leaf(page_keys);
      std::uint8_t page[cx::kPage];
      ASSERT_TRUE(cx::encode_node(n, kl, std::uint8_t(pad), page));
      cx::Node back;
      cx::decode_node(page, 4096, kl, std::uint8_t(pad), back, "X.CDX");
      EXPECT_EQ(back.keys, n.keys);
      EXPECT_EQ(back.recnos, n.recnos);
    }
  }
}

TEST(CdxFormat, MalformedPagesAreRefusedNamingTheFileAndPage) {
  std::uint8_t good[cx::kPage];
  ASSERT_TRUE(cx::encode_node(make_leaf({"AAAA", "AAAB", "ZZZZ"}), 4, ' ', good));
  cx::Node inner;
  inner.attr = cx::kRoot;
  inner.keys = {'A', 'A', 'A', 'A', 'Z', 'Z', 'Z', 'Z'};
  inner.recnos = {1, 2};
  inner.children = {1024, 1536};
  std::uint8_t good_inner[cx::kPage];
  ASSERT_TRUE(cx::encode_node(inner, 4, ' ', good_inner));
  struct Case {
    const char* what;
    bool interior;
    std::function<void(std::uint8_t*)> damage;
  };
  const std::vector<Case> cases = {
      {"unknown page kind", false, [](std::uint8_t* p) { p[0] = 7; }},
      {"more entries than fit", false, [](std::uint8_t* p) { cx::put_le16(p + 2, 400); }},
      {"zero-byte entries", false, [](std::uint8_t* p) { p[23] = 0; }},
      {"nine-byte entries", false, [](std::uint8_t* p) { p[23] = 9; }},
      {"bit counts beyond the entry", false, [](std::uint8_t* p) { p[20] = 30; }},
      {"first key claims a shared prefix", false, [](std::uint8_t* p) { p[24 + 2] |= 0x10; }},
      {"counts larger than the key", false, [](std::uint8_t* p) { p[19] = 0xFF; p[24 + 2] = 0xF0; p[22] = 8; }},
      {"keys overlapping the entries", false, [](std::uint8_t* p) { cx::put_le16(p + 2, 160); }},
      {"misaligned sibling", false, [](std::uint8_t* p) { cx::put_le32(p + 8, 1000); }},
      {"interior with too many keys", true, [](std::uint8_t* p) { cx::put_le16(p + 2, 60); }},
      {"interior without keys", true, [](std::uint8_t* p) { cx::put_le16(p + 2, 0); }},
      {"child inside the header", true, [](std::uint8_t* p) { cx::put_be32(p + 12 + 8, 512); }},
      {"misaligned child", true, [](std::uint8_t* p) { cx::put_be32(p + 12 + 8, 1030); }},
      {"child is the page itself", true, [](std::uint8_t* p) { cx::put_be32(p + 12 + 8, 4096); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint8_t page[cx::kPage];
    std::memcpy(page, c.interior ? good_inner : good, cx::kPage);
    c.damage(page);
    cx::Node n;
    std::string err = error_of([&] { cx::decode_node(page, 4096, 4, ' ', n, "/d/IDX.CDX"); });
    EXPECT_NE(err.find("/d/IDX.CDX"), std::string::npos) << err;
    EXPECT_NE(err.find("page at offset 4096"), std::string::npos) << err;
  }
}

TEST(CdxFormat, HeadersRefuseWhatCannotBeRead) {
  cx::TagHeader h;
  h.root = 2048;
  h.key_length = 8;
  h.key_expr = "PTCODE";
  h.for_expr = "PTQTY > 0";
  h.descending = true;
  h.options = cx::kCompact | cx::kCompound | cx::kUnique;
  std::uint8_t buf[cx::kHeaderSize];
  cx::encode_header(h, buf, "H.CDX");
  EXPECT_EQ(buf[14], cx::kCompact | cx::kCompound | cx::kUnique | cx::kForClause);
  cx::TagHeader back = cx::decode_header(buf, "H.CDX", 1024);
  EXPECT_EQ(back.key_expr, "PTCODE");
  EXPECT_EQ(back.for_expr, "PTQTY > 0");
  EXPECT_TRUE(back.descending);
  EXPECT_EQ(back.root, 2048u);

  struct Case {
    const char* what;
    std::function<void(std::uint8_t*)> damage;
  };
  const std::vector<Case> cases = {
      {"not compact", [](std::uint8_t* p) { p[14] = cx::kCompound; }},
      {"key length zero", [](std::uint8_t* p) { cx::put_le16(p + 12, 0); }},
      {"key length too long", [](std::uint8_t* p) { cx::put_le16(p + 12, 241); }},
      {"root inside the header", [](std::uint8_t* p) { cx::put_le32(p, 512); }},
      {"root misaligned", [](std::uint8_t* p) { cx::put_le32(p, 2050); }},
      {"free list misaligned", [](std::uint8_t* p) { cx::put_le32(p + 4, 3000); }},
      {"key text beyond its pool", [](std::uint8_t* p) { cx::put_le16(p + 0x1FC, 510); }},
      {"condition text beyond its pool", [](std::uint8_t* p) { cx::put_le16(p + 0x1FA, 600); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint8_t page[cx::kHeaderSize];
    std::memcpy(page, buf, sizeof page);
    c.damage(page);
    std::string err = error_of([&] { cx::decode_header(page, "H.CDX", 1024); });
    EXPECT_NE(err.find("page at offset 1024"), std::string::npos) << err;
  }
  cx::TagHeader too_long = h;
  too_long.key_expr = std::string(400, 'K');
  too_long.for_expr = std::string(120, 'F');
  EXPECT_THROW(cx::encode_header(too_long, buf, "H.CDX"), CdxError);
}

// Random pages: decoded or refused, never read beyond the 512 bytes (the
// sanitizer watches the page kept in its own heap block).
TEST(CdxFormat, RandomPagesNeverOverRead) {
  std::mt19937 rng(5);
  std::uint8_t good[cx::kPage];
  ASSERT_TRUE(cx::encode_node(make_leaf({"AAAA", "AAAB", "ABCD", "ZZZZ"}), 4, ' ', good));
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    auto page = std::make_unique<std::uint8_t[]>(cx::kPage);
    if (i % 2 == 0) {
      for (std::size_t b = 0; b < cx::kPage; ++b) page[b] = std::uint8_t(rng());
      page[0] = std::uint8_t(rng() % 4);
      page[1] = 0;
      page[3] = std::uint8_t(rng() % 2);
    } else {
      std::memcpy(page.get(), good, cx::kPage);
      for (int f = 0; f < 3; ++f) page[rng() % 32] ^= std::uint8_t(1u << (rng() % 8));
    }
    std::uint16_t kl = std::uint16_t(1 + rng() % 40);
    cx::Node n;
    try {
      cx::decode_node(page.get(), 8192, kl, ' ', n, "R.CDX");
      EXPECT_EQ(n.keys.size(), n.size() * kl);
    } catch (const CdxError&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 100);
}

TEST(CdxFormat, NumberKeysSortAsTheNumbers) {
  const std::vector<double> values = {-1e300, -12345.678, -1, -0.5, -1e-300, 0, 1e-300, 0.25, 1, 2, 1024,
                                      2461234.0 /* a day number */, 1e300};
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string k = cdx_number_key(values[i]);
    ASSERT_EQ(k.size(), 8u);
    EXPECT_EQ(cdx_key_number(k), values[i]);
    if (i > 0) {
      EXPECT_LT(cdx_number_key(values[i - 1]), k) << values[i];
    }
  }
  EXPECT_EQ(cdx_number_key(-0.0), cdx_number_key(0.0));
  EXPECT_EQ(cdx_key_number("short"), 0);
}

// A leaf written again after each change gives the bytes a fresh encoding
// gives: keys put in at every place (first, last, between near twins), the
// record numbers growing past the width of their bits, entries taken out,
// the neighbours changed, and the page filling up until it refuses.
TEST(CdxFormat, ALeafWrittenAgainMatchesAFreshEncoding) {
  struct Shape {
    std::uint16_t kl;
    std::uint8_t pad;
    int alphabet;  // letters the keys draw from: few give long shared prefixes
  };
  const Shape shapes[] = {{6, ' ', 3}, {6, ' ', 10}, {38, ' ', 2}, {38, ' ', 26}, {8, '\0', 4}, {1, ' ', 3}};
  std::mt19937 rng(17);
  for (const Shape& sh : shapes) {
    SCOPED_TRACE("key length " + std::to_string(sh.kl));
    for (int round = 0; round < 40; ++round) {
      cx::Node n;
      n.attr = cx::kLeaf;
      n.left = 1024;
      n.right = round % 2 ? cx::kNoPage : 4096;
      std::uint32_t next_recno = round % 3 == 0 ? 1 : 100 + std::uint32_t(rng() % 70000);
      for (int step = 0; step < 200; ++step) {
        std::string key(sh.kl, char(sh.pad));
        const std::size_t used = 1 + rng() % sh.kl;
        for (std::size_t i = 0; i < used; ++i)
          key[i] = sh.pad == '\0' ? char(rng() % sh.alphabet) : char('A' + rng() % sh.alphabet);
        const std::uint32_t recno = rng() % 5 == 0 ? next_recno * 2 + 1 : next_recno++;
        if (step % 9 == 8 && n.size() > 0) {
          // An entry taken out (a fresh encoding follows).
          const std::size_t at = rng() % n.size();
          n.keys.erase(n.keys.begin() + std::ptrdiff_t(at * sh.kl), n.keys.begin() + std::ptrdiff_t((at + 1) * sh.kl));
          n.recnos.erase(n.recnos.begin() + std::ptrdiff_t(at));
        } else {
          std::size_t at = 0;
          while (at < n.size()) {
            int c = std::memcmp(n.keys.data() + at * sh.kl, key.data(), sh.kl);
            if (c > 0 || (c == 0 && n.recnos[at] > recno)) break;
            ++at;
          }
          n.keys.insert(n.keys.begin() + std::ptrdiff_t(at * sh.kl), key.begin(), key.end());
          n.recnos.insert(n.recnos.begin() + std::ptrdiff_t(at), recno);
        }
        std::uint8_t fresh[cx::kPage], again[cx::kPage];
        std::memset(fresh, 0xAA, sizeof fresh);
        std::memset(again, 0x55, sizeof again);
        const bool fits = cx::encode_node(n, sh.kl, sh.pad, fresh);
        ASSERT_EQ(cx::encode_leaf_again(n, sh.kl, sh.pad, again), fits) << "step " << step;
        if (!fits) break;
        ASSERT_EQ(std::memcmp(fresh, again, cx::kPage), 0) << "step " << step << " entries " << n.size();
      }
    }
  }
}
