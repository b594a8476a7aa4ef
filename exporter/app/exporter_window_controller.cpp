#include "exporter/app/exporter_window_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWidget>

#include "core/client/core_client.h"
#include "exporter/model/exporter_model.h"
#include "exporter/view/exporter_view.h"

namespace tavolin::exporter {

namespace {

// Parsed once, on first use; an address that does not parse leaves the waitlist action doing nothing.
const QUrl& waitlistPage() {
  static const QUrl page(QString::fromLatin1(ExporterWindowController::waitlistAddress), QUrl::StrictMode);
  return page;
}

constexpr const char* bookmarksExtension = "html";

// The panel gives the file the extension of the type the user picked, and a name typed ending in ".html" asks
// for the bookmarks file too.
SaveFormat saveFormatOf(const QUrl& file) {
  const bool bookmarks =
      file.fileName().endsWith(QLatin1Char('.') + QLatin1String(bookmarksExtension), Qt::CaseInsensitive);
  return bookmarks ? SaveFormat::bookmarks : SaveFormat::tavolinExport;
}

}  // namespace

ExporterWindowController::ExporterWindowController(ExporterModel& model, tavolin::design::Shape shape,
                                                   std::shared_ptr<Dialogs> dialogs,
                                                   std::shared_ptr<Desktop> desktop, QMenuBar* menu,
                                                   QObject* parent)
    : QObject(parent), model_(model), dialogs_(std::move(dialogs)), desktop_(std::move(desktop)) {
  window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
  window_->setWindowTitle(QStringLiteral("Tavolin Exporter"));
  window_->setWindowIcon(QIcon(QStringLiteral(":/mark.svg")));

  auto* layout = new QVBoxLayout(window_.get());  // owned by the window
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Fixed size: 440 wide from the view, as tall as the content, and not resizable by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  if (menu != nullptr) layout->setMenuBar(menu);
  auto* view = new ExporterView(model_, shape);
  layout->addWidget(view);  // owned by the window from here
  // Connected to the controller: a controller that is gone hears nothing more from the view.
  connect(view, &ExporterView::saveToFile, this, &ExporterWindowController::showSavePanel);
  connect(view, &ExporterView::chooseArcFolder, this, &ExporterWindowController::showOpenPanel);
  connect(view, &ExporterView::showInFinder, this, [this](const QUrl& file) { desktop_->revealFile(file); });
  connect(view, &ExporterView::joinWaitlist, this, [this] {
    if (waitlistPage().isValid()) desktop_->openWebPage(waitlistPage());
  });

  window_->adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = window_->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window_->move(frame.topLeft());
  }
}

ExporterWindowController::~ExporterWindowController() = default;

void ExporterWindowController::start() {
  model_.readUsualFolder();
}

QString ExporterWindowController::startingDirectory(const QUrl& folder) {
  QString path = QDir::cleanPath(folder.toLocalFile());
  while (!QFileInfo::exists(path)) {
    const QString parent = QFileInfo(path).path();
    if (parent == path || path.isEmpty()) break;  // the root (or nothing) has no parent to walk to
    path = parent;
  }
  return path;
}

void ExporterWindowController::showOpenPanel() {
  if (!window_) return;
  const OpenFolderRequest request{QStringLiteral("Choose Arc’s folder, or a copy of it."),
                                  QStringLiteral("Choose"), startingDirectory(model_.usualFolder())};
  dialogs_->chooseFolder(window_.get(), request,
                         [self = QPointer<ExporterWindowController>(this)](auto folder) {
                           if (folder && self) self->model_.read(*folder);
                         });
}

QString ExporterWindowController::saveStartingDirectory() const {
  // Remembered for this run only: the application keeps nothing between runs.
  if (!lastSaveFolder_.isEmpty() && QFileInfo(lastSaveFolder_).isDir()) return lastSaveFolder_;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void ExporterWindowController::showSavePanel() {
  if (!window_) return;
  // The name is taken now, so a panel opened after midnight suggests the new date.
  const SaveFileRequest request{
      model_.suggestedFileName(),
      {{QStringLiteral("Tavolin export"), QString::fromStdString(tavolin::client::sidebarFileExtension())},
       {QStringLiteral("Bookmarks for other browsers"), QString::fromLatin1(bookmarksExtension)}},
      saveStartingDirectory()};
  dialogs_->chooseSaveFile(window_.get(), request,
                           [self = QPointer<ExporterWindowController>(this)](auto file) {
                             if (!file || !self) return;
                             self->lastSaveFolder_ = QFileInfo(file->toLocalFile()).absolutePath();
                             self->model_.save(*file, saveFormatOf(*file));
                           });
}

}  // namespace tavolin::exporter
