#include "maintenance/repairs/localities.h"

#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "ui/dialogs/param_boxes.h"
#include "util/strings.h"

namespace quim::maintenance::repairs {

using data::DBFSERVER;
using data::OpenedTable;
using rt::Symbol;
using rt::Usual;

namespace {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

struct Customer {
  std::int64_t recno;
  std::string name, address1, address2;
  std::string locality;  // the one found; empty while none
};

}  // namespace

RepairOutcome update_customer_localities() {
  RepairOutcome result;
  run_guarded(result, [&](RepairOutcome& out) {
    OpenedTable<DBFSERVER> places(data::create_table(Symbol("LOCALITY"), data::unopened()),
                                  {.optional = true});
    OpenedTable<DBFSERVER> customers(data::create_table(Symbol("CUSTOMER"), data::unopened()), {});
    if (!customers) {
      out.failure = "The customer table could not be opened.";
      return;
    }
    out.ran = true;
    if (!places) return;
    std::vector<Customer> open;
    for (customers->GOTOP(); !customers->EOF_(); customers->SKIP(1))
      if (util::trim(text_of(*customers, "CULOCALITY")).empty())
        open.push_back({customers->RECNO(),
                        util::trim(text_of(*customers, "CUNAME")),
                        upper(text_of(*customers, "CUADDRESS1")),
                        upper(text_of(*customers, "CUADDRESS2")),
                        {}});
    for (places->GOTOP(); !places->EOF_() && !open.empty(); places->SKIP(1)) {
      const std::string name = upper(util::trim(text_of(*places, "LOCNAME")));
      if (name.empty()) continue;
      for (Customer& c : open)
        if (c.locality.empty() &&
            (c.address1.find(name) != std::string::npos || c.address2.find(name) != std::string::npos))
          c.locality = name;
    }
    for (const Customer& c : open) {
      if (c.locality.empty()) continue;
      status_line("Update locality of Customer  " + c.name);
      RecordLocks lock;
      if (!lock.lock(*customers, c.recno)) {
        out.left.push_back("Customer " + c.name);
        continue;
      }
      customers->GOTO(c.recno);
      // Filled meanwhile at another station: that locality stays.
      if (!util::trim(text_of(*customers, "CULOCALITY")).empty()) continue;
      try {
        std::vector<SavedField> undo;
        write_field(*customers, c.recno, "CULOCALITY", Usual(c.locality), undo);
      } catch (const rt::RuntimeError& e) {
        out.failure = "The locality of customer " + c.name + " could not be written: " + e.what();
        break;
      }
      ++out.changed;
    }
    status_line("");
  });
  return result;
}

bool UPDATECUSTLOCALITYFUN(gui::Window& shell) {
  const RepairOutcome r = update_customer_localities();
  if (!r.ok())
    ui::boxes::error(&shell, r.failure);
  else
    ui::boxes::info(&shell, "Information", completion_text(r, "Updation Completed"));
  return true;
}

}  // namespace quim::maintenance::repairs
