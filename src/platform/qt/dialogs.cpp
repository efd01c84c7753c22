#include "platform/qt/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QColorDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>

#include "platform/qt/latin1.h"

namespace quim::qt {

namespace {


QStringList patterns_of(std::string_view text) {
  QStringList out;
  for (const QString& p : to_q(text).split(QRegularExpression("[;,\\s]+"), Qt::SkipEmptyParts)) {
    if (p == "*.*" || p == "*") {
      out.append("*");
      continue;
    }
    for (const QString& v : {p, p.toUpper(), p.toLower()})
      if (!out.contains(v)) out.append(v);
  }
  if (out.isEmpty()) out.append("*");
  return out;
}

QStringList filter_lines(const std::vector<gui::FileFilter>& filters) {
  QStringList lines;
  for (const gui::FileFilter& f : filters) lines.append(filter_line(f));
  if (lines.isEmpty()) lines.append(QStringLiteral("All Files (*)"));
  return lines;
}

std::optional<std::string> chosen_path(QFileDialog& d) {
  d.setWindowModality(Qt::ApplicationModal);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = d.selectedFiles();
  if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
  return path_from_q(QDir::toNativeSeparators(files.front()));
}

std::optional<gui::FileChoice> run_file_dialog(QWidget* parent, const gui::FileDialogRequest& r, bool save) {
  QFileDialog d(parent, to_q(r.title));
  d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A name the caller completes (a bare name given the filter's extension)
  // need not exist as typed.
  d.setFileMode(save || !r.must_exist ? QFileDialog::AnyFile
                : r.multiple           ? QFileDialog::ExistingFiles
                                       : QFileDialog::ExistingFile);
  // The dialog is drawn by Qt everywhere, so it behaves the same with or
  // without a desktop (and under the tests' offscreen platform).
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  // A caller that asks its own question about replacing a file asks it
  // once, for the name it completed.
  d.setOption(QFileDialog::DontConfirmOverwrite, !r.confirm_overwrite);
  if (!r.folder.empty()) d.setDirectory(path_to_q(r.folder));
  const QStringList lines = filter_lines(r.filters);
  d.setNameFilters(lines);
  if (r.filter < static_cast<std::size_t>(lines.size())) d.selectNameFilter(lines[static_cast<qsizetype>(r.filter)]);
  if (!r.file_name.empty()) d.selectFile(path_to_q(r.file_name));
  if (r.multiple && !save) {
    d.setWindowModality(Qt::ApplicationModal);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& f : d.selectedFiles())
      if (!f.isEmpty()) paths.push_back(path_from_q(QDir::toNativeSeparators(f)));
    if (paths.empty()) return std::nullopt;
    const qsizetype at = lines.indexOf(d.selectedNameFilter());
    return gui::FileChoice{paths.front(), at >= 0 ? static_cast<std::size_t>(at) : r.filter, paths};
  }
  std::optional<std::string> path = chosen_path(d);
  if (!path) return std::nullopt;
  const qsizetype at = lines.indexOf(d.selectedNameFilter());
  return gui::FileChoice{std::move(*path), at >= 0 ? static_cast<std::size_t>(at) : r.filter};
}

int wait_depth = 0;

}  // namespace

QString path_to_q(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string path_from_q(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString filter_line(const gui::FileFilter& f) {
  QString desc = to_q(f.name).trimmed();
  // "Print files (*.PRN)" carries its patterns already: they are shown
  // from the pattern list instead.
  if (desc.endsWith(')')) {
    const qsizetype open = desc.lastIndexOf('(');
    if (open > 0) desc = desc.left(open).trimmed();
  }
  if (desc.isEmpty()) desc = to_q(f.pattern);
  return desc + " (" + patterns_of(f.pattern).join(' ') + ")";
}

std::optional<gui::FileChoice> open_file_dialog(QWidget* parent, const gui::FileDialogRequest& r) {
  return run_file_dialog(parent, r, false);
}

std::optional<gui::FileChoice> save_file_dialog(QWidget* parent, const gui::FileDialogRequest& r) {
  return run_file_dialog(parent, r, true);
}

std::optional<std::string> folder_dialog(QWidget* parent, const gui::FolderDialogRequest& r) {
  QFileDialog d(parent, to_q(r.title));
  d.setFileMode(QFileDialog::Directory);
  d.setOption(QFileDialog::ShowDirsOnly, true);
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  if (!r.folder.empty()) d.setDirectory(path_to_q(r.folder));
  return chosen_path(d);
}

std::optional<gui::Colour> colour_dialog(QWidget* parent, const gui::Colour& initial) {
  QColorDialog d(QColor(initial.red, initial.green, initial.blue), parent);
  d.setOption(QColorDialog::DontUseNativeDialog, true);
  d.setWindowModality(Qt::ApplicationModal);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  const QColor c = d.selectedColor();
  return gui::Colour{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                     static_cast<std::uint8_t>(c.blue())};
}

std::optional<gui::FontChoice> font_dialog(QWidget* parent, const gui::FontChoice& initial) {
  QFont f(to_q(initial.family), initial.point_size > 0 ? initial.point_size : 8);
  f.setBold(initial.bold);
  f.setItalic(initial.italic);
  f.setUnderline(initial.underline);
  QFontDialog d(f, parent);
  d.setOption(QFontDialog::DontUseNativeDialog, true);
  d.setWindowModality(Qt::ApplicationModal);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  const QFont c = d.selectedFont();
  gui::FontChoice out;
  out.family = from_q(c.family());
  out.point_size = c.pointSize() > 0 ? c.pointSize() : initial.point_size;
  out.bold = c.bold();
  out.italic = c.italic();
  out.underline = c.underline();
  return out;
}

std::optional<gui::PrintChoice> print_dialog(QWidget* parent, const gui::PrintChoice& initial) {
  QPrinter printer;
  if (!initial.printer.empty()) printer.setPrinterName(to_q(initial.printer));
  printer.setCopyCount(initial.copies > 0 ? initial.copies : 1);
  QPrintDialog d(&printer, parent);
  if (initial.from_page > 0) {
    d.setMinMax(1, std::max(initial.to_page, initial.from_page));
    d.setFromTo(initial.from_page, std::max(initial.to_page, initial.from_page));
  }
  d.setOption(QAbstractPrintDialog::PrintSelection, initial.selection);
  d.setWindowModality(Qt::ApplicationModal);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  gui::PrintChoice out;
  out.printer = from_q(printer.printerName());
  out.copies = printer.copyCount();
  if (printer.printRange() == QPrinter::PageRange) {
    out.from_page = printer.fromPage();
    out.to_page = printer.toPage();
  }
  out.selection = printer.printRange() == QPrinter::Selection;
  return out;
}

std::optional<gui::PrinterSetup> printer_setup_dialog(QWidget* parent, const gui::PrinterSetup& initial) {
  QPrinter printer;
  if (!initial.printer.empty()) printer.setPrinterName(to_q(initial.printer));
  printer.setPageOrientation(initial.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!initial.paper.empty()) {
    for (int id = 0; id < QPageSize::LastPageSize; ++id) {
      const QPageSize ps(static_cast<QPageSize::PageSizeId>(id));
      if (ps.name().compare(to_q(initial.paper), Qt::CaseInsensitive) == 0) {
        printer.setPageSize(ps);
        break;
      }
    }
  }
  QPageSetupDialog d(&printer, parent);
  d.setWindowModality(Qt::ApplicationModal);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  gui::PrinterSetup out;
  out.printer = from_q(printer.printerName());
  out.paper = from_q(printer.pageLayout().pageSize().name());
  out.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  return out;
}

ScreenSize screen_size() {
  if (QScreen* s = QGuiApplication::primaryScreen()) return {s->geometry().width(), s->geometry().height()};
  return {800, 600};
}

ScreenSize work_area() {
  if (QScreen* s = QGuiApplication::primaryScreen())
    return {s->availableGeometry().width(), s->availableGeometry().height()};
  return {800, 600};
}

void pump_events() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void set_wait_cursor(bool on) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (on) {
    ++wait_depth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (wait_depth > 0) {
    --wait_depth;
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace quim::qt
