#include "app/formtools.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "data/fieldspecs.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::app {

using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;
using rt::arg;

std::string time_of_day() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

std::string label_text(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_date()) return v.as_date().dtoc();
  if (v.is_number()) return util::trim(rt::str_number(v));
  if (v.is_logic()) return v.as_logic() ? ".T." : ".F.";
  if (v.is_nil()) return "NIL";
  return v.to_text();
}

// Writes the whole text to a file beside the target and moves it into
// place, so a failed write never leaves a partial file under the name.
bool write_whole(const std::string& path, const std::string& text) { return os::write_file_atomic(path, text) == 0; }

constexpr const char* kOperators[] = {"==", "!=", ">=", "<=", "$ ", "!$"};

}  // namespace

// ============================================================ TIMECHECKER

TIMECHECKER::TIMECHECKER(Clock clock) : clock_(clock ? std::move(clock) : Clock(time_of_day)) {
  ADDTIME(Usual("Starting Timer"));
}

bool TIMECHECKER::ADDTIME(const Usual& label) {
  ATIMES.emplace_back(clock_(), label_text(label));
  return true;
}

bool TIMECHECKER::PRINT(const Usual& file_name) {
  ADDTIME(Usual("Ending Timer"));
  const std::string given = file_name.is_string() ? util::trim(file_name.str()) : std::string();
  std::string full;
  bool written = false;
  if (!given.empty()) {
    full = util::DEFAULTDIR(given);
    std::string text;
    for (const auto& [time, label] : ATIMES) text += time + "  : " + label + "\r\n";
    written = write_whole(os::native_path(full), text);
  }
  if (!written) util::error_box("Create Error\nTimes Can not be saved to \n" + full);
  ATIMES.clear();
  return true;
}

const rt::ClassInfo& TIMECHECKER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TIMECHECKER")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TIMECHECKER>()); })
          .method("ADDTIME", [](rt::Object& o, Args a) { return Usual(static_cast<TIMECHECKER&>(o).ADDTIME(arg(a, 0))); })
          .method("PRINT", [](rt::Object& o, Args a) { return Usual(static_cast<TIMECHECKER&>(o).PRINT(arg(a, 0))); });
  return c;
}

// ============================================================ TBCOMBOBOXCOMPARISON

TBCOMBOBOXCOMPARISON::TBCOMBOBOXCOMPARISON(std::string_view name) : ui::TBCOMBOBOX(name) {
  std::vector<std::pair<std::string, Usual>> items;
  for (const char* op : kOperators) items.emplace_back(op, Usual(op));
  fill(items);
  FIELDSPEC(rt::make_ref<data::CHARACTERFS>(2));
}

std::string TBCOMBOBOXCOMPARISON::chosen() const {
  const int i = selection();
  if (i >= 0 && static_cast<std::size_t>(i) < items().size()) {
    const Usual& v = items()[static_cast<std::size_t>(i)].value;
    if (v.is_string()) return v.str();
  }
  return value().is_string() ? value().str() : std::string();
}

Usual TBCOMBOBOXCOMPARISON::VALUE() {
  std::string op = chosen();
  for (char& ch : op)
    if (ch == '!') ch = ' ';
  return Usual(op);
}

std::string TBCOMBOBOXCOMPARISON::NOT() const {
  return chosen().find('!') != std::string::npos ? " .NOT. " : "";
}

std::string TBCOMBOBOXCOMPARISON::VALUEC() { return VALUE().str(); }

std::string TBCOMBOBOXCOMPARISON::VALUEN() {
  std::string op = VALUE().str();
  for (char& ch : op)
    if (ch == '$') ch = '=';
  return op;
}

std::string TBCOMBOBOXCOMPARISON::FILTERSTRING(const Usual& value, std::string_view field, std::string_view type,
                                               const Usual& join, bool skip_empty) {
  if (skip_empty && value.empty()) return "";
  const std::string f(field);
  std::string cond;
  if (type == "C") {
    const std::string quoted = "'" + (value.is_string() ? value.str() : std::string()) + "'";
    const std::string op = VALUEC();
    cond = op.find('$') != std::string::npos ? "(" + quoted + op + f + ")" : "(" + f + op + quoted + ")";
  } else if (type == "N") {
    cond = "(" + f + VALUEN() + (value.is_number() ? util::trim(rt::str_number(value)) : std::string("0")) + ")";
  } else if (type == "D") {
    const std::string d = value.is_date() ? value.as_date().dtoc(rt::settings().date_format) : rt::Date().dtoc(rt::settings().date_format);
    cond = "(" + f + VALUED() + "CToD('" + d + "')" + ")";
  } else if (type == "L") {
    cond = "(" + f + VALUEL() + (value.is_logic() && value.as_logic() ? " .T. " : " .F. ") + ")";
  }
  if (cond.empty()) return cond;
  if (!NOT().empty()) cond = "(" + NOT() + cond + ")";
  if (join.is_logic()) cond = join.as_logic() ? " .and. " + cond : cond + " .and. ";
  return cond;
}

const rt::ClassInfo& TBCOMBOBOXCOMPARISON::klass() {
  auto self = [](rt::Object& o) -> TBCOMBOBOXCOMPARISON& { return static_cast<TBCOMBOBOXCOMPARISON&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TBCOMBOBOXCOMPARISON", &ui::TBCOMBOBOX::klass())
          .access("NOT", [self](rt::Object& o) { return Usual(self(o).NOT()); })
          .access("VALUEC", [self](rt::Object& o) { return Usual(self(o).VALUEC()); })
          .access("VALUEN", [self](rt::Object& o) { return Usual(self(o).VALUEN()); })
          .access("VALUED", [self](rt::Object& o) { return Usual(self(o).VALUED()); })
          .access("VALUEL", [self](rt::Object& o) { return Usual(self(o).VALUEL()); })
          .method("FILTERSTRING", [self](rt::Object& o, Args a) {
            const Usual f = arg(a, 1), t = arg(a, 2), skip = arg(a, 4);
            return Usual(self(o).FILTERSTRING(arg(a, 0), f.is_string() ? f.str() : "", t.is_string() ? t.str() : "",
                                              arg(a, 3), skip.is_logic() && skip.as_logic()));
          });
  return c;
}

// ============================================================ CLEARALL

bool CLEARALL(ui::TBDATAWINDOW& window) {
  for (const rt::Ref<gui::Control>& c : window.ACONTROLSDATA) {
    if (!c) continue;
    const gui::ControlKind k = c->kind();
    if (k != gui::ControlKind::Edit && k != gui::ControlKind::ButtonEdit && k != gui::ControlKind::ComboBox) continue;
    auto* t = dynamic_cast<ui::TEXTCONTROL*>(c.get());
    const Usual now = t ? t->VALUE() : c->value();
    Usual blank;
    if (now.is_date())
      blank = Usual(rt::Date());
    else if (now.is_number())
      blank = Usual(static_cast<std::int64_t>(0));
    else if (now.is_logic())
      blank = Usual(false);
    else
      blank = Usual("");
    if (t)
      t->VALUE(blank);
    else
      c->set_value(blank);
  }
  return true;
}

void register_form_tool_classes() {
  rt::register_class(TIMECHECKER::klass());
  rt::register_class(TBCOMBOBOXCOMPARISON::klass());
  // Every data window answers CLEARALL by name.
  ui::TBDATAWINDOW::klass().add_method("CLEARALL", [](rt::Object& o, std::span<const Usual>) {
    return Usual(CLEARALL(static_cast<ui::TBDATAWINDOW&>(o)));
  });
}

}  // namespace quim::app
