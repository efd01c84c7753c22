// One transfer file being written by an export run, and the run's set of
// them.
//
// A file is made under a temporary name beside its final one ("~" before
// the name), filled row by row in memory, written in one go with its index
// built, and only renamed over the month's file when the whole run has
// succeeded (TransferSet::commit). Whatever is not committed is erased when
// the set goes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/date.h"
#include "transfer/orx/naming.h"

namespace quim::transfer {

// Why the file at `path` cannot be read as a transfer file of `kind` (a
// header or records that do not add up, a field of the layout missing or
// of another type), naming what is wrong; empty when it reads.
std::string transfer_file_problem(FileKind kind, const std::string& path);

class TransferFile {
 public:
  TransferFile(FileKind kind, std::string folder, std::string name);
  ~TransferFile();
  TransferFile(const TransferFile&) = delete;
  TransferFile& operator=(const TransferFile&) = delete;

  // Creates the empty file under its temporary name with the class's
  // structure. False with `error` naming the file when it cannot.
  bool create(std::string& error);

  // A new blank row; the setters fill it. Fields not named stay blank.
  void row();
  // Text cut or filled with blanks to the field's width.
  void text(std::string_view field, std::string_view value);
  // A number rounded to the field's decimals, half away from zero; one that
  // still does not fit is written as "*" and listed in the warnings.
  void number(std::string_view field, double value);
  void date(std::string_view field, rt::Date value);
  // Text into a row already made (0 the first).
  void text_at(long row, std::string_view field, std::string_view value);

  long rows() const { return static_cast<long>(records_.size()); }
  const std::string& name() const { return name_; }
  const std::string& folder() const { return folder_; }
  std::string final_path() const;
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Writes the rows and builds the index under the temporary name. False
  // with `error` when it cannot.
  bool finish(std::string& error);

 private:
  friend class TransferSet;
  struct Field {
    std::string name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
    int offset = 0;
  };
  const Field* field(std::string_view name) const;
  mutable std::vector<std::pair<std::string_view, const Field*>> seen_;
  void put(const Field& f, std::string_view bytes, std::string* record = nullptr);
  void erase_temporary();

  FileKind kind_;
  std::string folder_;  // with a trailing "/"
  std::string name_;    // final name, "S012K043.Dbf"
  std::string temp_name_;
  std::vector<Field> fields_;
  int record_length_ = 0;
  std::vector<std::string> records_;
  std::vector<std::string> warnings_;
  std::vector<std::string> made_;  // temporary files on disk (data, index)
};

// The files of one run. commit() puts them all in place of the month's
// files, or none: every new file is synced first, each old one keeps a
// second name while the new one replaces it in one rename, and the old
// ones are put back when a later step fails.
class TransferSet {
 public:
  TransferFile& add(FileKind kind, const std::string& folder, const std::string& name);
  std::vector<std::unique_ptr<TransferFile>>& files() { return files_; }
  bool commit(std::string& error);

 private:
  std::vector<std::unique_ptr<TransferFile>> files_;
};

}  // namespace quim::transfer
