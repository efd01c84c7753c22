// The print file of a text-mode report: its bytes against small golden
// files (printer codes, CR LF, page ends, page range), the names it takes,
// the port it goes to, and every way its writing or sending can fail.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/file_io.h"
#include "textreport_support.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

// A golden print file; with TEXTREPORT_UPDATE_GOLDEN set, the bytes given
// become the golden file.
std::string golden(const std::string& name, const std::string& actual) {
  const std::string p = std::string(TEXTREPORT_GOLDEN) + "/" + name;
  if (std::getenv("TEXTREPORT_UPDATE_GOLDEN")) std::ofstream(p, std::ios::binary) << actual;
  return read_file(p);
}

// Control bytes made visible, for a failure message.
std::string shown(const std::string& bytes) {
  std::string s;
  for (char c : bytes) {
    if (c == '\r') s += "\\r";
    else if (c == '\n') s += "\\n\n";
    else if (c == '\f') s += "\\f";
    else s += c;
  }
  return s;
}

class Output : public TextReportTest {
 protected:
  // A small page: 40 characters, 14 lines, two codes around the output.
  rt::Ref<LEDGERLIST> small_report(long lines) {
    auto r = report();
    r->PAGEWIDTH = 40;
    r->PAGELENGTH = 14;
    r->lines = lines;
    r->PRNSETUPSTR = "<SETUP>";
    r->PRNRESETSTR = "<RESET>";
    return r;
  }
  // Runs the report to a file the test names; its bytes.
  std::string to_file(LEDGERLIST& r, const std::string& name) {
    EXPECT_TRUE(r.PRINTON(Usual(3L), Usual(path(name))));
    r.body();
    return read_file(path(name));
  }
};

TEST_F(Output, PrintFilesMatchTheirGoldenFiles) {
  struct Case {
    const char* golden;
    const char* printer_type;
    long lines, start_page, end_page;
  };
  const Case cases[] = {
      {"codes_and_blank_fill.PRN", "D", 12, 1, 99999},  // pages filled with empty lines
      {"form_feeds.PRN", "H", 12, 1, 99999},            // pages end with a form feed
      {"page_range.PRN", "D", 30, 2, 2},                // page 2 alone, no set-up codes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    auto r = small_report(c.lines);
    r->PRINTERTYPE = c.printer_type;
    r->STARTPAGE = c.start_page;
    r->ENDPAGE = c.end_page;
    const std::string bytes = to_file(*r, c.golden);
    EXPECT_EQ(shown(bytes), shown(golden(c.golden, bytes)));
    EXPECT_TRUE(r->last_run().delivered);
    EXPECT_EQ(box_texts().back(), "Completed....");
  }
}

TEST_F(Output, TheScreenPreviewTakesNoPrinterCodes) {
  auto r = small_report(12);
  r->PRINTMODE = "S";  // a print mode of its own reloads the codes, but not for the screen
  ASSERT_TRUE(r->PRINTON(Usual(1L)));
  EXPECT_EQ(r->OUTPUTFILE, path("REPTMP.PRN"));
  r->body();
  EXPECT_EQ(codes.loads, 0);
  const std::string bytes = read_file(path("REPTMP.PRN"));
  EXPECT_EQ(bytes.find('<'), std::string::npos) << shown(bytes);
  EXPECT_EQ(bytes.find('\f'), std::string::npos);
  // The last page is not filled up: its footer, then the one line break of the end.
  EXPECT_EQ(shown(bytes.substr(bytes.size() - 12)), shown(std::string(10, '-') + "\r\n"));
  ASSERT_NE(r->preview_window(), nullptr);
  EXPECT_EQ(r->preview_window()->caption(), "Ledger List");
  // Printer and file output do load them.
  auto p = small_report(1);
  to_file(*p, "CODES.PRN");
  EXPECT_GE(codes.loads, 1);
}

