#include "exporter/export/view_accessibility.h"

#include "exporter/export/heading_text.h"
#include "exporter/export/saved_status.h"
#include "exporter/export/tavolin_mark.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tavolin_exporter {
namespace {

// Qt asks the factory with the most derived class first, so these answers win over any answer for a base
// class.
QAccessibleInterface* viewAccessible(const QString&, QObject* object) {
  if (auto* mark = qobject_cast<TavolinMark*>(object))
    return new QAccessibleWidget(mark, QAccessible::Graphic);
  if (auto* heading = qobject_cast<HeadingText*>(object))
    return new QAccessibleWidget(heading, QAccessible::Heading);
  if (auto* status = qobject_cast<SavedStatus*>(object))
    return new QAccessibleWidget(status, QAccessible::StaticText);
  return nullptr;
}

}  // namespace

void installViewAccessibility() {
  // Qt keeps the interfaces it gets from a factory and deletes them itself when their object goes.
  static const bool installed = [] {
    QAccessible::installFactory(&viewAccessible);
    return true;
  }();
  (void)installed;
}

}  // namespace tavolin_exporter
