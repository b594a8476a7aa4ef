#pragma once
// Styled text for views built in code: plain text in one TextStyle and one colour token, laid out so that N
// lines are exactly N × style.lineBox() pixels tall (18 px a line for `body`), each line's glyphs centred in
// its line box. Use it for every text run of a window (headings, descriptions, state messages, footnotes): it
// recolours on appearance changes by itself and reports its height for a width, so layouts wrap it correctly.
//
// Wrapping: with a wrap width set (setWrapWidth), the size hint is {wrap width, height of the wrapped text}:
// give it the content width of a fixed-width window. Without one, the size hint is the unwrapped text; a
// layout that offers a narrower width gets heightForWidth(). Line feeds in the text always break lines. An
// empty text is zero lines, zero pixels high.

#include "design_system/tokens.h"
#include "design_system/typography.h"

#include <QString>
#include <QWidget>

namespace tavolin::design {

class TextBlock : public QWidget {
  Q_OBJECT

 public:
  TextBlock(const QString& text, const TextStyle& style, const ColorToken& color, QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);
  TextStyle style() const { return style_; }
  void setStyle(const TextStyle& style);
  ColorToken color() const { return color_; }
  void setColor(const ColorToken& color);
  // Horizontal alignment of each line: Qt::AlignLeft (the default), Qt::AlignHCenter or Qt::AlignRight.
  Qt::Alignment alignment() const { return alignment_; }
  void setAlignment(Qt::Alignment alignment);
  // 0 (the default) means no preferred wrap width.
  int wrapWidth() const { return wrapWidth_; }
  void setWrapWidth(int width);

  // How many lines the text takes when wrapped at this width.
  int lineCount(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void textChanged();

  QString text_;
  TextStyle style_;
  ColorToken color_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  int wrapWidth_ = 0;
};

}  // namespace tavolin::design
