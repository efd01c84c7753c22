// The accounting tables as declarations: every table's fields in file order
// (stored name, field spec class, caption) and its index tags (name, key
// text). The table classes read their FIELDDESC and INDEXLIST from here, so
// a table's shape is stated once. Tables without operations of their own
// are served by one declared-table class registered under each name; the
// tables with operations (accounts, schedules, ledger, narrations, voucher
// types and headers, addresses) derive from DBFSERVER and take their
// shape from the same list.
//
// The compound index of every table is named after its table file.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"

namespace quim::data::accounting {

struct FieldDecl {
  const char* name;              // the name in the file
  const char* spec;              // field spec class, created by name
  const char* caption;           // null: the declaration carries no caption
  const char* symbol = nullptr;  // null: the name; else the alias the table is read by
};

struct TagDecl {
  const char* name;
  const char* key;
  bool flag = true;        // third element of the tag's declaration
  bool with_block = true;  // false: the declaration carries the key text only
};

struct TableDecl {
  const char* name;  // class, file ("<name>.DBF") and index ("<name>.CDX")
  std::vector<FieldDecl> fields;
  std::vector<TagDecl> tags;
  bool per_principal = false;  // file names carry the principal's prefix
};

// Every declared accounting table, in no particular order.
const std::vector<TableDecl>& table_decls();
// The declaration of a table by class name; throws std::out_of_range for
// a name that is not declared.
const TableDecl& table_decl(std::string_view name);

// The framework's element layouts of a declaration.
rt::Array field_desc(const TableDecl& d);
rt::Array index_list(const TableDecl& d);

// A table served by its declaration alone. A class of another name over
// the same table (a view with more accesses) opens the table's file. The
// account server slot holds the account table server some views read
// names from; their users fill it.
class DECLAREDTABLE : public DBFSERVER {
 public:
  DECLAREDTABLE(const TableDecl& decl, const rt::ClassInfo& klass) : decl_(decl), klass_(klass) {}
  const rt::ClassInfo& class_info() const override { return klass_; }
  rt::Array FIELDDESC() const override { return field_desc(decl_); }
  rt::Array INDEXLIST() const override { return index_list(decl_); }
  void PREINIT(const rt::Usual& arg) override;
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
  rt::Ref<DBFSERVER>& account_server() { return account_; }
  std::optional<bool>& share_mode() { return UDBFSHARED; }

 private:
  const TableDecl& decl_;
  const rt::ClassInfo& klass_;
  rt::Ref<DBFSERVER> account_;
};

// The same, for a table kept once per principal company.
class PDECLAREDTABLE : public PDBFSERVER {
 public:
  PDECLAREDTABLE(const TableDecl& decl, const rt::ClassInfo& klass) : decl_(decl), klass_(klass) {}
  const rt::ClassInfo& class_info() const override { return klass_; }
  rt::Array FIELDDESC() const override { return field_desc(decl_); }
  rt::Array INDEXLIST() const override { return index_list(decl_); }

 private:
  const TableDecl& decl_;
  const rt::ClassInfo& klass_;
};

// The migration of a declared table after the check run has rebuilt it
// from an older structure: the server (closed), its share mode and the old
// structure. False when it could not finish (it has said why in the log).
using Migration = std::function<bool(DECLAREDTABLE& table, const rt::Usual& old_structure)>;
void set_migration(std::string_view table, Migration m);

// The ClassInfo of a declared table without operations of its own, made
// and registered on first use (creation by name opens it shared with its
// index).
const rt::ClassInfo& declared_class(std::string_view name);

// Makes and registers a class served by the declaration of `table`, with
// the accesses and methods `extend` adds (they reach the server as a
// DBFSERVER, or a DECLAREDTABLE for a table not kept per principal). Done
// once per name; later calls return the class made first.
using ClassExtension = std::function<rt::ClassInfo(rt::ClassInfo&&)>;
const rt::ClassInfo& define_declared_class(std::string_view name, std::string_view table, ClassExtension extend);

// A server of a declared table opened with INIT's arguments.
rt::Ref<DBFSERVER> open_declared(std::string_view name, const InitArgs& args = {});

}  // namespace quim::data::accounting
