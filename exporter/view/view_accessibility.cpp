#include "exporter/view/view_accessibility.h"

#include "exporter/widgets/heading_text.h"
#include "exporter/widgets/saved_status.h"
#include "exporter/widgets/tavolin_mark.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tavolin::exporter {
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
  // After the heading: a heading is a text block too. Every other block (the description, the state's
  // message, the file name, the footnote) is plain text named by what it shows.
  if (auto* text = qobject_cast<tavolin::design::TextBlock*>(object))
    return new QAccessibleWidget(text, QAccessible::StaticText);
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

}  // namespace tavolin::exporter
