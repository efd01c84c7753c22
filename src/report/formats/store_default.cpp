// CREATEFMT: the built-in layout of the current master row's document type,
// generated into FMTARRAY and stored under the row's format number.
#include <string>
#include <utility>

#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "report/formats/fmtarray.h"
#include "report/formats/format.h"
#include "report/formats/gen_context.h"
#include "report/formats/generators.h"
#include "settings/constants.h"
#include "ui/dialogs/inputbox.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"

namespace quim::report::formats {

using rt::Array;
using rt::Usual;

namespace {

// The drop-down box of the main window.
std::string ask_in_box(const KindQuestion& q) {
  rt::Ref<gui::Window> owner;
  if (auto& main = ui::framework_services().main_window)
    if (rt::Object* o = main()) owner = rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(o));
  Array items;
  for (const auto& [text, kind] : q.choices) items.add(Usual(Array{Usual(text), Usual(kind)}));
  const std::string first = q.choices.empty() ? std::string() : q.choices.front().second;
  auto box = ui::INPUTBOXCOMBO::make(owner);
  const Usual answer = box->SHOWMODAL(q.caption, rt::make_ref<data::CHARACTER1>(), Usual(first), items, false,
                                      {200, 22}, q.prompt, {q.prompt_width, 18});
  const std::string kind = answer.is_string() ? util::trim(answer.str()) : std::string();
  return box->OKPRESSED && !kind.empty() ? kind : first;
}

AskKind& kind_question() {
  static AskKind ask;
  return ask;
}

std::string ask_kind(KindQuestion q) {
  const std::string first = q.choices.empty() ? std::string() : q.choices.front().second;
  const std::string kind = kind_question() ? kind_question()(q) : ask_in_box(q);
  for (const auto& c : q.choices)
    if (c.second == kind) return kind;
  return first;  // a box left without Ok
}

std::string setting_or(const std::string& value, const char* fallback) {
  return util::trim(value).empty() ? std::string(fallback) : util::trim(value);
}

// The kind of document a format of the type is for; empty for the types
// that have one kind.
std::string kind_for(const std::string& type) {
  if (type == "SI") {
    std::string wholesale = "Wholesale", distribution = "Distribution";
    if (settings::has_sysconst()) {
      wholesale = setting_or(settings::sysconst().WSALEPRMPT, "Wholesale");
      distribution = setting_or(settings::sysconst().DISTPRMPT, "Distribution");
    }
    return ask_kind({"Default Format", "Invoice Type", 80, {{wholesale, "C"}, {distribution, "S"}, {"Transfer Out", "O"}}});
  }
  if (type == "PI") return ask_kind({"Default Format", "Invoice Type", 80, {{"Purchase", "P"}, {"Transfer In", "I"}}});
  if (type == "SR")
    return ask_kind({"Default Format", "Cr/Dr Note Type", 100, {{"Cr/Dr Note", "o"}, {"Replacement Note", "m"}}});
  if (type == "PR") return "t";
  return {};
}

// Runs the generator of the type and kind; false when the type has none.
bool run_generator(const std::string& type, const std::string& kind, const Usual& argument) {
  if (type == "SI") {
    if (kind == "C") return CREATECMFMT(), true;
    return CREATESIFMT(Usual(kind)), true;
  }
  if (type == "PK") return CREATEPKFMT(), true;
  if (type == "PI") return CREATEPRFMT(Usual(kind)), true;
  if (type == "OF") return CREATEFMTORD(), true;
  if (type == "SH") return CREATEFMTSCH(), true;
  if (type == "PR" || type == "SR") return CREATECNFMT(Usual(kind)), true;
  if (type == "RC") return CREATERCFMT(), true;
  if (type == "VS") return CREATEVSFMT(argument), true;
  if (type == "RL") return CREATEREMLETFMT(), true;
  if (type == "CH") return CREATECHQUEFMT(), true;
  if (type == "LC") return CREATESTKLOCFMT(), true;
  return false;
}

bool has_lines(const Array& fmt) {
  for (std::size_t b = 1; b <= fmt.size(); ++b)
    if (fmt[b].is_array() && fmt[b].as_array().size() >= 2 && !fmt[b].as_array()[2].as_array().empty()) return true;
  return false;
}

// "Creating Format" in the main window's status bar for one scope.
class StatusText {
 public:
  explicit StatusText(std::string_view text) { show(text); }
  ~StatusText() { show(""); }
  StatusText(const StatusText&) = delete;
  StatusText& operator=(const StatusText&) = delete;

 private:
  static void show(std::string_view text) {
    if (auto& f = data::server_services().status_text) f(text);
  }
};

}  // namespace

AskKind set_kind_question(AskKind ask) {
  AskKind old = std::move(kind_question());
  kind_question() = std::move(ask);
  return old;
}

bool FORMAT::CREATEFMT(const Usual& argument) {
  FmtArrayScope scope;
  const Usual sr = FIELDGET(Usual("FMTSR"));
  const std::string type = sr.is_string() ? util::trim(sr.str()) : std::string();
  const Usual id = FIELDGET(Usual("FMTID"));
  const long format_id = id.is_number() ? static_cast<long>(id.as_long()) : 0;
  StatusText status("Creating Format");
  const std::string kind = kind_for(type);
  const Usual paper = FIELDGET(Usual("FMTLINEINO"));
  // The generators lay out the stationery of the master row.
  const GeneratedFormat stationery(paper.is_number() ? static_cast<long>(paper.as_double()) : 0);
  if (!run_generator(type, kind, argument)) return true;
  // A generator that wrote nothing (a VAT summary without data) leaves the
  // lines the format has.
  const Array fmt = scope.array();
  if (format_id > 0 && has_lines(fmt)) UPDATEFORMAT(type, format_id, fmt, false);
  return true;
}

}  // namespace quim::report::formats
