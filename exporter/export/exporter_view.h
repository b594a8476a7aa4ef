#pragma once
// The whole content of the exporter window: the mark, what the application does, the current state of the
// export with the one action that fits it, and a note on what is not exported. A function of the model's
// state: it rebuilds its state section whenever the state changes, and never changes the model itself; every
// action is handed back through ExporterActions.

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "design_system/shape.h"
#include "exporter/export/button_styles.h"

class QVBoxLayout;

namespace tavolin_design {
class TextBlock;
}

namespace tavolin_exporter {

class ExporterModel;

struct ExporterActions {
  std::function<void()> saveToFile;
  std::function<void()> chooseArcFolder;
  std::function<void(const QUrl&)> showInFinder;
  std::function<void()> joinWaitlist;
};

class ExporterView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int fixedWidth = 440;
  static constexpr int padding = 24;  // so text wraps at 392

  ExporterView(ExporterModel& model, tavolin_design::Shape shape, ExporterActions actions,
               QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void rebuildStateSection();
  void showSummary();
  struct MessageSection {
    QWidget* section;
    tavolin_design::TextBlock* message;
  };

  QWidget* makeStateSection();  // nothing while reading
  MessageSection makeMessageSection(const QString& message, const QString& title, TavolinButton::Kind kind,
                                    std::function<void()> action);
  QWidget* makeSavedSection(const QUrl& url);
  TavolinButton* button(QWidget* section, const QString& title, TavolinButton::Kind kind,
                        std::function<void()> action);
  // Body text wrapping at the content width, in `ink`, or in `inkMuted` for the explanatory texts.
  tavolin_design::TextBlock* text(QWidget* owner, const QString& text, bool muted);

  ExporterModel& model_;
  tavolin_design::Shape shape_;
  ExporterActions actions_;
  QVBoxLayout* stack_ = nullptr;
  QPointer<QWidget> stateSection_;               // absent while reading
  QPointer<tavolin_design::TextBlock> summary_;  // only in `found`
};

}  // namespace tavolin_exporter
