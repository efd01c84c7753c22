#include "report/fmtdoc/statements.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/memvar.h"
#include "report/fmtdoc/fmtreport.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Symbol;
using rt::Usual;
using Args = std::span<Usual>;

namespace {

std::string text_of(const Usual& u) {
  if (u.is_nil()) return {};
  if (u.is_string()) return u.str();
  return u.to_text();
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

using util::trim;

std::string repeat(std::string_view s, long n) {
  std::string r;
  for (long i = 0; i < n; ++i) r += s;
  return r;
}

long whole(double v) { return static_cast<long>(std::lround(v)); }

bool text_output(const TBWINFMTREPORT& d) { return d.DOSBASED || d.ONGRID() || d.ONEXPORT(); }

[[noreturn]] void refuse(std::string_view function, std::string description, const Usual& arg = {}) {
  rt::ErrorInfo e;
  e.GENCODE = rt::EG_ARG;
  e.OPERATION = std::string(function);
  e.FUNCSYM = Symbol(function);
  e.DESCRIPTION = std::move(description);
  e.ARG = arg;
  rt::raise_fatal(std::move(e));
}

bool use_dos_length() {
  const std::optional<Usual> v = rt::memvar::find(Symbol("USEDOSLENGTH"));
  return !v || !v->is_logic() || v->as_logic();
}

}  // namespace

long field_alignment(const Usual& a) {
  if (a.is_nil()) return 1;
  if (a.is_string()) {
    const std::string u = upper(a.str());
    if (u.find("CENTER") != std::string::npos) return 3;
    if (u.find("RIGHT") != std::string::npos) return 2;
    return 1;
  }
  return a.is_number() ? static_cast<long>(a.as_long()) : 1;
}

FieldSize field_size(Symbol font, double given, bool dos_length) {
  const std::string f = font.name();
  double to_columns = 1;  // columns = count * to_columns
  if (f == "FONTSMALL" || f == "FONTSMALLUL")
    to_columns = 1 / 1.7;
  else if (f == "FONTVERYSMALL" || f == "FONTVERYSMALLUL")
    to_columns = 1 / 1.7 / 1.2;
  else if (f == "FONTELSMALL" || f == "FONTELSMALLUL")
    to_columns = 1 / 1.2;
  else if (f == "FONTLARGE" || f == "FONTLARGEUL" || f == "FONTVERYLARGE" || f == "FONTVERYLARGEUL")
    to_columns = 2;
  else if (f == "FONTMEDIUM" || f == "FONTMEDIUMUL")
    to_columns = 2 / 1.7;
  FieldSize s;
  if (dos_length) {
    s.count = given;
    s.columns = given * to_columns;
  } else {
    s.columns = given;
    s.count = given / to_columns;
  }
  return s;
}

std::optional<Array> font_descriptor(const TBWINFMTREPORT& doc, const Usual& font) {
  Usual f = font;
  if (f.is_nil()) return Array{Usual(""), Usual(""), Usual(Symbol("FONTNORMAL"))};
  if (f.is_string()) f = Usual(Symbol(trim(f.str())));
  Array d;
  if (f.is_symbol()) {
    if (std::optional<Array> a = doc.attribute(f.as_symbol().name()))
      d = a->copy();
    else
      d = Array{Usual(""), Usual(""), f};
  } else if (f.is_array()) {
    d = f.as_array().copy();
  } else {
    return std::nullopt;
  }
  d.resize(3);
  if (d[3].is_string()) d[3] = Usual(Symbol(trim(d[3].str())));
  if (!d[3].is_symbol()) d[3] = Usual(Symbol("FONTNORMAL"));
  if (!d[1].is_string()) d[1] = Usual(text_of(d[1]));
  if (!d[2].is_string()) d[2] = Usual(text_of(d[2]));
  return d;
}

bool RROUT(TBWINFMTREPORT& doc, const Usual& text_arg, const Usual& width_arg, const Usual& alignment_arg,
           const Usual& font_arg, const Usual& value, const Usual& bar, const Usual& blank_bar_arg) {
  const long alignment = field_alignment(alignment_arg);
  const std::optional<Array> font = font_descriptor(doc, font_arg);
  if (!font) {
    std::string msg = "Argument Error In QOut\r\n";
    if (!text_arg.is_nil()) msg += " of " + text_of(text_arg);
    util::error_box(msg);
    return false;
  }
  const Symbol font_symbol = (*font)[3].as_symbol();
  const bool windows = !text_output(doc);
  const bool blank_bar = blank_bar_arg.is_logic() ? blank_bar_arg.as_logic() : true;

  std::string text;
  double count = 0, columns = 0;
  if (text_arg.is_nil()) {
    text = windows ? " " : "";
  } else {
    if (!text_arg.is_string()) {
      util::error_box("Argument Error in RROut in line " + std::to_string(doc.LINECOUNT));
      text = "Please Contect Quillmere (India) Pvt. Ltd.";
    } else {
      text = text_arg.str();
    }
    double given = width_arg.is_number() ? width_arg.as_double() : static_cast<double>(text.size());
    if (given < 0) given = 0;
    const FieldSize s = field_size(font_symbol, given, use_dos_length());
    count = s.count;
    columns = s.columns;
    const double fill = windows ? std::max(count, columns) : count;
    const auto n = static_cast<std::size_t>(std::max(0L, whole(fill)));
    if (text.size() > n) {
      text.resize(n);
    } else if (alignment == 2) {
      text.insert(0, n - text.size(), ' ');
    } else if (alignment == 3) {
      text = util::NPADC(Usual(text), static_cast<int>(n));
    } else {
      text.resize(n, ' ');
    }
  }

  if (doc.DEBUG) {
    if (util::StatusWindow* s = util::shell_status()) s->status_message(text, 0);
    util::info_box("", text);
  }

  if (windows) {
    const auto blanks = static_cast<std::size_t>(std::max(0.0, std::floor(count)));
    if (blank_bar) {
      doc.ABARPOINTS.add(Usual(Array{Usual(count), Usual(columns), Usual(std::string(blanks, ' '))}));
    } else {
      doc.ABARPOINTS.add(Usual(Array{Usual(count), Usual(columns), Usual(trim(text))}));
      text.assign(text.size(), ' ');
    }
  }

  const std::string on = (*font)[1].str(), off = (*font)[2].str();
  std::string prefix;
  if (doc.PDOSFONTON != on || doc.PDOSFONTOFF != off) prefix = doc.PDOSFONTOFF + on;
  doc.PDOSFONTON = on;
  doc.PDOSFONTOFF = off;
  return doc.QQOUTROW(Usual(prefix + text), Usual(columns), Usual(alignment), Usual(font_symbol), value, bar);
}

bool PRINTRLINE(TBWINFMTREPORT& doc) {
  if (!doc.WITHBARS) return true;
  if (doc.ABARPOINTS.empty()) {
    if (text_output(doc)) doc.LLASTLINEISHZLINE = true;
    return true;
  }
  auto bar_var = [](const char* name) {
    const std::optional<Usual> v = rt::memvar::find(Symbol(name));
    return v && v->is_string() ? v->str() : std::string();
  };
  struct Kind {
    const char* var;
    const char* kind;
  };
  static constexpr Kind kBars[] = {{"_TLCBAR", "TBAR"},   {"_TBAR", "TBAR"},     {"_TRCBAR", "TBAR"},
                                   {"_PLUSBAR", "BAR"},   {"_BAR", "BAR"},       {"_LMCONNECT", "BAR"},
                                   {"_RMCONNECT", "BAR"}, {"_BLCBAR", "INVTBAR"}, {"_INVTBAR", "INVTBAR"},
                                   {"_BRCBAR", "INVTBAR"}};
  const std::string hz = bar_var("_HZBAR");
  Array segments;
  double column_sum = 0, width_sum = 0;
  bool with_rule = false;
  Symbol last_kind("BAR");
  for (const Usual& r : doc.ABARPOINTS.items()) {
    if (!r.is_array()) continue;
    const Array rec = r.as_array();
    const double count = rt::number_or_zero(rec[1]);
    const double width = rt::number_or_zero(rec[2]);
    const std::string text = rt::text_or_empty(rec[3]);
    column_sum = static_cast<double>(whole(column_sum + count));
    width_sum += width;
    const char* kind = nullptr;
    if (count == 1 && !text.empty() && text != hz)
      for (const Kind& k : kBars)
        if (text == bar_var(k.var)) {
          kind = k.kind;
          break;
        }
    if (kind != nullptr) {
      segments.add(Usual(Array{Usual(column_sum - 1), Usual(width_sum), Usual(Symbol(kind))}));
      last_kind = Symbol(kind);
      column_sum = width_sum = 0;
    } else if (!hz.empty() && text == hz) {
      segments.add(Usual(Array{Usual(width), Usual(width_sum), Usual(Symbol("HZBAR"))}));
      with_rule = true;
    } else if (text.empty()) {
      segments.add(Usual(Array{Usual(column_sum - 1), Usual(width_sum), Usual()}));
      column_sum = width_sum = 0;
      with_rule = true;
    }
  }
  doc.RLINE_(segments, false, last_kind, with_rule);
  doc.LLASTLINEISHZLINE = true;
  return true;
}

bool ROUT(TBWINFMTREPORT& doc, std::span<const Usual> a) {
  PRINTRLINE(doc);
  doc.QOUTROW(Usual(std::string()), Usual(0L));
  doc.ABARPOINTS.clear();
  doc.WITHBARS = false;
  return RROUT(doc, rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3), rt::arg(a, 4), rt::arg(a, 5));
}

