// The voucher-number utilities while another process works on the same
// company: refused with "Sharing By Others" while it has the company open,
// refused without a write while it has a table of the run open, and free
// once it has gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "accounting/schedules/changecodewindow.h"
#include "accounting/vouchers/numberwindows.h"
#include "accounting/vouchers/renumbering.h"
#include "data/nodetable.h"
#include "platform/dbf/table.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"

#include "accounting_vutil/vutil_support.h"

namespace quim::test {
namespace {

using gui::Window;
using rt::Usual;
using Strings = std::vector<std::string>;

// Another station: opens the company (its node table) and, when asked, a
// table of the ledger, says it is ready and stays until told to go.
class OtherProcess {
 public:
  OtherProcess(const std::string& folder, const char* table) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      int rc = 0;
      {
        dbf::Table node, held;
        if (!node.open(folder + "GLOBAL.DBF")) rc = 2;
        if (table && !held.open(folder + table)) rc = 3;
        const char c = rc == 0 ? 'r' : 'x';
        if (::write(ready[1], &c, 1) != 1) rc = 4;
        char g;
        if (::read(go[0], &g, 1) != 1) rc = 5;
      }
      ::_exit(rc);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char c = 0;
    ready_ = ::read(ready[0], &c, 1) == 1 && c == 'r';
    ::close(ready[0]);
  }
  ~OtherProcess() { leave(); }
  bool ready() const { return ready_; }
  // Tells it to go and waits for it; its exit status.
  int leave() {
    if (pid_ <= 0) return -1;
    if (::write(go_, "g", 1) != 1) {
    }
    ::close(go_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool ready_ = false;
};

class OtherStations : public VoucherBooks {
 protected:
  void SetUp() override {
    VoucherBooks::SetUp();
    ui::register_framework_classes();
    accounting::register_code_change_classes();
    accounting::vouchers::register_voucher_number_classes();
    ASSERT_TRUE(data::GLOBALOPEN());
    voucher_on("JV", "000005", ymd(2024, 5, 3), {"C1", "S1"}, {-100, 100});
    voucher_on("JV", "000002", ymd(2024, 5, 1), {"R12", "S1"}, {-60, 60});
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    VoucherBooks::TearDown();
  }
  std::string folder() const { return folder_.path(""); }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
};

TEST_F(OtherStations, WhileAnotherProcessHasTheCompanyOpenNoUtilityOpens) {
  {
    OtherProcess other(folder(), nullptr);
    ASSERT_TRUE(other.ready());
    for (const char* name : {"COPYVOUCHERNO", "CHANGEVOUCHERNO"}) {
      rt::Ref<Window> w = Window::create(rt::Symbol(name), nullptr);
      ASSERT_TRUE(w);
      w->SHOW();  // no modal run is scripted: the dialog must not come up
      EXPECT_TRUE(w->destroyed()) << name;
    }
    auto shell = rt::make_ref<ui::TBDATAWINDOW>();
    Window::construct(*shell, nullptr);
    EXPECT_FALSE(accounting::vouchers::open_resequence(*shell));
    ASSERT_EQ(boxes_.boxes().size(), 3u);
    for (const util::Box& b : boxes_.boxes()) {
      EXPECT_EQ(b.caption, "Sharing By Others");
      EXPECT_EQ(b.text, "First Close program from all nodes");
    }
    EXPECT_TRUE(data::global_table()->SHARED());
    EXPECT_EQ(other.leave(), 0);
  }
  // Gone: the company can be held alone.
  EXPECT_FALSE(data::GLOBALISUSEDBYOTHERNODE(false));
  data::GLOBALOPEN();
}

TEST_F(OtherStations, ATableAnotherProcessHoldsOpenRefusesTheRunWithoutAWrite) {
  OtherProcess other(folder(), "GRLEDGER.DBF");
  ASSERT_TRUE(other.ready());
  const accounting::Posted change = accounting::vouchers::change_voucher_number("JV", "5", "7", {}, {});
  EXPECT_NE(change.reason.find("GRLEDGER.DBF is in use"), std::string::npos) << change.reason;
  const accounting::Posted reseq = accounting::vouchers::resequence_voucher_numbers("JV", {}, {});
  EXPECT_NE(reseq.reason.find("GRLEDGER.DBF is in use"), std::string::npos) << reseq.reason;
  EXPECT_FALSE(accounting::vouchers::copy_voucher_number("JV", "5", "7", {}, {}));
  EXPECT_EQ(other.leave(), 0);
  EXPECT_EQ(column("VHEADER", "VHNO"), (Strings{"000005", "000002"}));
  EXPECT_EQ(column("GRLEDGER", "GLVHNO"), (Strings{"000005", "000005", "000002", "000002"}));
  // Once it has gone the same run goes through.
  ASSERT_TRUE(accounting::vouchers::resequence_voucher_numbers("JV", {}, {}));
  EXPECT_EQ(column("VHEADER", "VHNO"), (Strings{"000002", "000001"}));
  EXPECT_EQ(ledger_faults(), Strings{});
}

}  // namespace
}  // namespace quim::test
