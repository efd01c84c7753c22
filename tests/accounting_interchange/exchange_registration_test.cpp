// The registration with the order-exchange program: the registration file's
// lines, the path file, where they go, and the window that keeps them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "accounting/interchange/evoranreg.h"
#include "platform/gui/controls.h"
#include "platform/runtime/settings.h"
#include "support/temp_dir.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"

namespace {

using namespace quim;
using namespace quim::accounting::interchange;
using rt::Usual;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

unsigned mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

struct Registering : ::testing::Test {
  void SetUp() override {
    exchange_services().path_file = [this] { return paths.path() + "\\Syspath.txt"; };
  }
  void TearDown() override { exchange_services().path_file = nullptr; }
  test::TempDir company{"telva_company"};
  test::TempDir paths{"telva_paths"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, company.path() + "/"};
  util::BoxRecorder boxes;
};

TEST(RegistrationFile, LinesEndAtCrLfAndAMissingLineKeepsNothing) {
  EXPECT_EQ(registration_lines("A\r\nB\r\n"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(registration_lines("A\r\nB"), (std::vector<std::string>{"A"}));  // no line end: lost
  EXPECT_EQ(registration_lines("A\nB\n"), (std::vector<std::string>{}));
  const Registration r = parse_registration("K12\r\nravi\r\nsecret\r\n20240603\r\nextra\r\n");
  EXPECT_EQ(r.lines, 4);
  EXPECT_EQ(r.code, "K12");
  EXPECT_EQ(r.password, "secret");
  EXPECT_EQ(r.issued, rt::Date::from_ymd(2024, 6, 3));
  EXPECT_TRUE(parse_registration("K\r\nu\r\np\r\n2024x603\r\n").issued.empty());
  EXPECT_EQ(parse_registration("K\r\nu\r\n").lines, 2);
  Registration w{" K12 ", "ravi  ", " s3 cret ", {}, 0};
  EXPECT_EQ(registration_text(w), "K12\r\nravi\r\ns3 cret\r\n\r\n");
  w.issued = rt::Date::from_ymd(2025, 1, 9);
  EXPECT_EQ(registration_text(w), "K12\r\nravi\r\ns3 cret\r\n20250109\r\n");
}

TEST(RegistrationFile, PathFileHoldsTheFolderWithoutItsTrailingSeparator) {
  EXPECT_EQ(path_file_text("/data/KPD25/"), "/data/KPD25\r\n");
  EXPECT_EQ(path_file_text("C:\\QUIM\\KPD25\\"), "C:\\QUIM\\KPD25\r\n");
  EXPECT_EQ(path_file_text("/data/KPD25"), "/data/KPD25\r\n");
  EXPECT_EQ(registration_file_name("/data/KPD25"), "/data/KPD25/TELVAP.sys");
  EXPECT_EQ(registration_file_name("C:\\DATA\\KPD25\\"), "/DATA/KPD25/TELVAP.sys");
  exchange_services().path_file = nullptr;
  EXPECT_EQ(path_file_name(), "/QUIM/Syspath.txt");
}

TEST_F(Registering, BothFilesWrittenTheRegistrationPrivate) {
  Registration r{"K12", "ravi", "s3cret", rt::Date::from_ymd(2024, 6, 3), 4};
  EXPECT_EQ(write_registration(company.path() + "/", r), "");
  const std::string file = company / "TELVAP.sys";
  EXPECT_EQ(slurp(file), "K12\r\nravi\r\ns3cret\r\n20240603\r\n");
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(slurp(paths / "Syspath.txt"), company.path() + "\r\n");
  // A file once readable by others is narrowed when it is written again.
  ::chmod(file.c_str(), 0644);
  EXPECT_EQ(write_registration(company.path() + "/", r), "");
  EXPECT_EQ(mode_of(file), 0600u);
}

TEST_F(Registering, APathFileThatCannotBeWrittenIsNamed) {
  exchange_services().path_file = [this] { return paths.path() + "/missing/Syspath.txt"; };
  Registration r{"K12", "ravi", "s3cret", {}, 4};
  const std::string failure = write_registration(company.path() + "/", r);
  EXPECT_NE(failure.find(paths.path() + "/missing/Syspath.txt"), std::string::npos) << failure;
  EXPECT_EQ(failure.find("s3cret"), std::string::npos);
}

TEST_F(Registering, TheWindowShowsAndStoresTheRegistration) {
  ui::register_framework_classes();
  register_evoran_registration_classes();
  auto owner = rt::make_ref<gui::Window>();
  gui::Window::construct(*owner, nullptr);
  {
    rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol("EVORANREG"), owner);
    ASSERT_TRUE(w);
    w->SHOW();
    // The first opening makes an empty, private registration file.
    EXPECT_EQ(slurp(company / "TELVAP.sys"), "");
    EXPECT_EQ(mode_of(company / "TELVAP.sys"), 0600u);
    EXPECT_EQ(rt::text_or_empty(ui::control_value(*w, "MTELVACODE")), "TELVACODE");
    EXPECT_EQ(rt::text_or_empty(ui::control_value(*w, "MUSERNAME")), "UserName");
    EXPECT_EQ(rt::text_or_empty(ui::control_value(*w, "MPASSWORD")), "");
    EXPECT_TRUE(w->control(rt::Symbol("MPASSWORD"))->password());
    ui::set_control_value(*w, "MTELVACODE", Usual("  K12 "));
    ui::set_control_value(*w, "MPASSWORD", Usual("s3cret"));
    w->send(rt::Symbol("PBREGISTER"));
    EXPECT_TRUE(w->destroyed());
  }
  EXPECT_EQ(slurp(company / "TELVAP.sys"), "K12\r\nUserName\r\ns3cret\r\n\r\n");
  EXPECT_EQ(slurp(paths / "Syspath.txt"), company.path() + "\r\n");
  {
    rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol("EVORANREG"), owner);
    w->SHOW();
    EXPECT_EQ(rt::text_or_empty(ui::control_value(*w, "MTELVACODE")), "K12");
    EXPECT_EQ(rt::text_or_empty(ui::control_value(*w, "MPASSWORD")), "s3cret");
    EXPECT_TRUE(rt::date_or_empty(ui::control_value(*w, "MISSUEDATE")).empty());
    // A path file that cannot be written: named, the window stays open.
    exchange_services().path_file = [this] { return paths.path() + "/missing/Syspath.txt"; };
    w->send(rt::Symbol("PBREGISTER"));
    EXPECT_FALSE(w->destroyed());
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_NE(boxes.boxes().back().text.find("Syspath.txt"), std::string::npos);
    for (const util::Box& b : boxes.boxes()) EXPECT_EQ(b.text.find("s3cret"), std::string::npos);
    w->send(rt::Symbol("PBEXIT"));
    EXPECT_TRUE(w->destroyed());
  }
  owner->DESTROY();
}

}  // namespace
