#include "accounting/masters/places.h"

#include "accounting/masters/lookupfields.h"
#include "accounting/masters/masterprotocol.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/error.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::accounting::masters {

using gui::ControlTemplate;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }
bool blank(std::string_view s) { return util::trim(s).empty(); }

double number(const Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) return util::read_number(v.str());
  return 0;
}

// An edit of a template with its field spec, width and caption (the name
// the unique-check and reservation boxes give it).
rt::Ref<gui::Control> field_edit(const ControlTemplate& t, rt::Ref<data::FIELDSPEC> spec, int width,
                                 std::string_view caption) {
  rt::Ref<ui::TBSINGLELINEEDIT> e;
  if (t.klass == "TBSINGLELINEEDITKEYPRESS")
    e = rt::make_ref<ui::TBSINGLELINEEDITKEYPRESS>(t.name);
  else
    e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
  e->FIELDSPEC(std::move(spec));
  e->TEXTLIMIT(width);
  if (!caption.empty()) e->set_caption(caption);
  return e;
}

// The STD code: digits only, up to seven, as the field's picture says.
class StdCodeEdit final : public ui::TBSINGLELINEEDIT {
 public:
  using ui::TBSINGLELINEEDIT::TBSINGLELINEEDIT;
  std::string entry_mask() const override { return std::string(7, '9'); }
};

}  // namespace

// ============================================================ rules

std::string shown_octroi_type(std::string_view stored) {
  return !stored.empty() && (stored[0] == 'P' || stored[0] == '%') ? "P" : "R";
}

StationRename::~StationRename() { release(); }

bool StationRename::hold(std::string_view field, std::string_view old_name, std::string* failure) {
  release();
  field_ = std::string(field);
  const std::string wanted = rt::upper_ascii(util::rtrim(old_name));
  try {
    data::OpenAs how;
    how.optional = true;
    how.quiet = true;
    auto s = data::accounting::open_declared("STATION", data::unopened());
    data::OpenedTable<data::DBFSERVER> t(s, how);
    if (t.missing()) return true;
    if (!t) {
      if (failure) *failure = t.failure().empty() ? "The station table could not be opened." : t.failure();
      return false;
    }
    t->SETORDER(Usual(0));
    const Usual f(field_);
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      if (rt::upper_ascii(util::rtrim(rt::text_or_empty(t->FIELDGET(f)))) == wanted) rows_.push_back(t->RECNO());
    // Every station to rename is locked before any is written.
    for (std::int64_t r : rows_) {
      if (t->RLOCK(r)) continue;
      t->UNLOCK();
      rows_.clear();
      if (failure) *failure = "A station of this name is being changed at another node.";
      return false;
    }
    t.release();
    stations_ = s;
    return true;
  } catch (const rt::RuntimeError& e) {
    rows_.clear();
    if (failure) *failure = e.what();
    return false;
  }
}

int StationRename::apply(std::string_view new_name) {
  if (!stations_) return 0;
  int renamed = 0;
  const Usual f(field_), name{std::string(new_name)};
  for (std::int64_t r : rows_) {
    stations_->GOTO(r);
    stations_->FIELDPUT(f, name);
    stations_->COMMIT();
    ++renamed;
  }
  release();
  return renamed;
}

void StationRename::release() {
  rows_.clear();
  if (!stations_) return;
  rt::Ref<data::DBFSERVER> s = std::move(stations_);
  stations_ = {};
  try {
    if (s->USED()) {
      s->UNLOCK();
      s->CLOSE();
    }
  } catch (const rt::RuntimeError&) {
    // The driver has logged the failure; the lock goes with the file.
  }
}

// ============================================================ lists

MasterList AREABROWSER::master_list() const {
  return {"AREAWINDOW", "Area List", "AREA", "AR_NM", {{"Area", "ARNAME", 30}}};
}

MasterList LOCALITYBROWSER::master_list() const {
  return {"LOCALITYWINDOW", "Locality List", "LOCALITY", "LOC_NM",
          {{"Locality", "LOCNAME", 25}, {"Remark", "LOCREMARK", 60}}};
}

MasterList REGIONBROWSER::master_list() const {
  return {"REGIONWINDOW", "Region List", "REGION", "RG_NM", {{"Region", "RGNAME", 40}}};
}