bool BAROUT(TBWINFMTREPORT& doc, const Usual& bar_arg, const Usual& length_arg, const Usual& alignment,
            const Usual& font, const Usual& value, const Usual& bar2) {
  const std::string bar = text_of(bar_arg);
  if (bar.size() > 1)
    util::error_box("Syntex Error:\r\nDO Not Use Replicate Function in Bar Out\r\nUse Length (Second Param)");
  const long length = length_arg.is_number() ? static_cast<long>(length_arg.as_long()) : 1;
  bool ok;
  if (text_output(doc))
    ok = RROUT(doc, Usual(repeat(bar, length)), Usual(length), alignment, font, value, bar2);
  else
    ok = RROUT(doc, Usual(bar), Usual(length), alignment, font, value, bar2, Usual(false));
  doc.WITHBARS = true;
  return ok;
}

namespace {

Usual st_rout(Args a) { return Usual(ROUT(running_document("ROUT"), std::span<const Usual>(a.data(), a.size()))); }

Usual st_rrout(Args a) {
  return Usual(RROUT(running_document("RROUT"), rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3),
                     rt::arg(a, 4), rt::arg(a, 5), rt::arg(a, 6)));
}

Usual st_barout(Args a) {
  return Usual(BAROUT(running_document("BAROUT"), rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3),
                      rt::arg(a, 4), rt::arg(a, 5)));
}

