#include "maintenance/defaults/codeblocks.h"

#include <set>

#include "data/accounting/books.h"
#include "data/accounting/vntype.h"
#include "data/inventory/masters/location.h"
#include "data/opened_table.h"
#include "maintenance/defaults/seeding.h"
#include "maintenance/defaults/texts.h"
#include "settings/constants.h"
#include "ui/dialogs/param_boxes.h"
#include "util/strings.h"

namespace quim::maintenance::defaults {

using rt::Usual;

namespace {

constexpr const char* kDocumentKinds[] = {"o", "t", "m", "C", "S", "A", "O", "P", "I"};

// Applies the plans to a table in the order of its key: a record found
// gets the texts its fields lack, under its own lock.
int apply(data::DBFSERVER& t, const std::vector<CodeBlockPlan>& plans, std::size_t width, const char* window_field,
          const char* block_field, CodeBlockResult& r) {
  int filled = 0;
  std::set<std::string> done;
  for (const CodeBlockPlan& p : plans) {
    const std::string key = key_of(p.key, width);
    if (!done.insert(key).second) continue;
    if (!seek_exact(t, key)) {
      r.missing.push_back(util::trim(key));
      continue;
    }
    // Read under the lock: another station may have just filled them.
    if (!t.RLOCK()) {
      r.locked.push_back(util::trim(key));
      continue;
    }
    auto empty = [&t](const char* f) { return util::trim(data::inventory::text_of(t.FIELDGET(Usual(f)))).empty(); };
    const bool window = empty(window_field), block = empty(block_field);
    if (!window && !block) {
      t.UNLOCK(t.RECNO());
      continue;
    }
    const bool ok = data::inventory::write_row(
        t,
        [&] {
          if (window) t.FIELDPUT(Usual(window_field), Usual(p.window));
          if (block) t.FIELDPUT(Usual(block_field), Usual(p.block));
        },
        "Filling the code blocks of " + util::trim(key), false);
    if (ok)
      ++filled;
    else
      r.failed.push_back(util::trim(key));
  }
  return filled;
}

std::vector<std::string> series_letters(const data::OpenedTable<data::inventory::SERIES>& rows) {
  std::vector<std::string> out;
  if (!rows) return out;
  for (rows->GOTOP(); !rows->EOF_(); rows->SKIP())
    out.push_back(data::inventory::text_of(rows->FIELDGET(Usual("SRSERIES"))).substr(0, 1));
  return out;
}

std::string listed(const std::vector<std::string>& keys) {
  constexpr std::size_t kShown = 20;
  std::string out;
  for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) out += (i ? ", " : "") + keys[i];
  if (keys.size() > kShown) out += " and " + std::to_string(keys.size() - kShown) + " more";
  return out;
}

}  // namespace

std::vector<CodeBlockPlan> voucher_type_plans(const std::vector<std::string>& series, const std::string& prefix,
                                              bool third_kind) {
  std::vector<CodeBlockPlan> out;
  for (const std::string& s : series)
    for (const char* kind : kDocumentKinds) {
      if (std::string_view(kind) == "A" && !third_kind) continue;
      if (const KindTexts* t = texts_of(code_block_texts(), kind)) out.push_back({prefix + kind + s, t->window, t->block});
    }
  for (const char* fixed : {"Rc", "CB"})
    if (const KindTexts* t = texts_of(code_block_texts(), fixed)) out.push_back({fixed, t->window, t->block});
  return out;
}

std::vector<CodeBlockPlan> book_plans(const std::vector<std::string>& series, const std::string& prefix) {
  std::vector<CodeBlockPlan> out;
  for (const std::string& s : series)
    for (const char* kind : {"C", "P"})
      if (const KindTexts* t = texts_of(book_code_block_texts(), kind)) out.push_back({prefix + kind + s, t->window, t->block});
  return out;
}

CodeBlockResult add_default_code_blocks() {
  CodeBlockResult r;
  const bool multi = settings::has_sysconst() && settings::sysconst().MULTIPCOMP;
  std::string prefix = multi && settings::has_vxconst() ? settings::vxconst().PCOMP.substr(0, 1) : std::string("1");
  if (prefix.empty()) prefix = "1";
  const bool third = settings::has_sysconst() && !util::trim(settings::sysconst().PKINVNAME).empty();

  std::vector<std::string> series;
  {
    data::OpenedTable<data::inventory::SERIES> rows(
        {.access = data::Access::ReadOnly, .order = Usual("SR_SR"), .optional = true, .quiet = true});
    if (!rows && !rows.missing()) r.opened = false;
    series = series_letters(rows);
  }
  {
    data::OpenedTable<data::accounting::VNTYPE> types({.order = Usual("VT_SR"), .optional = true, .quiet = true});
    if (types)
      r.voucher_types_filled = apply(*types, voucher_type_plans(series, prefix, third), 3, "VTWBLOCK", "VTBLOCK", r);
    else
      r.opened = false;
  }
  {
    data::OpenedTable<data::accounting::BKTYPE> books({.order = Usual("BK_SR"), .optional = true, .quiet = true});
    if (books)
      r.books_filled = apply(*books, book_plans(series, prefix), 2, "BKWBLOCK", "BKBLOCK", r);
    else
      r.opened = false;
  }
  return r;
}

std::string completed_text(const CodeBlockResult& r) {
  std::string text = "Completed...";
  if (!r.opened) text += "\r\nThe voucher types, book designs or series could not all be opened.";
  if (!r.locked.empty()) text += "\r\nIn use at another station, not filled: " + listed(r.locked);
  if (!r.failed.empty()) text += "\r\nCould not be written: " + listed(r.failed);
  // Most series have only some of the document kinds: the codes without a
  // record are counted, not listed.
  if (!r.missing.empty())
    text += "\r\n" + std::to_string(r.missing.size()) + " code(s) without a voucher type or book design passed over.";
  return text;
}

bool ADDDEFAULTCB(gui::Window& shell) {
  if (!ui::boxes::yes_no(&shell, "Default CodeBlocks", "Do you want to add default CodeBlock ?")) return false;
  const CodeBlockResult r = add_default_code_blocks();
  if (!shell.destroyed()) ui::boxes::info(&shell, "Default CodeBlock", completed_text(r));
  return true;
}

}  // namespace quim::maintenance::defaults
