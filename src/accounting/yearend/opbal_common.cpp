#include "accounting/yearend/opbal_common.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/windows/datawindow.h"
#include "util/money.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/server_guards.h"
#include "util/tablestate.h"

namespace quim::accounting::yearend {

using rt::Symbol;
using rt::Usual;

namespace {

std::string text_of(util::TableServer& s, const char* field) { return rt::text_or_empty(s.FIELDGET(Usual(field))); }

std::string canonical(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(folder), ec);
  if (ec) p = std::filesystem::path(folder);
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

void send_to_shell(const char* command, std::initializer_list<Usual> args) {
  ui::FrameworkServices& f = ui::framework_services();
  rt::Object* shell = f.main_window ? f.main_window() : nullptr;
  if (!shell || !shell->has_method(Symbol(command))) return;
  shell->send(Symbol(command), args);
}

}  // namespace

std::string absolute_company_folder(std::string_view stored) {
  std::string s = util::trim(stored);
  for (char& c : s)
    if (c == '\\') c = '/';
  if (s.size() >= 2 && s[1] == ':') s = s.substr(2);
  if (s.empty()) return {};
  std::string folder = s.front() == '/' ? s : util::program_dir() + "/" + s;
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::vector<CompanyRow> company_rows() {
  std::vector<CompanyRow> out;
  rt::SettingGuard<std::string> in_program(&rt::RunSettings::default_dir, util::program_dir() + "/");
  rt::Ref<util::TableServer> list;
  try {
    list = util::services().open_company_table ? util::services().open_company_table()
                                               : util::open_table_class(Symbol("COMPANY"));
  } catch (const rt::RuntimeError& e) {
    // No company list (a folder without one): no company to offer.
    util::error_box(std::string("The company list could not be opened.\r\n") + e.what());
    return out;
  }
  if (!list) return out;
  util::CloseOnExit close(list);
  for (list->GOTOP(); !list->EOF_(); list->SKIP(1)) {
    CompanyRow r;
    r.code = util::trim(text_of(*list, "COISNO"));
    r.name = util::trim(text_of(*list, "CONAME"));
    r.folder = absolute_company_folder(text_of(*list, "CODIR"));
    const Usual s = list->FIELDGET(Usual("COSTARTDT")), e = list->FIELDGET(Usual("COENDDT"));
    r.start = s.is_date() ? s.as_date() : rt::Date();
    r.end = e.is_date() ? e.as_date() : rt::Date();
    out.push_back(std::move(r));
  }
  return out;
}

std::optional<CompanyRow> company_by_code(std::string_view code) {
  const std::string want = rt::upper_ascii(util::trim(code));
  if (want.empty()) return std::nullopt;
  for (CompanyRow& r : company_rows())
    if (rt::upper_ascii(r.code) == want) return r;
  return std::nullopt;
}

std::optional<CompanyRow> current_company_row() {
  const std::string here = canonical(rt::settings().default_dir);
  for (CompanyRow& r : company_rows())
    if (!r.folder.empty() && canonical(r.folder) == here) return r;
  return std::nullopt;
}

rt::Date accounts_start(const std::optional<CompanyRow>& current) {
  if (current && !current->start.empty()) return current->start;
  const rt::Date start = settings::global_date("STARTFY");
  return start.empty() ? settings::global_date("SDATE") : start;
}

bool is_previous_year(const CompanyRow& row, rt::Date sdate, const std::optional<CompanyRow>& current, bool by_code) {
  if (sdate.empty() || row.end.empty() || row.end != sdate - 1) return false;
  if (!current) return true;
  if (by_code) return rt::upper_ascii(row.code) != rt::upper_ascii(current->code);
  return row.name != current->name;
}

rt::Array previous_year_items(bool by_code) {
  const std::optional<CompanyRow> current = current_company_row();
  const rt::Date start = accounts_start(current);
  rt::Array items;
  for (const CompanyRow& r : company_rows())
    if (is_previous_year(r, start, current, by_code))
      items.add(Usual(rt::Array{Usual(util::company_row_text(Usual(r.name), Usual(r.start), Usual(r.end))),
                                Usual(r.code)}));
  return items;
}

data::OpenedTable<data::DBFSERVER> open_year_table(const char* table, const std::string& folder, const char* order,
                                                   data::Access access, bool optional) {
  data::InitArgs args;
  if (!folder.empty()) args.folder = Usual(folder);
  data::OpenAs how;
  how.access = access;
  if (order) how.order = Usual(order);
  how.optional = optional;
  how.quiet = true;
  return data::OpenedTable<data::DBFSERVER>(data::create_table(Symbol(table), data::unopened(args)), how);
}

bool folder_has_file(const std::string& folder, std::string_view file) {
  if (folder.empty()) return false;
  std::string path = folder;
  if (path.back() != '/') path += '/';
  return util::find_file(path + std::string(file)).has_value();
}

void validate_balances() { send_to_shell("BAL_VALID", {Usual(true)}); }

void repost_links() { send_to_shell("BAL_VALIDUPDLINK", {Usual(true)}); }

void mark_balances_changed() { settings::set_global("FLAGG", Usual(true)); }

bool same_amount(double a, double b) { return money::same(a, b); }

// ---------------------------------------------------------------- the source-company windows

std::string chosen_source_code(ui::ParamWindowBase* w) {
  if (!w) return {};
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(w->GETCONTROL(Symbol("MCOMPANY"))))
    return util::trim(rt::text_or_empty(box->VALUE()));
  return util::trim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("MCOMPANY"))));
}

