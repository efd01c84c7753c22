// Creating a table class's files from its declarations.
//
// A table class's `FIELDDESC` and `INDEXLIST` are enough to create its DBF
// file and to build every index tag from nothing. These operations work on
// a server of the class (usually one constructed closed, open mode false):
//
//   auto s = open_table<PRODUCT>(closed);     // INIT with open mode false
//   DBFCREATE(*s);                            // PRODUCT.DBF from FIELDDESC
//   CREATEALLINDEX(*s);                       // PRODUCT.CDX from INDEXLIST
//
// File names pass through the principal prefix: `DBFCREATE` applies the
// server's own (PCOMPFILE); `CREATEALLINDEX` and `DELETEINDEXES` take the
// prefix as their first argument (nil: the server's PCOMP, "": none) and put
// it between the folder and the name.
//
// Promises:
//  - `DBFCREATE` never overwrites a file: an existing one gives false.
//  - `CREATEALLINDEX` takes the data file exclusively before anything is
//    erased, builds the new index completely beside the old one and renames
//    it into place; when the data file cannot be had, or the new index
//    cannot be put in place, the old index stays as it was.
//  - Expected failures are reported as errors through data/notices.h
//    and answered with false; they never throw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"

namespace quim::data {

// The file operations the creation and repair runs use, so that a test can
// make one of them fail. Each returns 0 or the operating system's code.
struct TableFileOps {
  std::function<int(const std::string& from, const std::string& to)> rename;
  std::function<int(const std::string& path)> erase;
};
// The installed operations (plain rename(2) and unlink(2) unless replaced).
TableFileOps& table_file_ops();

// Creates the file (default: the server's own file) with the structure
// (default: the declared one). False when a file of that name exists or the
// creation failed. The driver arguments are accepted for the interface; the
// one driver writes DBF files with CDX indexes.
bool DBFCREATE(DBFSERVER& s, const rt::Usual& file = {}, const rt::Usual& structure = {},
               const rt::Usual& driver = {}, const rt::Usual& fourth = {}, const rt::Usual& driver_list = {});

// Creates a missing file with its index (then POSTCHANGENEWDBF), and builds
// a missing index of a file whose structure matches the declaration. True.
bool CREATEIFNOTEXIST(DBFSERVER& s);

// A table of the current company opened shared in an order, made first
// (with its index) when its file is missing.
template <class T>
rt::Ref<T> open_made_table(const char* order) {
  {
    InitArgs closed;
    closed.open_mode = rt::Usual(false);
    auto t = open_table<T>(closed);
    CREATEIFNOTEXIST(*t);
  }
  InitArgs a;
  a.order = rt::Usual(order);
  a.shared = rt::Usual(true);
  return open_table<T>(a);
}

// Builds every index tag of INDEXLIST. Leaves the server closed (except for
// a class without indexes, which returns true at once). False when the data
// file could not be had exclusively or the new index could not replace the
// old one; true otherwise, also when single tags failed (each is reported).
bool CREATEALLINDEX(DBFSERVER& s, const rt::Usual& prefix = {}, const rt::Usual& current = {},
                    const rt::Usual& total = {}, const rt::Usual& progress = {});

// Erases the index files of the table; true when every one that existed went.
bool DELETEINDEXES(DBFSERVER& s, const rt::Usual& prefix = {});

// {tag name, key} rows of the index file's tags, upper case; with remarks
// each declared field's name in the keys is replaced by its remark. Empty
// when the index file (default: CNAMEWITHOUTEXT + ".CDX") is not declared.
rt::Array INDEXLISTARRAY(const DBFSERVER& s, const rt::Usual& index_file = {}, const rt::Usual& with_remarks = {});
// The names of every declared tag, index file by index file, each file's
// tags in their order, as declared (the report and query designers offer
// them as orders).
rt::Array LISTALLINDEX(const DBFSERVER& s);

// ---- helpers the structure check shares -------------------------------------------

// The index build of CREATEALLINDEX for any data file of the table's layout:
// the data file folder + prefix + `file` is taken exclusively and the
// declared tags are built into folder + prefix + `index_file` (one file per
// entry, named by the entry, under the "DBFNTX" driver). `production` marks
// the index as the data file's own in its header. The server is not touched.
bool build_indexes(const DBFSERVER& s, const std::string& prefix, const std::string& file,
                   const std::string& index_file, bool production, std::int64_t current, std::int64_t total,
                   const rt::Usual& progress);
// Creates a table file at a native path from a structure array; false when
// it cannot be created (the file system or a bad structure row).
bool create_table_file(const std::string& native, const rt::Array& structure);

// The server's file name with its extension, without folder or prefix.
std::string table_file_name(const DBFSERVER& s);
// The real path of an existing file (any letter case), or "" when none.
std::string existing_file(std::string_view name);
// Sends UPDATEVALUE (current, total, text, total == 1) to a progress window
// object; nil or a non-object does nothing.
void report_progress(const rt::Usual& progress, std::int64_t current, std::int64_t total, std::string_view text);
// True when the name holds "COMPANY.DBF": the company and principal lists,
// whose failures here stay silent.
bool is_company_file(std::string_view name);

}  // namespace quim::data