Usual st_routunderline(Args a) {
  TBWINFMTREPORT& doc = running_document("ROUTUNDERLINE");
  Usual kind = rt::arg(a, 5);
  if (kind.is_string()) kind = Usual(Symbol(trim(kind.str())));
  RROUT(doc, Usual(std::string()));
  return Usual(doc.QOUTHZLINE(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3), rt::arg(a, 4), kind));
}

Usual st_printrline(Args) { return Usual(PRINTRLINE(running_document("__PRINTRLINE"))); }

template <long TBWINREPORT::*Field>
Usual page_value(const char* function, Args a) {
  TBWINFMTREPORT& doc = running_document(function);
  const Usual& n = rt::arg(a, 0);
  if (n.is_number()) doc.*Field = static_cast<long>(n.as_long());
  return Usual(doc.*Field);
}
Usual st_pagewidth(Args a) { return page_value<&TBWINREPORT::PAGEWIDTH>("PAGEWIDTH", a); }
Usual st_pagelength(Args a) { return page_value<&TBWINREPORT::PAGELENGTH>("PAGELENGTH", a); }
Usual st_pagecount(Args a) { return page_value<&TBWINREPORT::PAGECOUNT>("PAGECOUNT", a); }

Usual st__rout(Args a) {
  TBWINFMTREPORT& doc = running_document("_ROUT");
  doc.QOUTROW(Usual(std::string()), Usual(0L));
  for (const Usual& v : a) doc.QQOUTROW(Usual(text_of(v)));
  return Usual(true);
}