std::string left_source_box(ui::ParamWindowBase* w, gui::Control* c, bool got_focus) {
  if (!w || !c || got_focus || c->name() != Symbol("MCOMPANY")) return {};
  return chosen_source_code(w);
}

bool refuse_source(ui::ParamWindowBase* w, gui::Control* box, gui::Window* owner, std::string_view caption,
                   std::string_view text) {
  ui::boxes::info(owner, caption, text);
  box->set_value(Usual(std::string()));
  if (auto* win = dynamic_cast<gui::Window*>(w)) win->set_focus(box);
  return false;
}

bool source_confirmed(ui::ParamWindowBase* w, std::string& code, const std::function<bool(gui::Control*)>& check) {
  code = chosen_source_code(w);
  gui::Control* box = w ? w->GETCONTROL(Symbol("MCOMPANY")) : nullptr;
  if (code.empty()) {
    util::error_box("Select Source Company");
    if (box)
      if (auto* win = dynamic_cast<gui::Window*>(w)) win->set_focus(box);
    return false;
  }
  return !box || check(box);
}

rt::Ref<ui::PARAMETERWINDOW> new_source_window(rt::Ref<gui::Window> owner) {
  auto w = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*w, std::move(owner));
  return w;
}

bool show_source_window(rt::Ref<ui::PARAMETERWINDOW>& w, std::string_view caption, rt::Object& task) {
  w->DRAWPARAM(Usual(std::string(caption)), {}, Usual(rt::Ref<rt::Object>(&task)), Usual(true));
  if (w->destroyed()) return false;
  const bool ok = w->SHOW(Usual());
  w = {};
  return ok;
}

rt::Ref<gui::Window> window_arg(std::span<const Usual> a, std::size_t i) {
  if (i >= a.size() || !a[i].is_object()) return {};
  return rt::ref_cast<gui::Window>(a[i].as_object());
}

ui::ParamWindowBase* param_window_arg(std::span<const Usual> a, std::size_t i) {
  return i < a.size() && a[i].is_object() ? dynamic_cast<ui::ParamWindowBase*>(a[i].as_object().get()) : nullptr;
}

gui::Control* control_arg(std::span<const Usual> a, std::size_t i) {
  return i < a.size() && a[i].is_object() ? dynamic_cast<gui::Control*>(a[i].as_object().get()) : nullptr;
}

}  // namespace quim::accounting::yearend
