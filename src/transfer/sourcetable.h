// A table of the books read by an export: opened shared and read only,
// with its order chosen, fields found once by name and read by position.
// Lookups into master tables remember what they found, so that each code
// is sought once per run.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"

namespace quim::transfer {

// A failure that ends the export with its message.
// What a run-time error of the table layer says, with the file it names.
std::string error_text(const rt::RuntimeError& e);

// Runs `body` with the table layer's faults thrown (FaultsThrow below) and
// gives the text of the failure that ended it: an ExportFailure's or a
// run-time error's; empty when it ran through. Other exceptions pass.
std::string failure_of(const std::function<void()>& body);

class ExportFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// While it lives, a fault of the table layer comes back as an exception
// instead of the program's error box.
class FaultsThrow {
 public:
  FaultsThrow();

 private:
  rt::ErrorBlockGuard guard_;
};

class SourceTable {
 public:
  // Opens the table class `cls` of `folder` in `order` (0 or empty: record
  // order). A missing file: false when `required` is false, else
  // ExportFailure. A damaged or held file: ExportFailure.
  bool open_class(const char* cls, const std::string& folder, std::string_view order, bool required);
  // The same with a server of the class made by the caller (not yet INIT).
  bool open_server(rt::Ref<data::DBFSERVER> s, const std::string& folder, std::string_view order, bool required);
  template <class T>
  bool open(const std::string& folder, std::string_view order, bool required) {
    return open_server(rt::Ref<data::DBFSERVER>(rt::make_ref<T>()), folder, order, required);
  }
  // Opens a plain DBF file of `folder` by name, without its index: it is
  // read in record order. The file name is found in any case.
  bool open_file(std::string_view file, const std::string& folder, bool required);
  bool present() const { return server_ != nullptr; }
  const std::string& name() const { return name_; }

  // The position of a field (by declared symbol or stored name); 0 when the
  // table has none and `required` is false, else ExportFailure.
  int pos(std::string_view field, bool required = true) const;
  bool has(std::string_view field) const { return pos(field, false) != 0; }
  // The stored width of a field (ExportFailure when there is none).
  int field_width(std::string_view field) const;
  // The stored decimals of the field at `pos` (0 for none).
  int decimals(int pos) const;

  std::string text(int pos);     // as stored, blanks kept; "" for pos 0
  std::string trimmed(int pos);  // without surrounding blanks
  double number(int pos);        // 0 for pos 0 or a blank field
  rt::Date date(int pos);        // empty for pos 0
  bool logic(int pos);

  // The key width of the current order (padded seeks match whole keys).
  int key_width();
  // Seeks `key` padded with blanks to the key width; soft stops on the
  // next greater key.
  bool seek(const std::string& key, bool soft = false);
  bool seek_prefix(const std::string& key);
  // Seeks `key` as given; soft stops on the next greater key.
  bool seek_key(const rt::Usual& key, bool soft) { return server_->SEEK(key, rt::Usual(soft)); }
  void go_top() { server_->GOTOP(); }
  void go_to(std::int64_t recno) { server_->GOTO(recno); }
  void skip() { server_->SKIP(1); }
  bool eof() const { return server_->EOF_(); }
  std::int64_t recno() const { return server_->RECNO(); }
  std::int64_t lastrec() const { return server_->LASTREC(); }
  // The key expression of the current order; "" in record order.
  std::string order_key() const { return server_->INDEXKEY(); }
  // The current order by number (0: record order), and a change to another
  // order the table has.
  int order_number() const { return server_->INDEXORD(); }
  void set_order_number(int n) { server_->SETORDER(rt::Usual(n)); }
  data::DBFSERVER* server() { return server_.get(); }

  void close();
  ~SourceTable() { close(); }

 private:
  bool open_made(rt::Ref<data::DBFSERVER> s, std::string_view order, bool required);
  rt::Ref<data::DBFSERVER> server_;
  std::string name_;
  int key_width_ = -1;
};

// " "-filled right-aligned text: PADL(ALLTRIM(s), width).
std::string pad_left(std::string_view s, std::size_t width, char fill = ' ');
std::string pad_right(std::string_view s, std::size_t width, char fill = ' ');
std::string trim(std::string_view s);
// Without trailing blanks: a code as stored, its leading blanks kept (a
// right-aligned code is another code than the same characters on the left).
std::string rtrim(std::string_view s);
std::string digits(long n, int width);  // PadL(n, width, "0"), never shorter than n

}  // namespace quim::transfer