Usual st__rrout(Args a) {
  TBWINFMTREPORT& doc = running_document("_RROUT");
  for (const Usual& v : a) doc.QQOUTROW(Usual(text_of(v)));
  return Usual(true);
}

util::TableServer& published(TBWINFMTREPORT& doc, const char* function, const Usual& server) {
  rt::Object* o = doc.published_table(server);
  auto* s = dynamic_cast<util::TableServer*>(o);
  if (s == nullptr)
    refuse(function, std::string(function) + " reads only the tables the document opened for its format", server);
  return *s;
}

Usual st_fv(Args a) {
  TBWINFMTREPORT& doc = running_document("FV");
  util::TableServer& s = published(doc, "FV", rt::arg(a, 0));
  Usual field = rt::arg(a, 1);
  if (field.is_string()) field = Usual(Symbol(trim(field.str())));
  return s.FIELDGET(field);
}

Usual st_dbseek(Args a) {
  TBWINFMTREPORT& doc = running_document("_DBSEEK");
  util::TableServer& s = published(doc, "_DBSEEK", rt::arg(a, 0));
  return Usual(s.SEEK(rt::arg(a, 1), rt::arg(a, 2)));
}

Usual st_cv(Args a) {
  TBWINFMTREPORT& doc = running_document("CV");
  const Usual& object = rt::arg(a, 0);
  Usual name = rt::arg(a, 1);
  if (name.is_string()) name = Usual(Symbol(trim(name.str())));
  if (!object.is_object() || !name.is_symbol()) refuse("CV", "CV needs an object and a name", object);
  const rt::Ref<rt::Object> o = object.as_object();
  const bool own = o.get() == static_cast<rt::Object*>(&doc);
  if (!own && !doc.may_read(*o)) refuse("CV", "CV reaches only the document and the settings it shows", object);
  if (a.size() < 3) return o->get(name.as_symbol());
  if (!own) refuse("CV", "CV changes only the document", object);
  o->set(name.as_symbol(), a[2]);
  return a[2];
}

}  // namespace

void register_statement_set() {
  struct Entry {
    const char* name;
    int min, max;
    rt::BuiltinFn fn;
  };
  static constexpr Entry kStatements[] = {
      {"ROUT", 0, 6, st_rout},
      {"RROUT", 0, 7, st_rrout},
      {"BAROUT", 0, 6, st_barout},
      {"ROUTUNDERLINE", 0, 6, st_routunderline},
      {"__PRINTRLINE", 0, 0, st_printrline},
      {"PAGEWIDTH", 0, 1, st_pagewidth},
      {"PAGELENGTH", 0, 1, st_pagelength},
      {"PAGECOUNT", 0, 1, st_pagecount},
      {"_ROUT", 0, -1, st__rout},
      {"_RROUT", 0, -1, st__rrout},
      {"FV", 2, 2, st_fv},
      {"CV", 2, 3, st_cv},
      {"_DBSEEK", 2, 3, st_dbseek},
  };
  for (const Entry& e : kStatements) rt::register_function(e.name, e.min, e.max, e.fn, rt::Trust::User);
}

}  // namespace quim::report::fmtdoc
