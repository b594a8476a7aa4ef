// Renders the project's mark (an SVG) as square PNGs of the given sizes, centred on a transparent ground: the
// pictures generate-windows-icon.sh packs into the Windows program's icon. Qt renders the SVG because
// Debian's ImageMagick, as install-deps.sh installs it, has no SVG reader of its own.
//
// Usage: render_mark MARK.svg OUTPUT_PREFIX SIZE...   writes OUTPUT_PREFIX-SIZE.png for each size

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_mark MARK.svg OUTPUT_PREFIX SIZE...\n");
    return 2;
  }
  QSvgRenderer mark(QString::fromLocal8Bit(argv[1]));
  if (!mark.isValid()) {
    std::fprintf(stderr, "render_mark: %s is not a readable SVG\n", argv[1]);
    return 1;
  }
  const QSizeF natural = mark.defaultSize();
  for (int i = 3; i < argc; ++i) {
    const int size = std::stoi(argv[i]);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The mark is wider than tall: full width, centred from top to bottom.
    QSizeF drawn = natural.scaled(size, size, Qt::KeepAspectRatio);
    const QRectF where((size - drawn.width()) / 2, (size - drawn.height()) / 2, drawn.width(),
                       drawn.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    mark.render(&painter, where);
    painter.end();
    const QString file = QString::fromLocal8Bit(argv[2]) + QStringLiteral("-%1.png").arg(size);
    if (!image.save(file, "PNG")) {
      std::fprintf(stderr, "render_mark: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
