#include "accounting/finals/statement.h"

#include "ui/dialogs/paramwindow.h"

namespace quim::accounting::finals {

using rt::Usual;

STATEMENT::STATEMENT() = default;
STATEMENT::~STATEMENT() = default;

bool STATEMENT::EXPOSE(const Usual&, const Usual& type, const Usual&, const Usual& caption, const Usual& help,
                       const Usual&) {
  FSELECT = type.is_number() ? static_cast<long>(type.as_long()) : 0;
  return report::TBWINREPORT::EXPOSE(caption, {}, help);
}

bool STATEMENT::DESTROY(ui::ParamWindowBase* window) { return report::TBWINREPORT::DESTROY(window); }

bool STATEMENT::GRIDCELLDOUBLECLICK(util::TableServer&) { return false; }

bool STATEMENT::TRLASTYEAR() { return true; }
bool STATEMENT::PLLASTYEAR() { return true; }
bool STATEMENT::BLLASTYEAR() { return true; }
bool STATEMENT::FFLASTYEAR() { return true; }

// ---- class -------------------------------------------------------------------------------

namespace {

ui::ParamWindowBase* as_param(const Usual& u) {
  return u.is_object() ? dynamic_cast<ui::ParamWindowBase*>(u.as_object().get()) : nullptr;
}

Usual object(const rt::Ref<report::TBREPORTCOL>& c) { return c ? Usual(rt::Ref<rt::Object>(c)) : Usual(); }

}  // namespace

const rt::ClassInfo& STATEMENT::klass() {
  static const rt::ClassInfo c = [] {
    using Args = std::span<const Usual>;
    auto self = [](rt::Object& o) -> STATEMENT& { return static_cast<STATEMENT&>(o); };
    rt::ClassInfo k("STATEMENT", &report::TBWINREPORT::klass());
    std::move(k)
        .factory([] { return rt::Ref<rt::Object>(rt::make_ref<STATEMENT>()); })
        .method("CLSTKUPDATEPARAM",
                [self](rt::Object& o, Args a) { return Usual(self(o).CLSTKUPDATEPARAM(as_param(rt::arg(a, 0)))); })
        .method("PBCLOSINGSTOCK", [self](rt::Object& o, Args) { return Usual(self(o).PBCLOSINGSTOCK()); })
        .method("PBCOLLECTDIRECT", [self](rt::Object& o, Args) { return Usual(self(o).PBCOLLECTDIRECT()); })
        .method("TRLASTYEAR", [self](rt::Object& o, Args) { return Usual(self(o).TRLASTYEAR()); })
        .method("PLLASTYEAR", [self](rt::Object& o, Args) { return Usual(self(o).PLLASTYEAR()); })
        .method("BLLASTYEAR", [self](rt::Object& o, Args) { return Usual(self(o).BLLASTYEAR()); })
        .method("FFLASTYEAR", [self](rt::Object& o, Args) { return Usual(self(o).FFLASTYEAR()); })
        .method("SEPSSERVER", [self](rt::Object& o, Args) { return Usual(self(o).SEPSSERVER()); })
        .method("FILLBALDATA", [self](rt::Object& o, Args) { return Usual(self(o).FILLBALDATA()); })
        .method("PRINTBALSERVER", [self](rt::Object& o, Args) { return Usual(self(o).PRINTBALSERVER()); })
        .method("PRINTHEAD3",
                [self](rt::Object& o, Args a) { return Usual(self(o).PRINTHEAD3((rt::arg(a, 0).is_logic() && rt::arg(a, 0).as_logic()))); })
        .access("FSELECT", [self](rt::Object& o) { return Usual(self(o).FSELECT); })
        .access("MSELECT", [self](rt::Object& o) { return Usual(self(o).MSELECT); })
        .access("FDATE", [self](rt::Object& o) { return Usual(self(o).FDATE); })
        .access("TRIALDATE", [self](rt::Object& o) { return Usual(self(o).TRIALDATE); })
        .access("MDATEFROM", [self](rt::Object& o) { return Usual(self(o).MDATEFROM); })
        .access("MDATEUPTO", [self](rt::Object& o) { return Usual(self(o).MDATEUPTO); })
        .access("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); })
        .access("MSCNAME", [self](rt::Object& o) { return Usual(self(o).MSCNAME); })
        .access("F_CODE", [self](rt::Object& o) { return Usual(self(o).F_CODE); })
        .access("HEAD1", [self](rt::Object& o) { return Usual(self(o).HEAD1); })
        .access("HEAD2", [self](rt::Object& o) { return Usual(self(o).HEAD2); })
        .access("HEAD3", [self](rt::Object& o) { return Usual(self(o).HEAD3); })
        .access("COPBAL", [self](rt::Object& o) { return Usual(self(o).COPBAL); })
        .access("CCLBAL", [self](rt::Object& o) { return Usual(self(o).CCLBAL); })
        .access("COMPLASTYEAR", [self](rt::Object& o) { return Usual(self(o).COMPLASTYEAR); })
        .access("TFORMAT", [self](rt::Object& o) { return Usual(self(o).TFORMAT); })
        .access("OPRINT", [self](rt::Object& o) { return Usual(self(o).OPRINT); })
        .access("NAMECOL", [self](rt::Object& o) { return object(self(o).NAMECOL); })
        .access("SCHNOCOL", [self](rt::Object& o) { return object(self(o).SCHNOCOL); })
        .access("ACISNOCOL", [self](rt::Object& o) { return object(self(o).ACISNOCOL); })
        .access("AMTCOL", [self](rt::Object& o) { return object(self(o).AMTCOL); })
        .access("TOTAMTCOL", [self](rt::Object& o) { return object(self(o).TOTAMTCOL); });
    return k;
  }();
  return c;
}

void register_statement_class() { rt::register_class(STATEMENT::klass()); }

}  // namespace quim::accounting::finals
