#include "accounting/interchange/evoranreg.h"

#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

constexpr const char kCrLf[] = "\r\n";
constexpr unsigned kOwnerOnly = 0600;

const gui::DialogTemplate& form_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_TELVACODE", "TELVA Code", {8, 10, 58, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MTELVACODE", "", {70, 8, 198, 12}, 0, 80, -1, nullptr, {}, {}, nullptr, "Code"},
      {"TBFIXEDTEXT", "SC_USERNAME", "User Name", {8, 27, 58, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MUSERNAME", "", {70, 25, 198, 12}, 0, 80, -1, nullptr, {}, {}, nullptr, "User Name"},
      {"TBFIXEDTEXT", "SC_PASSWORD", "Password", {8, 44, 58, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MPASSWORD", "", {70, 42, 120, 12}, gui::tpl::Masked, 80, -1, nullptr, {}, {}, nullptr,
       "Password"},
      {"TBFIXEDTEXT", "SC_ISSUEDATE", "Issue Date", {8, 61, 58, 9}, 0, 0, -1, bold},
      {"TBDATESLE", "MISSUEDATE", "", {70, 59, 60, 12}, 0, 10, -1, nullptr, {}, {}, nullptr, "Issue Date"},
      {"TBPUSHBUTTON", "PBREGISTER", "Register", {148, 90, 58, 16}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBEXIT", "Exit", {210, 90, 58, 16}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"EVoranReg", 278, 115, ui::dialog_font(), "EVoran Registration", controls};
  return t;
}

EVORANREG& reg(rt::Object& o) { return static_cast<EVORANREG&>(o); }

std::string control_text(const gui::Window& w, const char* name) {
  return rt::text_or_empty(ui::control_value(w, name));
}

}  // namespace

// ============================================================ the files

ExchangeServices& exchange_services() {
  static ExchangeServices s;
  return s;
}

std::string path_file_name() {
  std::string stored = exchange_services().path_file ? exchange_services().path_file() : std::string();
  if (util::trim(stored).empty()) stored = "C:\\QUIM\\Syspath.txt";
  return os::resolve_path_ci(os::native_path(util::trim(stored)));
}

std::string registration_file_name(const std::string& folder) {
  std::string f = os::native_path(util::trim(folder));
  if (!f.empty() && f.back() != '/') f += '/';
  return os::resolve_path_ci(f + "TELVAP.sys");
}

std::vector<std::string> registration_lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at = text.find(kCrLf); at != std::string_view::npos; at = text.find(kCrLf, from)) {
    out.emplace_back(text.substr(from, at - from));
    from = at + 2;
  }
  return out;
}

Registration parse_registration(std::string_view text) {
  Registration r;
  const std::vector<std::string> lines = registration_lines(text);
  r.lines = static_cast<int>(std::min<std::size_t>(lines.size(), 4));
  if (lines.size() > 0) r.code = lines[0];
  if (lines.size() > 1) r.user = lines[1];
  if (lines.size() > 2) r.password = lines[2];
  if (lines.size() > 3) r.issued = rt::Date::stod(util::trim(lines[3]));
  return r;
}

std::string registration_text(const Registration& r) {
  return util::trim(r.code) + kCrLf + util::trim(r.user) + kCrLf + util::trim(r.password) + kCrLf +
         (r.issued.empty() ? std::string() : r.issued.dtos()) + kCrLf;
}

std::string path_file_text(const std::string& folder) {
  std::string f = util::trim(folder);
  // Only the trailing separator goes: a folder named without one keeps its
  // last letter.
  if (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
  return f + kCrLf;
}

std::string ensure_registration_file(const std::string& folder) {
  const std::string path = registration_file_name(folder);
  if (os::exists_ci(path)) return {};
  const int rc = os::write_file_atomic(path, "", kOwnerOnly);
  return rc == 0 ? std::string() : "Cannot create " + path + ": " + os::error_text(rc);
}

std::string write_registration(const std::string& folder, const Registration& r) {
  const std::string path = registration_file_name(folder);
  if (const int rc = os::write_file_atomic(path, registration_text(r), kOwnerOnly); rc != 0)
    return "Cannot write " + path + ": " + os::error_text(rc);
  const std::string paths = path_file_name();
  if (const int rc = os::write_file_atomic(paths, path_file_text(folder)); rc != 0)
    return "Cannot write " + paths + ": " + os::error_text(rc);
  return {};
}

// ============================================================ the window

void EVORANREG::INIT() {
  ui::build_template(*this, form_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.name == "MISSUEDATE") {
      auto d = rt::make_ref<ui::TBDATESLE>(t.name);
      d->FIELDSPEC(rt::make_ref<data::DATEFSYYYY>());
      return d;
    }
    if (t.klass != "TBSINGLELINEEDIT") return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    if (t.name != "MPASSWORD") e->FIELDSPEC(rt::make_ref<data::CHARACTER80>());
    return e;
  });
  set_caption("EVoran Registration");
  HYPERLABEL(data::make_label(Symbol("EVORANREG"), "EVoran Registration", {}, "EVoran Registration"));
}

std::string EVORANREG::folder() const { return rt::settings().default_dir; }

void EVORANREG::POSTINIT() {
  ui::set_control_value(*this, "MTELVACODE", Usual("TELVACODE"));
  ui::set_control_value(*this, "MUSERNAME", Usual("UserName"));
  ui::set_control_value(*this, "MPASSWORD", Usual(std::string()));
  ui::set_control_value(*this, "MISSUEDATE", Usual(rt::Date()));
  if (const std::string failure = ensure_registration_file(folder()); !failure.empty()) util::error_box(failure);
  if (const std::optional<std::string> text = os::read_file(registration_file_name(folder()))) {
    const Registration r = parse_registration(*text);
    if (r.lines > 0) ui::set_control_value(*this, "MTELVACODE", Usual(r.code));
    if (r.lines > 1) ui::set_control_value(*this, "MUSERNAME", Usual(r.user));
    if (r.lines > 2) ui::set_control_value(*this, "MPASSWORD", Usual(r.password));
    if (r.lines > 3) ui::set_control_value(*this, "MISSUEDATE", Usual(r.issued));
  }
  ui::TBDATAWINDOW::POSTINIT();
}

Registration EVORANREG::shown() const {
  Registration r;
  r.code = control_text(*this, "MTELVACODE");
  r.user = control_text(*this, "MUSERNAME");
  r.password = control_text(*this, "MPASSWORD");
  r.issued = rt::date_or_empty(ui::control_value(*this, "MISSUEDATE"));
  return r;
}

bool EVORANREG::PBREGISTER() {
  Ref<EVORANREG> keep(this);
  const std::string failure = write_registration(folder(), shown());
  if (!failure.empty()) {
    util::error_box(failure);
    return true;
  }
  if (!destroyed()) DESTROY();
  return true;
}

void EVORANREG::PBEXIT() { DESTROY(); }

void EVORANREG::SHOW() {
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

const rt::ClassInfo& EVORANREG::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("EVORANREG", &ui::TBDATAWINDOW::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<EVORANREG>()); })
                                     .method("PBREGISTER", [](rt::Object& o, Args) { return Usual(reg(o).PBREGISTER()); })
                                     .method("PBEXIT", [](rt::Object& o, Args) {
                                       reg(o).PBEXIT();
                                       return Usual(true);
                                     });
  return c;
}

void register_evoran_registration_classes() { rt::register_class(EVORANREG::klass()); }

}  // namespace quim::accounting::interchange