MasterList STATIONBROWSER::master_list() const {
  return {"STATIONWINDOW",
          "Station List",
          "STATION",
          "SN_NM",
          {{"Station", "SNNAME", 20},
           {"Std.Code", "SNSTDCODE", 10},
           {"Area", "SNARNAME", 20},
           {"Region", "SNRGNAME", 20},
           {"Octroi", "SNOCTRT", 10},
           {"State", "SNSTATE", 20},
           {"OctrRt.Type", "SNOCTTYPE", 12}}};
}

// ============================================================ areas and regions

namespace {

const NamedPlace kArea{"AREAWINDOW", "AreaWindow", "Area Information", "Area Master", "AREA", "ARNAME", "MARNAME",
                       "Area :", "Area Name", "ARNM", "AR_NM", "Blank Area Name", "SNARNAME", "area"};
const NamedPlace kRegion{"REGIONWINDOW", "RegionWindow", "Region", "Region Master", "REGION", "RGNAME", "MRGNAME",
                         "Region :", "Region Name", "RGNM", "RG_NM", "Blank Region Name", "SNRGNAME", "region"};

}  // namespace

std::vector<MasterKey> NAMEDPLACEWINDOW::master_keys() const {
  return {{place_.control, place_.series, place_.order, 15, true}};
}

void NAMEDPLACEWINDOW::INIT() {
  const gui::Font* bold = &ui::bold_label_font();
  // The label is named after the field.
  const std::string label_name = std::string("SC_") + place_.field;
  const ControlTemplate all[] = {
      {"TBFIXEDTEXT", label_name, place_.label, {7, 9, 38, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", place_.control, "", {48, 7, 80, 13}, 0, 15},
  };
  const gui::DialogTemplate t{place_.resource, 138, 28, ui::dialog_font(), place_.caption, all};
  ui::build_template(*this, t, [this](const ControlTemplate& c) -> rt::Ref<gui::Control> {
    if (c.name == place_.control) return field_edit(c, rt::make_ref<data::CHARACTER15>(), 15, place_.key_caption);
    return {};
  });
  set_caption(place_.caption);
  HYPERLABEL(data::make_label(Symbol(place_.window), place_.caption, {}, place_.help ? place_.help : ""));
}

void NAMEDPLACEWINDOW::TBINIT() { value(place_.control, Usual(blanks(15))); }

void NAMEDPLACEWINDOW::TBREAD() {
  stored_ = rt::text_or_empty(SERVER()->FIELDGET(Usual(place_.field)));
  value(place_.control, Usual(stored_));
}

std::string NAMEDPLACEWINDOW::TBVALIDATERECORD(bool) {
  const std::string name = text(place_.control);
  if (blank(name)) {
    focus(place_.control);
    return place_.blank;
  }
  // A rename reaches the stations only if every one of them can be had.
  rename_.release();
  if (!ISAPPENDMODE() && util::rtrim(name) != util::rtrim(stored_)) {
    std::string why;
    if (!rename_.hold(place_.station_field, stored_, &why)) {
      focus(place_.control);
      return why + "\r\nThe stations of this " + std::string(place_.noun) +
             " cannot take its new name now, so it was not saved. Please try again.";
    }
  }
  return {};
}

void NAMEDPLACEWINDOW::TBUPDATE(bool commit) {
  const std::string name = text(place_.control);
  SERVER()->FIELDPUT(Usual(place_.field), Usual(name));
  // The stations take the new name before the row itself is committed.
  if (!ISAPPENDMODE() && rename_.held()) rename_.apply(name);
  rename_.release();
  MASTERFORM::TBUPDATE(commit);
}

bool NAMEDPLACEWINDOW::TBFORMUNLOAD(bool saved) {
  rename_.release();
  return MASTERFORM::TBFORMUNLOAD(saved);
}

DeleteRefusal NAMEDPLACEWINDOW::delete_refusal() {
  std::string why;
  switch (table_uses_value("STATION", place_.station_field, stored_, &why)) {
    case ValueUse::Unused: return {};
    case ValueUse::Used: return {"Entry  Exist in Station Master, Can't Delete", place_.control};
    case ValueUse::Unreadable:
      return {why + "\r\nThe station table could not be read, so the " + place_.noun + " was not deleted.",
              place_.control};
  }
  return {};
}

const rt::ClassInfo& NAMEDPLACEWINDOW::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("NAMEDPLACEWINDOW", &MASTERFORM::klass());
  return c;
}

AREAWINDOW::AREAWINDOW() : NAMEDPLACEWINDOW(kArea) {}

bool AREAWINDOW::TBSETFOCUS() {
  focus("MARNAME");
  return true;
}

const rt::ClassInfo& AREAWINDOW::klass() {
  static const rt::ClassInfo c = MASTERFORM::with_key_checks(
      rt::ClassInfo("AREAWINDOW", &NAMEDPLACEWINDOW::klass()).factory([] {
        return rt::Ref<rt::Object>(rt::make_ref<AREAWINDOW>());
      }),
      {"MARNAME"});
  return c;
}

REGIONWINDOW::REGIONWINDOW() : NAMEDPLACEWINDOW(kRegion) {}

void REGIONWINDOW::TBINIT() {
  NAMEDPLACEWINDOW::TBINIT();
  focus("MRGNAME");
}

const rt::ClassInfo& REGIONWINDOW::klass() {
  static const rt::ClassInfo c = MASTERFORM::with_key_checks(
      rt::ClassInfo("REGIONWINDOW", &NAMEDPLACEWINDOW::klass()).factory([] {
        return rt::Ref<rt::Object>(rt::make_ref<REGIONWINDOW>());
      }),
      {"MRGNAME"});
  return c;
}

// ============================================================ localities

std::vector<MasterKey> LOCALITYWINDOW::master_keys() const { return {{"MLOCNAME", "LOCNM", "LOC_NM", 20, true}}; }

void LOCALITYWINDOW::INIT() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_LOCNAME", "Locality :", {7, 9, 40, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MLOCNAME", "", {50, 7, 100, 13}, 0, 20},
      {"TBFIXEDTEXT", "SC_LOCREMARK", "Remark :", {7, 27, 40, 9}, 0, 0, -1, bold},
      {"TBMULTILINEEDIT", "MLOCREMARK", "", {50, 25, 190, 40}, 0, 255},
  };
  static const gui::DialogTemplate t{"LocalityWindow", 248, 72, ui::dialog_font(), "Locality Information", controls};
  ui::build_template(*this, t, [](const ControlTemplate& c) -> rt::Ref<gui::Control> {
    if (c.name == "MLOCNAME") return field_edit(c, rt::make_ref<data::CHARACTER20>(), 20, "Locality Name");
    if (c.name == "MLOCREMARK") {
      auto e = rt::ref_cast<ui::TBMULTILINEEDIT>(ui::make_template_control(c));
      e->FIELDSPEC(rt::make_ref<data::CHARACTER255>());
      e->set_caption("Remark");
      return e;
    }
    return {};
  });
  set_caption("Locality Information");
  HYPERLABEL(data::make_label(Symbol("LOCALITYWINDOW"), "Locality Information"));
}

