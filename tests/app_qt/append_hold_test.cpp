// An append keeps its index files locked until the new record's commit. In
// the program that commit may wait for the user's typing (a grid's new row,
// a form filled in after its record was added): the hold must end before the
// event loop waits, so that no other station waits for a user.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>

#include <string>

#include "app/main/qt_services.h"
#include "platform/dbf/table.h"
#include "platform/runtime/usual.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace quim {
namespace {

using dbf::Table;
using dbf::TableOpen;
using rt::Array;
using rt::Usual;

std::string make_table(const test::TempDir& dir) {
  std::string path = Table::create(dir / "stock.dbf", Array{Array{"CODE", "C", 6, 0}, Array{"NAME", "C", 10, 0}});
  Table t;
  EXPECT_TRUE(t.open(path, TableOpen{false}));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(t.append());
    t.field_put("CODE", Usual("C" + std::to_string(1000 + i)));
  }
  t.create_order({"CODE", "CODE", "", false, false, "", false});
  return path;
}

// Another station walks the index; it is killed when it has to wait.
int other_station_reads(const std::string& path) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(3);
    Table o;
    if (!o.open(path) || !o.set_order("CODE")) ::_exit(1);
    std::int64_t n = 0;
    for (o.go_top(); !o.eof(); o.skip()) ++n;
    ::_exit(n == o.lastrec() ? 0 : 2);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

class AppendHold : public test::QtAppTest<> {};

TEST_F(AppendHold, EndsBeforeTheProgramWaitsForTheUser) {
  test::TempDir dir;
  const std::string path = make_table(dir);
  app::QtServices services;
  Table t;
  ASSERT_TRUE(t.open(path));
  ASSERT_TRUE(t.append());
  t.field_put("CODE", Usual("P00001"));
  // The program goes back to its event loop with the record uncommitted.
  QEventLoop idle;
  QTimer::singleShot(50, &idle, &QEventLoop::quit);
  idle.exec();
  const int status = other_station_reads(path);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "other station's status " << status;
  t.field_put("NAME", Usual("typed"));
  t.unlock();
  ASSERT_TRUE(t.set_order("CODE"));
  EXPECT_TRUE(t.seek(Usual("P00001")));
  EXPECT_EQ(t.recno(), 4);
}

}  // namespace
}  // namespace quim
