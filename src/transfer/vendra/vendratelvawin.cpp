#include "transfer/vendra/vendratelvawin.h"

#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "transfer/telva/telvawin.h"
#include "transfer/vendra/vendrawin.h"
#include "ui/controls/pickedits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::transfer {

using rt::Symbol;
using rt::Usual;

namespace {

const gui::DialogTemplate& telva_vendra_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "ODBCDATASOURCE", "", {90, 13, 152, 11}},
      {"TBSINGLELINEEDIT", "ODBCDATANAME", "", {90, 27, 152, 11}},
      {"TBSINGLELINEEDIT", "MUSERNAME", "", {90, 40, 152, 11}},
      {"TBSINGLELINEEDIT", "MPASSWARD", "", {90, 54, 152, 11}, gui::tpl::Masked},
      {"TBFOLDERDIALOGSLE", "MPATH", "", {90, 68, 152, 11}},
      {"TBPUSHBUTTON", "PBSAVE", "Save", {175, 81, 67, 16}},
      {"TBDATESLE", "MDATEFROM", "", {75, 108, 45, 11}, 0, 0, -1, nullptr, {}, {}, nullptr, "Date:"},
      {"TBDATESLE", "MDATEUPTO", "", {204, 108, 46, 11}, 0, 0, -1, nullptr, {}, {}, nullptr, "Date:"},
      {"TBPUSHBUTTON", "PBEXPORT", "Export", {153, 124, 47, 13}},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {204, 124, 47, 13}},
      {"TBFIXEDTEXT", "MDATEFROMFX", "Export Date From:", {4, 108, 69, 8}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MDATEUPTOFX", "Export Date Upto:", {125, 108, 73, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SOURCE1", "Export File Path", {10, 68, 64, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DATANAME2", "Passward", {9, 54, 62, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DATANAME1", "User Name", {10, 40, 62, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DATANAME", "DataBase Name", {10, 27, 62, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SOURCE", "Data Sever Name", {10, 14, 74, 11}, 0, 0, -1, bold},
      {"TBGROUPBOX", "ODBCFRAME", "Define Data Source", {4, 5, 246, 94}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{
      "TELVAVendra", 258, 140, ui::dialog_font(), "Export Telva Data From Vendra", controls};
  return t;
}

rt::Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }

// The program's batch-number width, 10 without global constants.
std::size_t batch_width() {
  const long w = settings::global_long("BHNOWIDTH");
  return w > 0 ? static_cast<std::size_t>(w) : 10;
}

}  // namespace

rt::Ref<TELVAVENDRA> TELVAVENDRA::open(rt::Ref<gui::Window> owner, std::string_view stockist_code,
                                       bool rural) {
  auto w = rt::make_ref<TELVAVENDRA>();
  w->STKCODE = std::string(stockist_code);
  w->LRURAL = rural;
  gui::Window::construct(*w, std::move(owner));
  w->SHOW();
  if (!w->destroyed()) w->SHOWINCENTER();
  if (!w->settings_notice_.empty()) util::error_box(std::exchange(w->settings_notice_, {}));
  return w;
}

void TELVAVENDRA::INIT() {
  ui::build_template(*this, telva_vendra_template(),
                     [](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
                       if (t.klass == "TBFOLDERDIALOGSLE") return rt::make_ref<ui::TBFOLDERDIALOGSLE>(t.name);
                       return {};
                     });
}

void TELVAVENDRA::POSTINIT() {
  settings_notice_ = show_vendra_settings(*this);
  ui::TBDATAWINDOW::POSTINIT();
}

void TELVAVENDRA::DESTROY() { ui::TBDATAWINDOW::DESTROY(); }

Usual TELVAVENDRA::value(const char* name) const { return ui::control_value(*this, name); }

VendraSettings TELVAVENDRA::settings() const { return vendra_settings_in(*this); }

TextPeriod TELVAVENDRA::period() const { return {date_of(value("MDATEFROM")), date_of(value("MDATEUPTO"))}; }

bool TELVAVENDRA::PBSAVE() {
  save_vendra_settings_from(*this);
  return true;
}

bool TELVAVENDRA::PBEXPORT() {
  rt::Ref<TELVAVENDRA> keep(this);
  const VendraSettings s = settings();
  if (const std::string problem = telva_entry_problem(s.folder, period(), true, ""); !problem.empty()) {
    last_error_ = problem;
    util::error_box(problem);
    return true;
  }
  if (LRURAL)
    EXPORTSALESRURAL();
  else
    EXPORTSALES();
  return true;
}

VendraTextRequest TELVAVENDRA::request() const {
  VendraTextRequest r;
  r.settings = settings();
  r.stockist_code = STKCODE;
  r.period = period();
  r.batch_width = batch_width();
  rt::Ref<gui::Window> shell = owner();
  r.status = [shell](const std::string& t) {
    if (shell && !shell->destroyed() && shell->has_method(Symbol("STATUSMESSAGE")))
      shell->send(Symbol("STATUSMESSAGE"), {Usual(t)});
    else if (gui::has_host())
      gui::host().status_text(t);
  };
  return r;
}

bool TELVAVENDRA::finish(bool ok, const std::string& error, const std::string& archive,
                         const std::vector<std::string>& warnings) {
  last_error_ = ok ? std::string() : (error.empty() ? "The export failed." : error);
  last_archive_ = archive;
  if (!ok) {
    util::error_box(last_error_);
    return false;
  }
  if (!warnings.empty()) {
    util::warning_box("Warning", misfit_message(warnings, "places"));
  }
  util::info_box("Information", "Completed");
  return true;
}

bool TELVAVENDRA::EXPORTSALES() {
  rt::Ref<TELVAVENDRA> keep(this);
  const TextExportResult r = export_vendra_plain(request());
  return finish(r.ok, r.error, r.archive, r.warnings);
}

bool TELVAVENDRA::EXPORTSALESRURAL() {
  rt::Ref<TELVAVENDRA> keep(this);
  VendraTextRequest q = request();
  q.confirm_no_documents = [](const std::string& question) { return util::yes_no_box("Export", question); };
  const RuralExportResult r = export_vendra_rural(q);
  // Declined for want of documents: the window stays with its entries.
  if (r.declined) return false;
  return finish(r.ok, r.error, r.archive, {});
}

void TELVAVENDRA::on_button_click(gui::Control& c) {
  rt::Ref<TELVAVENDRA> keep(this);
  const Symbol n = c.name();
  if (n == Symbol("PBSAVE")) {
    PBSAVE();
  } else if (n == Symbol("PBEXPORT")) {
    PBEXPORT();
  } else if (n == Symbol("PBEXIT")) {
    DESTROY();
  } else {
    ui::TBDATAWINDOW::on_button_click(c);
  }
}

const rt::ClassInfo& TELVAVENDRA::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TELVAVENDRA& { return static_cast<TELVAVENDRA&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TELVAVENDRA", &ui::TBDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TELVAVENDRA>()); })
          .method("PBSAVE", [self](rt::Object& o, Args) { return Usual(self(o).PBSAVE()); })
          .method("PBEXPORT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXPORT()); })
          .method("EXPORTSALES", [self](rt::Object& o, Args) { return Usual(self(o).EXPORTSALES()); })
          .method("EXPORTSALESRURAL",
                  [self](rt::Object& o, Args) { return Usual(self(o).EXPORTSALESRURAL()); });
  return c;
}

void register_telva_vendra_window() { rt::register_class(TELVAVENDRA::klass()); }

}  // namespace quim::transfer
