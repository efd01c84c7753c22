#include "transfer/orx/packing.h"

#include <filesystem>

#include "data/fieldspecs.h"
#include "platform/archive/zip.h"
#include "platform/os/files.h"
#include "platform/os/media.h"
#include "transfer/orx/transferfile.h"
#include "transfer/session.h"
#include "ui/controls/pickedits.h"
#include "ui/dialogs/msgbox.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::transfer {

using rt::Symbol;
using rt::Usual;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderEntry = "Folder";
constexpr const char* kMailEntry = "E-Mail";

std::string in_folder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Sales files are looked for in the order S, C, P; the archive lists them
// S, P, C.
std::vector<FileKind> check_order(Collection c) {
  if (c == Collection::Sales) return {FileKind::SalesTransactions, FileKind::SalesCustomers, FileKind::SalesProducts};
  return files_of(c);
}

}  // namespace

std::string default_archive_folder() {
  const std::string& prog = util::program_dir();
  return in_folder(prog.empty() ? std::string(".") : os::native_path(prog), "ORXDATA");
}

std::vector<Destination> destinations() {
  std::vector<Destination> out;
  const std::vector<os::Medium> media =
      transfer_services().removable_media ? transfer_services().removable_media() : os::removable_media();
  for (const os::Medium& m : media) out.push_back({DestinationKind::Medium, m.mount_point, m.mount_point});
  out.push_back({DestinationKind::Folder, kFolderEntry, default_archive_folder()});
  out.push_back({DestinationKind::Mail, kMailEntry, default_archive_folder()});
  return out;
}

Collection collection_for(bool sale, bool purchase, std::string_view package) {
  if (sale) return Collection::Sales;
  if (purchase) return Collection::Purchase;
  return package == kZorinPackage ? Collection::PricesZorin : Collection::PricesVx;
}

PackOutcome pack_month(const PackRequest& r) {
  PackOutcome out;
  for (FileKind k : check_order(r.collection)) {
    const std::string f = in_folder(r.source_folder, file_name(k, r.stockist_code, r.month, r.year));
    // The exports write the names in this spelling; an older file of
    // another case still counts.
    if (!util::find_file(f)) {
      out.status = PackOutcome::FilesMissing;
      out.message = "Database Files Missing";
      return out;
    }
  }
  for (FileKind k : files_of(r.collection)) {
    const std::string f = *util::find_file(in_folder(r.source_folder, file_name(k, r.stockist_code, r.month, r.year)));
    // A damaged file would reach the collector looking complete.
    if (const std::string problem = transfer_file_problem(k, f); !problem.empty()) {
      out.status = PackOutcome::FilesDamaged;
      out.message = "File " + file_name(k, r.stockist_code, r.month, r.year) +
                    " is damaged and was not packed: " + problem + ". Export the month again.";
      out.files.clear();
      return out;
    }
    out.files.push_back(f);
  }
  std::error_code ec;
  fs::create_directories(r.dest_folder, ec);
  if (ec || !fs::is_directory(r.dest_folder)) {
    out.status = PackOutcome::FolderFailed;
    out.message = "Can not create the folder " + r.dest_folder + (ec ? ": " + ec.message() : std::string());
    return out;
  }
  out.archive = in_folder(r.dest_folder, archive_name(r.collection, r.stockist_code, r.month, r.year));
  const archive::Result packed = archive::pack(out.archive, out.files);
  if (!packed.ok) {
    out.status = PackOutcome::PackFailed;
    out.message = "The files could not be packed: " + packed.error;
  }
  return out;
}

// ---------------------------------------------------------------- the window

namespace {
using Args = std::span<const Usual>;
TRANSFERFILES& self(rt::Object& o) { return static_cast<TRANSFERFILES&>(o); }
}  // namespace

TRANSFERFILES::TRANSFERFILES() = default;
TRANSFERFILES::~TRANSFERFILES() = default;

ui::PARAMETERDATAWINDOW* TRANSFERFILES::param_window() const {
  gui::Window* w = window_.lock();
  return w && !w->destroyed() ? static_cast<ui::PARAMETERDATAWINDOW*>(w) : nullptr;
}

