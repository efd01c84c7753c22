#include "app/errorhandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/globalconst.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"

#include "platform/os/file_io.h"
#include "support/fault_loop.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using app::ErrorAnswer;
using rt::ErrorInfo;

// Lines of a text split at CR LF.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    auto e = text.find("\r\n", at);
    if (e == std::string::npos) {
      out.push_back(text.substr(at));
      break;
    }
    out.push_back(text.substr(at, e - at));
    at = e + 2;
  }
  return out;
}

class ErrorHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = rt::settings().default_dir;
    rt::settings().default_dir = folder_.path();
    app::error_handler_services() = {};
    app::error_handler_services().error_box = [this](const std::string& text, const std::string& caption, bool retry,
                                                     bool) {
      shown_.push_back(caption + "|" + text);
      retry_offered_.push_back(retry);
      return answer_;
    };
    app::error_handler_services().end_program = [](int code) { throw std::runtime_error("end " + std::to_string(code)); };
    app::NETERR(false);
  }
  void TearDown() override {
    rt::settings().default_dir = old_dir_;
    app::error_handler_services() = {};
    settings::set_globalconst({});
  }
  std::string log() { return os::read_file(folder_.file("QUIMERR.LOG")).value_or(""); }

  test::TempDir folder_{"i7errlog"};
  std::string old_dir_;
  std::vector<std::string> shown_;
  std::vector<bool> retry_offered_;
  ErrorAnswer answer_ = ErrorAnswer::Abort;
};

TEST_F(ErrorHandler, LogRecordLayout) {
  auto id = rt::make_ref<app::APPLICATIONID>();
  id->CAPPNAME = "O.R.X.";
  id->CVERINFO = "#Release 13.1# Oct 2013";
  id->DVERDELDATE = rt::Date::from_ymd(2013, 10, 7);
  settings::set_globalconst(rt::make_ref<app::GLOBALCONSTCLASS>(id));

  ErrorInfo e;
  e.SUBSYSTEM = "DBFCDX";
  e.GENCODE = rt::EG_OPEN;
  e.SUBCODE = 1001;
  e.OSCODE = 2;
  e.OPERATION = "OPEN";
  e.DESCRIPTION = "File not found";
  e.FILENAME = "SALES.DBF";
  e.ARG = rt::Usual("SALES");
  e.ARGTYPE = rt::Type::String;
  e.FUNCSYM = rt::Symbol("DBUSEAREA");
  app::ProcFrame outer("MAINWINDOW:__PREMENUCOMMAND", 12);
  app::ProcFrame inner("SALESREPORT:INIT", 40);
  std::vector<std::string> l = lines_of(app::TBERRORLOGSTR(e));
  ASSERT_GE(l.size(), 34u);
  EXPECT_EQ(l[0], "***********************ERROR********************************");
  EXPECT_EQ(l[1], "O.R.X. #Release 13.1# Oct 2013 Dated 07/10/13");
  EXPECT_EQ(l[2].size(), 17u);  // "DD/MM/YY HH:MM:SS"
  EXPECT_EQ(l[3], " ");
  EXPECT_EQ(l[4], "Error Object created:");
  EXPECT_EQ(l[5], "--------------------");
  EXPECT_EQ(l[6], "SubSystem       :DBFCDX");
  EXPECT_EQ(l[7], "SubCode         :1001");
  EXPECT_EQ(l[8], "GenCode         :21 [ " + rt::upper_ascii(rt::gencode_text(21)) + " ]");
  EXPECT_EQ(l[9], "OsCode          :2");
  EXPECT_EQ(l[10], "ArgType         :" + std::string(rt::type_name(rt::Type::String)));
  EXPECT_EQ(l[11], "FuncPtr         :00000000");
  EXPECT_EQ(l[12], "ArgNum          :0");
  EXPECT_EQ(l[13], "FuncSym         :DBUSEAREA");
  EXPECT_EQ(l[14], "Severity        :2");
  EXPECT_EQ(l[15], "CanDefault      :.F.");
  EXPECT_EQ(l[18], "Operation       :OPEN");
  EXPECT_EQ(l[19], "Description     :File not found");
  EXPECT_EQ(l[20], "FileName        :SALES.DBF");
  EXPECT_EQ(l[24], "Arg             :SALES");
  EXPECT_EQ(l[28], "CallFuncSym     :");
  EXPECT_EQ(l[29], "--------------------");
  EXPECT_EQ(l[30], "Call Stack: ");
  // The builder first, then inwards out, ending at the menu dispatcher.
  EXPECT_EQ(l[31], "TBERRORLOGSTR Line 0");
  EXPECT_EQ(l[32], "SALESREPORT:INIT Line 40");
  EXPECT_EQ(l[33], "MAINWINDOW:__PREMENUCOMMAND Line 12");
  EXPECT_EQ(l.size(), 34u);
}

TEST_F(ErrorHandler, RecordsAreAppendedWithEmptyLinesBetween) {
  ErrorInfo e;
  e.GENCODE = 0;
  e.DESCRIPTION = "Something odd";
  {
    app::RecoveryPoint point;
    EXPECT_THROW(app::TBDEFERROR(e), app::BreakToRecovery);
    EXPECT_THROW(app::TBDEFERROR(rt::Usual("not an error")), app::BreakToRecovery);
  }
  const std::string text = log();
  ASSERT_EQ(text.rfind("***********************ERROR", 0), 0u);  // a new file starts with the record
  std::vector<std::string> l = lines_of(text);
  // No global constants object: the program line is empty.
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[8], "GenCode         :Something odd");
  auto second = text.find("\r\n\r\n\r\n***********************ERROR");
  ASSERT_NE(second, std::string::npos);
  std::vector<std::string> r2 = lines_of(text.substr(second + 6));
  EXPECT_EQ(r2[8], "GenCode         :28 [ " + rt::upper_ascii(rt::gencode_text(28)) + " ]");
  EXPECT_EQ(r2[24], "Arg             :not an error");
  // The screen's head line shows the description for general code 0.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].rfind("ERROR|Error Code:  Something odd\r\n", 0), 0u);
  EXPECT_NE(shown_[0].find("CallStack: \r\nTBDEFERROR (Line: 0)\r\n"), std::string::npos);
}

