#include "exporter/view/exporter_view.h"

#include <QCoreApplication>
#include <QPainter>
#include <QVBoxLayout>
#include <initializer_list>
#include <type_traits>
#include <variant>

#include "design_system/appearance.h"
#include "design_system/focus_ring.h"
#include "design_system/last_input.h"
#include "design_system/text_block.h"
#include "design_system/tokens.h"
#include "design_system/typography.h"
#include "exporter/model/exporter_model.h"
#include "exporter/platform/platform_words.h"
#include "exporter/view/view_accessibility.h"
#include "exporter/widgets/button_styles.h"
#include "exporter/widgets/heading_text.h"
#include "exporter/widgets/saved_status.h"
#include "exporter/widgets/tavolin_mark.h"

namespace tavolin::exporter {
namespace {

using tavolin::design::ColorToken;
using tavolin::design::Shape;
using tavolin::design::TextBlock;
using tavolin::design::TextStyle;
using tavolin::design::Tokens;

constexpr int sectionSpacing = 16;
constexpr int headerSpacing = 8;
constexpr int itemSpacing = 12;
constexpr int textWidth = ExporterView::fixedWidth - 2 * ExporterView::padding;

const QString saveTitle = QStringLiteral("Save to a file…");
const QString chooseTitle = QStringLiteral("Choose Arc’s folder…");

QVBoxLayout* verticalStack(QWidget* owner, int spacing) {
  auto* stack = new QVBoxLayout(owner);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(spacing);
  return stack;
}

// Body text wrapping at the content width, in `ink`, or in `inkMuted` for the explanatory texts.
TextBlock* bodyText(QWidget* owner, const QString& text, bool muted) {
  const ColorToken& color = muted ? Tokens::Color::inkMuted : Tokens::Color::ink;
  auto* block = new TextBlock(text, TextStyle::body, color, owner);
  block->setWrapWidth(textWidth);
  return block;
}

// A state's message above its one button; the message's text is set when the state shows.
struct MessageSection {
  QWidget* section;
  TextBlock* message;
  TavolinButton* button;
};

MessageSection messageSection(QWidget* owner, const QString& title, TavolinButton::Kind kind, Shape shape) {
  auto* section = new QWidget(owner);
  auto* stack = verticalStack(section, itemSpacing);
  TextBlock* message = bodyText(section, QString(), false);
  stack->addWidget(message);
  auto* button = new TavolinButton(title, kind, shape, section);
  stack->addWidget(button, 0, Qt::AlignLeft);
  return {section, message, button};
}

// Why the sidebar gave nothing, with the advice that fits: only a form this version doesn't know is helped by
// a newer one.
QString unknownFormText(state::UnknownForm::Why why) {
  switch (why) {
    case state::UnknownForm::Why::tooLarge:
      return QStringLiteral("Arc’s sidebar is larger than this exporter reads (64 MB).");
    case state::UnknownForm::Why::damaged:
      return QStringLiteral("Arc’s sidebar file is damaged.");
    case state::UnknownForm::Why::unknownForm:
      break;
  }
  return QStringLiteral(
      "This version can’t read Arc’s data. Arc may have changed how it keeps its sidebar; look for a newer "
      "Tavolin Exporter.");
}

}  // namespace

// The fixed texts are looked up with their English text as the key, spelt out at each call so that lupdate
// finds them; what comes from the model or names a state's button is shown as it is.
ExporterView::ExporterView(ExporterModel& model, Shape shape, QWidget* parent)
    : QWidget(parent), model_(model) {
  installViewAccessibility();
  // The view holds the focus whenever no control should: a click on it takes the focus from a control, and
  // Tab goes on from it to the state's control.
  setFocusPolicy(Qt::ClickFocus);

  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(padding, padding, padding, padding);
  stack->setSpacing(sectionSpacing);
  // The view is exactly as tall as its content: every text block asks for the full text width, so the width
  // comes out at 440 and the height follows the section shown.
  stack->setSizeConstraint(QLayout::SetFixedSize);

  stack->addWidget(new TavolinMark(QCoreApplication::translate("ExporterView", "Tavolin"), this), 0,
                   Qt::AlignLeft);

  auto* header = new QWidget(this);
  auto* headerStack = verticalStack(header, headerSpacing);
  auto* title = new HeadingText(QCoreApplication::translate("ExporterView", "Export from Arc"),
                                TextStyle::title, Tokens::Color::ink, header);
  title->setWrapWidth(textWidth);
  headerStack->addWidget(title);
  headerStack->addWidget(
      bodyText(header,
               QCoreApplication::translate(
                   "ExporterView",
                   "Saves your Arc Spaces, with their pinned tabs and folders, to a file. Tavolin "
                   "imports them as Groves on its first run. Nothing leaves %1.")
                   .arg(words().thisComputer),
               true));
  stack->addWidget(header);

  using Kind = TavolinButton::Kind;
  const MessageSection found = messageSection(this, saveTitle, Kind::primary, shape);
  const MessageSection saveFailed = messageSection(this, saveTitle, Kind::primary, shape);
  const MessageSection noArcData = messageSection(this, chooseTitle, Kind::secondary, shape);
  const MessageSection unknownForm = messageSection(this, chooseTitle, Kind::secondary, shape);
  for (const MessageSection& section : {found, saveFailed, noArcData, unknownForm}) {
    stack->addWidget(section.section);
    // The action runs inside the user's click, as a native button's does: a state change it causes only hides
    // the clicked button, never deletes it.
    connect(
        section.button, &QAbstractButton::clicked, this,
        section.button->kind() == Kind::primary ? &ExporterView::saveToFile : &ExporterView::chooseArcFolder);
  }
  foundSection_ = found.section;
  summary_ = found.message;
  saveFailedSection_ = saveFailed.section;
  saveFailure_ = saveFailed.message;
  noArcDataSection_ = noArcData.section;
  noArcDataMessage_ = noArcData.message;
  unknownFormSection_ = unknownForm.section;
  unknownFormMessage_ = unknownForm.message;

  savedSection_ = new QWidget(this);
  auto* savedStack = verticalStack(savedSection_, itemSpacing);
  savedStack->addWidget(new SavedStatus(QCoreApplication::translate("ExporterView", "Saved"), savedSection_),
                        0, Qt::AlignLeft);
  savedFileName_ = bodyText(savedSection_, QString(), false);
  savedStack->addWidget(savedFileName_);
  auto* reveal = new TavolinButton(words().showInFileManager, Kind::secondary, shape, savedSection_);
  connect(reveal, &QAbstractButton::clicked, this, [this] {
    // The file of the state shown now: the view keeps no copy of what the model knows.
    if (const auto* saved = std::get_if<state::Saved>(&model_.state())) emit showInFinder(saved->url);
  });
  savedStack->addWidget(reveal, 0, Qt::AlignLeft);
  auto* waitlist = new LinkButton(QCoreApplication::translate("ExporterView", "Join Tavolin’s waitlist"),
                                  shape, savedSection_);
  connect(waitlist, &QAbstractButton::clicked, this, &ExporterView::joinWaitlist);
  savedStack->addWidget(waitlist, 0, Qt::AlignLeft);
  stack->addWidget(savedSection_);

  stack->addWidget(
      bodyText(this,
               QCoreApplication::translate(
                   "ExporterView", "Not saved: tabs that aren’t pinned, history, passwords and cookies."),
               true));

  connect(&model_, &ExporterModel::stateChanged, this, &ExporterView::showState);
  connect(&model_, &ExporterModel::exportChanged, this, &ExporterView::showSummary);
  connect(&tavolin::design::AppearanceMonitor::instance(), &tavolin::design::AppearanceMonitor::changed, this,
          qOverload<>(&QWidget::update));
  showState();
}

void ExporterView::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Tokens::Color::ground.color());
}

