// The table server's class table: the methods, accesses and assigns that
// stored text and late-bound calls reach by name.
#include <span>

#include "data/dbfcheck.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/settings_store.h"
#include "data/trnlog.h"
#include "data/verinfo.h"

namespace quim::data {

using rt::Array;
using rt::Object;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

DBFSERVER& self(Object& o) { return static_cast<DBFSERVER&>(o); }

const Usual& at(Args a, std::size_t i) {
  static const Usual nil;
  return i < a.size() ? a[i] : nil;
}

std::int64_t num(Args a, std::size_t i, std::int64_t dflt) {
  const Usual& v = at(a, i);
  return v.is_number() ? v.as_long() : dflt;
}

rt::Ref<DBFSERVER> server_arg(const Usual& v) {
  if (!v.is_object()) return {};
  return rt::ref_cast<DBFSERVER>(v.as_object());
}

// Builders for the common shapes.
template <class F>
rt::Method m(F f) {
  return [f](Object& o, Args a) -> Usual { return f(self(o), a); };
}
template <class F>
rt::Access acc(F f) {
  return [f](Object& o) -> Usual { return f(self(o)); };
}

const rt::ClassInfo& dbserver_klass() {
  static const rt::ClassInfo c = rt::ClassInfo("DBSERVER", nullptr);
  return c;
}

}  // namespace

