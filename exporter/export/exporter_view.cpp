#include "exporter/export/exporter_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <type_traits>
#include <utility>
#include <variant>

#include "design_system/appearance.h"
#include "design_system/text_block.h"
#include "design_system/tokens.h"
#include "design_system/typography.h"
#include "exporter/export/exporter_model.h"
#include "exporter/export/heading_text.h"
#include "exporter/export/saved_status.h"
#include "exporter/export/tavolin_mark.h"
#include "exporter/export/view_accessibility.h"

namespace tavolin_exporter {
namespace {

using tavolin_design::ColorToken;
using tavolin_design::TextBlock;
using tavolin_design::TextStyle;
using tavolin_design::Tokens;

constexpr int sectionSpacing = 16;
constexpr int headerSpacing = 8;
constexpr int itemSpacing = 12;
constexpr int textWidth = ExporterView::fixedWidth - 2 * ExporterView::padding;
constexpr int stateSectionIndex = 2;  // after the mark and the header

QVBoxLayout* verticalStack(QWidget* owner, int spacing) {
  auto* stack = new QVBoxLayout(owner);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(spacing);
  return stack;
}

// An action the window controller left out does nothing rather than throwing std::bad_function_call from a
// click.
template <typename Action, typename... Arguments>
void call(const Action& action, const Arguments&... arguments) {
  if (action) action(arguments...);
}

}  // namespace

// The fixed texts are looked up with their English text as the key, spelt out at each call so that lupdate
// finds them; what comes from the model or names a state's button is shown as it is.
ExporterView::ExporterView(ExporterModel& model, tavolin_design::Shape shape, ExporterActions actions,
                           QWidget* parent)
    : QWidget(parent), model_(model), shape_(shape), actions_(std::move(actions)) {
  installViewAccessibility();

  stack_ = new QVBoxLayout(this);
  stack_->setContentsMargins(padding, padding, padding, padding);
  stack_->setSpacing(sectionSpacing);
  // The view is exactly as tall as its content: every text block asks for the full text width, so the width
  // comes out at 440 and the height follows the state section.
  stack_->setSizeConstraint(QLayout::SetFixedSize);

  stack_->addWidget(new TavolinMark(QCoreApplication::translate("ExporterView", "Tavolin"), this), 0,
                    Qt::AlignLeft);

  auto* header = new QWidget(this);
  auto* headerStack = verticalStack(header, headerSpacing);
  auto* title = new HeadingText(QCoreApplication::translate("ExporterView", "Export from Arc"),
                                TextStyle::title, Tokens::Color::ink, header);
  title->setWrapWidth(textWidth);
  headerStack->addWidget(title);
  headerStack->addWidget(
      text(header,
           QCoreApplication::translate(
               "ExporterView",
               "Saves your Arc Spaces, with their pinned tabs and folders, to a file. Tavolin "
               "imports them as Groves on its first run. Nothing leaves this Mac."),
           true));
  stack_->addWidget(header);

  stack_->addWidget(
      text(this,
           QCoreApplication::translate("ExporterView",
                                       "Not saved: tabs that aren’t pinned, history, passwords and cookies."),
           true));

  connect(&model_, &ExporterModel::stateChanged, this, &ExporterView::rebuildStateSection);
  connect(&model_, &ExporterModel::exportChanged, this, &ExporterView::showSummary);
  // The portal's change of scheme reaches no widget as an event; the palette's does (changeEvent).
  connect(&tavolin_design::AppearanceMonitor::instance(), &tavolin_design::AppearanceMonitor::changed, this,
          qOverload<>(&QWidget::update));
  rebuildStateSection();
}

void ExporterView::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Tokens::Color::ground.color());
}

void ExporterView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ApplicationPaletteChange) update();
  QWidget::changeEvent(event);
}

void ExporterView::rebuildStateSection() {
  if (QWidget* old = stateSection_) {
    // A button of the old section may be the one whose click changed the state, still inside its own event
    // handling: take the section out of the layout and hide it now (which also takes it out of the
    // accessibility tree), delete it later. It stays the view's child until then: made a window of its own,
    // its buttons' focus rings would be left measuring against a parent they no longer share.
    stack_->removeWidget(old);
    old->hide();
    old->deleteLater();
  }
  summary_ = nullptr;
  stateSection_ = makeStateSection();
  if (stateSection_) stack_->insertWidget(stateSectionIndex, stateSection_);
}

