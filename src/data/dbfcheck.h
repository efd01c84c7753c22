// Structure check and repair of table files.
//
// Program versions add fields to tables and widen them; installed companies
// keep their old files. A table file is compared with its class's
// declaration (FIELDDESCSTRUCT) and, when it falls short, rebuilt with the
// declared structure keeping its records:
//
//   f + p + n + ".DBF"         the table         (folder, principal prefix, name)
//   f + p + n + ".CDX"         its index
//   f + p + "TMP_" + n + ".TMP" / ".CDX"   the rebuilt table and index
//   f + p + n + ".IMP"         the table as it was before its last rebuild
//
// Promises:
//  - The table is held exclusively from before anything is erased until its
//    new files are in place. The new table and its index are built
//    completely beside the old ones and renamed into place; when a rename
//    fails the ones already done are undone, so the table keeps its data
//    file and index (old or new, never a mix). The previous backup is
//    replaced only once the new table is in place.
//  - Fields are carried over by name. A field whose type or size changed is
//    converted where the value survives exactly; every value that does not
//    is listed in an information box for the table.
//  - Records marked deleted are not carried into a rebuilt table.
//  - Problems are reported through the data notices (data/notices.h) and the run
//    goes on with the next table; nothing here throws for an expected
//    failure (a file in use, a rename refused).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/dbfserver.h"

namespace quim::data {

// The stored structure of the server's file: DBSTRUCT when it is open, else
// read through a shared open of folder + PCOMP + file name; empty when the
// file cannot be opened.
rt::Array GETDBSTRUCT(DBFSERVER& s);

// True when the stored structure (default: that of the open file) falls
// short of the declaration: a declared field missing, of another type,
// shorter, or with fewer decimals. Extra fields, and longer fields, do not
// count. An empty structure counts as changed when anything is declared.
bool ISSTRUCTURECHANGED(const DBFSERVER& s, const rt::Usual& stored = {});

// Rebuilds the server's own file with the declared structure (the records
// kept; its index rebuilt with it). Leaves the server closed. False when the
// file was not available exclusively or the new file could not be put in
// place; nothing is changed then.
bool REPAIRDBF(DBFSERVER& s, const rt::Usual& prefix = {}, const rt::Usual& current = {},
               const rt::Usual& total = {}, const rt::Usual& progress = {});

// One entry of the data-file catalogue: table class name (the table's base
// file name; "PRODUCT.DBF" is taken as PRODUCT) and principal prefix.
struct CatalogueEntry {
  std::string name;
  std::string prefix;
};

// The check ("V", repair false) and repair ("R", repair true) step of the
// catalogue run over a list of tables: missing tables are created, changed
// ones (all of them when repairing) rebuilt, missing indexes built. The
// progress window, when given, is sent UPDATEVALUE. True, unless a
// rebuilt table's migration (POSTCHANGE) answered false: that table is then
// named in the error log.
bool check_tables(const std::vector<CatalogueEntry>& list, bool repair, const rt::Usual& progress = {});

// What the open-time check needs from the layers above it.
struct TableCheckServices {
  // Takes the company's data for a structure repair (the node table held
  // exclusively); false when another station has it open, and the repair is
  // left for later. Unset: the repair goes on.
  std::function<bool()> hold_company;
  // Gives the company's data back after the repair. Unset: nothing.
  std::function<void()> release_company;
  // A progress window for the repair (an object that understands
  // UPDATEVALUE). Unset: none.
  std::function<rt::Usual()> progress_window;
};
TableCheckServices& table_check_services();

// The open-time check of open mode 2: CREATEIFNOTEXIST, then a repair of a
// changed structure through check_tables.
void check_table_on_open(DBFSERVER& s);

// Installs check_table_on_open as server_services().open_check. The program
// calls it at start.
void register_table_check();

}  // namespace quim::data
