#include "platform/dbf/cdx_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/dbf/cdx.h"

namespace quim::dbf::cdx {

namespace {

std::string page_text(std::uint32_t page) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "page at offset %u", page);
  return buf;
}

// Shifts that stay defined for every count the page may claim.
std::uint64_t shr(std::uint64_t v, unsigned n) { return n >= 64 ? 0 : v >> n; }
std::uint64_t mask_of(unsigned bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

// Both count bytes eight at a time: every change of a leaf encodes the whole
// page again, so these run for each key of each page written.
std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

unsigned trail_of(const std::uint8_t* key, std::uint16_t key_length, std::uint8_t pad) {
  const std::uint64_t pads = 0x0101010101010101ull * pad;
  unsigned t = 0;
  while (t + 8 <= key_length) {
    const std::uint64_t diff = load64(key + key_length - t - 8) ^ pads;
    if (diff != 0) {
      // The highest differing byte is the last one that is not pad.
      const unsigned top = std::endian::native == std::endian::little ? unsigned(std::countl_zero(diff))
                                                                      : unsigned(std::countr_zero(diff));
      return t + top / 8;
    }
    t += 8;
  }
  while (t < key_length && key[key_length - 1 - t] == pad) ++t;
  return t;
}

unsigned common_of(const std::uint8_t* a, const std::uint8_t* b, unsigned n) {
  unsigned i = 0;
  while (i + 8 <= n) {
    const std::uint64_t diff = load64(a + i) ^ load64(b + i);
    if (diff != 0) {
      const unsigned low = std::endian::native == std::endian::little ? unsigned(std::countr_zero(diff))
                                                                      : unsigned(std::countl_zero(diff));
      return i + low / 8;
    }
    i += 8;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

unsigned dup_bits(std::uint16_t key_length) { return unsigned(std::bit_width(unsigned(key_length))); }

}  // namespace

void corrupt(const std::string& file, std::uint32_t page, std::string_view what) {
  rt::ErrorInfo e;
  e.SUBSYSTEM = "DBFCDX";
  e.GENCODE = rt::EG_CORRUPTION;
  e.FILENAME = file;
  e.OPERATION = "index page";
  e.DESCRIPTION = "Index file " + file + " is damaged (" + page_text(page) + ": " + std::string(what) + ")";
  throw CdxError(std::move(e));
}

void fail(const std::string& file, int gencode, std::string_view what, int oscode) {
  rt::ErrorInfo e;
  e.SUBSYSTEM = "DBFCDX";
  e.GENCODE = gencode;
  e.OSCODE = oscode;
  e.FILENAME = file;
  e.DESCRIPTION = std::string(what) + ": " + file;
  if (oscode != 0) e.DESCRIPTION += " (" + std::string(std::strerror(oscode)) + ")";
  throw CdxError(std::move(e));
}

TagHeader decode_header(const std::uint8_t* p, const std::string& file, std::uint32_t offset) {
  TagHeader h;
  h.root = get_le32(p + 0);
  h.free_list = get_le32(p + 4);
  h.counter = get_le32(p + 8);
  h.key_length = get_le16(p + 12);
  h.options = p[14];
  h.signature = p[15];
  h.busy = p[kBusyMarkOffset] != 0;
  h.descending = get_le16(p + 0x1F6) != 0;
  if ((h.options & kCompact) == 0) corrupt(file, offset, "not a compact index header");
  if (h.key_length == 0 || h.key_length > kMaxKey) corrupt(file, offset, "bad key length");
  if (h.root % kPage != 0 || h.root < kHeaderSize) corrupt(file, offset, "bad root page pointer");
  if (h.free_list != 0 && (h.free_list % kPage != 0 || h.free_list < kHeaderSize))
    corrupt(file, offset, "bad free list pointer");
  auto text = [&](unsigned pos_at, unsigned len_at) {
    unsigned pos = get_le16(p + pos_at), len = get_le16(p + len_at);
    if (len == 0) return std::string();
    if (pos + len > 512u) corrupt(file, offset, "expression outside its pool");
    const char* s = reinterpret_cast<const char*>(p + 512 + pos);
    return std::string(s, strnlen(s, len));
  };
  h.for_expr = text(0x1F8, 0x1FA);
  h.key_expr = text(0x1FC, 0x1FE);
  return h;
}

void encode_header(const TagHeader& h, std::uint8_t* out, const std::string& file) {
  std::memset(out, 0, kHeaderSize);
  std::uint8_t options = h.options | kCompact;
  if (h.for_expr.empty())
    options &= std::uint8_t(~kForClause);
  else
    options |= kForClause;
  put_le32(out + 0, h.root);
  put_le32(out + 4, h.free_list);
  put_le32(out + 8, h.counter);
  put_le16(out + 12, h.key_length);
  out[14] = options;
  out[15] = h.signature;
  put_le16(out + 16, kHeaderSize);
  put_le16(out + 18, kPage);
  out[kBusyMarkOffset] = h.busy ? 1 : 0;
  put_le16(out + 0x1F6, h.descending ? 1 : 0);
  std::size_t klen = h.key_expr.size() + 1, flen = h.for_expr.size() + 1;
  if (klen + flen > 512) fail(file, rt::EG_LIMIT, "Key and condition texts too long for the index");
  std::memcpy(out + 512, h.key_expr.data(), h.key_expr.size());
  std::memcpy(out + 512 + klen, h.for_expr.data(), h.for_expr.size());
  put_le16(out + 0x1F8, std::uint16_t(klen));
  put_le16(out + 0x1FA, std::uint16_t(flen));
  put_le16(out + 0x1FC, 0);
  put_le16(out + 0x1FE, std::uint16_t(klen));
}

void decode_node(const std::uint8_t* p, std::uint32_t offset, std::uint16_t kl, std::uint8_t pad,
                 Node& n, const std::string& file) {
  n.offset = offset;
  n.attr = get_le16(p);
  unsigned count = get_le16(p + 2);
  n.left = get_le32(p + 4);
  n.right = get_le32(p + 8);
  if (n.attr > 3) corrupt(file, offset, "unknown page kind");
  auto sibling_ok = [](std::uint32_t s) { return s == kNoPage || (s % kPage == 0 && s >= kHeaderSize); };
  if (!sibling_ok(n.left) || !sibling_ok(n.right)) corrupt(file, offset, "bad sibling pointer");
  n.keys.resize(std::size_t(count) * kl);
  n.recnos.resize(count);
  n.children.clear();
  if (!n.leaf()) {
    if (std::size_t(count) * (kl + 8u) > kInteriorSpace) corrupt(file, offset, "too many keys");
    if (count == 0) corrupt(file, offset, "empty interior page");
    n.children.resize(count);
    const std::uint8_t* e = p + 12;
    for (unsigned i = 0; i < count; ++i, e += kl + 8) {
      std::memcpy(n.keys.data() + std::size_t(i) * kl, e, kl);
      n.recnos[i] = get_be32(e + kl);
      std::uint32_t child = get_be32(e + kl + 4);
      if (child % kPage != 0 || child < kHeaderSize || child == offset)
        corrupt(file, offset, "bad child page pointer");
      n.children[i] = child;
    }
    return;
  }
  std::uint64_t rec_mask = get_le32(p + 14);
  unsigned dup_mask = p[18], trail_mask = p[19];
  unsigned rb = p[20], db = p[21], tb = p[22], nb = p[23];
  if (nb == 0 || nb > 8 || rb + db + tb > nb * 8u) corrupt(file, offset, "bad entry layout");
  if (std::size_t(count) * nb > kLeafSpace) corrupt(file, offset, "too many keys");
  std::size_t floor = kLeafData + std::size_t(count) * nb;
  std::size_t pos = kPage;
  const std::uint8_t* prev = nullptr;
  for (unsigned i = 0; i < count; ++i) {
    std::uint64_t v = 0;
    for (unsigned b = 0; b < nb; ++b) v |= std::uint64_t(p[kLeafData + i * nb + b]) << (8 * b);
    std::uint64_t rec = v & rec_mask;
    unsigned dup = unsigned(shr(v, rb) & dup_mask & mask_of(db));
    unsigned trail = unsigned(shr(v, rb + db) & trail_mask & mask_of(tb));
    if (dup > kl || trail > kl || dup + trail > kl || (i == 0 && dup != 0))
      corrupt(file, offset, "bad key compression counts");
    unsigned stored = kl - dup - trail;
    if (pos < floor + stored) corrupt(file, offset, "key bytes overlap the entries");
    pos -= stored;
    std::uint8_t* k = n.keys.data() + std::size_t(i) * kl;
    if (dup != 0) std::memcpy(k, prev, dup);
    std::memcpy(k + dup, p + pos, stored);
    std::memset(k + dup + stored, pad, trail);
    n.recnos[i] = std::uint32_t(rec);
    prev = k;
  }
}

unsigned leaf_entry_bytes(std::uint16_t kl, std::uint32_t max_recno) {
  unsigned need = unsigned(std::bit_width(max_recno)) + 2 * dup_bits(kl);
  return std::max(3u, (need + 7) / 8);
}

unsigned stored_key_bytes(const std::uint8_t* prev, const std::uint8_t* key, std::uint16_t kl,
                          std::uint8_t pad) {
  unsigned trail = trail_of(key, kl, pad);
  unsigned dup = prev ? common_of(prev, key, kl - trail) : 0;
  return kl - dup - trail;
}

std::size_t leaf_bytes(const Node& n, std::uint16_t kl, std::uint8_t pad) {
  std::uint32_t max_rec = 0;
  std::size_t keys = 0;
  const std::uint8_t* prev = nullptr;
  for (std::size_t i = 0; i < n.size(); ++i) {
    max_rec = std::max(max_rec, n.recnos[i]);
    const std::uint8_t* k = n.keys.data() + i * kl;
    keys += stored_key_bytes(prev, k, kl, pad);
    prev = k;
  }
  return keys + n.size() * leaf_entry_bytes(kl, max_rec);
}

bool encode_node(const Node& n, std::uint16_t kl, std::uint8_t pad, std::uint8_t* out) {
  std::memset(out, 0, kPage);
  put_le16(out, n.attr);
  put_le16(out + 2, std::uint16_t(n.size()));
  put_le32(out + 4, n.left);
  put_le32(out + 8, n.right);
  if (!n.leaf()) {
    if (n.size() > interior_capacity(kl)) return false;
    std::uint8_t* e = out + 12;
    for (std::size_t i = 0; i < n.size(); ++i, e += kl + 8) {
      std::memcpy(e, n.keys.data() + i * kl, kl);
      put_be32(e + kl, n.recnos[i]);
      put_be32(e + kl + 4, n.children[i]);
    }
    return true;
  }
  std::uint32_t max_rec = 0;
  for (auto r : n.recnos) max_rec = std::max(max_rec, r);
  unsigned db = dup_bits(kl);
  unsigned nb = leaf_entry_bytes(kl, max_rec);
  unsigned rb = std::min(32u, nb * 8 - 2 * db);
  std::size_t floor = kLeafData + n.size() * nb;
  if (floor > kPage) return false;
  std::size_t pos = kPage;
  const std::uint8_t* prev = nullptr;
  for (std::size_t i = 0; i < n.size(); ++i) {
    const std::uint8_t* k = n.keys.data() + i * kl;
    unsigned trail = trail_of(k, kl, pad);
    unsigned dup = prev ? common_of(prev, k, kl - trail) : 0;
    unsigned stored = kl - dup - trail;
    if (pos < floor + stored) return false;
    pos -= stored;
    std::memcpy(out + pos, k + dup, stored);
    std::uint64_t v = std::uint64_t(n.recnos[i]) | std::uint64_t(dup) << rb |
                      std::uint64_t(trail) << (rb + db);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out + kLeafData + i * nb, &v, nb);
    } else {
      for (unsigned b = 0; b < nb; ++b) out[kLeafData + i * nb + b] = std::uint8_t(v >> (8 * b));
    }
    prev = k;
  }
  put_le16(out + 12, std::uint16_t(pos - floor));
  put_le32(out + 14, rb >= 32 ? 0xFFFFFFFFu : (1u << rb) - 1);
  out[18] = std::uint8_t((1u << db) - 1);
  out[19] = std::uint8_t((1u << db) - 1);
  out[20] = std::uint8_t(rb);
  out[21] = std::uint8_t(db);
  out[22] = std::uint8_t(db);
  out[23] = std::uint8_t(nb);
  return true;
}

}  // namespace quim::dbf::cdx
