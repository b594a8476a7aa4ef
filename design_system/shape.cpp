#include "design_system/shape.h"

#include <QCoreApplication>
#include <QVariant>

namespace tavolin_design {
namespace {

const QString shapeKey = QStringLiteral("shape");

}  // namespace

QString rawValue(Shape shape) {
  switch (shape) {
    case Shape::rounded:
      return QStringLiteral("rounded");
    case Shape::flat:
      return QStringLiteral("flat");
  }
  return QStringLiteral("rounded");
}

Shape shapeFromRawValue(const std::optional<QString>& raw) {
  // Case matters: "Flat" is not a shape's name, so it falls back to rounded like any other word.
  if (raw && *raw == rawValue(Shape::flat)) return Shape::flat;
  return Shape::rounded;
}

Shape currentShape(const QSettings& settings) {
  const QVariant value = settings.value(shapeKey);
  // A value that is not text (a list, a number written by hand) names no shape.
  if (!value.isValid() || value.metaType() != QMetaType::fromType<QString>())
    return shapeFromRawValue(std::nullopt);
  return shapeFromRawValue(value.toString());
}

Shape currentShape() {
  // The native format by name: settings made without one (Qt's own) may be sent elsewhere by the application.
  // The organisation as QSettings would take it by default.
#if defined(Q_OS_DARWIN)
  const QString domain = QCoreApplication::organizationDomain();
  const QString organisation = domain.isEmpty() ? QCoreApplication::organizationName() : domain;
#else
  const QString name = QCoreApplication::organizationName();
  const QString organisation = name.isEmpty() ? QCoreApplication::organizationDomain() : name;
#endif
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation,
                           QCoreApplication::applicationName());
  return currentShape(settings);
}

}  // namespace tavolin_design
