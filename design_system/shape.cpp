#include "design_system/shape.h"

#include <QVariant>

namespace tavolin::design {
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
  const QSettings settings;
  return currentShape(settings);
}

}  // namespace tavolin::design