void LOCALITYWINDOW::TBINIT() {
  value("MLOCNAME", Usual(blanks(20)));
  value("MLOCREMARK", Usual(""));
}

void LOCALITYWINDOW::TBREAD() {
  value("MLOCNAME", SERVER()->FIELDGET(Usual("LOCNAME")));
  value("MLOCREMARK", Usual(util::trim(rt::text_or_empty(SERVER()->FIELDGET(Usual("LOCREMARK"))))));
}

void LOCALITYWINDOW::TBUPDATE(bool commit) {
  SERVER()->FIELDPUT(Usual("LOCNAME"), Usual(text("MLOCNAME")));
  SERVER()->FIELDPUT(Usual("LOCREMARK"), Usual(util::trim(text("MLOCREMARK"))));
  MASTERFORM::TBUPDATE(commit);
}

std::string LOCALITYWINDOW::TBVALIDATERECORD(bool) {
  if (blank(text("MLOCNAME"))) {
    focus("MLOCNAME");
    return "Blank Locality Name";
  }
  return {};
}

bool LOCALITYWINDOW::TBSETFOCUS() {
  focus("MLOCNAME");
  return true;
}

const rt::ClassInfo& LOCALITYWINDOW::klass() {
  static const rt::ClassInfo c = MASTERFORM::with_key_checks(
      rt::ClassInfo("LOCALITYWINDOW", &MASTERFORM::klass()).factory([] {
        return rt::Ref<rt::Object>(rt::make_ref<LOCALITYWINDOW>());
      }),
      {"MLOCNAME"});
  return c;
}

// ============================================================ stations

std::vector<MasterKey> STATIONWINDOW::master_keys() const { return {{"MSNNAME", "SNNM", "SN_NM", 15, true}}; }

