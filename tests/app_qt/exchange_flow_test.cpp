// The order exchange and the import layouts as a user works them in the
// accounting edition, from the Utilities menu: the orders to suppliers
// verified (one line picked, then all, the first not taken twice); the
// registration typed and stored with the path file where the settings
// say; an import layout made over a real header file with one line.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <fstream>
#include <sstream>

#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The rows of a company table as "FIELD=value|..." of the fields asked for.
std::vector<std::string> rows_of(const fs::path& prog, const char* file, std::initializer_list<const char*> fields) {
  std::vector<std::string> out;
  dbf::Table t;
  if (!t.open(company_file(prog, file).string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    std::string row;
    for (const char* f : fields) {
      const rt::Usual v = t.field_get(f);
      row += std::string(row.empty() ? "" : "|") +
             (v.is_string() ? util::trim(v.str())
              : v.is_logic() ? std::string(v.as_logic() ? "T" : "F")
                             : std::to_string(static_cast<long long>(v.as_double())));
    }
    out.push_back(row);
  }
  return out;
}

TEST_F(Program, OrdersToSuppliersAreVerifiedOnceEach) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QStringList boxes;
  open_from_accounting_menu(script_, "EVORANVERIFYPURCHASEORDER");
  script_.then("the verification", [] { return shown("EVORANVERIFYPURCHASEORDER"); }, [] {
    QWidget* w = shown("EVORANVERIFYPURCHASEORDER");
    click(part(w, "PBDESELECTALL"));
    click(part(w, "PBSELECT"));
    click(part(w, "PBOK"));
  });
  script_.then("one line taken over", [&] {
    answer_boxes(boxes);
    return !boxes.isEmpty();
  }, [] {
    QWidget* w = shown("EVORANVERIFYPURCHASEORDER");
    click(part(w, "PBSELECTALL"));
    click(part(w, "PBOK"));
  });
  script_.then("the rest taken over", [&] {
    answer_boxes(boxes);
    return boxes.size() >= 2;
  }, [] { click(part(shown("EVORANVERIFYPURCHASEORDER"), "PBEXIT")); });
  script_.then("closed", [] { return !shown("EVORANVERIFYPURCHASEORDER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  ASSERT_EQ(boxes.size(), 2) << boxes.join("|").toStdString();
  EXPECT_TRUE(boxes[0].endsWith("Completed")) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[1].contains("1 line was taken over before and skipped.")) << boxes[1].toStdString();
  const std::vector<std::string> lines = rows_of(prog_.path(), "INV_DTL.DBF", {"TRANSR", "TRANNO", "VERIFY"});
  EXPECT_EQ(lines, (std::vector<std::string>{"PORD|1|T", "PORD|1|T", "PORD|2|T", "PORD|2|T"}));
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(Program, TheRegistrationIsTypedAndStored) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  const fs::path paths = fs::path(prog_.path()) / "exchange";
  fs::create_directories(paths);
  fs::create_directories(config_.path() + "/quim");
  {
    std::ofstream ini(config_.path() + "/quim/QUIMAPP.INI");
    ini << "[EVoran]\nPathFile=" << (paths / "Syspath.txt").string() << "\n";
  }
  QStringList boxes;
  bool masked = false;
  open_from_accounting_menu(script_, "EVORANREG");
  script_.then("the registration", [] { return shown("EVORANREG"); }, [&] {
    QWidget* w = shown("EVORANREG");
    retype(w, "MTELVACODE", "K12");
    retype(w, "MUSERNAME", "ravi");
    type_into(w, "MPASSWORD", "s3cret");
    if (auto* p = qobject_cast<QLineEdit*>(part(w, "MPASSWORD"))) masked = p->echoMode() != QLineEdit::Normal;
    click(part(w, "PBREGISTER"));
  });
  script_.then("registered", [&] {
    answer_boxes(boxes);
    return !shown("EVORANREG");
  }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  EXPECT_TRUE(masked);
  const fs::path file = company_file(prog_.path(), "TELVAP.sys");
  std::string seen;
  for (const auto& e : fs::recursive_directory_iterator(prog_.path())) seen += e.path().string() + " ";
  ASSERT_FALSE(file.empty()) << seen;
  EXPECT_EQ(slurp(file), "K12\r\nravi\r\ns3cret\r\n\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(slurp(paths / "Syspath.txt"), file.parent_path().string() + "\r\n");
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}

TEST_F(Program, AnImportLayoutIsMadeOverAHeaderFile) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  const std::string csv = prog_ / "alpha.csv";
  {
    std::ofstream f(csv, std::ios::binary);
    f << "\"Invoice No\";\"Batch; Lot\";Qty\r\nA1;B1;10\r\n";
  }
  QStringList boxes;
  QString first_column;
  open_from_accounting_menu(script_, "IMPORTCSVBROWSER");
  script_.then("the layout list", [] { return shown("IMPORTCSVBROWSER"); },
               [] { click(part(shown("IMPORTCSVBROWSER"), "TBADD")); });
  script_.then("a new layout", [&] {
    answer_boxes(boxes);
    return shown("IMPORTCSVWIN");
  }, [&] {
    QWidget* f = shown("IMPORTCSVWIN");
    type_into(f, "MFORMATFILENAME", "Alpha Pharma");
    retype(f, "MSEPRATED", ";");
    click(part(f, "MCOLHEADING"));
    type_into(f, "MFILENAME", QString::fromStdString(csv));
    answer_boxes(boxes);
    if (!shown("IMPORTCSVDTL")) click(part(f, "TBADD"));
  });
  script_.then("the first line", [] { return shown("IMPORTCSVDTL"); }, [&] {
    QWidget* d = shown("IMPORTCSVDTL");
    if (auto* link = qobject_cast<QComboBox*>(part(d, "MLINK"))) {
      click(link);
      QTest::keyClick(link, Qt::Key_T);
      QTest::keyClick(link, Qt::Key_Return);
    }
  });
  script_.then("the transaction fields", [] {
    auto* field = qobject_cast<QComboBox*>(part(shown("IMPORTCSVDTL"), "MQUIMFIELD"));
    return field && field->count() == 28;
  }, [&] {
    QWidget* d = shown("IMPORTCSVDTL");
    auto* field = qobject_cast<QComboBox*>(part(d, "MQUIMFIELD"));
    click(field);
    QTest::keyClick(field, Qt::Key_B);
    QTest::keyClick(field, Qt::Key_Return);
    auto* map = qobject_cast<QComboBox*>(part(d, "MMAPFIELD"));
    if (map) first_column = map->itemText(0) + "/" + QString::number(map->count());
    click(part(d, "TBOK"));
  });
  script_.then("the next blank line", [&] {
    answer_boxes(boxes);
    QWidget* d = shown("IMPORTCSVDTL");
    return d && rows_of(prog_.path(), "IMCSVDTL.DBF", {"LINEID"}).size() == 1;
  }, [] { click(part(shown("IMPORTCSVDTL"), "TBCANCEL")); });
  script_.then("the layout with its line", [] { return !shown("IMPORTCSVDTL") && shown("IMPORTCSVWIN"); }, [&] {
    answer_boxes(boxes);
    click(part(shown("IMPORTCSVWIN"), "TBOK"));
  });
  script_.then("saved", [&] {
    answer_boxes(boxes);
    return rows_of(prog_.path(), "IMCSVHDR.DBF", {"FNAME"}).size() == 1;
  }, [] {
    if (QWidget* f = shown("IMPORTCSVWIN")) click(part(f, "TBCANCEL"));
  });
  script_.then("the list again", [&] {
    answer_box(boxes, {"TBYESNOBOX"});
    return !shown("IMPORTCSVWIN") && shown("IMPORTCSVBROWSER");
  }, [] { click(part(shown("IMPORTCSVBROWSER"), "TBEXIT")); });
  script_.then("closed", [] { return !shown("IMPORTCSVBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  EXPECT_EQ(first_column, "Invoice No/3");
  EXPECT_EQ(rows_of(prog_.path(), "IMCSVHDR.DBF", {"FNAME", "SEPARATOR", "COLHEADING", "FPATH"}),
            (std::vector<std::string>{"Alpha Pharma|;|T|" + csv}));
  EXPECT_EQ(rows_of(prog_.path(), "IMCSVDTL.DBF", {"FNAME", "LINEID", "QUIMFLD", "MAPFLD", "MAPVAL", "FORMATID"}),
            (std::vector<std::string>{"Alpha Pharma|T|Batch|Invoice No|1|Z"}));
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
