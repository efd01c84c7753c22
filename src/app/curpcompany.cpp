#include "app/curpcompany.h"

#include "app/appid.h"
#include "app/curcompany.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "data/settings_store.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::app {

using rt::Symbol;
using rt::Usual;

namespace {

rt::Ref<CURPCOMPANYCLASS>& slot() {
  static rt::Ref<CURPCOMPANYCLASS> s;
  return s;
}


std::string centred(std::string_view text, std::size_t width) {
  std::string t(text.substr(0, width));
  const std::size_t left = (width - t.size()) / 2;
  return std::string(left, ' ') + t + std::string(width - t.size() - left, ' ');
}

}  // namespace

void CURPCOMPANYCLASS::INIT() {
  NAME = std::string(30, ' ');
  PCCODE = " ";
  ADDR1 = ADDR2 = std::string(30, ' ');
  DIR = std::string(10, ' ');
  REMARKS = std::string(80, ' ');
  ALIAS = std::string(5, ' ');
  DCFLAG = " ";
  OLDPCCODE = " ";
  OLDCOISNO = std::string(5, ' ');
}

bool CURPCOMPANYCLASS::UPDATE(std::string_view code, util::TableServer& list) {
  const int old_order = list.INDEXORD();
  list.SETORDER(Usual("PC_CD"));
  if (list.SEEK(Usual(rt::upper_ascii(code)))) {
    NAME = rt::text_or_empty(list.FIELDGET(Symbol("PCNAME")));
    PCCODE = rt::text_or_empty(list.FIELDGET(Symbol("PCCODE")));
    ADDR1 = rt::text_or_empty(list.FIELDGET(Symbol("PCADDR1")));
    ADDR2 = rt::text_or_empty(list.FIELDGET(Symbol("PCADDR2")));
    DIR = rt::text_or_empty(list.FIELDGET(Symbol("PCDIR")));
    REMARKS = rt::text_or_empty(list.FIELDGET(Symbol("PCREMARKS")));
    ALIAS = rt::text_or_empty(list.FIELDGET(Symbol("PCALIAS")));
    DCFLAG = rt::text_or_empty(list.FIELDGET(Symbol("PCDCFLAG")));
    OLDPCCODE = PCCODE;
    OLDCOISNO = has_current_company() ? current_company().ISNO : std::string();
  } else {
    INIT();
  }
  list.SETORDER(Usual(static_cast<std::int64_t>(old_order)));
  return true;
}

std::string principal_heading() {
  GLOBALCONSTCLASS* g = global_constants();
  const Usual cur = g ? g->get(Symbol("CURRENTDATE")) : Usual();
  const Usual sdate = g ? g->get(Symbol("SDATE")) : Usual();
  const bool cnf = settings::has_vxconst() && settings::vxconst().CNFFLAG;
  std::string who = cnf ? shell_services().agent_firm_name
                        : (has_current_company() ? util::trim(current_company().NAME) : std::string());
  const std::string middle = util::trim(current_principal().ALIAS) + "-" + util::trim(who);
  return util::trim(kMakerName) + "  " + centred(middle, 45) + "  DATE : " +
         (cur.is_date() ? cur.as_date().dtoc() : std::string()) + " * " +
         util::SESSION(sdate.is_date() ? sdate.as_date() : rt::Date());
}

std::function<void()>& vx_data_security() {
  static std::function<void()> f;
  return f;
}

bool CURPCOMPANYCLASS::SETASCURRENT(const Usual& owner) {
  if (settings::has_vxconst()) {
    settings::vxconst().PCOMP = PCCODE;
    settings::vxconst().INITFILENAME(Usual(PCCODE));
  }
  data::RESVXCONST();
  GLOBALCONSTCLASS* g = global_constants();
  // The principal's heading first: a C&F set-up applied by the data
  // preparation puts its own in place.
  if (g) g->APPID().CBHEADING = Usual(rt::make_block([](std::span<const Usual>) { return Usual(principal_heading()); }));
  if (vx_data_security())
    vx_data_security()();
  else if (auto* shell = owner.is_object() ? dynamic_cast<MAINWINDOW*>(owner.as_object().get()) : nullptr)
    shell->CHECKVXDATASECURITY();
  if (g) {
    const std::string caption = g->APPID().heading();
    if (auto* shell = owner.is_object() ? dynamic_cast<MAINWINDOW*>(owner.as_object().get()) : nullptr)
      shell->CAPTION(caption);
    else if (shell_hooks().set_caption)
      shell_hooks().set_caption(caption);
  }
  return true;
}

CURPCOMPANYCLASS& current_principal() {
  if (!slot()) slot() = rt::make_ref<CURPCOMPANYCLASS>();
  return *slot();
}

void set_current_principal(rt::Ref<CURPCOMPANYCLASS> p) { slot() = std::move(p); }

const rt::ClassInfo& CURPCOMPANYCLASS::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CURPCOMPANYCLASS& { return static_cast<CURPCOMPANYCLASS&>(o); };
#define QUIM_PC_FIELD(F)                                                                      \
  .ivar(                                                                                      \
      #F, [](rt::Object& o) { return Usual(static_cast<CURPCOMPANYCLASS&>(o).F); },           \
      [](rt::Object& o, const Usual& v) { static_cast<CURPCOMPANYCLASS&>(o).F = rt::text_or_empty(v); })
  static const rt::ClassInfo c =
      rt::ClassInfo("CURPCOMPANYCLASS")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CURPCOMPANYCLASS>()); })
              QUIM_PC_FIELD(NAME) QUIM_PC_FIELD(PCCODE) QUIM_PC_FIELD(ADDR1) QUIM_PC_FIELD(ADDR2)
                  QUIM_PC_FIELD(DIR) QUIM_PC_FIELD(REMARKS) QUIM_PC_FIELD(ALIAS) QUIM_PC_FIELD(DCFLAG)
                      QUIM_PC_FIELD(OLDPCCODE) QUIM_PC_FIELD(OLDCOISNO)
          .method("INIT", [self](rt::Object& o, Args) { self(o).INIT(); return Usual(); })
          .method("UPDATE",
                  [self](rt::Object& o, Args a) {
                    util::TableServer* t = a.size() > 1 ? util::as_table_server(a[1]) : nullptr;
                    if (!t) return Usual(false);
                    return Usual(self(o).UPDATE(a[0].is_string() ? a[0].str() : "", *t));
                  })
          .method("SETASCURRENT",
                  [self](rt::Object& o, Args a) { return Usual(self(o).SETASCURRENT(a.empty() ? Usual() : a[0])); });
#undef QUIM_PC_FIELD
  return c;
}

}  // namespace quim::app
