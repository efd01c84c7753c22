#include "platform/qt/faces.h"

#include <QApplication>

namespace quim::qt {
namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kMono = QStringLiteral("DejaVu Sans Mono");
const QString kSerif = QStringLiteral("DejaVu Serif");
constexpr int kProgramPoints = 9;

enum class Kind { Sans, Fixed, Serif };

Kind kind_of(const QString& lower) {
  if (lower.contains("courier") || lower.contains("mono") || lower.contains("console") ||
      lower.contains("fixedsys") || lower.contains("terminal"))
    return Kind::Fixed;
  if (lower.contains("times")) return Kind::Serif;
  return Kind::Sans;
}

}  // namespace

QFont program_font() {
  QFont f(kSans, kProgramPoints);
  f.setFamilies({kSans});
  f.setStyleHint(QFont::SansSerif);
  return f;
}

void use_program_faces() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  const QFont f = program_font();
  if (QApplication::font() != f) QApplication::setFont(f);
}

QStringList faces_for(const QString& face) {
  const QString lower = face.toLower();
  QStringList families{face};
  switch (kind_of(lower)) {
    case Kind::Fixed:
      // A fixed-pitch face missing here is drawn in a monospaced face, so
      // columns still line up.
      families << QStringLiteral("Liberation Mono") << kMono;
      break;
    case Kind::Serif:
      families << QStringLiteral("Liberation Serif") << kSerif;
      break;
    case Kind::Sans:
      // The Windows faces the program's windows name are drawn in the free
      // faces made to the same widths, so that texts fit where their
      // windows were laid out for them.
      if (lower.contains("sans serif") || lower.contains("shell dlg") || lower == "arial" || lower == "tahoma")
        families << QStringLiteral("Liberation Sans");
      families << kSans;
      break;
  }
  families.removeDuplicates();
  return families;
}

QFont font_for(const gui::Font& f, const QFont& base) {
  QFont q = base;
  if (!f.face.empty()) {
    const QString face = QString::fromLatin1(f.face.data(), static_cast<qsizetype>(f.face.size()));
    const Kind kind = kind_of(face.toLower());
    q.setFamilies(faces_for(face));
    q.setStyleHint(kind == Kind::Fixed ? QFont::Monospace : kind == Kind::Serif ? QFont::Serif : QFont::SansSerif);
    q.setFixedPitch(kind == Kind::Fixed);
  }
  if (f.point_size > 0) q.setPointSize(f.point_size);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  return q;
}

}  // namespace quim::qt