const rt::ClassInfo& DBFSERVER::klass() {
  static const rt::ClassInfo c = [] {
    register_table_maker(Symbol("DBFSERVER"), [] { return rt::make_ref<DBFSERVER>(); });
    return rt::ClassInfo("DBFSERVER", &dbserver_klass())
        .factory([] {
          auto s = rt::make_ref<DBFSERVER>();
          s->INIT();
          return rt::Ref<Object>(s);
        })
        // state
        .access("USED", acc([](DBFSERVER& s) { return Usual(s.USED()); }))
        .access("READONLY", acc([](DBFSERVER& s) { return Usual(s.READONLY()); }))
        .access("SHARED", acc([](DBFSERVER& s) { return Usual(s.SHARED()); }))
        .access("EOF", acc([](DBFSERVER& s) { return Usual(s.EOF_()); }))
        .access("BOF", acc([](DBFSERVER& s) { return Usual(s.BOF()); }))
        .access("FOUND", acc([](DBFSERVER& s) { return Usual(s.FOUND()); }))
        .access("DELETED", acc([](DBFSERVER& s) { return Usual(s.DELETED()); }))
        .access("LASTREC", acc([](DBFSERVER& s) { return Usual(static_cast<long long>(s.LASTREC())); }))
        .access("RECCOUNT", acc([](DBFSERVER& s) { return Usual(static_cast<long long>(s.LASTREC())); }))
        .access("FCOUNT", acc([](DBFSERVER& s) { return Usual(s.FCOUNT()); }))
        .access("INDEXORD", acc([](DBFSERVER& s) { return Usual(s.INDEXORD()); }))
        .access("INDEXKEY", acc([](DBFSERVER& s) { return Usual(s.INDEXKEY()); }))
        .access("ORDERKEYVAL", acc([](DBFSERVER& s) { return s.ORDERKEYVAL(); }))
        .access("FILTERUSUAL", acc([](DBFSERVER& s) { return s.FILTERUSUAL(); }))
        .access("DBFPATH", acc([](DBFSERVER& s) { return Usual(s.DBFPATH()); }))
        .access("CNAMEWITHOUTEXT", acc([](DBFSERVER& s) { return Usual(s.CNAMEWITHOUTEXT()); }))
        .access("INDEXFILENAME", acc([](DBFSERVER& s) { return Usual(s.INDEXFILENAME()); }))
        .access("FIELDDESC", acc([](DBFSERVER& s) { return Usual(s.FIELDDESC()); }))
        .access("INDEXLIST", acc([](DBFSERVER& s) { return Usual(s.INDEXLIST()); }))
        .access("WORKAREANO", acc([](DBFSERVER& s) { return Usual(s.WORKAREANO()); }))
        .access("LOGFIELDDESCSTRU", acc([](DBFSERVER& s) { return Usual(LOGFIELDDESCSTRU(s)); }))
        .access("GETDBSTRUCT", acc([](DBFSERVER& s) { return Usual(GETDBSTRUCT(s)); }))
        .method("DBFCREATE", m([](DBFSERVER& s, Args a) {
          return Usual(DBFCREATE(s, at(a, 0), at(a, 1), at(a, 2), at(a, 3), at(a, 4)));
        }))
        .method("CREATEIFNOTEXIST", m([](DBFSERVER& s, Args) { return Usual(CREATEIFNOTEXIST(s)); }))
        .method("CREATEALLINDEX", m([](DBFSERVER& s, Args a) {
          return Usual(CREATEALLINDEX(s, at(a, 0), at(a, 1), at(a, 2), at(a, 3)));
        }))
        .method("DELETEINDEXES", m([](DBFSERVER& s, Args a) { return Usual(DELETEINDEXES(s, at(a, 0))); }))
        .method("LISTALLINDEX", m([](DBFSERVER& s, Args) { return Usual(LISTALLINDEX(s)); }))
        .method("INDEXLISTARRAY", m([](DBFSERVER& s, Args a) {
          return Usual(INDEXLISTARRAY(s, at(a, 0), at(a, 1)));
        }))
        .method("ISSTRUCTURECHANGED", m([](DBFSERVER& s, Args a) {
          return Usual(ISSTRUCTURECHANGED(s, at(a, 0)));
        }))
        .method("REPAIRDBF", m([](DBFSERVER& s, Args a) {
          return Usual(REPAIRDBF(s, at(a, 0), at(a, 1), at(a, 2), at(a, 3)));
        }))
        .access("RELATIONCHILDREN", acc([](DBFSERVER& s) { return Usual(s.RELATIONCHILDREN()); }))
        .access("DBSTRUCT", acc([](DBFSERVER& s) { return Usual(s.DBSTRUCT()); }))
        .access("HYPERLABEL", acc([](DBFSERVER& s) { return s.HYPERLABEL() ? Usual(s.HYPERLABEL()) : Usual(); }))
        .access("ALIAS", acc([](DBFSERVER& s) { return Usual(s.CNAMEWITHOUTEXT()); }))
        .access("ORDERTOPSCOPE", acc([](DBFSERVER& s) { return s.USED() ? work_area(s).scope_top() : Usual(); }))
        .access("ORDERBOTTOMSCOPE",
                acc([](DBFSERVER& s) { return s.USED() ? work_area(s).scope_bottom() : Usual(); }))
        .assign("ORDERTOPSCOPE", [](Object& o, const Usual& v) { self(o).ORDERSCOPE(0, v); })
        .assign("ORDERBOTTOMSCOPE", [](Object& o, const Usual& v) { self(o).ORDERSCOPE(1, v); })
        .access("RECNO", acc([](DBFSERVER& s) { return Usual(static_cast<long long>(s.RECNO())); }))
        .assign("RECNO", [](Object& o, const Usual& v) { self(o).GOTO(v.as_long()); })
        .access("FILTER", acc([](DBFSERVER& s) { return Usual(s.FILTER()); }))
        .assign("FILTER", [](Object& o, const Usual& v) { self(o).set_filter(v.is_string() ? v.as_string() : ""); })
        .access("PCOMP", acc([](DBFSERVER& s) { return Usual(s.PCOMP()); }))
        .assign("PCOMP", [](Object& o, const Usual& v) { self(o).PCOMP(v); })
        // opening and names
        .method("OPEN", m([](DBFSERVER& s, Args a) { return Usual(s.OPEN(at(a, 0), at(a, 1), at(a, 2))); }))
        .method("CLOSE", m([](DBFSERVER& s, Args) { return Usual(s.CLOSE()); }))
        .method("APPLYFIELDS", m([](DBFSERVER& s, Args) { return Usual(s.APPLYFIELDS()); }))
        .method("APPLYINDEXES", m([](DBFSERVER& s, Args) { return Usual(s.APPLYINDEXES()); }))
        .method("OPENNEW", m([](DBFSERVER& s, Args a) { return Usual(s.OPENNEW(at(a, 0), at(a, 1), at(a, 2))); }))
        .method("PCOMPFILE", m([](DBFSERVER& s, Args a) { return s.PCOMPFILE(at(a, 0)); }))
        .method("PREINIT", m([](DBFSERVER& s, Args a) {
          s.PREINIT(at(a, 0));
          return Usual();
        }))
        .method("PRECHANGE", m([](DBFSERVER& s, Args a) { return Usual(s.PRECHANGE(at(a, 0))); }))
        .method("POSTCHANGE", m([](DBFSERVER& s, Args a) { return Usual(s.POSTCHANGE(at(a, 0), at(a, 1))); }))
        .method("POSTCHANGENEWDBF", m([](DBFSERVER& s, Args a) { return Usual(s.POSTCHANGENEWDBF(at(a, 0))); }))
        // orders
        .method("SETINDEX", m([](DBFSERVER& s, Args a) { return Usual(s.SETINDEX(at(a, 0))); }))
        .method("CREATEINDEX",
                m([](DBFSERVER& s, Args a) { return Usual(s.CREATEINDEX(at(a, 0), at(a, 1), at(a, 2), at(a, 3))); }))
        .method("CREATEORDER", m([](DBFSERVER& s, Args a) {
          return Usual(s.CREATEORDER(at(a, 0), at(a, 1), at(a, 2), at(a, 3), at(a, 4)));
        }))
        .method("DELETEORDER", m([](DBFSERVER& s, Args a) { return Usual(s.DELETEORDER(at(a, 0), at(a, 1))); }))
        .method("SETORDER", m([](DBFSERVER& s, Args a) { return Usual(s.SETORDER(at(a, 0), at(a, 1))); }))
        .method("ORDERINFO",
                m([](DBFSERVER& s, Args a) { return s.ORDERINFO(static_cast<int>(num(a, 0, 0)), at(a, 2)); }))
        .method("REINDEX", m([](DBFSERVER& s, Args) { return Usual(s.REINDEX()); }))
        .method("ORDERSCOPE",
                m([](DBFSERVER& s, Args a) { return s.ORDERSCOPE(static_cast<int>(num(a, 0, 0)), at(a, 1)); }))
        // movement
        .method("GOTOP", m([](DBFSERVER& s, Args) { return Usual(s.GOTOP()); }))
        .method("GOBOTTOM", m([](DBFSERVER& s, Args) { return Usual(s.GOBOTTOM()); }))
        .method("GOTO", m([](DBFSERVER& s, Args a) { return Usual(s.GOTO(num(a, 0, 0))); }))
        .method("SKIP", m([](DBFSERVER& s, Args a) { return Usual(s.SKIP(num(a, 0, 1))); }))
        .method("SEEK", m([](DBFSERVER& s, Args a) {
          return Usual(s.SEEK(at(a, 0), at(a, 1), at(a, 2).is_logic() && at(a, 2).as_logic()));
        }))
        .method("REFRESH", m([](DBFSERVER& s, Args) { return Usual(s.REFRESH()); }))
        // fields
        .method("FIELDGET", m([](DBFSERVER& s, Args a) { return s.FIELDGET(at(a, 0)); }))
        .method("FIELDPUT", m([](DBFSERVER& s, Args a) { return s.FIELDPUT(at(a, 0), at(a, 1)); }))
        .method("FIELDPUTCONDITIONAL", m([](DBFSERVER& s, Args a) {
          return s.FIELDPUTCONDITIONAL(at(a, 0), at(a, 1), at(a, 2).is_logic() && at(a, 2).as_logic());
        }))
        .method("FIELDPOS", m([](DBFSERVER& s, Args a) { return Usual(s.FIELDPOS(at(a, 0))); }))
        .method("FIELDNAME", m([](DBFSERVER& s, Args a) { return Usual(s.FIELDNAME(static_cast<int>(num(a, 0, 0)))); }))
        .method("FIELDINFO", m([](DBFSERVER& s, Args a) {
          return s.FIELDINFO(static_cast<int>(num(a, 0, 0)), static_cast<int>(num(a, 1, 0)), at(a, 2));
        }))
        // records
        .method("APPEND", m([](DBFSERVER& s, Args) { return Usual(s.APPEND()); }))
        .method("DELETE", m([](DBFSERVER& s, Args a) { return Usual(s.DELETE_(at(a, 0), at(a, 1), at(a, 2))); }))
        .method("RECALL", m([](DBFSERVER& s, Args a) { return Usual(s.RECALL(at(a, 0), at(a, 1), at(a, 2))); }))
        .method("COMMIT", m([](DBFSERVER& s, Args) { return Usual(s.COMMIT()); }))
        .method("UNLOCK", m([](DBFSERVER& s, Args a) { return Usual(s.UNLOCK(num(a, 0, 0))); }))
        .method("FLOCK", m([](DBFSERVER& s, Args) { return Usual(s.FLOCK()); }))
        .method("RLOCK", m([](DBFSERVER& s, Args a) { return Usual(s.RLOCK(num(a, 0, 0))); }))
        .method("PACK", m([](DBFSERVER& s, Args) { return Usual(s.PACK()); }))
        .method("ZAP", m([](DBFSERVER& s, Args) { return Usual(s.ZAP()); }))
        .method("RECLOCK", m([](DBFSERVER& s, Args a) { return Usual(s.RECLOCK(at(a, 0))); }))
        .method("COMMITANDUNLOCK", m([](DBFSERVER& s, Args) { return Usual(s.COMMITANDUNLOCK()); }))
        // filters and relations
        .method("SETFILTER", m([](DBFSERVER& s, Args a) { return Usual(s.SETFILTER(at(a, 0), at(a, 1))); }))
        .method("CLEARFILTER", m([](DBFSERVER& s, Args) { return Usual(s.CLEARFILTER()); }))
        .method("SETRELATION",
                m([](DBFSERVER& s, Args a) { return Usual(s.SETRELATION(server_arg(at(a, 0)), at(a, 1))); }))
        .method("SETSELECTIVERELATION", m([](DBFSERVER& s, Args a) {
          return Usual(s.SETSELECTIVERELATION(server_arg(at(a, 0)), at(a, 1)));
        }))
        .method("CLEARRELATION", m([](DBFSERVER& s, Args) { return Usual(s.CLEARRELATION()); }))
        // field arrays and searches
        .method("FIELDDESCSTRUCT", m([](DBFSERVER& s, Args) { return Usual(s.FIELDDESCSTRUCT()); }))
        .method("FIELDDESCSTRUCTWITHREMARK",
                m([](DBFSERVER& s, Args) { return Usual(s.FIELDDESCSTRUCTWITHREMARK()); }))
        .method("FIELDCOPYARRAY", m([](DBFSERVER& s, Args) { return Usual(s.FIELDCOPYARRAY()); }))
        .method("FIELDCOPYARRAYWITHREMARK",
                m([](DBFSERVER& s, Args) { return Usual(s.FIELDCOPYARRAYWITHREMARK()); }))
        .method("COPYTOFIELDARRAY", m([](DBFSERVER& s, Args a) {
          Array pairs = at(a, 0).as_array();
          return Usual(s.COPYTOFIELDARRAY(pairs));
        }))
        .method("COPYFROMFIELDARRAY",
                m([](DBFSERVER& s, Args a) { return Usual(s.COPYFROMFIELDARRAY(at(a, 0).as_array())); }))
        .method("TBLOCATE", m([](DBFSERVER& s, Args a) { return Usual(s.TBLOCATE(at(a, 0), at(a, 1), at(a, 2))); }))
        .method("LOCATE", m([](DBFSERVER& s, Args a) { return Usual(s.LOCATE(at(a, 0), at(a, 1), at(a, 2))); }))
        .method("CONTINUE", m([](DBFSERVER& s, Args) { return Usual(s.CONTINUE()); }))
        .method("COUNT", m([](DBFSERVER& s, Args a) {
          return Usual(static_cast<long long>(s.COUNT(at(a, 0), at(a, 1), at(a, 2))));
        }))
        .method("SUM", m([](DBFSERVER& s, Args a) { return Usual(s.SUM(at(a, 0), at(a, 1), at(a, 2), at(a, 3))); }))
        .method("EVAL", m([](DBFSERVER& s, Args a) { return Usual(s.EVAL(at(a, 0), at(a, 1), at(a, 2), at(a, 3))); }))
        .method("REPLACE", m([](DBFSERVER& s, Args a) {
          return Usual(s.REPLACE(at(a, 0), at(a, 1), at(a, 2), at(a, 3), at(a, 4)));
        }))
        .method("COPYSTRUCTURE", m([](DBFSERVER& s, Args a) { return Usual(s.COPYSTRUCTURE(at(a, 0), at(a, 1))); }))
        .method("COPYDB", m([](DBFSERVER& s, Args a) {
          return Usual(s.COPYDB(at(a, 0), at(a, 1), at(a, 2), at(a, 3), at(a, 4)));
        }))
        .method("APPENDDB", m([](DBFSERVER& s, Args a) {
          return Usual(s.APPENDDB(at(a, 0), at(a, 1), at(a, 2), at(a, 3), at(a, 4)));
        }))
        // notifications
        .method("SUSPENDNOTIFICATION", m([](DBFSERVER& s, Args) { return Usual(s.SUSPENDNOTIFICATION()); }))
        .method("RESETNOTIFICATION", m([](DBFSERVER& s, Args) { return Usual(s.RESETNOTIFICATION()); }));
  }();
  return c;
}

void register_server_classes() {
  rt::register_class(dbserver_klass());
  rt::register_class(DBFSERVER::klass());
  rt::register_class(PDBFSERVER::klass());
  // The catalogue's own tables of the company and system areas, which the
  // creation of a new company's files finds by name.
  rt::register_class(VXPARAM::klass());
  rt::register_class(VERINFO::klass());
  rt::register_class(TRNLOG::klass());
}

}  // namespace quim::data
