#include "data/inventory/documents/note.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/lookups.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrecords.h"
#include "data/inventory/stock/stockrules.h"
#include "data/table_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

std::string six(long n) {
  std::string t = std::to_string(n);
  return t.size() < 6 ? std::string(6 - t.size(), '0') + t : t;
}

long whole(const Usual& v) { return v.is_number() ? v.as_long() : 0; }

}  // namespace

// ---- notes ------------------------------------------------------------------------------------

const rt::ClassInfo& NOTE::klass() {
  auto self = [](rt::Object& o) -> NOTE& { return static_cast<NOTE&>(o); };
  static const rt::ClassInfo c =
      table_class<NOTE>("NOTE", PDBFSERVER::klass())
          .method("UPDATENOTE",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).UPDATENOTE(text_of(rt::arg(a, 0)), whole(rt::arg(a, 1)),
                                                    text_of(rt::arg(a, 2)), text_of(rt::arg(a, 3))));
                  })
          .method("GETNOTE", [self](rt::Object& o, Args a) {
            return Usual(
                self(o).GETNOTE(text_of(rt::arg(a, 0)), whole(rt::arg(a, 1)), text_of(rt::arg(a, 2))));
          });
  return c;
}

Array NOTE::FIELDDESC() const {
  return Array{
      field_row("NTSR", make_ref<CHARACTER1>(), "Series"),
      field_row("NTSERIES", make_ref<CHARACTER1>(), "Sseries"),
      field_row("NTNO", make_ref<NUMERIC6>(), "Seq. No."),
      field_row("NTNOTE", make_ref<CHARACTER80>(), "Remark"),
  };
}

Array NOTE::INDEXLIST() const {
  return Array{
      Usual(Array{"NOTE.CDX", "", Usual(Array{tag_row("Nt_no", "NTSR+NTSERIES+PADL(NTNO,6,\"0\")")})})};
}

bool NOTE::UPDATENOTE(std::string_view series, long number, std::string_view text,
                      std::string_view sub_series) {
  if (!USED()) return false;
  std::string rest = util::rtrim(text);
  const std::string s(series), b(sub_series);
  const std::string what = "Storing the note of " + s + b + six(number);
  QuietTable quiet(*this);
  KeepOrder keep(*this);
  if (!has_tag(*this, "Nt_no") || !SETORDER(Usual("Nt_no"))) {
    log_line(what + ": " + full_name() + " has no order Nt_no");
    return false;
  }
  FileLock lock(*this);
  if (!lock.ok()) {
    log_line(what + ": " + full_name() + " is in use by another station; the note is unchanged");
    return false;
  }
  auto same = [&] {
    return text_of(FIELDGET(Usual("NTSR"))) == s && whole(FIELDGET(Usual("NTNO"))) == number &&
           text_of(FIELDGET(Usual("NTSERIES"))) == b;
  };
  auto piece = [&rest] {
    std::string p = rest.substr(0, 80);
    rest.erase(0, p.size());
    return p;
  };
  bool all = true;
  SEEK(Usual(s + b + six(number)));
  for (; !EOF_() && same(); SKIP()) {
    if (rest.empty()) {
      DELETE_();
      all &= COMMIT();
    } else {
      const std::string p = piece();
      all &= write_row(
          *this, [&] { FIELDPUT(Usual("NTNOTE"), Usual(p)); }, what, false);
    }
  }
  while (!rest.empty()) {
    if (!APPEND()) {
      log_line(what + ": no row could be added to " + full_name());
      return false;
    }
    const std::string p = piece();
    all &= write_row(
        *this,
        [&] {
          FIELDPUT(Usual("NTNO"), Usual(static_cast<std::int64_t>(number)));
          FIELDPUT(Usual("NTSERIES"), Usual(b));
          FIELDPUT(Usual("NTSR"), Usual(s));
          FIELDPUT(Usual("NTNOTE"), Usual(p));
        },
        what, false);
  }
  return all;
}

std::string NOTE::GETNOTE(std::string_view series, long number, std::string_view sub_series) {
  const std::string s(series), b(sub_series);
  if (!USED()) return std::string(80, ' ');
  KeepOrder keep(*this);
  if (!has_tag(*this, "Nt_no") || !SETORDER(Usual("Nt_no")) || !SEEK(Usual(s + b + six(number))))
    return std::string(80, ' ');
  std::string out;
  for (; !EOF_() && text_of(FIELDGET(Usual("NTSR"))) == s && whole(FIELDGET(Usual("NTNO"))) == number &&
         text_of(FIELDGET(Usual("NTSERIES"))) == b;
       SKIP())
    out += desc::pad(text_of(FIELDGET(Usual("NTNOTE"))), 80);
  return out;
}

bool NOTE::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "NTSERIES")) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Document notes");
  desc::status("Updating Note Please Wait....");
  const bool all = fill_rows(*this, "Filling the sub-series of the document notes", {},
                             [&] { FIELDPUT(Usual("NTSERIES"), FIELDGET(Usual("NTSR"))); });
  desc::status("");
  return all;
}

// ---- free quantities ----------------------------------------------------------------------

const rt::ClassInfo& FREE::klass() {
  static const rt::ClassInfo c = table_class<FREE>("FREE", PDBFSERVER::klass());
  return c;
}

Array FREE::FIELDDESC() const {
  return Array{
      field_row("FRPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("FRDATE", make_ref<DATEFS>(), "Date"),
      field_row("FRQTY", make_ref<NUMERIC12_2>(), "Quantity"),
  };
}

Array FREE::INDEXLIST() const {
  return Array{Usual(Array{"FREE.CDX", "", Usual(Array{plain_tag_row("FR_PD", "FRPDCODE+DTOS(FRDATE)")})})};
}

// ---- invoice remarks ----------------------------------------------------------------------

const rt::ClassInfo& CSVMSG::klass() {
  static const rt::ClassInfo c = table_class<CSVMSG>("CSVMSG", PDBFSERVER::klass());
  return c;
}

Array CSVMSG::FIELDDESC() const {
  return Array{
      field_row("CSVSERIES", make_ref<CHARACTER1>(), "Series"),
      field_row("CSVSR", make_ref<CHARACTER1>(), "Invoice Sr."),
      field_row("CSVSEQNO", make_ref<NUMERIC6>(), "Invoice No."),
      field_row("REMARK", make_ref<CHARACTER255>(), "Remarks"),
  };
}

Array CSVMSG::INDEXLIST() const {
  return Array{Usual(
      Array{"CSVMSG.CDX", "", Usual(Array{tag_row("CSV_SR", "CSVSR+CSVSERIES+PADL(CSVSEQNO,6,'0')")})})};
}

bool CSVMSG::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "CSVSERIES")) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) return not_held(*this, "Invoice remarks");
  desc::status("Updating CsvMsg series Please Wait....");
  const bool all = fill_rows(*this, "Filling the sub-series of the invoice remarks", {},
                             [&] { FIELDPUT(Usual("CSVSERIES"), FIELDGET(Usual("CSVSR"))); });
  desc::status("");
  return all;
}

}  // namespace quim::data::inventory
