#pragma once
// Catches the URLs QDesktopServices is asked to open, for file and web addresses, while it lives.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace tavolin::exporter::test_support {

class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  UrlCatcher() {
    for (const char* scheme : {"file", "https"}) QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  ~UrlCatcher() override {
    for (const char* scheme : {"file", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  }
  UrlCatcher(const UrlCatcher&) = delete;
  UrlCatcher& operator=(const UrlCatcher&) = delete;

  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

}  // namespace tavolin::exporter::test_support
