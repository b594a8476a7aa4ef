#pragma once
// The whole content of the exporter window: the mark, what the application does, the current state of the
// export with the one action that fits it, and a note on what is not exported. A function of the model's
// state: every state's section is built once, and a state change sets its texts and shows only the current
// one (hidden sections take no room, so the height follows the state). The view never changes the model: its
// actions are signals, for the window controller to act on. After every state change the focus goes to the
// state's control, ring shown, when the user's last input was the keyboard, and to the view itself otherwise.

#include <QUrl>
#include <QWidget>

#include "design_system/shape.h"

namespace tavolin::design {
class TextBlock;
}

namespace tavolin::exporter {

class ExporterModel;
class TavolinButton;

class ExporterView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int fixedWidth = 440;
  static constexpr int padding = 24;  // so text wraps at 392

  ExporterView(ExporterModel& model, tavolin::design::Shape shape, QWidget* parent = nullptr);

 signals:
  // `found` and `saveFailed`: the user asks to save the export.
  void saveToFile();
  // `noArcData` and `unknownForm`: the user asks to pick Arc's folder.
  void chooseArcFolder();
  // `saved`: the user asks to see the saved file.
  void showInFinder(const QUrl& file);
  // `saved`: the user follows the waitlist link.
  void joinWaitlist();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void showState();
  void showSummary();
  void moveFocus(TavolinButton* control);

  ExporterModel& model_;
  // The sections, one per state that shows one (`reading` shows none), and the texts a state sets.
  QWidget* foundSection_;
  tavolin::design::TextBlock* summary_;
  QWidget* saveFailedSection_;
  tavolin::design::TextBlock* saveFailure_;
  QWidget* noArcDataSection_;
  tavolin::design::TextBlock* noArcDataMessage_;
  QWidget* unknownFormSection_;
  tavolin::design::TextBlock* unknownFormMessage_;
  QWidget* savedSection_;
  tavolin::design::TextBlock* savedFileName_;
};

}  // namespace tavolin::exporter