void ExporterView::showState() {
  QWidget* const current = std::visit(
      [this](const auto& shown) -> QWidget* {
        using State = std::decay_t<decltype(shown)>;
        if constexpr (std::is_same_v<State, state::Reading>) {
          return nullptr;
        } else if constexpr (std::is_same_v<State, state::Found>) {
          showSummary();
          return foundSection_;
        } else if constexpr (std::is_same_v<State, state::SaveFailed>) {
          saveFailure_->setText(QStringLiteral("Couldn’t save the file: ") + shown.reason);
          return saveFailedSection_;
        } else if constexpr (std::is_same_v<State, state::NoArcData>) {
          noArcDataMessage_->setText(shown.arcInstalled
                                         ? QStringLiteral("Arc’s data isn’t in its usual place.")
                                         : QStringLiteral("Arc isn’t on %1.").arg(words().thisComputer));
          return noArcDataSection_;
        } else if constexpr (std::is_same_v<State, state::UnknownForm>) {
          unknownFormMessage_->setText(unknownFormText(shown.why));
          return unknownFormSection_;
        } else {
          static_assert(std::is_same_v<State, state::Saved>);
          savedFileName_->setText(shown.url.fileName());
          return savedSection_;
        }
      },
      model_.state());
  // Hidden first, so that no two sections are ever laid out at once.
  for (QWidget* section :
       {foundSection_, saveFailedSection_, noArcDataSection_, unknownFormSection_, savedSection_}) {
    if (section != current) section->hide();
  }
  if (current != nullptr) current->show();
  moveFocus(current != nullptr ? current->findChild<TavolinButton*>() : nullptr);
}

void ExporterView::moveFocus(TavolinButton* control) {
  // Focus always goes somewhere the user can see: to the new state's control with its ring while the user
  // works with the keyboard, and otherwise to the view itself, so that no control holds focus unseen (Space
  // would act on it, and Tab would seem to skip it). The next Tab reaches the state's control.
  if (control != nullptr && tavolin::design::LastInput::instance().wasKeyboard()) {
    control->focusRing()->takeKeyboardFocus();
  } else {
    setFocus(Qt::OtherFocusReason);
  }
}

void ExporterView::showSummary() {
  summary_->setText(model_.summary().value_or(QString()));
}

}  // namespace tavolin::exporter
