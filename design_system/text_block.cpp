#include "design_system/text_block.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace tavolin::design {
namespace {

// QTextLayout breaks lines only at Unicode line separators.
QString withLineSeparators(QString text) {
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return text;
}

// Lays the text out at `width` (unbounded when negative), each line at the top of its line box, and returns
// the line count. Positions are left to the painter.
int layOut(QTextLayout& layout, qreal width, Qt::Alignment alignment) {
  QTextOption option(alignment);
  option.setWrapMode(width < 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  int lines = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    if (width >= 0) line.setLineWidth(width);
    ++lines;
  }
  layout.endLayout();
  return lines;
}

}  // namespace

TextBlock::TextBlock(const QString& text, const TextStyle& style, const ColorToken& color, QWidget* parent)
    : QWidget(parent), text_(text), style_(style), color_(color) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setAccessibleName(text_);
  connect(&AppearanceMonitor::instance(), &AppearanceMonitor::changed, this, qOverload<>(&QWidget::update));
}

void TextBlock::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text_);
  textChanged();
}

void TextBlock::setStyle(const TextStyle& style) {
  if (style == style_) return;
  style_ = style;
  textChanged();
}

void TextBlock::setColor(const ColorToken& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void TextBlock::setAlignment(Qt::Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  update();
}

void TextBlock::setWrapWidth(int width) {
  if (width == wrapWidth_) return;
  wrapWidth_ = width;
  updateGeometry();
}

int TextBlock::lineCount(int width) const {
  if (text_.isEmpty()) return 0;
  QTextLayout layout(withLineSeparators(text_), style_.font());
  return layOut(layout, width, alignment_);
}

int TextBlock::heightForWidth(int width) const {
  return static_cast<int>(lineCount(width) * style_.lineBox());
}

QSize TextBlock::sizeHint() const {
  if (wrapWidth_ > 0) return {wrapWidth_, heightForWidth(wrapWidth_)};
  if (text_.isEmpty()) return {0, 0};
  QTextLayout layout(withLineSeparators(text_), style_.font());
  const int lines = layOut(layout, -1, alignment_);
  qreal widest = 0;
  for (int i = 0; i < lines; ++i) widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
  return {static_cast<int>(std::ceil(widest)), static_cast<int>(lines * style_.lineBox())};
}

QSize TextBlock::minimumSizeHint() const {
  // Any width down to nothing: the height follows through heightForWidth.
  return {0, sizeHint().height() > 0 ? static_cast<int>(style_.lineBox()) : 0};
}

void TextBlock::paintEvent(QPaintEvent*) {
  if (text_.isEmpty()) return;
  const QFont font = style_.font();
  const qreal lineBox = style_.lineBox();
  QTextLayout layout(withLineSeparators(text_), font);
  const int lines = layOut(layout, width(), alignment_);
  // Every line sits in a box exactly lineBox high, its glyphs centred in it, as they are in the styled
  // controls.
  const qreal baseline = centredBaseline(font, lineBox);
  for (int i = 0; i < lines; ++i) {
    QTextLine line = layout.lineAt(i);
    line.setPosition(QPointF(0, i * lineBox + baseline - line.ascent()));
  }
  QPainter painter(this);
  painter.setPen(color_.color());
  layout.draw(&painter, QPointF(0, 0));
}

void TextBlock::changeEvent(QEvent* event) {
  // Appearance changes arrive through the AppearanceMonitor; only a new font changes the text's geometry.
  if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::FontChange) textChanged();
  QWidget::changeEvent(event);
}

void TextBlock::textChanged() {
  updateGeometry();
  update();
}

}  // namespace tavolin::design