void STATIONWINDOW::INIT() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MSNNAME", "", {62, 7, 80, 13}, 0, 15},
      {"TBSINGLELINEEDIT", "MSNSTDCODE", "", {62, 23, 44, 13}, 0, 7},
      {"EAREASLE", "MSNARNAME", "", {62, 39, 80, 13}, gui::tpl::UpperCase, 15},
      {"EREGIONSLE", "MSNRGNAME", "", {62, 55, 80, 13}, gui::tpl::UpperCase, 15},
      {"TBSINGLELINEEDIT", "MSNSTATE", "", {62, 71, 104, 13}, 0, 20},
      {"TBSINGLELINEEDITKEYPRESS", "MSNOCTRT", "", {62, 87, 36, 13}, 0, 6},
      {"TBRADIOBUTTONGROUP", "MSNOCTTYPE", "", {104, 84, 110, 18}},
      {"TBFIXEDTEXT", "SC_SNNAME", "Station :", {7, 9, 52, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SNSTDCODE", "STD Code :", {7, 25, 52, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SNARNAME", "Area :", {7, 41, 52, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SNRGNAME", "Region :", {7, 57, 52, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SNOCTRT", "Octroi Rate :", {7, 89, 52, 9}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "MPERCENT", "Percent", {110, 90, 44, 9}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "MRSQTL", "Rs./Qtl.", {160, 90, 48, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SNRGNAME1", "State :", {7, 73, 52, 9}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"StationWindow", 222, 110, ui::dialog_font(), "Station Information", controls};
  ui::build_template(*this, t, [](const ControlTemplate& c) -> rt::Ref<gui::Control> {
    if (c.name == "MSNNAME") return field_edit(c, rt::make_ref<data::CHARACTER15>(), 15, "Station Name");
    if (c.name == "MSNSTDCODE") {
      auto e = rt::make_ref<StdCodeEdit>(c.name);
      e->FIELDSPEC(rt::make_ref<data::CHARACTER7>());
      e->TEXTLIMIT(7);
      e->PICTURE("9999999");
      e->set_caption("STD Code");
      return e;
    }
    if (c.name == "MSNARNAME" || c.name == "MSNRGNAME") {
      const char* caption = c.name == "MSNARNAME" ? "Area Name" : "Region Name";
      if (rt::Ref<gui::Control> f = make_lookup_field(c.klass, c.name)) {
        f->set_caption(caption);
        return f;
      }
      ControlTemplate plain = c;
      plain.klass = "TBSINGLELINEEDIT";
      return field_edit(plain, rt::make_ref<data::CHARACTER15>(), 15, caption);
    }
    if (c.name == "MSNSTATE") return field_edit(c, rt::make_ref<data::CHARACTER20>(), 20, "State");
    if (c.name == "MSNOCTRT") return field_edit(c, rt::make_ref<data::NUMERIC5_2>(), 6, "Octroi Rate");
    return {};
  });
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MSNOCTTYPE")))) {
    group->FILLUSING(Usual(Array{Usual(Array{Usual(Symbol("MPERCENT")), Usual("P")}),
                                 Usual(Array{Usual(Symbol("MRSQTL")), Usual("R")})}));
  }
  set_caption("Station Information");
  HYPERLABEL(data::make_label(Symbol("STATIONWINDOW"), "Station Information", {}, "Station Master"));
}

bool STATIONWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                             const Usual& extra) {
  const bool ok = MASTERFORM::POSTINIT(std::move(owner), id, server, extra);
  for (const char* name : {"MSNARNAME", "MSNRGNAME"})
    if (gui::Control* c = control(Symbol(name)); c && c->has_method(Symbol("CREATETABLE")))
      c->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual(true)});
  return ok;
}

void STATIONWINDOW::type_buttons(bool on) {
  for (const char* name : {"MSNOCTTYPE", "MPERCENT", "MRSQTL"})
    if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}

void STATIONWINDOW::TBINIT() {
  for (const char* name : {"MSNNAME", "MSNARNAME", "MSNRGNAME"}) value(name, Usual(blanks(15)));
  value("MSNSTDCODE", Usual(blanks(7)));
  value("MSNSTATE", Usual(blanks(20)));
  value("MSNOCTRT", Usual(0.0));
  // A new station shows Percent; its type waits for a rate.
  value("MSNOCTTYPE", Usual("P"));
  type_buttons(false);
}

void STATIONWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  for (auto [control_name, field] : {std::pair{"MSNNAME", "SNNAME"}, std::pair{"MSNSTDCODE", "SNSTDCODE"},
                                     std::pair{"MSNARNAME", "SNARNAME"}, std::pair{"MSNRGNAME", "SNRGNAME"},
                                     std::pair{"MSNSTATE", "SNSTATE"}, std::pair{"MSNOCTRT", "SNOCTRT"}})
    value(control_name, s->FIELDGET(Usual(field)));
  value("MSNOCTTYPE", Usual(shown_octroi_type(rt::text_or_empty(s->FIELDGET(Usual("SNOCTTYPE"))))));
  type_buttons(number(s->FIELDGET(Usual("SNOCTRT"))) != 0);
}

void STATIONWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  for (auto [control_name, field] : {std::pair{"MSNNAME", "SNNAME"}, std::pair{"MSNSTDCODE", "SNSTDCODE"},
                                     std::pair{"MSNARNAME", "SNARNAME"}, std::pair{"MSNRGNAME", "SNRGNAME"},
                                     std::pair{"MSNSTATE", "SNSTATE"}})
    s->FIELDPUT(Usual(field), Usual(text(control_name)));
  s->FIELDPUT(Usual("SNOCTRT"), Usual(number(value("MSNOCTRT"))));
  const std::string type = text("MSNOCTTYPE");
  s->FIELDPUT(Usual("SNOCTTYPE"), Usual(type == "P" ? std::string("P") : std::string("R")));
  MASTERFORM::TBUPDATE(commit);
}

std::string STATIONWINDOW::TBVALIDATERECORD(bool) {
  for (auto [control_name, message] : {std::pair{"MSNNAME", "Blank Station Name"},
                                       std::pair{"MSNARNAME", "Blank Area Name"},
                                       std::pair{"MSNRGNAME", "Blank Region Name"}}) {
    if (blank(text(control_name))) {
      focus(control_name);
      return message;
    }
  }
  return {};
}

bool STATIONWINDOW::TBSETFOCUS() {
  focus(ISAPPENDMODE() ? "MSNNAME" : "MSNARNAME");
  return true;
}

bool STATIONWINDOW::VALIDOCT(const Usual& rate) {
  type_buttons(number(rate) > 0);
  return true;
}

const rt::ClassInfo& STATIONWINDOW::klass() {
  static const rt::ClassInfo c = MASTERFORM::with_key_checks(
      rt::ClassInfo("STATIONWINDOW", &MASTERFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<STATIONWINDOW>()); })
          .method("VALIDOCT",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(static_cast<STATIONWINDOW&>(o).VALIDOCT(rt::arg(a, 0)));
                  })
          .method("TBVALID_MSNOCTRTKEYPRESS",
                  [](rt::Object& o, std::span<const Usual> a) {
                    static_cast<STATIONWINDOW&>(o).VALIDOCT(rt::arg(a, 0));
                    return Usual(true);
                  }),
      {"MSNNAME"});
  return c;
}

// ============================================================ registration

#define QUIM_PLACE_LIST_CLASS(NAME)                                                                       \
  const rt::ClassInfo& NAME::klass() {                                                                    \
    static const rt::ClassInfo c = rt::ClassInfo(#NAME, &MASTERBROWSER::klass()).factory([] {             \
      return rt::Ref<rt::Object>(rt::make_ref<NAME>());                                                   \
    });                                                                                                   \
    return c;                                                                                             \
  }
QUIM_PLACE_LIST_CLASS(AREABROWSER)
QUIM_PLACE_LIST_CLASS(LOCALITYBROWSER)
QUIM_PLACE_LIST_CLASS(REGIONBROWSER)
QUIM_PLACE_LIST_CLASS(STATIONBROWSER)
#undef QUIM_PLACE_LIST_CLASS

void register_place_classes() {
  for (const rt::ClassInfo* c : {&AREABROWSER::klass(), &AREAWINDOW::klass(), &LOCALITYBROWSER::klass(),
                                 &LOCALITYWINDOW::klass(), &REGIONBROWSER::klass(), &REGIONWINDOW::klass(),
                                 &STATIONBROWSER::klass(), &STATIONWINDOW::klass()})
    rt::register_class(*c);
}

}  // namespace quim::accounting::masters
