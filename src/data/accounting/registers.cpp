#include "data/accounting/registers.h"

#include "data/accounting/fields.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::data::accounting {

using inventory::log_line;
using rt::arg;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

DBFSERVER& server(rt::Object& o) { return static_cast<DBFSERVER&>(o); }

// An account-name access: `code` names the row's field to seek the account
// by, or null when the user keeps the account server on the row itself.
struct AccountAccess {
  const char* access;
  const char* code;
  const char* field;
};
struct AccountView {
  const char* name;
  const char* table;
  const char* slot;
  std::vector<AccountAccess> accesses;
};

const AccountView kViews[] = {
    {"FBTAC", "FBTAC", "OACCOUNT", {{"FBTACNAME", "FBTACISNO", "ACNAME"}, {"FBTACCURBAL", "FBTACISNO", "ACCURBAL"}}},
    {"DEPDTLSERVER", "DEPDTL", "OACCOUNT", {{"DPACNAME", "DPDACISNO", "ACNAME"}, {"DEPACNAME", "DEPACISNO", "ACNAME"}}},
    {"DLYHDRDETAIL", "DLYEXHDR", "ACCOUNT", {{"DLYACNAME", nullptr, "ACNAME"}}},
    {"DLYEXDTL", "DLYEXDTL", "ACCOUNT", {{"EXACNAME", nullptr, "ACNAME"}}},
    {"PDCHDRDETAIL", "PDCHDR", "OACCOUNT", {{"PDCACNAME", nullptr, "ACNAME"}}},
    {"DXIHDR", "DXIHDR", "ACCOUNTTBL", {{"PARTYNAME", "STOCKIST", "ACNAME"}, {"PARTYSTATION", "STOCKIST", "ACSTATION"}}},
};

Usual account_value(rt::Object& o, const AccountAccess& a) {
  auto& view = static_cast<DECLAREDTABLE&>(o);
  rt::Ref<DBFSERVER>& accounts = view.account_server();
  if (!accounts || !accounts->USED()) return a.field == std::string("ACCURBAL") ? Usual(0.0) : Usual("");
  if (a.code) accounts->SEEK(Usual(padded(text_at(view, a.code), 7)));
  return accounts->FIELDGET(Usual(a.field));
}

// Accesses shared by the cheque header and its view.
rt::ClassInfo cheque_accesses(rt::ClassInfo&& c) {
  return std::move(c).access("AMTCREDIT", [](rt::Object& o) {
    return Usual(number_at(server(o), "PDCAMTRECD") - number_at(server(o), "PDCINTR") +
                 number_at(server(o), "PDCREBATE"));
  });
}

rt::ClassInfo with_accesses(rt::ClassInfo&& c, const std::vector<AccountAccess>& list, std::size_t i) {
  if (i == list.size()) return std::move(c);
  const AccountAccess& a = list[i];
  return with_accesses(std::move(c).access(a.access, [&a](rt::Object& o) { return account_value(o, a); }), list, i + 1);
}

std::string interest_voucher(DBFSERVER& s) {
  Usual print = global_setting(Symbol("PRINTVNO"));
  const std::string series = text_at(s, "IDGLSERIES");
  const std::string number =
      (print.is_logic() && print.as_logic()) ? text_at(s, "IDGLVHNO") : text_at(s, "IDREFVNO").substr(0, 6);
  const bool both = !util::trim(series).empty() && !util::trim(number).empty();
  return padded(series, 3) + (both ? "-" : " ") + number;
}

}  // namespace

double line_interest(double balance, double days, double rate, std::string_view basis) {
  return balance * days / (basis == "A" ? 365.0 : 30.0) * rate / 100.0;
}

bool update_posting_status(DBFSERVER& marks, Date day, std::string_view state) {
  const bool found = marks.SEEK(Usual("P" + day.dtos())) && text_at(marks, "PPSR") == "P" &&
                     date_at(marks, "PPDATE") == day;
  if (state == "P") {
    if (found) return true;
    if (!marks.APPEND()) {
      log_line("POSTDUE: the pending mark of " + day.dtos() + " could not be appended");
      return true;
    }
    inventory::write_row(
        marks,
        [&] {
          marks.FIELDPUT(Usual("PPSR"), Usual("P"));
          marks.FIELDPUT(Usual("PPDATE"), Usual(day));
        },
        "Marking " + day.dtos() + " pending", false);
    return true;
  }
  if (found) inventory::write_row(marks, [&] { marks.FIELDPUT(Usual("PPSR"), Usual(std::string(state))); },
                                  "Marking " + day.dtos() + " posted");
  return true;
}

void register_register_tables() {
  define_declared_class("PDCHDR", "PDCHDR", cheque_accesses);
  define_declared_class("PDCDTL", "PDCDTL", [](rt::ClassInfo&& c) {
    return std::move(c).access("BILLNO", [](rt::Object& o) {
      const long bill = static_cast<long>(number_at(server(o), "PD2BILLNO"));
      return Usual(text_at(server(o), "PD2BILLSR") + "-" + util::pad_left(std::to_string(bill), 6, '0'));
    });
  });
  define_declared_class("IDETAIL", "IDETAIL", [](rt::ClassInfo&& c) {
    return std::move(c)
        .method("GLPREFIX",
                [](rt::Object& o, Args a) {
                  const double amount = arg(a, 0).is_number() ? arg(a, 0).as_double() : number_at(server(o), "IDGLAMOUNT");
                  return Usual(amount < 0 ? "To" : "By");
                })
        .access("PRODUCT",
                [](rt::Object& o) { return Usual(number_at(server(o), "IDBALANCE") * number_at(server(o), "IDDAYS")); })
        .method("INTEREST",
                [](rt::Object& o, Args a) {
                  return Usual(line_interest(number_at(server(o), "IDBALANCE"), number_at(server(o), "IDDAYS"),
                                             number_at(server(o), "IDRATE"), inventory::text_of(arg(a, 0))));
                })
        .access("VOUCHERNOTOPRINT", [](rt::Object& o) { return Usual(interest_voucher(server(o))); });
  });
  define_declared_class("POSTDUE", "POSTDUE", [](rt::ClassInfo&& c) {
    return std::move(c).method("UPDATESTATUS", [](rt::Object& o, Args a) {
      return Usual(update_posting_status(server(o), date_of(arg(a, 0)), inventory::text_of(arg(a, 1))));
    });
  });
  for (const AccountView& view : kViews) {
    define_declared_class(view.name, view.table, [&view](rt::ClassInfo&& c) {
      rt::ClassInfo k = std::move(c).ivar(
          view.slot,
          [](rt::Object& o) {
            rt::Ref<DBFSERVER>& a = static_cast<DECLAREDTABLE&>(o).account_server();
            return a ? Usual(a) : Usual();
          },
          [](rt::Object& o, const Usual& v) {
            static_cast<DECLAREDTABLE&>(o).account_server() =
                v.is_object() ? rt::ref_cast<DBFSERVER>(v.as_object()) : rt::Ref<DBFSERVER>();
          });
      rt::ClassInfo named = with_accesses(std::move(k), view.accesses, 0);
      if (std::string_view(view.table) == "PDCHDR") return cheque_accesses(std::move(named));
      return named;
    });
  }
}

}  // namespace quim::data::accounting