TRANSFERFILES& TRANSFERFILES::SHOW(rt::Ref<gui::Window> owner, bool sale, bool purchase, std::string_view file_path,
                                   std::string_view stockist_code, std::string_view package) {
  rt::Ref<TRANSFERFILES> keep(this);
  LSALEFLAG = sale;
  LPURCHASEFLAG = purchase;
  CFILEPATH = std::string(file_path);
  MSTKCODE = std::string(stockist_code);
  MPACKAGE = std::string(package);
  MTRANDATE = working_date() - 28;
  offered_ = destinations();
  DRIVEL = offered_.front().label;
  PATH = offered_.front().folder;

  auto w = rt::make_ref<ui::PARAMETERDATAWINDOW>();
  gui::Window::construct(*w, owner);
  window_ = gui::WeakWindow(w.get());
  open_window_ = rt::Ref<gui::Window>(w.get());
  rt::Array entries;
  for (const Destination& d : offered_) entries.add(Usual(rt::Array{Usual(d.label), Usual(d.label)}));
  w->ADDPARAM(1L, 2L, "Enter Month/Year for Data Transfer", 23L, Symbol("MTRANDATE"), 8L, MTRANDATE,
              month_spec(), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
              Symbol("TBEXPIRYSLE"));
  // The list shows mount points, which are longer than a drive letter.
  w->ADDPARAM(2L, 2L, "Export To", 15L, Symbol("DRIVEL"), 24L, DRIVEL,
              Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER40>())), Symbol("TBCOMBOBOX"), Usual(entries));
  w->ADDPARAM(3L, 2L, "Specify Path", 15L, Symbol("PATH"), 30L, PATH,
              Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER40>())), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
              Symbol("TBFOLDERDIALOGSLE"));
  w->ADDPARAM(3.5, 1L, " ", 1L, Symbol("EMPTYLINE"), 1L, {}, {}, Symbol("TBFIXEDTEXT"));
  const char* title = LSALEFLAG ? "Transfer Sales Data To ORX" : "Transfer Purchase Data To ORX";
  w->DRAWPARAM(Usual(title), Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(rt::Ref<rt::Object>(this)));
  show_month(w->GETCONTROL(Symbol("MTRANDATE")), MTRANDATE);
  if (!w->destroyed()) w->SHOW();
  if (!w->destroyed()) w->SHOWINCENTER();
  return *this;
}

const Destination* TRANSFERFILES::chosen() const {
  for (const Destination& d : offered_)
    if (d.label == DRIVEL) return &d;
  return nullptr;
}

bool TRANSFERFILES::DESTROY() {
  open_window_ = nullptr;
  return true;
}

bool TRANSFERFILES::POSTINIT() {
  ui::PARAMETERDATAWINDOW* w = param_window();
  if (!w) return true;
  LISTBOXSELECT();
  return true;
}

bool TRANSFERFILES::LISTBOXSELECT() {
  ui::PARAMETERDATAWINDOW* w = param_window();
  if (!w) return true;
  const Usual v = w->GETPARAMVALUE(Symbol("DRIVEL"));
  if (v.is_string()) DRIVEL = util::trim(v.str());
  const Destination* d = chosen();
  if (!d) return true;
  PATH = d->folder;
  if (gui::Control* path = w->GETCONTROL(Symbol("PATH"))) {
    path->set_value(Usual(PATH));
    path->set_enabled(d->kind == DestinationKind::Folder);
  }
  return true;
}

bool TRANSFERFILES::UPDATEPARAM() {
  ui::PARAMETERDATAWINDOW* w = param_window();
  if (!w) return true;
  const rt::Date month = checked_month(*w, w->GETCONTROL(Symbol("MTRANDATE")), "Enter Transfer Date");
  if (month.empty()) return false;
  const Usual path = w->GETPARAMVALUE(Symbol("PATH"));
  if (!path.is_string() || util::trim(path.str()).empty()) {
    util::error_box("Enter Path");
    return false;
  }
  MTRANDATE = month;
  const Usual drive = w->GETPARAMVALUE(Symbol("DRIVEL"));
  if (drive.is_string()) DRIVEL = util::trim(drive.str());
  PATH = util::trim(path.str());
  return RUN();
}

