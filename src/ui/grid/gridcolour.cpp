// Colour conditions of the grid.
#include "ui/grid/gridcolour.h"

#include "ui/grid/grid.h"

#include <stdexcept>
#include <utility>

#include "platform/runtime/expr.h"
#include "platform/runtime/record.h"
#include "util/tablestate.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr std::string_view kSuffix[CellColours::Count] = {
    "BackGround",         "ForeGround",         "InactiveSelBackGround", "InactiveSelForeGround",
    "SelectedBackGround", "SelectedForeGround",
};

using rt::arg;

template <CellColours::Kind K>
Usual colour_of(rt::Object& o) {
  return static_cast<BCOLORCONDITION&>(o).colour(K);
}

rt::ClassInfo colour_accesses(rt::ClassInfo&& c) {
  return std::move(c)
      .access("BACKGROUND", colour_of<CellColours::Background>)
      .access("FOREGROUND", colour_of<CellColours::Foreground>)
      .access("INACTIVESELECTEDBACKGROUND", colour_of<CellColours::InactiveSelectedBackground>)
      .access("INACTIVESELECTEDFOREGROUND", colour_of<CellColours::InactiveSelectedForeground>)
      .access("SELECTEDBACKGROUND", colour_of<CellColours::SelectedBackground>)
      .access("SELECTEDFOREGROUND", colour_of<CellColours::SelectedForeground>);
}

}  // namespace

std::string_view colour_method_suffix(CellColours::Kind k) { return kSuffix[k]; }

bool CellColours::any() const {
  for (const Usual& c : colour)
    if (!c.is_nil()) return true;
  return false;
}

// ---- BCOLORCONDITION ----------------------------------------------------------------

BCOLORCONDITION::BCOLORCONDITION(Usual condition, Ref<rt::Object> server, Usual foreground, Usual background)
    : condition_(std::move(condition)), server_(std::move(server)) {
  colours_[CellColours::Foreground] = std::move(foreground);
  colours_[CellColours::Background] = std::move(background);
  if (condition_.is_string()) {
    // Raises on text that is no expression: the mistake shows here.
    Usual b = rt::macro_eval("{|Server| " + condition_.str() + "}", rt::Trust::User);
    if (!b.is_block()) throw std::invalid_argument("not a condition: " + condition_.str());
    compiled_ = b.as_block();
  } else if (!condition_.is_nil() && !condition_.is_block()) {
    throw std::invalid_argument("a colour condition is a text or a code block");
  }
}

const rt::ClassInfo& BCOLORCONDITION::klass() {
  static const rt::ClassInfo c = colour_accesses(
      rt::ClassInfo("BCOLORCONDITION")
          .method("EVAL",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return static_cast<BCOLORCONDITION&>(o).EVAL(arg(a, 0), arg(a, 1));
                  })
          .ivar(
              "SERVER",
              [](rt::Object& o) {
                auto& s = static_cast<BCOLORCONDITION&>(o).SERVER();
                return s ? Usual(s) : Usual();
              },
              [](rt::Object& o, const Usual& v) {
                static_cast<BCOLORCONDITION&>(o).SERVER(v.is_object() ? v.as_object() : Ref<rt::Object>());
              })
          .access("CONDITION", [](rt::Object& o) { return static_cast<BCOLORCONDITION&>(o).CONDITION(); }));
  return c;
}

Usual BCOLORCONDITION::EVAL(const Usual& server, const Usual& column) {
  const Usual target = server_ ? Usual(server_) : server;
  Usual result;
  if (condition_.is_nil()) return Usual(true);
  rt::RecordSource* record = nullptr;
  if (auto* ts = util::as_table_server(target)) record = ts->record_source();
  rt::RecordScope scope(record ? record : rt::current_record());
  if (compiled_) {
    const Usual args[] = {target};
    result = compiled_->eval(args);
  } else {
    const Usual args[] = {target, column};
    result = condition_.as_block()->eval(args);
  }
  return Usual(result.is_logic() && result.as_logic());
}

Usual BCOLORCONDITION::colour(CellColours::Kind k) { return colours_[k]; }

