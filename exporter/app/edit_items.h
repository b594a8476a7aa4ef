#pragma once
// Keeps the Edit menu's items enabled exactly when the widget with keyboard focus can carry them out, as the
// standard items do on macOS: followed as focus moves, as the focused text changes or its selection does, as
// the clipboard changes, and whenever the menu opens.

#include <QAction>

namespace tavolin::exporter {

struct EditItems {
  QAction* undo;
  QAction* redo;
  QAction* cut;
  QAction* copy;
  QAction* paste;
  QAction* selectAll;
};

// Starts following; the items' menu owns what follows them and goes with it.
void enableEditItemsByFocus(QMenu& menu, const EditItems& items);

}  // namespace tavolin::exporter
