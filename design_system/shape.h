#pragma once
// The corner shape of the whole window: rounded corners, or square ones everywhere.

#include <QSettings>
#include <QString>

#include <optional>

namespace tavolin::design {

enum class Shape { rounded, flat };

// "rounded" or "flat".
QString rawValue(Shape shape);
// Only the exact raw values name a shape; anything else (no value included) is rounded.
Shape shapeFromRawValue(const std::optional<QString>& raw);
// The user's choice under the key "shape" of the application's settings; read, never written.
Shape currentShape(const QSettings& settings);
Shape currentShape();  // the application's own settings

}  // namespace tavolin::design
