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

struct LeafImage {
  std::uint8_t bytes[kPage];
  std::uint16_t key_length = 0;
  std::uint8_t pad = 0;
  std::uint16_t attr = 0;
  std::uint32_t left = 0, right = 0;
  std::uint32_t max_recno = 0;
  unsigned entry_bytes = 0, recno_bits = 0, dup_bits = 0;
  std::vector<std::uint8_t> keys;
  std::vector<std::uint32_t> recnos;
  std::vector<std::uint16_t> starts;  // where each entry's stored key bytes begin
};

namespace {

void put_entry(std::uint8_t* out, std::size_t i, unsigned nb, std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out + kLeafData + i * nb, &v, nb);
  } else {
    for (unsigned b = 0; b < nb; ++b) out[kLeafData + i * nb + b] = std::uint8_t(v >> (8 * b));
  }
}

// A leaf page; `starts`, when given, receives where each entry's key bytes begin.
bool encode_leaf(const Node& n, std::uint16_t kl, std::uint8_t pad, std::uint8_t* out,
                 std::vector<std::uint16_t>* starts) {
  std::uint32_t max_rec = 0;
  for (auto r : n.recnos) max_rec = std::max(max_rec, r);
  unsigned db = dup_bits(kl);
  unsigned nb = leaf_entry_bytes(kl, max_rec);
  unsigned rb = std::min(32u, nb * 8 - 2 * db);
  std::size_t floor = kLeafData + n.size() * nb;
  if (floor > kPage) return false;
  if (starts) starts->resize(n.size());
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
    if (starts) (*starts)[i] = std::uint16_t(pos);
    put_entry(out, i, nb, std::uint64_t(n.recnos[i]) | std::uint64_t(dup) << rb | std::uint64_t(trail) << (rb + db));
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

void encode_top(const Node& n, std::uint8_t* out) {
  std::memset(out, 0, kPage);
  put_le16(out, n.attr);
  put_le16(out + 2, std::uint16_t(n.size()));
  put_le32(out + 4, n.left);
  put_le32(out + 8, n.right);
}

// The first of n bytes where a and b differ (n when none does).
std::size_t first_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t diff = load64(a + i) ^ load64(b + i);
    if (diff != 0)
      return i + (std::endian::native == std::endian::little ? unsigned(std::countr_zero(diff))
                                                              : unsigned(std::countl_zero(diff))) /
                     8;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The entry the node has and the image has not, when that is the only
// difference; -1 otherwise.
std::ptrdiff_t inserted_at(const LeafImage& w, const Node& n, std::uint16_t kl) {
  const std::size_t m = w.recnos.size();
  if (n.size() != m + 1 || n.attr != w.attr || n.left != w.left || n.right != w.right) return -1;
  const std::size_t by_recno =
      first_difference(reinterpret_cast<const std::uint8_t*>(w.recnos.data()),
                       reinterpret_cast<const std::uint8_t*>(n.recnos.data()), m * sizeof(std::uint32_t)) /
      sizeof(std::uint32_t);
  const std::size_t by_key = first_difference(w.keys.data(), n.keys.data(), m * kl) / kl;
  const std::size_t p = std::min(by_recno, by_key);
  if (!std::equal(w.recnos.begin() + std::ptrdiff_t(p), w.recnos.end(), n.recnos.begin() + std::ptrdiff_t(p + 1)))
    return -1;
  if ((m - p) * kl != 0 &&
      std::memcmp(w.keys.data() + p * kl, n.keys.data() + (p + 1) * kl, (m - p) * kl) != 0)
    return -1;
  return std::ptrdiff_t(p);
}

// The image with entry p put in; false when the page must be encoded whole.
bool insert_into(LeafImage& w, const Node& n, std::size_t p, std::uint8_t* out) {
  const std::uint16_t kl = w.key_length;
  const std::uint8_t pad = w.pad;
  const std::size_t m = w.recnos.size();  // entries before
  const std::uint32_t max_rec = std::max(w.max_recno, n.recnos[p]);
  const unsigned nb = w.entry_bytes, rb = w.recno_bits, db = w.dup_bits;
  if (leaf_entry_bytes(kl, max_rec) != nb) return false;
  const std::ptrdiff_t floor = std::ptrdiff_t(kLeafData + (m + 1) * nb);
  const std::ptrdiff_t boundary = p > 0 ? w.starts[p - 1] : std::ptrdiff_t(kPage);

  const std::uint8_t* kp = n.keys.data() + p * kl;
  const unsigned trail_p = trail_of(kp, kl, pad);
  const unsigned dup_p = p > 0 ? common_of(kp - kl, kp, kl - trail_p) : 0;
  const std::ptrdiff_t start_p = boundary - std::ptrdiff_t(kl - dup_p - trail_p);
  std::ptrdiff_t lowest = start_p;
  std::ptrdiff_t start_q = 0, delta = 0, rest_from = 0, rest_len = 0;
  unsigned trail_q = 0, dup_q = 0;
  if (p < m) {
    // The entry after the new one now shares its bytes with the new key.
    const std::uint8_t* kq = kp + kl;
    trail_q = trail_of(kq, kl, pad);
    dup_q = common_of(kp, kq, kl - trail_q);
    start_q = start_p - std::ptrdiff_t(kl - dup_q - trail_q);
    delta = start_q - std::ptrdiff_t(w.starts[p]);
    rest_from = w.starts[m - 1];
    rest_len = std::ptrdiff_t(w.starts[p]) - rest_from;
    lowest = rest_from + delta;
  }
  if (lowest < floor) return false;

  std::memcpy(out, w.bytes, kPage);
  if (rest_len > 0) std::memcpy(out + rest_from + delta, w.bytes + rest_from, std::size_t(rest_len));
  if (p < m) std::memcpy(out + start_q, kp + kl + dup_q, std::size_t(start_p - start_q));
  std::memcpy(out + start_p, kp + dup_p, std::size_t(boundary - start_p));
  std::memcpy(out + kLeafData + (p + 1) * nb, w.bytes + kLeafData + p * nb, (m - p) * nb);
  put_entry(out, p, nb, std::uint64_t(n.recnos[p]) | std::uint64_t(dup_p) << rb | std::uint64_t(trail_p) << (rb + db));
  if (p < m)
    put_entry(out, p + 1, nb,
              std::uint64_t(n.recnos[p + 1]) | std::uint64_t(dup_q) << rb | std::uint64_t(trail_q) << (rb + db));
  std::memset(out + floor, 0, std::size_t(lowest - floor));
  put_le16(out + 2, std::uint16_t(m + 1));
  put_le16(out + 12, std::uint16_t(lowest - floor));

  std::memcpy(w.bytes, out, kPage);
  w.keys = n.keys;
  w.recnos = n.recnos;
  w.max_recno = max_rec;
  w.starts.insert(w.starts.begin() + std::ptrdiff_t(p), std::uint16_t(start_p));
  if (p < m) {
    w.starts[p + 1] = std::uint16_t(start_q);
    for (std::size_t i = p + 2; i <= m; ++i) w.starts[i] = std::uint16_t(w.starts[i] + delta);
  }
  return true;
}

}  // namespace

