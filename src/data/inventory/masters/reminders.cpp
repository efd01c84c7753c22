#include "data/inventory/masters/reminders.h"

#include "data/fieldspecs.h"
#include "data/inventory/masters/itemrates.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

const rt::ClassInfo& REMIND::klass() {
  static const rt::ClassInfo c =
      table_class<REMIND>("REMIND")
          .access("RECUSTNAME", [](rt::Object& o) { return Usual(static_cast<REMIND&>(o).RECUSTNAME()); })
          .access("RESUPNAME", [](rt::Object& o) { return Usual(static_cast<REMIND&>(o).RESUPNAME()); })
          .ivar(
              "CUSTTBL", [](rt::Object& o) { return Usual(rt::Ref<rt::Object>(static_cast<REMIND&>(o).CUSTTBL)); },
              [](rt::Object& o, const Usual& v) { static_cast<REMIND&>(o).CUSTTBL = server_of(v); })
          .ivar(
              "SUPTBL", [](rt::Object& o) { return Usual(rt::Ref<rt::Object>(static_cast<REMIND&>(o).SUPTBL)); },
              [](rt::Object& o, const Usual& v) { static_cast<REMIND&>(o).SUPTBL = server_of(v); });
  return c;
}
Array REMIND::FIELDDESC() const {
  return Array{field_row<CHARACTER7>("CUCODE", "Customer Code"), field_row<CHARACTER7>("SUCODE", "Supplier Code"),
               field_row<CHARACTER11>("TIMEOFR", "Time of Remainder"), field_row<CHARACTER20>("CTCD", "Prescription "),
               field_row<CHARACTER9>("INVNO", "Invoice No"),     field_row<CHARACTER40>("REMARKS", "Remarks"),
               field_row<CHARACTER1>("EFLAG", "Entry Flag"),     field_row<NUMERIC2>("RDAY", "Day"),
               field_row<NUMERIC2>("RMONTH", "Month"),           field_row<NUMERIC4>("RYEAR", "Year")};
}
Array REMIND::INDEXLIST() const {
  return index_file("REMIND.CDX", {tag_row("RM_DT", "PadL(RDAY,2,'0')+PadL(RMONTH,2,'0')+PadL(RYEAR,4,'0')+TIMEOFR"),
                                   tag_row("RM_CU", "CUCODE"), tag_row("RM_SU", "SUCODE")});
}
std::string REMIND::RECUSTNAME() { return name_by_code(CUSTTBL, FIELDGET(Usual("CUCODE")), "CUNAME"); }
std::string REMIND::RESUPNAME() { return name_by_code(SUPTBL, FIELDGET(Usual("SUCODE")), "SUNAME"); }

bool REMIND::POSTCHANGE(const Usual& old_structure, const Usual&) {
  status("Updating Reminder Please Wait....");
  bool all = true;
  if (field_width(old_structure, "INVNO") == 7) {
    rt::Ref<DBFSERVER> t = reopen_natural(*this);
    if (!t) {
      all = false;
    } else {
      for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
        const std::string old = util::rtrim(text(t->FIELDGET(Usual("INVNO"))));
        const std::string first = old.empty() ? std::string(" ") : old.substr(0, 1);
        t->FIELDPUT(Usual("INVNO"), Usual(first + old));
        if (!t->COMMIT()) {
          log_failure(t->full_name() + " record " + std::to_string(t->RECNO()) + ": invoice number not converted");
          all = false;
        }
      }
      t->CLOSE();
    }
  }
  status("");
  return all;
}

const rt::ClassInfo& MSGINFO::klass() {
  static const rt::ClassInfo c = table_class<MSGINFO>("MSGINFO", PDBFSERVER::klass());
  return c;
}
Array MSGINFO::FIELDDESC() const {
  return Array{field_row<CHARACTER2>("MSGSR", "Series"), field_row<NUMERIC2>("MSGISNO", "Srno"),
               field_row<CHARACTER80>("MESSAGE", "Message")};
}
Array MSGINFO::INDEXLIST() const {
  return index_file("MSGINFO.CDX",
                    {tag_row("MSG_SR", "MSGSR+PadL(MSGISNO,2,'0')"), tag_row("MSG_MSG", "UPPER(MESSAGE)")});
}

const rt::ClassInfo& QUIMREP::klass() {
  static const rt::ClassInfo c = table_class<QUIMREP>("QUIMREP", PDBFSERVER::klass());
  return c;
}
Array QUIMREP::FIELDDESC() const {
  return Array{field_row<CHARACTER1>("REPTYPE", "Type"), field_row<CHARACTER50>("REPNAME", "Report Name"),
               field_row<CHARACTER10>("REPPART", "Part"), field_row<NUMERIC2>("REPSRNO", "Sr No."),
               field_row<CHARACTER255>("REPQRY", "Query")};
}
Array QUIMREP::INDEXLIST() const { return index_file("QUIMREP.CDX", {tag_row("RT_NM", "REPTYPE+REPNAME")}); }

}  // namespace quim::data::inventory
