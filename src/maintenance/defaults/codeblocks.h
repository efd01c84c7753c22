// The default code blocks: the standard texts written into the empty
// code-block fields of the voucher types (VTWBLOCK, VTBLOCK) and of the
// sales and purchase registers (BKWBLOCK, BKBLOCK). A field that holds text
// keeps it; a voucher type or book the company lacks is passed over, and a
// record another station holds is left and named.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/window.h"

namespace quim::maintenance::defaults {

// One planned change: the key sought, the window text and the block text.
struct CodeBlockPlan {
  std::string key;
  std::string window;
  std::string block;
};

// The voucher-type changes for every series of the company, then the
// receipt's and the cash book's; `prefix` is the principal code ("1"
// without principals), `third_kind` whether PKINVNAME names the third
// invoice kind.
std::vector<CodeBlockPlan> voucher_type_plans(const std::vector<std::string>& series, const std::string& prefix,
                                              bool third_kind);
// The register changes for every series (a book number holds two
// characters, so every series reaches the same two books).
std::vector<CodeBlockPlan> book_plans(const std::vector<std::string>& series, const std::string& prefix);

// What a run did.
struct CodeBlockResult {
  int voucher_types_filled = 0;
  int books_filled = 0;
  std::vector<std::string> locked;   // keys whose record another station held
  std::vector<std::string> missing;  // keys the company has no record of
  std::vector<std::string> failed;   // keys whose write failed
  bool opened = true;                // false: a table could not be opened
};

// Fills the empty code-block fields of the current company; no question,
// no message.
CodeBlockResult add_default_code_blocks();

// The closing text: "Completed..." and what was passed over.
std::string completed_text(const CodeBlockResult& r);

// The main window's command: asks first (No: false, nothing opened), then
// fills and tells what it did.
bool ADDDEFAULTCB(gui::Window& shell);

}  // namespace quim::maintenance::defaults