TEST_F(Output, PrintFileNamesFollowTheStationAndSkipNamesInUse) {
  struct Case {
    const char* machine;
    long option;
    const char* expected;
  };
  const Case cases[] = {
      {"", 1, "REPTMP.PRN"}, {"", 2, "PRNTMP.PRN"}, {" AB12345XY", 1, "RAB123.PRN"}, {" AB12345XY", 2, "PAB123.PRN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.machine) + " " + std::to_string(c.option));
    settings["MACHINEID"] = Usual(c.machine);
    auto r = report();
    r->device = "/dev/null";
    ASSERT_TRUE(r->PRINTON(Usual(c.option)));
    EXPECT_EQ(r->OUTPUTFILE, path(c.expected));
    r->STOPREPORT();
  }
  // A name another program holds: the next free number.
  settings["MACHINEID"] = Usual("");
  std::ofstream(path("REPTMP.PRN")) << "held";
  auto r = report();
  EXPECT_EQ(r->GETPRNFILENAME("REPTMP"), path("REPTMP01.PRN"));
  ASSERT_TRUE(r->PRINTON(Usual(1L)));
  EXPECT_EQ(r->OUTPUTFILE, path("REPTMP01.PRN"));
  r->STOPREPORT();
  EXPECT_EQ(read_file(path("REPTMP.PRN")), "held");
}

TEST_F(Output, PortNamesAndBoxCharacters) {
  struct Port {
    const char* printer_port;
    const char* device_port;
    const char* expected;
  };
  const Port ports[] = {{" LPT2: ", "", "LPT2:"}, {"", " LPT1:", "PRN"}, {"", "LPT2:", "LPT2:"}, {"", "", ""}};
  for (const Port& p : ports) {
    auto r = report();
    r->PRINTERPORT = p.printer_port;
    r->OPRINTINGDEVICE.printer = p.device_port;
    EXPECT_EQ(r->PORTNAME(), p.expected) << p.printer_port << "/" << p.device_port;
  }
  auto r = report();
  // "LPT2:" reaches the second parallel port.
  const report::PrinterTarget t = r->printer_target("LPT2:");
  EXPECT_EQ(t.kind, report::PrinterTarget::Device);
  EXPECT_EQ(t.name, "/dev/lp1");

  const std::string box(1, static_cast<char>(196));
  r->SETBARS(Usual(box));
  EXPECT_EQ(r->BARS.BAR, std::string(1, static_cast<char>(179)));
  EXPECT_EQ(r->BARS.TLCBAR, std::string(1, static_cast<char>(218)));
  EXPECT_EQ(r->BARS.BRCBAR, std::string(1, static_cast<char>(217)));
  r->SETBARS(Usual("-"));
  EXPECT_EQ(r->BARS.BAR, "|");
  EXPECT_EQ(r->BARS.PLUSBAR, "-");
  EXPECT_EQ(r->BARS.UNDERLINESTR, std::string(79, '-'));
  EXPECT_EQ(r->BARS.LARGEUNDERSTR.size(), 132u);
  r->SETBARS();
  EXPECT_EQ(r->BARS.HZBAR, "=");  // the settings' underline character
}

TEST_F(Output, ThePageBreaksWhereTheFooterAndMarginLeaveNoRoom) {
  struct Case {
    long footer_lines, pgmargin, page_margin;
    long first_full;  // the first LINECOUNT at which CHECKPAGE breaks the page
  };
  // Page of 20 lines: reserve = min(footers, 20 - PGMARGIN + 1) + margin.
  const Case cases[] = {{0, 0, 0, 20}, {2, 0, 0, 18}, {2, 3, 0, 15}, {2, 3, 5, 13}, {4, 3, 0, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_full);
    auto r = report();
    r->PAGELENGTH = 20;
    r->PGMARGIN = c.pgmargin;
    r->PAGEPGMARGIN = c.page_margin;
    for (long i = 0; i < c.footer_lines; ++i) r->FOOTLINE.add(Usual("foot"));
    r->LINECOUNT = c.first_full - 1;
    EXPECT_TRUE(r->CHECKPAGE());
    r->LINECOUNT = c.first_full;
    r->PAGECOUNT = 1;
    EXPECT_FALSE(r->CHECKPAGE());
    EXPECT_EQ(r->PAGECOUNT, 2);
  }
}

TEST_F(Output, HeadingLinesKeepTheNameCentred) {
  struct Case {
    const char* name;
    bool page, date;
    const char* expected;
  };
  // Width 40; "Ledger List" is 11 long: offset 14.
  const Case cases[] = {
      {"Ledger List", true, true, "Page No. 1    <T>Ledger List</T>   Jan  5,2013"},
      {"Ledger List", false, false, "              <T>Ledger List</T>"},
      {"A name exactly as wide as the whole page", true, false,
       "Page No. 1   <T>A name exactly as wide as the whole page</T>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    auto r = small_report(1);
    r->REPONAME = c.name;
    r->PRINTPAGE = c.page;
    r->PRINTDATE = c.date;
    r->PRINTCOMP = false;
    const std::string bytes = to_file(*r, "HEAD.PRN");
    EXPECT_NE(bytes.find("\r\n" + std::string(c.expected) + "\r\n"), std::string::npos) << shown(bytes);
  }
}

TEST_F(Output, HeadingTopsAndTextFilesCountTheirLines) {
  // Without the company lines a heading starts with two empty lines counted
  // as three, four on the first page.
  auto r = small_report(0);
  r->PRINTCOMP = false;
  r->REPONAME.clear();
  ASSERT_TRUE(r->PRINTON(Usual(3L), Usual(path("TOPS.PRN"))));
  r->PRINTHEADING();
  EXPECT_EQ(r->LINECOUNT, 4);
  r->LINECOUNT = 0;
  r->PRINTHEADING();
  EXPECT_EQ(r->LINECOUNT, 3);
  r->STOPREPORT();

  // A header file is wrapped at the page width; a missing footer file prints nothing.
  std::ofstream(path("HEAD.TXT"), std::ios::binary) << "SHORT LINE\r\n" << std::string(50, 'X') << "\r\n";
  auto h = small_report(1);
  h->PRINTCOMP = false;
  h->HEADERFILE = "HEAD.TXT";
  h->FOOTERFILE = "NOFOOTER.TXT";
  const std::string bytes = to_file(*h, "FILES.PRN");
  EXPECT_NE(bytes.find("\r\nSHORT LINE\r\n" + std::string(40, 'X') + "\r\n" + std::string(10, 'X') + "\r\n"),
            std::string::npos)
      << shown(bytes);
  EXPECT_EQ(bytes.find("NOFOOTER"), std::string::npos);
}

// Fails every write with "No space left on device".
class FullDisk : public os::io::FileLayer {
 public:
  ssize_t write_at(int, const void*, std::size_t, std::uint64_t) override {
    errno = ENOSPC;
    return -1;
  }
};

TEST_F(Output, AFailedWriteIsShownAndNeverReportedAsPrintedOrCompleted) {
  const std::string device = path("lp");
  std::ofstream(device) << "";
  {
    auto r = small_report(12);
    r->device = device;
    FullDisk full;
    os::io::ScopedLayer layer(full);
    ASSERT_TRUE(r->PRINTON(Usual(2L)));
    r->body();
    EXPECT_FALSE(r->last_run().delivered);
    EXPECT_TRUE(r->last_run().failed);
    EXPECT_NE(r->last_run().error.find("No space left on device"), std::string::npos);
  }
  EXPECT_EQ(read_file(device), "");  // nothing reached the printer
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_NE(box_texts().back().find("could not be printed"), std::string::npos);
  EXPECT_NE(box_texts().back().find("No space left on device"), std::string::npos);

  // To a file: the file the user named keeps what it held, and no "Completed....".
  std::ofstream(path("OLD.PRN")) << "earlier report";
  const std::size_t before = boxes.boxes().size();
  {
    auto r = small_report(12);
    FullDisk full;
    os::io::ScopedLayer layer(full);
    ASSERT_TRUE(r->PRINTON(Usual(3L), Usual(path("OLD.PRN"))));
    r->body();
    EXPECT_FALSE(r->last_run().delivered);
  }
  EXPECT_EQ(read_file(path("OLD.PRN")), "earlier report");
  ASSERT_EQ(boxes.boxes().size(), before + 1);
  EXPECT_NE(box_texts().back().find("could not be written"), std::string::npos);
}

TEST_F(Output, ThePrinterPortGetsThePrintFileByteForByteOncePerCopy) {
  // What the file output writes is what the port must get, with the same codes.
  auto f = small_report(12);
  const std::string expected = to_file(*f, "SAME.PRN");
  const std::string fifo = path("lp0");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Held open for reading, so that the port's opens do not wait; the pipe
  // holds the few copies.
  const int reader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  for (long copies : {1L, 3L}) {
    SCOPED_TRACE(copies);
    auto r = small_report(12);
    r->device = fifo;
    r->NCOPIES = copies;
    ASSERT_TRUE(r->PRINTON(Usual(2L)));
    r->body();
    EXPECT_TRUE(r->last_run().delivered);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    std::string want;
    for (long i = 0; i < copies; ++i) want += expected;
    EXPECT_EQ(shown(got), shown(want));
    EXPECT_FALSE(std::filesystem::exists(r->OUTPUTFILE));  // sent: the station's file is gone
  }
  ::close(reader);
}

TEST_F(Output, AnUnwritablePortShowsItsErrorAndKeepsThePrintFile) {
  struct Case {
    const char* device;
    const char* port;
    const char* reason;
  };
  const Case cases[] = {{"/dev/full", "", "No space left on device"},
                        {"", "COM9", "is not a printer of this station"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    auto r = small_report(3);
    r->device = c.device;
    r->PRINTERPORT = c.port;
    ASSERT_TRUE(r->PRINTON(Usual(2L)));
    r->body();
    EXPECT_FALSE(r->last_run().delivered);
    EXPECT_EQ(r->last_run().kept_file, r->OUTPUTFILE);
    EXPECT_TRUE(std::filesystem::exists(r->OUTPUTFILE));
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.boxes().back().kind, util::BoxKind::Error);
    EXPECT_NE(box_texts().back().find(c.reason), std::string::npos) << box_texts().back();
    EXPECT_NE(box_texts().back().find(r->OUTPUTFILE), std::string::npos);
  }
}

TEST_F(Output, APrintFileThatCannotBeCreatedStopsTheRunWithTheSystemsReason) {
  rt::SettingGuard<std::string> gone{&rt::RunSettings::default_dir, path("missing") + "/"};
  auto r = report();
  EXPECT_FALSE(r->PRINTON(Usual(1L)));
  EXPECT_EQ(r->PRINTOPT, 0);
  EXPECT_EQ(r->OUTPUTFILE, "");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(box_texts()[0], "Output file creation error\r\nFailed to create file: \r\n" + path("missing") +
                                "/REPTMP.PRN\r\nNo such file or directory");
}

TEST_F(Output, LinesOutsideTheRangeAreCountedAndAStopEndsWithTheMark) {
  auto r = small_report(0);
  r->STARTPAGE = 3;
  ASSERT_TRUE(r->PRINTON(Usual(3L), Usual(path("NEVER.PRN"))));
  r->QOUT(Usual("not written"));
  EXPECT_EQ(r->LINECOUNT, 1);
  EXPECT_FALSE(r->LSETPRINTON);
  r->WAITQUIT();
  EXPECT_FALSE(r->CONTINUED);
  EXPECT_EQ(r->FOOTLINE[r->FOOTLINE.size()].str(), "*****");
  r->CTEXT = "END";
  r->PRINTOFF();
  // Page 3 was never reached: the file holds only the closing text.
  EXPECT_EQ(read_file(path("NEVER.PRN")), "END");
}

}  // namespace