// ---- TBCOLORCONDITION ------------------------------------------------------------------

TBCOLORCONDITION::TBCOLORCONDITION(std::string_view prefix, Ref<rt::Object> answering)
    : BCOLORCONDITION(Usual(), answering), CMETHODPREFIX(prefix) {
  if (!answering) throw std::invalid_argument("a colour condition needs the object that answers it");
  const Symbol condition(CMETHODPREFIX + "Condition");
  if (!answering->has_method(condition))
    throw std::invalid_argument(answering->class_info().name().name() + " has no method " + condition.name());
  for (int k = 0; k < CellColours::Count; ++k) {
    const auto kind = static_cast<CellColours::Kind>(k);
    flag(kind) = answering->has_method(Symbol(CMETHODPREFIX + std::string(kSuffix[k])));
  }
}

const rt::ClassInfo& TBCOLORCONDITION::klass() {
  static const rt::ClassInfo c = colour_accesses(
      rt::ClassInfo("TBCOLORCONDITION", &BCOLORCONDITION::klass())
          .method("EVAL",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return static_cast<TBCOLORCONDITION&>(o).EVAL(arg(a, 0), arg(a, 1));
                  })
          .access("CMETHODPREFIX", [](rt::Object& o) { return Usual(static_cast<TBCOLORCONDITION&>(o).CMETHODPREFIX); }));
  return c;
}

bool& TBCOLORCONDITION::flag(CellColours::Kind k) {
  switch (k) {
    case CellColours::Background: return SENDBG;
    case CellColours::Foreground: return SENDFG;
    case CellColours::InactiveSelectedBackground: return SENDISBG;
    case CellColours::InactiveSelectedForeground: return SENDISFG;
    case CellColours::SelectedBackground: return SENDSBG;
    default: return SENDSFG;
  }
}

Usual TBCOLORCONDITION::EVAL(const Usual& server, const Usual& column) {
  if (!SERVER()) return Usual(false);
  Ref<rt::Object> answering = SERVER();
  return answering->send(Symbol(CMETHODPREFIX + "Condition"), {server, column});
}

Usual TBCOLORCONDITION::colour(CellColours::Kind k) {
  if (!flag(k) || !SERVER()) return {};
  Ref<rt::Object> answering = SERVER();
  return answering->send(Symbol(CMETHODPREFIX + std::string(kSuffix[k])), {});
}

// ---- the grid's conditions ----------------------------------------------------------------

bool TBBROWSER::add_colour_condition(Ref<BCOLORCONDITION> condition, TBDATACOLUMN* column) {
  if (condition) colour_conditions_.emplace_back(column, std::move(condition));
  return true;
}

CellColours TBBROWSER::cell_colours(std::size_t row, std::size_t column) {
  CellColours out;
  if (colour_conditions_.empty() || !server_ || row == 0 || row > rows().size()) return out;
  TBDATACOLUMN* col = GETOPENCOLUMN(column);
  const Usual pos = rows()[row - 1].position;
  if (!pos.is_number()) return out;
  util::TableServer& s = *server_;
  const std::int64_t saved = s.RECNO();
  struct Back {
    util::TableServer& s;
    std::int64_t recno;
    ~Back() { s.GOTO(recno); }
  } back{s, saved};
  s.GOTO(pos.as_long());
  if (s.EOF_()) return out;
  const Usual server{Ref<rt::Object>(server_)};
  const Usual column_value = col ? Usual(Ref<rt::Object>(col)) : Usual();
  // The column's own conditions first, then the grid's.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& [owner, condition] : colour_conditions_) {
      if (pass == 0 ? (owner == nullptr || owner != col) : owner != nullptr) continue;
      Ref<BCOLORCONDITION> c = condition;
      const Usual holds = c->EVAL(server, pass == 0 ? column_value : Usual());
      if (!(holds.is_logic() && holds.as_logic())) continue;
      for (int k = 0; k < CellColours::Count; ++k) {
        auto kind = static_cast<CellColours::Kind>(k);
        if (out[kind].is_nil()) out[kind] = c->colour(kind);
      }
    }
  }
  return out;
}

}  // namespace quim::ui
