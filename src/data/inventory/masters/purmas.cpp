#include "data/inventory/masters/purmas.h"

#include "data/table_guards.h"

#include "data/fieldspecs.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

// ============================================================ PMINFO

namespace {
PMINFO& info(rt::Object& o) { return static_cast<PMINFO&>(o); }
}  // namespace

const rt::ClassInfo& PMINFO::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("PMINFO")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PMINFO>()); })
          .method("REINIT",
                  [](rt::Object& o, std::span<const Usual>) {
                    info(o).REINIT();
                    return Usual(rt::Ref<rt::Object>(&o));
                  })
          .ivar("MEXFLAG", [](rt::Object& o) { return Usual(info(o).MEXFLAG); },
                [](rt::Object& o, const Usual& v) { info(o).MEXFLAG = text(v); })
          .ivar("MTDFLAG", [](rt::Object& o) { return Usual(info(o).MTDFLAG); },
                [](rt::Object& o, const Usual& v) { info(o).MTDFLAG = text(v); })
          .ivar("MTPFLAG", [](rt::Object& o) { return Usual(info(o).MTPFLAG); },
                [](rt::Object& o, const Usual& v) { info(o).MTPFLAG = rt::is_true(v); })
          .ivar("MSPFLAG", [](rt::Object& o) { return Usual(info(o).MSPFLAG); },
                [](rt::Object& o, const Usual& v) { info(o).MSPFLAG = text(v); })
          .ivar("MTXFLAG", [](rt::Object& o) { return Usual(info(o).MTXFLAG); },
                [](rt::Object& o, const Usual& v) { info(o).MTXFLAG = rt::is_true(v); })
          .ivar("MFREIGHTAC", [](rt::Object& o) { return Usual(info(o).MFREIGHTAC); },
                [](rt::Object& o, const Usual& v) { info(o).MFREIGHTAC = text(v); })
          .ivar("MOTHADJAC", [](rt::Object& o) { return Usual(info(o).MOTHADJAC); },
                [](rt::Object& o, const Usual& v) { info(o).MOTHADJAC = text(v); })
          .ivar("MDIFFAC", [](rt::Object& o) { return Usual(info(o).MDIFFAC); },
                [](rt::Object& o, const Usual& v) { info(o).MDIFFAC = text(v); })
          .ivar("MTXDIFFAC", [](rt::Object& o) { return Usual(info(o).MTXDIFFAC); },
                [](rt::Object& o, const Usual& v) { info(o).MTXDIFFAC = text(v); })
          .ivar("MDISCAC", [](rt::Object& o) { return Usual(info(o).MDISCAC); },
                [](rt::Object& o, const Usual& v) { info(o).MDISCAC = text(v); })
          .ivar("MIPFLAG", [](rt::Object& o) { return Usual(info(o).MIPFLAG); },
                [](rt::Object& o, const Usual& v) { info(o).MIPFLAG = rt::is_true(v); });
  return c;
}

// MDISCAC and MIPFLAG keep the values they have (empty and false when new).
void PMINFO::REINIT() {
  MEXFLAG = "N";
  MTDFLAG = "R";
  MTPFLAG = false;
  MSPFLAG = "N";
  MTXFLAG = false;
  MFREIGHTAC = MOTHADJAC = MDIFFAC = MTXDIFFAC = std::string(7, ' ');
}

// ============================================================ PURMAS

const rt::ClassInfo& PURMAS::klass() {
  static const rt::ClassInfo c =
      table_class<PURMAS>("PURMAS").method("GETPMINFO", [](rt::Object& o, std::span<const Usual> a) {
        return Usual(rt::Ref<rt::Object>(static_cast<PURMAS&>(o).GETPMINFO(text(rt::arg(a, 0)))));
      });
  return c;
}

Array PURMAS::FIELDDESC() const {
  return Array{field_row<CHARACTER10>("PMNAME", "Name"),          field_row<CHARACTER1>("PMEXFLAG", "EXFlag"),
               field_row<CHARACTER1>("PMTDFLAG", "TDFlag"),       field_row<LOGICALFS>("PMTPFLAG", "TPFlag"),
               field_row<CHARACTER1>("PMSPFLAG", "SPFlag"),       field_row<LOGICALFS>("PMTXFLAG", "TXFlag"),
               field_row<LOGICALFS>("PMIPFLAG", "IPFlag"),        field_row<CHARACTER7>("PMFREIGHTA", "Freight A/c"),
               field_row<CHARACTER7>("PMOTHADJAC", "Other Adj A/c"), field_row<CHARACTER7>("PMDIFFAC", "Diff. A/c"),
               field_row<CHARACTER7>("PMTXDIFFAC", "Tax Diff.A/c"), field_row<CHARACTER7>("PMDISCAC", "Discount A/c")};
}

Array PURMAS::INDEXLIST() const { return index_file("PURMAS.CDX", {tag_row("PM_NM", "UPPER(PMNAME)")}); }

rt::Ref<PMINFO> PURMAS::GETPMINFO(std::string_view name) {
  auto m = rt::make_ref<PMINFO>();
  if (util::trim(name).empty() || !USED()) return m;
  if (!SEEK(Usual(std::string(name))) || EOF_()) return m;
  m->MEXFLAG = text(FIELDGET(Usual("PMEXFLAG")));
  m->MTDFLAG = text(FIELDGET(Usual("PMTDFLAG")));
  m->MTPFLAG = rt::is_true(FIELDGET(Usual("PMTPFLAG")));
  m->MSPFLAG = text(FIELDGET(Usual("PMSPFLAG")));
  m->MTXFLAG = rt::is_true(FIELDGET(Usual("PMTXFLAG")));
  m->MFREIGHTAC = text(FIELDGET(Usual("PMFREIGHTA")));
  m->MOTHADJAC = text(FIELDGET(Usual("PMOTHADJAC")));
  m->MDIFFAC = text(FIELDGET(Usual("PMDIFFAC")));
  m->MTXDIFFAC = text(FIELDGET(Usual("PMTXDIFFAC")));
  m->MDISCAC = text(FIELDGET(Usual("PMDISCAC")));
  m->MIPFLAG = rt::is_true(FIELDGET(Usual("PMIPFLAG")));
  return m;
}

bool PURMAS::add_default_methods() {
  if (!USED()) return false;
  if (LASTREC() > 0) return true;
  // Counted again under the file lock: two stations preparing one company
  // add the two types once.
  FileLock lock(*this);
  if (!lock.ok()) return false;
  if (LASTREC() > 0) return true;
  for (const char* name : {"GENERAL", "EXCISE"}) {
    if (!APPEND()) return false;
    FIELDPUT(Usual("PMNAME"), Usual(name));
    FIELDPUT(Usual("PMEXFLAG"), Usual(std::string(name) == "GENERAL" ? "N" : "I"));
    FIELDPUT(Usual("PMTDFLAG"), Usual("R"));
    FIELDPUT(Usual("PMTPFLAG"), Usual(false));
    FIELDPUT(Usual("PMIPFLAG"), Usual(false));
    FIELDPUT(Usual("PMSPFLAG"), Usual("N"));
    FIELDPUT(Usual("PMFREIGHTA"), Usual("FREIGHT"));
    FIELDPUT(Usual("PMOTHADJAC"), Usual("FRGHT-O"));
    FIELDPUT(Usual("PMTXDIFFAC"), Usual("TXDIFAC"));
    FIELDPUT(Usual("PMDISCAC"), Usual("DISCOUN"));
    if (!COMMITANDUNLOCK()) return false;
  }
  return true;
}

}  // namespace quim::data::inventory
