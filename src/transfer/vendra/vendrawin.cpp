#include "transfer/vendra/vendrawin.h"

#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "transfer/orx/packing.h"
#include "transfer/orx/viewer.h"
#include "transfer/session.h"
#include "ui/controls/edits.h"
#include "ui/controls/pickedits.h"
#include "ui/controls/smallcontrols.h"
#include "ui/dialogs/progresswin.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::transfer {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::DialogTemplate& vendra_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"TBGROUPBOX", "ODBCFRAME", "Define Data Source", {4, 5, 246, 94}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "ODBCDATASOURCE", "", {90, 13, 152, 11}},
      {"TBSINGLELINEEDIT", "ODBCDATANAME", "", {90, 27, 152, 11}},
      {"TBSINGLELINEEDIT", "MUSERNAME", "", {90, 40, 152, 11}},
      {"TBSINGLELINEEDIT", "MPASSWARD", "", {90, 54, 152, 11}, gui::tpl::Masked},
      {"TBFOLDERDIALOGSLE", "MPATH", "", {90, 68, 152, 11}},
      {"TBPUSHBUTTON", "PBSAVE", "Save", {175, 81, 67, 16}},
      {"TBRADIOBUTTONGROUP", "MOPTION", "Select option", {4, 100, 116, 111}},
      {"TBRADIOBUTTON", "ORXEXPORTSALESFILES", "Export Data To ORX Files", {8, 110, 107, 10}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "VIEWSALESTRANSFILE", "View Transaction File", {8, 129, 101, 9}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "VIEWSALESPRODFILE", "View Product File", {8, 147, 90, 9}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "VIEWSALESCUSTFILE", "View Customer File", {7, 164, 90, 10}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "TRANSFERSALESFILES", "Transfer Files To ORX", {8, 182, 98, 10}, 0, 0, -1, bold},
      {"TBRADIOBUTTONGROUP", "MTRANSFEROPTION", "Transfer Detail", {122, 100, 128, 111}},
      {"TBEXPIRYSLE", "MDATEFROM", "", {199, 112, 48, 11}},
      {"TBCHECKBOX", "TRANSFRQTY", "Transfer Free Scheme Detail", {124, 136, 124, 11}, 0, 0, -1, bold},
      {"TBCHECKBOX", "TRANSDISC", "Transfer Discount Detail", {124, 152, 116, 11}, 0, 0, -1, bold},
      {"TBCHECKBOX", "TRANSADDR", "Transfer Customer Address", {124, 168, 118, 11}, 0, 0, -1, bold},
      {"TBCHECKBOX", "TRANSTEL", "Transfer Customer Tel. No.", {124, 183, 118, 11}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBOK", "OK", {104, 221, 67, 15}},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {173, 221, 67, 15}},
      {"TBFIXEDTEXT", "SC_DATANAME", "DataBase Name", {10, 27, 62, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SOURCE", "Data Sever Name", {10, 14, 74, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SOURCE1", "Export File Path", {10, 68, 64, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SOURCE2", "Enter Month/Year for Data Transfer", {124, 110, 72, 21}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DATANAME1", "User Name", {10, 40, 62, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DATANAME2", "Passward", {9, 54, 62, 11}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"ORXVendraGraph", 259, 245, ui::dialog_font(), "ORX For Vendra Graph", controls};
  return t;
}

constexpr const char* kSettingEdits[5] = {"ODBCDATASOURCE", "ODBCDATANAME", "MPATH", "MUSERNAME", "MPASSWARD"};
constexpr const char* kExportControls[6] = {"MDATEFROM", "MTRANSFEROPTION", "TRANSFRQTY",
                                            "TRANSDISC", "TRANSADDR",      "TRANSTEL"};


// The progress window of a run, owned by the main window and closed however
// the run ends.
class RunProgress {
 public:
  explicit RunProgress(rt::Ref<gui::Window> owner) : w_(rt::make_ref<ui::SCROLLBARPROCESS>()) {
    gui::Window::construct(*w_, std::move(owner));
    w_->SHOW(Usual(), Usual());
    w_->CAPTION("Please Wait");
  }
  ~RunProgress() {
    if (w_ && !w_->destroyed()) w_->DESTROY();
  }
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;
  bool step(const ExportProgress& p) {
    if (w_->destroyed()) return true;
    w_->CAPTION(p.title);
    w_->UPDATEVALUE(Usual(static_cast<long>(p.step)), Usual(static_cast<long>(p.total)), Usual(p.text));
    return true;
  }

 private:
  rt::Ref<ui::SCROLLBARPROCESS> w_;
};

}  // namespace

VendraSettings vendra_settings_in(const gui::Window& w) {
  VendraSettings s;
  s.server = rt::text_or_empty(ui::control_value(w, "ODBCDATASOURCE"));
  s.database = rt::text_or_empty(ui::control_value(w, "ODBCDATANAME"));
  s.folder = rt::text_or_empty(ui::control_value(w, "MPATH"));
  s.user = rt::text_or_empty(ui::control_value(w, "MUSERNAME"));
  s.password = rt::text_or_empty(ui::control_value(w, "MPASSWARD"));
  return s;
}

std::string show_vendra_settings(gui::Window& w) {
  std::string notice;
  const VendraSettings s = load_vendra_settings(util::data_path(kVendraSettingsFile), &notice);
  const std::string values[5] = {s.server, s.database, s.folder, s.user, s.password};
  for (int i = 0; i < 5; ++i) ui::set_control_value(w, kSettingEdits[i], Usual(values[i]));
  return notice;
}

void save_vendra_settings_from(const gui::Window& w) {
  std::string error;
  if (!save_vendra_settings(util::data_path(kVendraSettingsFile), vendra_settings_in(w), &error))
    util::error_box(error);
}

rt::Ref<ORXVENDRAGRAPH> ORXVENDRAGRAPH::open(rt::Ref<gui::Window> owner, std::string_view stockist_code) {
  auto w = rt::make_ref<ORXVENDRAGRAPH>();
  w->MSTKCODE = std::string(stockist_code);
  gui::Window::construct(*w, std::move(owner));
  w->SHOW();
  if (!w->destroyed()) w->SHOWINCENTER();
  if (!w->settings_notice_.empty()) util::error_box(std::exchange(w->settings_notice_, {}));
  return w;
}

void ORXVENDRAGRAPH::INIT() {
  ui::build_template(*this, vendra_template(), [](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
    if (t.klass == "TBEXPIRYSLE") return rt::make_ref<ui::TBEXPIRYSLE>(t.name);
    if (t.klass == "TBFOLDERDIALOGSLE") return rt::make_ref<ui::TBFOLDERDIALOGSLE>(t.name);
    if (t.klass == "TBCHECKBOX") {
      auto c = rt::ref_cast<ui::TEXTCONTROL>(ui::make_template_control(t));
      c->FIELDSPEC(rt::make_ref<data::LOGICALFS>());
      return c;
    }
    return {};
  });
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MOPTION")))) {
    auto pair = [](const char* button, const char* v) { return Usual(Array{Usual(Symbol(button)), Usual(v)}); };
    group->FILLUSING(Usual(Array{pair("ORXEXPORTSALESFILES", "E"), pair("VIEWSALESTRANSFILE", "T"),
                                 pair("VIEWSALESPRODFILE", "P"), pair("VIEWSALESCUSTFILE", "C"),
                                 pair("TRANSFERSALESFILES", "F")}));
  }
  for (const char* box : {"TRANSFRQTY", "TRANSDISC", "TRANSADDR", "TRANSTEL"}) set_value(box, Usual(false));
}

void ORXVENDRAGRAPH::POSTINIT() {
  settings_notice_ = show_vendra_settings(*this);
  if (gui::Control* b = control(Symbol("ORXEXPORTSALESFILES"))) set_focus(b);
  ui::TBDATAWINDOW::POSTINIT();
}

void ORXVENDRAGRAPH::SHOW() {
  set_value("MOPTION", Usual("E"));
  set_export_controls();
  ui::TBDATAWINDOW::SHOW();
}

void ORXVENDRAGRAPH::DESTROY() { ui::TBDATAWINDOW::DESTROY(); }

Usual ORXVENDRAGRAPH::value(const char* name) const { return ui::control_value(*this, name); }

void ORXVENDRAGRAPH::set_value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }

VendraSettings ORXVENDRAGRAPH::settings() const { return vendra_settings_in(*this); }

bool ORXVENDRAGRAPH::PBSAVE() {
  save_vendra_settings_from(*this);
  return true;
}

void ORXVENDRAGRAPH::set_export_controls() {
  const bool on = rt::text_or_empty(value("MOPTION")) == "E";
  for (const char* name : kExportControls)
    if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}

bool ORXVENDRAGRAPH::VIEWSALESTRANSFILE() {
  if (rt::Ref<gui::Window> o = owner(); o && o->has_method(Symbol("VIEWSALESTRANSFILE")))
    o->send(Symbol("VIEWSALESTRANSFILE"));
  return true;
}

bool ORXVENDRAGRAPH::PBOK() {
  rt::Ref<ORXVENDRAGRAPH> keep(this);
  const std::string option = rt::text_or_empty(value("MOPTION"));
  const std::string folder = rt::text_or_empty(value("MPATH"));
  rt::Ref<gui::Window> shell = owner();
  auto view = [&](const char* letter, const char* caption) {
    auto w = rt::make_ref<VIEWFILEWINDOW>();
    gui::Window::construct(*w, shell);
    w->SHOW(letter, caption, folder, MSTKCODE, kVendraPackage);
  };
  if (option == "E") {
    // An impossible month is named and kept in the entry for correcting.
    if (checked_month(*this, control(Symbol("MDATEFROM")), "Enter Transfer Date").empty()) return true;
    EXPORTDATATOORX();
  } else if (option == "T") {
    view("S", "Sales Transaction File");
  } else if (option == "P") {
    view("P", "Sales Product File");
  } else if (option == "C") {
    view("C", "Sales Customer File");
  } else if (option == "F") {
    auto t = rt::make_ref<TRANSFERFILES>();
    t->SHOW(shell, true, false, folder, MSTKCODE, kVendraPackage);
  }
  return true;
}

void ORXVENDRAGRAPH::EXPORTDATATOORX() {
  rt::Ref<ORXVENDRAGRAPH> keep(this);
  const rt::Date month = month_value(control(Symbol("MDATEFROM")));
  if (month.empty()) return;
  VendraRequest r;
  r.settings = settings();
  r.stockist_code = util::trim(MSTKCODE);
  r.month = month.month();
  r.year = month.year();
  r.options = SalesOptions{is_true(value("TRANSFRQTY")), is_true(value("TRANSDISC")), is_true(value("TRANSADDR")),
                           is_true(value("TRANSTEL"))};
  r.confirm_no_documents = [](const std::string& question) { return util::yes_no_box("Export", question); };
  {
    RunProgress progress(owner());
    r.progress = [&progress](const ExportProgress& p) { return progress.step(p); };
    last_ = export_vendra(r);
  }
  // Declined for want of sales: the window stays with the month typed.
  if (last_.declined) return;
  if (!last_.ok) {
    util::error_box(last_.error.empty() ? "The export failed." : last_.error);
    return;
  }
  if (!last_.warnings.empty()) {
    util::warning_box("Warning", misfit_message(last_.warnings));
  }
  util::info_box("Information", "Completed");
}

void ORXVENDRAGRAPH::on_button_click(gui::Control& c) {
  rt::Ref<ORXVENDRAGRAPH> keep(this);
  const Symbol n = c.name();
  if (n == Symbol("PBSAVE")) {
    PBSAVE();
  } else if (n == Symbol("PBOK")) {
    PBOK();
  } else if (n == Symbol("PBEXIT")) {
    DESTROY();
    return;
  } else if (c.kind() == gui::ControlKind::RadioButton || c.kind() == gui::ControlKind::CheckBox) {
    // The option buttons carry the names of main-window commands; choosing
    // one only selects it.
    LASTFOCUS(&c);
    if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MOPTION"))))
      for (const ui::TBRADIOBUTTONGROUP::Binding& b : group->bindings())
        if (b.button.get() == &c) group->VALUE(b.value);
  } else {
    ui::TBDATAWINDOW::on_button_click(c);
  }
  if (!destroyed()) set_export_controls();
}

const rt::ClassInfo& ORXVENDRAGRAPH::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> ORXVENDRAGRAPH& { return static_cast<ORXVENDRAGRAPH&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("ORXVENDRAGRAPH", &ui::TBDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<ORXVENDRAGRAPH>()); })
          .method("PBSAVE", [self](rt::Object& o, Args) { return Usual(self(o).PBSAVE()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("VIEWSALESTRANSFILE", [self](rt::Object& o, Args) { return Usual(self(o).VIEWSALESTRANSFILE()); })
          .method("EXPORTDATATOORX", [self](rt::Object& o, Args) {
            self(o).EXPORTDATATOORX();
            return Usual();
          });
  return c;
}

void register_vendra_window() { rt::register_class(ORXVENDRAGRAPH::klass()); }

}  // namespace quim::transfer
