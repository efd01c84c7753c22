// Fuzzes the compound index reader. The input is a whole index file image:
// the 1024-byte file header, then 512-byte pages.
//
//  - decode_header on the file header and on every page pair that could be a
//    tag header;
//  - decode_node on every page, with the key lengths the headers name; a page
//    that decodes and encodes again must decode to the same entries;
//  - the image written to a scratch file, opened read-only through CdxFile,
//    every tag walked forwards and backwards, counted and sought; then opened
//    for writing, and an entry inserted into and removed from every tag (a
//    damaged page must stop the change with the driver's error).
//
// Findings: anything but the driver's RuntimeError escaping, a sanitizer
// report, a walk that does not end, or a page that changes when it is
// written again.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fuzz_util.h"
#include "platform/dbf/cdx.h"
#include "platform/dbf/cdx_format.h"
#include "platform/runtime/error.h"

using quim::fuzz::finding;
namespace dbf = quim::dbf;
namespace cdx = quim::dbf::cdx;

namespace {

const std::string kName = "FUZZ.CDX";

// More steps than any entry count an image of this size can hold: a walk
// that takes more goes round in circles.
std::size_t step_limit(std::size_t size) { return size / 2 + 64; }

void round_trip(const cdx::Node& n, std::uint16_t kl, std::uint8_t pad) {
  std::uint8_t page[cdx::kPage];
  if (!cdx::encode_node(n, kl, pad, page)) return;
  cdx::Node again;
  try {
    cdx::decode_node(page, n.offset, kl, pad, again, kName);
  } catch (const quim::rt::RuntimeError&) {
    finding("a page written from a decoded page does not decode");
  }
  if (again.attr != n.attr || again.left != n.left || again.right != n.right || again.keys != n.keys ||
      again.recnos != n.recnos || again.children != n.children)
    finding("a page written from a decoded page decodes differently");
}

void pages(const std::uint8_t* data, std::size_t size) {
  if (size < cdx::kHeaderSize) return;
  std::set<std::uint16_t> lengths;
  for (std::size_t at = 0; at + cdx::kHeaderSize <= size && lengths.size() < 3; at += cdx::kPage) {
    try {
      cdx::TagHeader h = cdx::decode_header(data + at, kName, std::uint32_t(at));
      lengths.insert(h.key_length);
    } catch (const quim::rt::RuntimeError&) {
    }
  }
  if (lengths.empty()) lengths.insert(10);
  for (std::size_t at = cdx::kHeaderSize; at + cdx::kPage <= size; at += cdx::kPage) {
    for (std::uint16_t kl : lengths) {
      for (std::uint8_t pad : {std::uint8_t(' '), std::uint8_t(0)}) {
        cdx::Node n;
        try {
          cdx::decode_node(data + at, std::uint32_t(at), kl, pad, n, kName);
        } catch (const quim::rt::RuntimeError&) {
          continue;
        }
        if (n.keys.size() != n.size() * kl) finding("decoded keys do not match the entry count");
        if (!n.leaf() && n.children.size() != n.size()) finding("interior page without a child per entry");
        round_trip(n, kl, pad);
      }
    }
  }
}

void walk(dbf::CdxTag& tag, std::size_t limit) {
  std::vector<std::uint32_t> forward;
  {
    dbf::CdxCursor c(tag);
    for (bool ok = c.first(); ok; ok = c.next()) {
      if (forward.size() > limit) finding("forward walk does not end");
      if (c.key().size() != tag.key_length()) finding("cursor key of the wrong length");
      forward.push_back(c.recno());
    }
  }
  std::size_t back = 0;
  {
    dbf::CdxCursor c(tag);
    for (bool ok = c.last(); ok; ok = c.prev())
      if (++back > limit) finding("backward walk does not end");
  }
  (void)back;
  (void)tag.count();
  dbf::CdxCursor c(tag);
  for (std::string_view key : {std::string_view(""), std::string_view("A"), std::string_view("\xff\xff")})
    (void)c.seek(key);
  if (!forward.empty()) {
    c.first();
    std::string key = c.key();
    const std::uint32_t rec = c.recno();
    (void)c.seek(key, true);
    (void)c.seek_entry(key, rec);
  }
}

void change_file(const std::string& path) {
  std::unique_ptr<dbf::CdxFile> f;
  std::vector<dbf::CdxTag*> tags;
  try {
    f = dbf::CdxFile::open(path, false);
    tags = f->tags();
  } catch (const quim::rt::RuntimeError&) {
    return;
  }
  for (dbf::CdxTag* t : tags) {
    try {
      (void)t->insert("FUZZ", 7);
      (void)t->insert("", 0xFFFFFFu);
      (void)t->remove("FUZZ", 7);
    } catch (const quim::rt::RuntimeError&) {
    }
  }
}

void open_file(const std::uint8_t* data, std::size_t size) {
  const std::string path = quim::fuzz::write_image(kName.c_str(), data, size);
  std::unique_ptr<dbf::CdxFile> f;
  try {
    f = dbf::CdxFile::open(path, true);
  } catch (const quim::rt::RuntimeError&) {
    return;
  }
  std::vector<dbf::CdxTag*> tags;
  try {
    tags = f->tags();
  } catch (const quim::rt::RuntimeError&) {
    return;
  }
  for (dbf::CdxTag* t : tags) {
    if (t->key_length() == 0 || t->key_length() > dbf::kCdxMaxKeyLength) finding("tag with an impossible key length");
    try {
      (void)f->tag(t->name());
      walk(*t, step_limit(size));
    } catch (const quim::rt::RuntimeError&) {
    }
  }
  f.reset();
  change_file(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 32 * 1024) return 0;
  pages(data, size);
  open_file(data, size);
  return 0;
}