void ExporterView::showSummary() {
  if (summary_) summary_->setText(model_.summary().value_or(QString()));
}

QWidget* ExporterView::makeStateSection() {
  const auto save = [this] { call(actions_.saveToFile); };
  const auto choose = [this] { call(actions_.chooseArcFolder); };
  const QString saveTitle = QStringLiteral("Save to a file…");
  const QString chooseTitle = QStringLiteral("Choose Arc’s folder…");
  using Kind = TavolinButton::Kind;

  return std::visit(
      [&](const auto& current) -> QWidget* {
        using State = std::decay_t<decltype(current)>;
        if constexpr (std::is_same_v<State, state::Reading>) {
          return nullptr;
        } else if constexpr (std::is_same_v<State, state::Found>) {
          const MessageSection found =
              makeMessageSection(model_.summary().value_or(QString()), saveTitle, Kind::primary, save);
          summary_ = found.message;
          return found.section;
        } else if constexpr (std::is_same_v<State, state::SaveFailed>) {
          return makeMessageSection(QStringLiteral("Couldn’t save the file: ") + current.reason, saveTitle,
                                    Kind::primary, save)
              .section;
        } else if constexpr (std::is_same_v<State, state::NoArcData>) {
          return makeMessageSection(current.arcInstalled
                                        ? QStringLiteral("Arc’s data isn’t in its usual place.")
                                        : QStringLiteral("Arc isn’t on this Mac."),
                                    chooseTitle, Kind::secondary, choose)
              .section;
        } else if constexpr (std::is_same_v<State, state::UnknownForm>) {
          return makeMessageSection(
                     QStringLiteral("This version can’t read Arc’s data. Arc may have changed how it "
                                    "keeps its sidebar; look for a newer Tavolin Exporter."),
                     chooseTitle, Kind::secondary, choose)
              .section;
        } else {
          static_assert(std::is_same_v<State, state::Saved>);
          return makeSavedSection(current.url);
        }
      },
      model_.state());
}

ExporterView::MessageSection ExporterView::makeMessageSection(const QString& message, const QString& title,
                                                              TavolinButton::Kind kind,
                                                              std::function<void()> action) {
  auto* section = new QWidget(this);
  auto* stack = verticalStack(section, itemSpacing);
  TextBlock* shown = text(section, message, false);
  stack->addWidget(shown);
  stack->addWidget(button(section, title, kind, std::move(action)), 0, Qt::AlignLeft);
  return {section, shown};
}

QWidget* ExporterView::makeSavedSection(const QUrl& url) {
  auto* section = new QWidget(this);
  auto* stack = verticalStack(section, itemSpacing);
  stack->addWidget(new SavedStatus(QCoreApplication::translate("ExporterView", "Saved"), section), 0,
                   Qt::AlignLeft);
  stack->addWidget(text(section, url.fileName(), false));
  stack->addWidget(button(section, QStringLiteral("Show in Finder"), TavolinButton::Kind::secondary,
                          [this, url] { call(actions_.showInFinder, url); }),
                   0, Qt::AlignLeft);
  auto* waitlist =
      new LinkButton(QCoreApplication::translate("ExporterView", "Join Tavolin’s waitlist"), shape_, section);
  connect(waitlist, &QAbstractButton::clicked, this, [this] { call(actions_.joinWaitlist); });
  stack->addWidget(waitlist, 0, Qt::AlignLeft);
  return section;
}

TavolinButton* ExporterView::button(QWidget* section, const QString& title, TavolinButton::Kind kind,
                                    std::function<void()> action) {
  auto* control = new TavolinButton(title, kind, shape_, section);
  connect(control, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
  return control;
}

TextBlock* ExporterView::text(QWidget* owner, const QString& text, bool muted) {
  const ColorToken& color = muted ? Tokens::Color::inkMuted : Tokens::Color::ink;
  auto* block = new TextBlock(text, TextStyle::body, color, owner);
  block->setWrapWidth(textWidth);
  return block;
}

}  // namespace tavolin_exporter
