#include "accounting/statutory/tdscert.h"

#include <algorithm>
#include <cstdio>

#include "accounting/masters/lookupfields.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "inventory/picklists.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "platform/gui/host.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::statutory {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

std::string entry_key(long n) { return util::pad_left(std::to_string(n), 6, '0'); }

Date working_date() {
  const Date d = settings::global_date("CURRENTDATE", util::working_dates().CURRENTDATE);
  return d.empty() ? Date::today() : d;
}

Date year_start() { return settings::global_date("STARTFY", util::working_dates().STARTFY); }

long party_name_width() {
  const Usual v = data::global_setting(Symbol("PARTYNAMEWIDTH"));
  const long w = v.is_number() ? v.as_long() : 0;
  return w > 0 ? w : 40;
}

const gui::DialogTemplate& form_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "FT_ENTRYNO", "Entry No.", {5, 5, 76, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MENTRYNO", "", {83, 5, 55, 12}, 0, 6},
      {"TBFIXEDTEXT", "FT_PARTYAC", "Party A/c", {5, 19, 76, 10}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "MPARTYAC", "", {83, 19, 55, 12}, gui::tpl::UpperCase, 7},
      {"EACCOUNTNAMESLE", "MPARTYACNAME", "", {139, 19, 133, 12}, gui::tpl::UpperCase, 40},
      {"TBFIXEDTEXT", "FT_PANNO", "Pan No", {5, 32, 76, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MPANNO", "", {83, 32, 55, 12}, 0, 20},
      {"TBFIXEDTEXT", "FT_NATURE", "Nature of Payment", {5, 46, 76, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MNATURE", "", {83, 46, 189, 12}, 0, 20},
      {"TBFIXEDTEXT", "FT_ISSUEDATE", "Issue Date", {5, 59, 76, 10}, 0, 0, -1, bold},
      {"TBDATESLE", "MISSUEDATE", "", {83, 59, 46, 12}, 0, 8},
      {"TBFIXEDTEXT", "FT_PLACE", "Place", {148, 59, 28, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MPLACE", "", {178, 59, 94, 12}, 0, 20},
      {"TBFIXEDTEXT", "FT_NAME", "Name", {5, 73, 76, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MNAME", "", {83, 74, 133, 12}, 0, 50},
      {"TBFIXEDTEXT", "FT_DESIGNATION", "Designation", {5, 88, 76, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MDESIGNATION", "", {83, 88, 133, 12}, 0, 30},
      {"TBGROUPBOX", "GB_ACK", "Acknowledgement", {3, 100, 274, 71}},
      {"TBFIXEDTEXT", "FT_FIRST", "First Quarter ", {7, 109, 74, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MFIRST", "", {83, 109, 189, 12}, 0, 20},
      {"TBFIXEDTEXT", "FT_SECOND", "Second Quarter", {7, 124, 74, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MSECOND", "", {83, 124, 189, 12}, 0, 20},
      {"TBFIXEDTEXT", "FT_THIRD", "Third Quarter ", {7, 139, 74, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MTHIRD", "", {83, 139, 189, 12}, 0, 20},
      {"TBFIXEDTEXT", "FT_FOURTH", "Fourth Quarter", {7, 154, 74, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MFOURTH", "", {83, 154, 189, 12}, 0, 20},
      {"TBGROUPBOX", "GB_CREATE", "Create TDS Form", {1, 173, 275, 41}},
      {"TBFIXEDTEXT", "FT_FROMDATE", "From Date:", {6, 182, 74, 10}, 0, 0, -1, bold},
      {"TBDATESLE", "MFROMDATE", "", {82, 182, 46, 12}, 0, 8},
      {"TBFIXEDTEXT", "FT_TODATE", "To Date:", {163, 184, 60, 10}, 0, 0, -1, bold},
      {"TBDATESLE", "MTODATE", "", {226, 183, 46, 12}, 0, 8},
      {"TBPUSHBUTTON", "PBCREATETDSFORM", "Create TDS Form", {81, 197, 64, 12}},
  };
  static const gui::DialogTemplate t{"TDSHDRWindow", 278, 224, ui::dialog_font(), "TDS FORM", controls};
  return t;
}

Ref<data::FIELDSPEC> spec_of(std::string_view name) {
  if (name == "MENTRYNO") return rt::make_ref<data::NUMERIC6>();
  if (name == "MISSUEDATE" || name == "MFROMDATE" || name == "MTODATE") return rt::make_ref<data::DATEFSYY>();
  if (name == "MNAME" || name == "MDESIGNATION") return {};
  return rt::make_ref<data::CHARACTER20>();
}

const char* caption_of(std::string_view name) {
  if (name == "MENTRYNO") return "Entry No";
  if (name == "MPARTYAC") return "Party A/c";
  if (name == "MPARTYACNAME") return "Party Name";
  if (name == "MISSUEDATE" || name == "MFROMDATE" || name == "MTODATE") return "Date:";
  return "";
}

// An error box owned by the form.
void show_error(gui::Window* owner, const std::string& text) {
  if (gui::has_host())
    gui::host().message_box(owner, text, "Error", gui::mb::OK | gui::mb::ICONSTOP);
  else
    util::error_box(text);
}

TDSHDRWINDOW& form(rt::Object& o) { return static_cast<TDSHDRWINDOW&>(o); }

gui::Control* control_arg(Args a, std::size_t i) {
  const Usual v = rt::arg(a, i);
  return v.is_object() ? dynamic_cast<gui::Control*>(v.as_object().get()) : nullptr;
}

// A TDSDTL server for one piece of work; closed when the scope ends. A
// company without entries yet has an empty table.
data::OpenedTable<data::DBFSERVER> open_entries(const char* order) {
  return data::OpenedTable<data::DBFSERVER>(data::create_table(Symbol("TDSDTL"), data::unopened()),
                                            open_in(order, data::Access::Shared, true));
}

}  // namespace

// ============================================================ the rules

std::string pick_line(const CertificatePick& p) {
  char amount[32];
  std::snprintf(amount, sizeof amount, "%11.2f", p.paid);
  return padded(p.party, 7) + " " + padded(p.series, 3) + "-" + padded(p.voucher, 6) + amount;
}

std::vector<CertificatePick> unlinked_entries(data::DBFSERVER& entries, std::string_view party, Date from, Date to,
                                              const std::vector<long>& leave_out) {
  std::vector<CertificatePick> out;
  if (!entries.USED()) return out;
  util::PreservedServer keep(entries);
  entries.SETORDER(Usual("TDS_AC"));
  const std::string code = padded(party, 7);
  entries.SEEK(Usual(code + from.dtos()), Usual(true));
  for (; !entries.EOF_(); entries.SKIP(1)) {
    if (padded(text_at(entries, "ACISNO"), 7) != code) break;
    const Date d = data::accounting::date_at(entries, "TDSDATE");
    if (d > to) break;
    if (static_cast<long>(number_at(entries, "TFRMSEQNO")) != 0) continue;
    CertificatePick p;
    p.party = code;
    p.series = padded(text_at(entries, "TDSVHVTSR"), 3);
    p.voucher = padded(text_at(entries, "TDSVHNO"), 6);
    p.paid = number_at(entries, "WDAMOUNT");
    p.entry = static_cast<long>(number_at(entries, "TDSSEQNO"));
    if (std::find(leave_out.begin(), leave_out.end(), p.entry) != leave_out.end()) continue;
    out.push_back(p);
  }
  return out;
}

LinkCount link_entries(data::DBFSERVER& entries, const std::vector<long>& entry_numbers, long certificate) {
  LinkCount c;
  if (!entries.USED() || certificate <= 0) return c;
  util::PreservedServer keep(entries);
  entries.SETORDER(Usual("TDS_NO"));
  for (long n : entry_numbers) {
    if (!entries.SEEK(Usual(entry_key(n)), Usual(false))) {
      ++c.missing;
      continue;
    }
    if (!entries.RECLOCK()) {
      ++c.locked;
      continue;
    }
    // Read again under the lock: another station may have tied it since
    // the list was made.
    if (static_cast<long>(number_at(entries, "TFRMSEQNO")) != 0) {
      entries.UNLOCK();
      ++c.taken;
      continue;
    }
    entries.FIELDPUT(Usual("TFRMSEQNO"), Usual(certificate));
    entries.COMMITANDUNLOCK();
    ++c.done;
  }
  return c;
}

LinkCount unlink_entries(data::DBFSERVER& entries, long certificate) {
  LinkCount c;
  if (!entries.USED() || certificate <= 0) return c;
  util::PreservedServer keep(entries);
  entries.SETORDER(Usual("TDS_NO"));
  std::vector<std::int64_t> tied;
  for (entries.GOTOP(); !entries.EOF_(); entries.SKIP(1))
    if (static_cast<long>(number_at(entries, "TFRMSEQNO")) == certificate) tied.push_back(entries.RECNO());
  // Every entry is locked before the first is untied: the certificate
  // loses all its entries or none.
  for (std::int64_t r : tied)
    if (!entries.RLOCK(r)) ++c.locked;
  if (c.locked > 0) {
    entries.UNLOCK();
    return c;
  }
  for (std::int64_t r : tied) {
    entries.GOTO(r);
    if (static_cast<long>(number_at(entries, "TFRMSEQNO")) != certificate) continue;
    entries.FIELDPUT(Usual("TFRMSEQNO"), Usual(0L));
    entries.COMMIT();
    ++c.done;
  }
  entries.UNLOCK();
  return c;
}

long next_certificate_number(data::DBFSERVER& headers) {
  if (!headers.USED()) return 1;
  util::PreservedServer keep(headers);
  headers.SETORDER(Usual("TFR_NO"));
  headers.GOBOTTOM();
  if (headers.EOF_()) return 1;
  return std::max(0L, static_cast<long>(number_at(headers, "TFRMSEQNO"))) + 1;
}

// ============================================================ building

void TDSHDRWINDOW::INIT() {
  ui::build_template(*this, form_template(), [](const ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "EACCOUNTCODESLE" || t.klass == "EACCOUNTNAMESLE") {
      if (Ref<gui::Control> look_up = masters::make_lookup_field(t.klass, t.name)) {
        look_up->set_caption(caption_of(t.name));
        return look_up;
      }
      ControlTemplate plain = t;
      plain.klass = "TBSINGLELINEEDIT";
      auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(plain));
      e->FIELDSPEC(t.name == "MPARTYAC" ? Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTER7>())
                                        : Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTER40>()));
      e->set_caption(caption_of(t.name));
      return e;
    }
    if (t.klass != "TBSINGLELINEEDIT" && t.klass != "TBDATESLE") return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    if (!e) return {};
    if (Ref<data::FIELDSPEC> spec = spec_of(t.name)) e->FIELDSPEC(spec);
    if (const char* c = caption_of(t.name); *c) e->set_caption(c);
    if (t.name == "MENTRYNO") e->set_alignment(gui::TextAlignment::Right);
    return e;
  });
  set_caption("TDS FORM");
}

bool TDSHDRWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                            const Usual& extra) {
  auto open_quietly = [](const char* table, const char* order) {
    Ref<data::DBFSERVER> t = data::create_table(Symbol(table), data::unopened());
    if (!t) return t;
    data::OpenAs how;
    how.access = data::Access::ReadOnly;
    how.order = Usual(order);
    how.optional = true;
    how.quiet = true;
    bool missing = false;
    std::string why;
    data::open_as(*t, how, &missing, &why);
    return t;
  };
  ACADDRESS = rt::ref_cast<data::accounting::ACADDRES>(open_quietly("ACADDRES", "ACADD_SR"));
  accounts_ = rt::ref_cast<data::accounting::ACCOUNT>(open_quietly("ACCOUNT", "AC_SR"));
  MARRAY = Array();
  MRNGARRAY = Array();
  if (gui::Control* f = control(Symbol("MPARTYAC")); f && f->has_method(Symbol("CREATETABLE")))
    f->send(Symbol("CREATETABLE"));
  for (const char* name : {"MPARTYAC", "MPARTYACNAME"})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(name))))
      f->HYPERLABEL(data::make_label(Symbol(name), caption_of(name), f->description()));
  // Both look-ups work on one account table.
  if (gui::Control* code = control(Symbol("MPARTYAC")); code && code->has_access(Symbol("TBTABLE")))
    if (gui::Control* name = control(Symbol("MPARTYACNAME")); name && name->has_method(Symbol("CREATETABLE")))
      name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE")), Usual(), Usual(true)});
  if (gui::Control* number = control(Symbol("MENTRYNO"))) GLOBALNOCTRL(number);
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // Certificates may be changed and removed whatever the lock date.
  LALLOWALL = true;
  return ok;
}

void TDSHDRWINDOW::DESTROY() {
  Ref<TDSHDRWINDOW> keep(this);
  pending_.clear();
  ui::TBFORM::DESTROY();
  if (ACADDRESS && ACADDRESS->USED()) ACADDRESS->CLOSE();
  if (accounts_ && accounts_->USED()) accounts_->CLOSE();
}

// ============================================================ small helpers

Usual TDSHDRWINDOW::value(const char* name) const { return ui::control_value(*this, name); }
void TDSHDRWINDOW::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }

void TDSHDRWINDOW::focus(const char* name) {
  if (gui::Control* c = control(Symbol(name)); c && c->enabled() && c->visible()) set_focus(c);
}

long TDSHDRWINDOW::entry_no() const { return static_cast<long>(rt::number_or_zero(value("MENTRYNO"))); }
std::string TDSHDRWINDOW::party() const { return padded(rt::text_or_empty(value("MPARTYAC")), 7); }

void TDSHDRWINDOW::show_pan() {
  std::string pan;
  const std::string code = party();
  if (!util::is_blank(code) && ACADDRESS && ACADDRESS->USED()) {
    util::PreservedServer keep(*ACADDRESS);
    ACADDRESS->SETORDER(Usual("ACADD_SR"));
    if (ACADDRESS->SEEK(Usual(code), Usual(false))) pan = text_at(*ACADDRESS, "ACPAN");
  }
  value("MPANNO", Usual(padded(pan, 20)));
}

// ============================================================ new and stored certificates

void TDSHDRWINDOW::TBINIT() {
  pending_.clear();
  value("MENTRYNO", Usual(SERVER() ? next_certificate_number(*SERVER()) : 1L));
  value("MPARTYAC", Usual(std::string(7, ' ')));
  value("MPARTYACNAME", Usual(std::string(static_cast<std::size_t>(party_name_width()), ' ')));
  value("MPANNO", Usual(std::string(20, ' ')));
  value("MNATURE", Usual(std::string(20, ' ')));
  value("MFROMDATE", Usual(year_start()));
  value("MTODATE", Usual(working_date()));
  for (const char* n : {"MFIRST", "MSECOND", "MTHIRD", "MFOURTH"}) value(n, Usual(std::string(20, ' ')));
  if (gui::Control* b = control(Symbol("PBCREATETDSFORM"))) b->set_enabled(true);
  if (gui::Control* n = control(Symbol("MENTRYNO"))) n->set_enabled(true);
  if (gui::Control* p = control(Symbol("MPANNO"))) p->set_enabled(false);
  focus("MPARTYAC");
  value("MISSUEDATE", Usual(working_date()));
  value("MPLACE", Usual(std::string(20, ' ')));
  value("MNAME", Usual(std::string(50, ' ')));
  value("MDESIGNATION", Usual(std::string(30, ' ')));
  ui::TBFORM::TBINIT();
}

void TDSHDRWINDOW::TBREAD() {
  pending_.clear();
  data::DBFSERVER* s = SERVER();
  if (s && s->USED() && !s->EOF_()) {
    value("MENTRYNO", Usual(static_cast<long>(number_at(*s, "TFRMSEQNO"))));
    value("MPARTYAC", Usual(padded(text_at(*s, "TFRMACISNO"), 7)));
    value("MNATURE", Usual(padded(text_at(*s, "NATURE"), 20)));
    value("MFIRST", Usual(padded(text_at(*s, "FRTACKOW"), 20)));
    value("MSECOND", Usual(padded(text_at(*s, "SECACKOW"), 20)));
    value("MTHIRD", Usual(padded(text_at(*s, "TRDACKOW"), 20)));
    value("MFOURTH", Usual(padded(text_at(*s, "FTHACKOW"), 20)));
    value("MISSUEDATE", Usual(data::accounting::date_at(*s, "TFRISDATE")));
    value("MPLACE", Usual(padded(text_at(*s, "TFRPLACE"), 20)));
    value("MNAME", Usual(padded(text_at(*s, "TFRNAME"), 50)));
    value("MDESIGNATION", Usual(padded(text_at(*s, "TFRDESIG"), 30)));
  }
  std::string name;
  if (const std::string code = party(); !util::is_blank(code) && accounts_ && accounts_->USED()) {
    util::PreservedServer keep(*accounts_);
    accounts_->SETORDER(Usual("AC_SR"));
    if (accounts_->SEEK(Usual(code), Usual(false))) name = text_at(*accounts_, "ACNAME");
  }
  value("MPARTYACNAME", Usual(padded(name, static_cast<std::size_t>(party_name_width()))));
  show_pan();
  value("MFROMDATE", Usual(year_start()));
  value("MTODATE", Usual(working_date()));
  // A stored certificate keeps its number: its entries point at it.
  if (gui::Control* n = control(Symbol("MENTRYNO"))) n->set_enabled(false);
  if (gui::Control* p = control(Symbol("MPANNO"))) p->set_enabled(false);
  focus("MPARTYAC");
  ui::TBFORM::TBREAD();
}

// ============================================================ the number

bool TDSHDRWINDOW::GLOBALUNIQUECHECK(const Usual& v, gui::Control* c, bool message, const Usual&) {
  const long n = static_cast<long>(rt::number_or_zero(v));
  return ui::TBFORM::GLOBALUNIQUECHECK(Usual(entry_key(n)), c, message, Usual("TFR_NO"));
}

bool TDSHDRWINDOW::TBFORMLOAD() {
  data::GLOBALTABLE* g = data::global_table();
  gui::Control* number = control(Symbol("MENTRYNO"));
  if (!g || !g->USED() || !number) return true;
  if (ISAPPENDMODE()) return g->GENERATENO(Usual(MACHINEID), *number, Usual(GLOBALSR()));
  return g->ADDREC(Usual(MACHINEID), Usual(false), Usual(GLOBALSR()), Usual(entry_no()), number);
}

bool TDSHDRWINDOW::TBFORMUNLOAD(bool saved) {
  // Entries ticked for a new certificate that was not stored stay free.
  if (!saved) pending_.clear();
  if (data::GLOBALTABLE* g = data::global_table(); g && g->USED())
    g->DELREC(Usual(MACHINEID), Usual(ISAPPENDMODE()), Usual(GLOBALSR()), Usual(entry_no()), Usual(saved), Usual("T"));
  return true;
}

// ============================================================ look-ups

bool TDSHDRWINDOW::TBSLEVALID_MPARTYAC() {
  // The code names one account: its name is read by the code.
  std::string name;
  if (accounts_ && accounts_->USED() && !util::is_blank(party())) {
    util::PreservedServer keep(*accounts_);
    accounts_->SETORDER(Usual("AC_SR"));
    if (accounts_->SEEK(Usual(party()), Usual(false))) name = text_at(*accounts_, "ACNAME");
  }
  value("MPARTYACNAME", Usual(padded(name, static_cast<std::size_t>(party_name_width()))));
  show_pan();
  return true;
}

bool TDSHDRWINDOW::TBSLEVALID_MPARTYACNAME() {
  std::string code;
  if (gui::Control* f = control(Symbol("MPARTYACNAME")); f && f->has_access(Symbol("TBSERVER"))) {
    const Usual s = f->get(Symbol("TBSERVER"));
    if (s.is_object())
      if (auto* acc = dynamic_cast<data::DBFSERVER*>(s.as_object().get()); acc && acc->USED() && !acc->EOF_())
        code = text_at(*acc, "ACISNO");
  }
  if (!util::is_blank(code)) value("MPARTYAC", Usual(padded(code, 7)));
  show_pan();
  return true;
}

// ============================================================ Create TDS Form

bool TDSHDRWINDOW::PBCREATETDSFORM() {
  Ref<TDSHDRWINDOW> keep(this);
  MARRAY = Array();
  MRNGARRAY = Array();
  std::vector<CertificatePick> picks;
  {
    auto entries = open_entries("TDS_AC");
    if (!entries && !entries.missing()) {
      show_error(this, "The TDS entry table could not be opened." +
            (entries.failure().empty() ? std::string() : "\r\n" + entries.failure()));
      return true;
    }
    if (entries)
      picks = unlinked_entries(*entries, party(), rt::date_or_empty(value("MFROMDATE")),
                               rt::date_or_empty(value("MTODATE")), pending_);
  }
  for (const CertificatePick& p : picks) {
    MARRAY.add(Usual(Array{Usual(pick_line(p))}));
    MRNGARRAY.add(Usual(Array{Usual(p.party), Usual(true), Usual(p.series), Usual(p.voucher), Usual(p.paid),
                              Usual(p.entry)}));
  }
  inventory::PickWindow where;
  where.show = true;
  where.title = "Journal Voucher List";
  where.origin = Usual(Array{Usual(static_cast<long>(size().width)), Usual(0L)});
  if (ui::framework_services().main_window)
    if (rt::Object* m = ui::framework_services().main_window(); m)
      where.owner = Ref<gui::Window>(dynamic_cast<gui::Window*>(m));
  if (!inventory::show_pick_list(MARRAY, MRNGARRAY, where) || destroyed()) return true;
  std::vector<long> ticked;
  for (const Usual& r : MRNGARRAY.items())
    if (r.is_array() && r.as_array().size() >= 6 && rt::is_true(r.as_array()[2]))
      ticked.push_back(static_cast<long>(rt::number_or_zero(r.as_array()[6])));
  if (ISAPPENDMODE()) {
    // A new certificate is not stored yet: its entries are tied when OK
    // stores it.
    for (long n : ticked)
      if (std::find(pending_.begin(), pending_.end(), n) == pending_.end()) pending_.push_back(n);
    return true;
  }
  if (auto entries = open_entries("TDS_NO")) link_entries(*entries, ticked, entry_no());
  return true;
}

void TDSHDRWINDOW::tie_pending(long certificate) {
  if (pending_.empty()) return;
  auto entries = open_entries("TDS_NO");
  if (entries)
    link_entries(*entries, pending_, certificate);
  else
    show_error(this, "The TDS entry table could not be opened: the ticked entries were not tied to certificate " +
          std::to_string(certificate) + ". Use Create TDS Form on it again." +
          (entries.failure().empty() ? std::string() : "\r\n" + entries.failure()));
  pending_.clear();
}

// ============================================================ saving and removing

void TDSHDRWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  const long number = entry_no();
  if (s && s->USED()) {
    s->FIELDPUT(Usual("TFRMSEQNO"), Usual(number));
    s->FIELDPUT(Usual("TFRMACISNO"), Usual(party()));
    s->FIELDPUT(Usual("NATURE"), value("MNATURE"));
    s->FIELDPUT(Usual("FRTACKOW"), value("MFIRST"));
    s->FIELDPUT(Usual("SECACKOW"), value("MSECOND"));
    s->FIELDPUT(Usual("TRDACKOW"), value("MTHIRD"));
    s->FIELDPUT(Usual("FTHACKOW"), value("MFOURTH"));
    s->FIELDPUT(Usual("TFRISDATE"), Usual(rt::date_or_empty(value("MISSUEDATE"))));
    s->FIELDPUT(Usual("TFRPLACE"), value("MPLACE"));
    s->FIELDPUT(Usual("TFRNAME"), value("MNAME"));
    s->FIELDPUT(Usual("TFRDESIG"), value("MDESIGNATION"));
  }
  ui::TBFORM::TBUPDATE(commit);
  // The certificate is stored: the entries ticked for it are tied now. A
  // field that refused its value stored nothing; the ticks wait for the
  // next OK.
  if (commit && !(s && s->kept_refusal())) tie_pending(number);
}

void TDSHDRWINDOW::TBDELETE(bool move) {
  // A certificate goes only with all its entries untied: an entry left
  // pointing at a removed certificate would never be offered again.
  auto entries = open_entries("TDS_NO");
  if (!entries && !entries.missing()) {
    show_error(this, "The TDS entry table could not be opened. The certificate was kept." +
          (entries.failure().empty() ? std::string() : "\r\n" + entries.failure()));
    return;
  }
  if (entries) {
    const LinkCount c = unlink_entries(*entries, entry_no());
    if (c.locked > 0) {
      show_error(this, std::to_string(c.locked) + (c.locked == 1 ? " entry" : " entries") +
            " of this certificate in use by another user. The certificate was kept.");
      return;
    }
  }
  ui::TBFORM::TBDELETE(move);
}

// ============================================================ class

const rt::ClassInfo& TDSHDRWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TDSHDRWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TDSHDRWINDOW>()); })
          .access("GLOBALSR", [](rt::Object& o) { return Usual(form(o).GLOBALSR()); })
          .method("GLOBALUNIQUECHECK",
                  [](rt::Object& o, Args a) {
                    const Usual flag = rt::arg(a, 2);
                    return Usual(form(o).GLOBALUNIQUECHECK(rt::arg(a, 0), control_arg(a, 1),
                                                           flag.is_logic() && flag.as_logic()));
                  })
          .method("TBSLEVALID_MPARTYAC", [](rt::Object& o, Args) { return Usual(form(o).TBSLEVALID_MPARTYAC()); })
          .method("TBSLEVALID_MPARTYACNAME",
                  [](rt::Object& o, Args) { return Usual(form(o).TBSLEVALID_MPARTYACNAME()); })
          .method("PBCREATETDSFORM", [](rt::Object& o, Args) { return Usual(form(o).PBCREATETDSFORM()); })
          .access("MARRAY", [](rt::Object& o) { return Usual(form(o).MARRAY); })
          .access("MRNGARRAY", [](rt::Object& o) { return Usual(form(o).MRNGARRAY); });
  return c;
}

void register_tds_certificate_form() { rt::register_class(TDSHDRWINDOW::klass()); }

}  // namespace quim::accounting::statutory