bool encode_node(const Node& n, std::uint16_t kl, std::uint8_t pad, std::uint8_t* out) {
  encode_top(n, out);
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
  return encode_leaf(n, kl, pad, out, nullptr);
}

bool encode_leaf_again(const Node& n, std::uint16_t kl, std::uint8_t pad, std::uint8_t* out) {
  if (!n.leaf()) return encode_node(n, kl, pad, out);
  if (n.written && n.written->key_length == kl && kl != 0 && n.written->pad == pad) {
    LeafImage& w = *n.written;
    const std::ptrdiff_t p = inserted_at(w, n, kl);
    if (p >= 0 && insert_into(w, n, std::size_t(p), out)) return true;
    if (p < 0 && n.size() == w.recnos.size() && n.attr == w.attr && n.left == w.left && n.right == w.right &&
        w.keys.size() == n.keys.size() &&
        first_difference(reinterpret_cast<const std::uint8_t*>(w.recnos.data()),
                         reinterpret_cast<const std::uint8_t*>(n.recnos.data()),
                         n.size() * sizeof(std::uint32_t)) == n.size() * sizeof(std::uint32_t) &&
        first_difference(w.keys.data(), n.keys.data(), n.keys.size()) == n.keys.size()) {
      std::memcpy(out, w.bytes, kPage);
      return true;
    }
  }
  // A page written once (most pages of a bulk change) keeps nothing: only
  // a page written a second time is likely to be written again.
  static const std::shared_ptr<LeafImage> once = std::make_shared<LeafImage>();
  if (!n.written) {
    n.written = once;
    return encode_node(n, kl, pad, out);
  }
  auto w = n.written != once ? n.written : std::make_shared<LeafImage>();
  encode_top(n, out);
  if (!encode_leaf(n, kl, pad, out, &w->starts)) {
    n.written = once;
    return false;
  }
  std::memcpy(w->bytes, out, kPage);
  w->key_length = kl;
  w->pad = pad;
  w->attr = n.attr;
  w->left = n.left;
  w->right = n.right;
  w->keys = n.keys;
  w->recnos = n.recnos;
  w->max_recno = 0;
  for (auto r : n.recnos) w->max_recno = std::max(w->max_recno, r);
  w->entry_bytes = out[23];
  w->recno_bits = out[20];
  w->dup_bits = out[21];
  n.written = std::move(w);
  return true;
}

}  // namespace quim::dbf::cdx