TEST_F(ErrorHandler, ARecordIsLoggedWholeOrNotAtAllWhicheverCallFails) {
  const std::string older = "***********************ERROR earlier\r\n";
  const std::string record = std::string(2000, 'e') + "\r\n";
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  test::for_each_fault(
      faults, [&] { ASSERT_EQ(os::write_file_atomic(folder_.file("QUIMERR.LOG"), older), 0); },
      [&] { return app::append_error_log(record); },
      [&](const test::FaultRun& r) {
        if (r.reported) {
          EXPECT_EQ(log(), older + "\r\n" + record);
        } else if (!r.mode->sticky) {
          EXPECT_EQ(log(), older);  // cut back to where it ended
        } else {
          EXPECT_EQ(log().substr(0, older.size()), older);  // what it had stays
        }
      });
}

TEST_F(ErrorHandler, NetworkConflictsFailQuietly) {
  for (int os : {32, 33}) {
    ErrorInfo e;
    e.GENCODE = rt::EG_OPEN;
    e.OSCODE = os;
    e.CANDEFAULT = true;
    EXPECT_FALSE(app::TBDEFERROR(e).as_logic());
  }
  EXPECT_TRUE(app::NETERR());
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(std::filesystem::exists(folder_.file("QUIMERR.LOG")));
  // A create failure inside a print start goes back to the recovery point unseen.
  ErrorInfo e;
  e.GENCODE = rt::EG_CREATE;
  e.CANDEFAULT = true;
  app::ProcFrame p("REPORT:PRINTSTART", 5);
  app::RecoveryPoint point;
  EXPECT_THROW(app::TBDEFERROR(e), app::BreakToRecovery);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ErrorHandler, RetryAndTheReportQuestion) {
  util::BoxRecorder boxes({false});  // "Don't Send"
  int closed = 0;
  app::error_handler_services().close_current_window = [&closed] { ++closed; };
  ErrorInfo e;
  e.GENCODE = rt::EG_NOVAR;
  e.CANRETRY = true;
  app::RecoveryPoint point;
  EXPECT_THROW(app::TBDEFERROR(e), app::BreakToRecovery);
  EXPECT_FALSE(retry_offered_.back());  // never for general code 14
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(boxes.boxes()[0].yes_label, "Send");
  EXPECT_EQ(boxes.boxes()[0].no_label, "Don't Send");

  answer_ = ErrorAnswer::Retry;
  ErrorInfo r;
  r.GENCODE = rt::EG_LOCK;
  r.CANRETRY = true;
  EXPECT_TRUE(app::TBDEFERROR(r).as_logic());
  EXPECT_TRUE(retry_offered_.back());
}

TEST_F(ErrorHandler, WithoutARecoveryPointTheProgramEnds) {
  util::BoxRecorder boxes;
  ErrorInfo e;
  e.GENCODE = rt::EG_ZERODIV;
  EXPECT_THROW(
      {
        try {
          app::TBDEFERROR(e);
        } catch (const std::runtime_error& x) {
          EXPECT_STREQ(x.what(), "end 5");
          throw;
        }
      },
      std::runtime_error);
}

TEST_F(ErrorHandler, AMissingLogFolderSkipsTheLog) {
  const std::string missing = folder_.file("gone");
  rt::settings().default_dir = missing;
  EXPECT_EQ(app::TBERROROPENLOG(), -1);
  EXPECT_EQ(rt::settings().default_dir, missing);
  ErrorInfo e;
  e.GENCODE = rt::EG_ARG;
  app::RecoveryPoint point;
  EXPECT_THROW(app::TBDEFERROR(e), app::BreakToRecovery);
  EXPECT_EQ(shown_.size(), 1u);  // still shown
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ErrorHandler, TheLoopStartsAgainAfterABreak) {
  int runs = 0;
  rt::Usual result = app::exec_without_error([&runs] {
    if (++runs < 3) {
      rt::ErrorInfo e;
      e.GENCODE = rt::EG_ARG;
      rt::raise(e);
    }
    return rt::Usual(7);
  });
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(result.as_long(), 7);
}

TEST_F(ErrorHandler, AnExceptionLeavingAnEventHandlerIsShownAndLogged) {
  app::RecoveryPoint point;
  answer_ = ErrorAnswer::Abort;
  app::report_event_fault(std::make_exception_ptr(std::runtime_error("thrown directly")));
  ErrorInfo direct;
  direct.GENCODE = rt::EG_ARG;
  direct.DESCRIPTION = "raised by hand";
  app::report_event_fault(std::make_exception_ptr(rt::RuntimeError(direct)));
  // One the error block has answered already is not shown again.
  rt::RuntimeError seen(direct);
  seen.reported(true);
  app::report_event_fault(std::make_exception_ptr(seen));
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_NE(shown_[0].find("Argument: thrown directly"), std::string::npos) << shown_[0];
  EXPECT_NE(shown_[1].find("Description: raised by hand"), std::string::npos) << shown_[1];
  EXPECT_NE(log().find("Arg             :thrown directly"), std::string::npos) << log();
  EXPECT_NE(log().find("Description     :raised by hand"), std::string::npos) << log();
}

}  // namespace
