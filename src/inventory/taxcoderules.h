// The rules of renaming a tax code, callable without a window: the code
// proposed for a tax type under the code scheme, the rewrite of a format
// line and of the two code lists, whether a change may run, and the run of
// its twenty steps (TaxCodeChange), with the company's files held alone, a
// line per step in the company's step log, stopping cleanly between steps
// when aborted or when a step fails. Nothing here shows a box: a run
// answers with its report.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quim::data {
class DBFSERVER;
}

namespace quim::inventory {

// What the proposal reads of a tax type.
struct TaxTypeFacts {
  std::string TXSEQNO, TXFLAG;
  bool TXCSTFLAG = false, TXMRPFLAG = false, TXABTONMRP = false;
  double TXRSTRATE = 0, TXABTRATE = 0;
  // From the row `taxtype` stands on.
  static TaxTypeFacts of_row(data::DBFSERVER& taxtype);
};

// The parts of a code as the window shows them.
struct CodeParts {
  std::string side = "S";  // "S" or "P"
  bool inter_state = false;
  std::string letter;      // tax-type letter (local)
  std::string form;        // form letter (inter-state); "" when disabled
  std::string central;     // central slot of a C-form code; "" when disabled
  std::string slot;        // rate slot
  bool form_enabled = false, central_enabled = false;
  std::string code() const;  // GETTAXCODE of the parts
};

// The scheme code proposed for a tax type.
CodeParts propose_code(const TaxTypeFacts& type);

// A format line with every quoted old code (trimmed, then padded or cut to
// five characters; letter case not counted) replaced by the new one in
// upper case; the rest of the line keeps its case. Unchanged when the line
// holds no quoted old code.
std::string replace_quoted_code(std::string_view line, std::string_view old_code, std::string_view new_code);
// A "/"-separated code list of an invoice-number record: "/old/" becomes
// "/new/" unless the list names the new code too; a list without the
// trimmed old code has "/" + its first three characters + "/" replaced.
std::string change_code_list(std::string_view list, std::string_view old_code, std::string_view new_code);
// The settings' VAT invoice code list: upper-cased, three-character codes.
std::string change_vat_list(std::string_view list, std::string_view old_code, std::string_view new_code);

// Why a change may not run.
enum class ChangeRefusal { None, EmptyOld, BlankNew, Exists };
ChangeRefusal check_change(std::string_view old_code, std::string_view new_code, bool new_exists);

// One step of the run: its progress message, the table class and the field.
struct ChangeStep {
  const char* message;
  const char* table;
  const char* field;
};
const std::vector<ChangeStep>& change_steps();

// What a run did.
struct ChangeReport {
  bool held = false;            // the company's files were had alone
  std::vector<int> steps_done;  // 1 to 20, in order
  int failed_step = 0;          // the step that failed; 0: none
  bool aborted = false;
  std::string error;            // what failed, and where
  bool complete() const { return steps_done.size() == change_steps().size(); }
};

class TaxCodeChange {
 public:
  TaxCodeChange(std::string old_code, std::string new_code, bool sale_side)
      : old_(std::move(old_code)), new_(std::move(new_code)), sale_(sale_side) {}
  // Called before each step with its number and message; false stops the
  // run before that step.
  std::function<bool(int step, std::string_view message)> before_step;
  // The folder of the step log (the company's); empty: the tax-type table's.
  std::string log_folder;
  ChangeReport run();

 private:
  bool step(int n, const ChangeStep& s, std::string& error);
  bool formats(std::string& error);
  bool settings(std::string& error);
  void log(std::string_view line);
  std::string old_, new_;
  bool sale_;
  std::string log_path_;
};

// Rewrites the code lists of the VAT/MRP invoice-number records, when the
// company numbers VAT and MRP invoices apart (new code first, as callers
// pass it). False, with `error`, when the table cannot be read.
bool CHANGETAXCODE(std::string_view new_code, std::string_view old_code, std::string* error = nullptr);

}  // namespace quim::inventory
