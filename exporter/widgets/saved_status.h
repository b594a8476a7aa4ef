#pragma once
// The status row of a successful save: a dot in the `ok` colour, 8 pixels across, then the word in
// `bodyMedium`, 8 pixels after it, both centred on one 18-pixel line. Drawn as one widget so that assistive
// technology reads the row as a single element named after its word.

#include <QString>
#include <QWidget>

namespace tavolin::exporter {

class SavedStatus : public QWidget {
  Q_OBJECT

 public:
  static constexpr int dotDiameter = 8;
  static constexpr int gap = 8;

  explicit SavedStatus(const QString& word, QWidget* parent = nullptr);

  QString word() const { return word_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString word_;
};

}  // namespace tavolin::exporter