bool TRANSFERFILES::CHECK_DRIVE() {
  const Destination* d = chosen();
  if (d && d->kind == DestinationKind::Medium) {
    for (;;) {
      if (os::probe_writable(PATH) == 0) return true;
      const std::string line = "There is no disk in Drive " + DRIVEL + ".";
      const std::size_t width = std::max<std::size_t>(41, line.size());
      const std::size_t pad = (width - line.size()) / 2;
      const std::string text = std::string(pad, ' ') + line + std::string(width - line.size() - pad, ' ') +
                               "\nInsert Disk in drive, and then try again.";
      if (!util::yes_no_box("ALERT", text)) return false;
    }
  }
  std::error_code ec;
  fs::create_directories(PATH, ec);
  if (ec || !fs::is_directory(PATH)) {
    util::error_box("Can not create the folder " + PATH + (ec ? ": " + ec.message() : std::string()));
    return false;
  }
  return true;
}

bool TRANSFERFILES::RUN() {
  const Destination* d = chosen();
  PackRequest r;
  r.collection = collection_for(LSALEFLAG, LPURCHASEFLAG, MPACKAGE);
  r.stockist_code = util::trim(MSTKCODE);
  r.month = MTRANDATE.month();
  r.year = MTRANDATE.year();
  const bool vendra = MPACKAGE != kVxPackage && MPACKAGE != kZorinPackage;
  r.source_folder = vendra && LSALEFLAG && !util::trim(CFILEPATH).empty() ? os::native_path(util::trim(CFILEPATH))
                                                                          : transfer_folder();
  r.dest_folder = PATH;
  // The files first: a month never exported needs no disk.
  for (FileKind k : files_of(r.collection))
    if (!util::find_file(in_folder(r.source_folder, file_name(k, r.stockist_code, r.month, r.year)))) {
      util::error_box("Database Files Missing");
      return false;
    }
  if (!CHECK_DRIVE()) return false;
  const PackOutcome out = pack_month(r);
  if (out.status != PackOutcome::Packed) {
    util::error_box(out.message);
    return false;
  }
  archive_ = out.archive;
  if (d && d->kind == DestinationKind::Mail) {
    const std::string kind = LSALEFLAG ? "Sales" : LPURCHASEFLAG ? "Purchase" : "MRP/PTR";
    MailRequest m;
    m.owner = param_window() ? param_window()->owner().get() : nullptr;
    m.title = kind + " Data Export";
    m.subject = kind + " Data for Stockist: " + util::trim(MSTKCODE) + " for the month of " + month_name(MTRANDATE.month());
    m.attachment = out.archive;
    if (!transfer_services().compose_mail) {
      util::info_box("Information", "E-mail is not available. The archive is in " + out.archive);
      return true;
    }
    if (!transfer_services().compose_mail(m)) return false;
  }
  util::info_box("Information", "Completed");
  return true;
}

const rt::ClassInfo& TRANSFERFILES::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TRANSFERFILES")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TRANSFERFILES>()); })
          .method("POSTINIT", [](rt::Object& o, Args) { return Usual(self(o).POSTINIT()); })
          .method("LISTBOXSELECT", [](rt::Object& o, Args) { return Usual(self(o).LISTBOXSELECT()); })
          .method("UPDATEPARAM", [](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
          .method("CHECK_DRIVE", [](rt::Object& o, Args) { return Usual(self(o).CHECK_DRIVE()); })
          .method("RUN", [](rt::Object& o, Args) { return Usual(self(o).RUN()); })
          .method("DESTROY", [](rt::Object& o, Args) { return Usual(self(o).DESTROY()); });
  return c;
}

void register_transfer_window() {
  rt::register_class(TRANSFERFILES::klass());
  // The path row's edit with its folder picker.
  if (!ui::param_control_maker(Symbol("TBFOLDERDIALOGSLE")))
    ui::register_param_control(Symbol("TBFOLDERDIALOGSLE"), [](Symbol name) {
      return rt::Ref<gui::Control>(rt::make_ref<ui::TBFOLDERDIALOGSLE>(name.name()));
    });
}

}  // namespace quim::transfer
