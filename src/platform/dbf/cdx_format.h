// Page layouts of compact compound index files (CDX), encoded and decoded.
//
// The file is made of 512-byte pages. Little-endian unless said.
//
// Tag header (1024 bytes; the file header at offset 0 is one too, for the tag
// directory, whose keys are the tag names and whose record numbers are the
// offsets of the tags' headers):
//   0   root page            4   free-list head (file header only; 0 = none)
//   8   change counter       12  key length (2)
//   14  options: 0x01 unique, 0x08 FOR clause, 0x20 compact, 0x40 compound,
//       0x80 the tag directory
//   15  signature (1)        16  header length (2, 1024), page length (2, 512)
//   0x100  update-in-progress mark (file header only; our own, see cdx.h)
//   0x1F6  descending (2)    0x1F8 FOR position, FOR length, key position,
//                                  key length in the pool (2 each; lengths
//                                  count the closing 0 byte)
//   512  expression pool (512 bytes): key text, 0, FOR text, 0
//
// Interior page: attribute (2: 0 interior, 1 root), key count (2), left and
// right sibling (4 each, 0xFFFFFFFF none), then from byte 12 entries of key
// bytes + record number + child page, both big-endian. Each entry's key and
// record number are those of the last entry below it.
//
// Leaf page: attribute (2: 2 leaf, 3 root leaf), key count, siblings, then
// free bytes (2), record-number mask (4), duplicate-count mask, trail-count
// mask, record-number bits, duplicate bits, trail bits, bytes per entry (1
// each), then from byte 24 one packed little-endian entry per key (record
// number in the low bits, then the duplicate count, then the trail count) and
// the key bytes from the end of the page backwards. Each key keeps only the
// bytes left after the leading bytes it shares with the previous key of the
// page (duplicate count) and its trailing pad bytes (trail count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quim::dbf::cdx {

inline constexpr std::uint32_t kPage = 512;
inline constexpr std::uint32_t kHeaderSize = 1024;
inline constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
inline constexpr std::uint32_t kLeafData = 24;             // first entry byte of a leaf
inline constexpr std::uint32_t kLeafSpace = kPage - 24;    // 488 bytes for entries and keys
inline constexpr std::uint32_t kInteriorSpace = kPage - 12;
inline constexpr std::uint32_t kBusyMarkOffset = 0x100;
inline constexpr std::uint16_t kMaxKey = 240;

enum Options : std::uint8_t {
  kUnique = 0x01,
  kForClause = 0x08,
  kCompact = 0x20,
  kCompound = 0x40,
  kDirectory = 0x80,
};

enum Attr : std::uint16_t { kInterior = 0, kRoot = 1, kLeaf = 2 };

// Raises CdxError (EG_CORRUPTION) naming the file and the page.
[[noreturn]] void corrupt(const std::string& file, std::uint32_t page, std::string_view what);
// Raises CdxError with any general code and the OS code.
[[noreturn]] void fail(const std::string& file, int gencode, std::string_view what, int oscode = 0);

struct TagHeader {
  std::uint32_t root = 0;
  std::uint32_t free_list = 0;
  std::uint32_t counter = 0;
  std::uint16_t key_length = 0;
  std::uint8_t options = kCompact | kCompound;
  std::uint8_t signature = 1;
  bool descending = false;
  bool busy = false;  // update-in-progress mark
  std::string key_expr;
  std::string for_expr;
};

// `p` holds kHeaderSize bytes read at `offset`.
TagHeader decode_header(const std::uint8_t* p, const std::string& file, std::uint32_t offset);
// Writes kHeaderSize bytes. Raises when the expressions do not fit the pool.
void encode_header(const TagHeader& h, std::uint8_t* out, const std::string& file);

struct LeafImage;

// A decoded page. Keys are stored back to back, key_length bytes each.
struct Node {
  std::uint32_t offset = 0;
  std::uint16_t attr = kLeaf | kRoot;
  std::uint32_t left = kNoPage;
  std::uint32_t right = kNoPage;
  std::vector<std::uint8_t> keys;
  std::vector<std::uint32_t> recnos;
  std::vector<std::uint32_t> children;  // interior pages only
  // Size bookkeeping of a leaf kept by its user (valid when `sized`).
  bool sized = false;
  std::size_t key_bytes = 0;
  std::uint32_t max_recno = 0;
  // The leaf as encode_leaf_again() last wrote it (shared by copies; it
  // checks that it still describes the node before any use).
  mutable std::shared_ptr<LeafImage> written;

  bool leaf() const { return (attr & kLeaf) != 0; }
  bool root() const { return (attr & kRoot) != 0; }
  std::size_t size() const { return recnos.size(); }
};

// Decodes a page; raises on anything out of bounds or inconsistent.
void decode_node(const std::uint8_t* page, std::uint32_t offset, std::uint16_t key_length,
                 std::uint8_t pad, Node& out, const std::string& file);

// Bytes of a leaf's entry area the node needs (entries plus stored keys).
std::size_t leaf_bytes(const Node& n, std::uint16_t key_length, std::uint8_t pad);
// Bytes one packed entry takes for this key length and highest record number.
unsigned leaf_entry_bytes(std::uint16_t key_length, std::uint32_t max_recno);
// Stored key bytes of `key` after `prev` (nullptr for the first key of a page).
unsigned stored_key_bytes(const std::uint8_t* prev, const std::uint8_t* key,
                          std::uint16_t key_length, std::uint8_t pad);
// Interior entries per page.
inline std::size_t interior_capacity(std::uint16_t key_length) {
  return kInteriorSpace / (key_length + 8u);
}

// Encodes a page into 512 bytes; false when a leaf does not fit.
bool encode_node(const Node& n, std::uint16_t key_length, std::uint8_t pad, std::uint8_t* out);
// The same bytes for a page that is written again and again (a leaf that
// takes one key at a time): the page as last written is kept with the node,
// and when the node differs from it by one inserted entry, only that entry,
// its neighbour and the bytes after them move.
bool encode_leaf_again(const Node& n, std::uint16_t key_length, std::uint8_t pad, std::uint8_t* out);

// Little- and big-endian helpers.
inline std::uint32_t get_le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
inline std::uint16_t get_le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t get_be32(const std::uint8_t* p) {
  return std::uint32_t(p[3]) | std::uint32_t(p[2]) << 8 | std::uint32_t(p[1]) << 16 |
         std::uint32_t(p[0]) << 24;
}
inline void put_le32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
  p[2] = std::uint8_t(v >> 16);
  p[3] = std::uint8_t(v >> 24);
}
inline void put_le16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
inline void put_be32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

}  // namespace quim::dbf::cdx
