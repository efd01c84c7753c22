// TRANSFERFORMATDESC: carries the formats an older installation kept outside
// the format table into it, once, when the table is made or restructured.
// Older installations named a document's format in a description table
// ("FmtDesc.Dbf", one per principal when the company keeps several) or in
// the document's saved print parameters (".REP"). Each legacy format gets a
// master row whose description is its text file's name, and that text
// file's statements as its lines.
//
// Promises:
//  - A legacy format whose type and file already have a master row is
//    skipped, so that a second run adds nothing twice.
//  - With several principals, each principal's parameter files are read
//    under that principal's own prefix.
//  - A missing parameter file, an empty saved file name or a missing
//    description table only means that nothing is carried over for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/object.h"

namespace quim::report::formats {
class FORMAT;
}

namespace quim::report::fmtdoc {

// The document type a description table's series code stands for: the
// invoice group for a last letter S, C, A or O, the packing slip for K,
// the code itself otherwise.
std::string legacy_document_type(std::string_view series);

// The stationery of a legacy format: 0 plain ("Plain", "PI"), 1 pre-printed.
long legacy_stationery(std::string_view stationery);

// The legacy parameter files in the order they are carried over: {file,
// document type}; P is the principal prefix; rows 1 to 5 are the invoice and
// packing-slip files, read only where there is no description table.
struct LegacyParameterFile {
  std::string file;
  std::string type;
};
std::vector<LegacyParameterFile> legacy_parameter_files(std::string_view prefix, bool invoice_rows,
                                                         bool other_rows);

class TRANSFERFORMATDESC final : public rt::Object {
 public:
  TRANSFERFORMATDESC();
  ~TRANSFERFORMATDESC() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool START();
  // One legacy format: from the parameter set named by parameter_file, or
  // (direct) from the file and stationery given.
  void TRANSFERDESC(std::string_view parameter_file, std::string_view description, std::string_view type,
                    std::string file = {}, std::string stationery = {}, bool direct = false);

  std::string MDESC;
  std::string MFILE;
  rt::Ref<formats::FORMAT> OFORMAT;

  // The masters appended by this run, for the caller's summary.
  long transferred() const { return transferred_; }

 private:
  void transfer_description_table(std::string_view file);
  bool master_exists(std::string_view type, std::string_view file);
  long transferred_ = 0;
};

void register_format_transfer();

}  // namespace quim::report::fmtdoc
