// The PDC Deposit window on the scripted screen: the cheques it lists, OK
// refused without a choice, and a run converting the cheques chosen.
#include "accounting/pdc/pdcvoucher.h"

#include <gtest/gtest.h>

#include "accounting_pdcrun/cheque_books.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/dialogs/selectwin.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::pdc;
using rt::Usual;

class DepositWindow : public ChequeBooks {
 protected:
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(DepositWindow, ListsTheDueChequesAndRefusesOkWithoutAChoice) {
  const std::string b = bill("000001", "R12", 500);
  cheque("Rp ", 1, "R12", 500, {{b, 500}});
  cheque("Rp ", 2, "R12", 300, {}, 0, 0, "222", ymd(2024, 7, 1));  // not due yet
  auto v = rt::make_ref<PDCVOUCHER>();
  ASSERT_TRUE(v->SHOW(nullptr, "Rp ", "PDC Deposit"));
  ASSERT_TRUE(v->OPARAMWINDOW);
  {
    util::BoxRecorder boxes;
    EXPECT_FALSE(v->UPDATEPARAM());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Please Select Cheques");
  }
  std::size_t listed = 0;
  host_.answer_modal([&](gui::Window& w) {
    auto& list = dynamic_cast<ui::SELECTIONWINDOW&>(w);
    listed = list.list().ADISPLAY.size();
    list.PBOK();
    return Usual(true);
  });
  v->PDCLIST();
  EXPECT_EQ(listed, 1u);
  ASSERT_EQ(v->PDCRNGARRAY.size(), 1u);
  {
    // Chosen, but no voucher type yet.
    util::BoxRecorder boxes;
    EXPECT_FALSE(v->UPDATEPARAM());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Please Select Voucher Type");
  }
  EXPECT_FALSE(v->OPARAMWINDOW->destroyed());
  v->OPARAMWINDOW->PUSHEXITBUTTON();
}

}  // namespace
