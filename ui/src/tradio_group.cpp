#include "tradio_group.h"

#include <qdrawutil.h>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "event_guard.h"
#include "normcalc/form.h"

namespace normcalc {

namespace {

// The caption starts kCaptionLeft pixels in, on the frame's top line, with
// kCaptionPadding pixels of the group's face on either side.
constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 1;

// Which way an arrow key moves in the group: +1 to the next item, -1 to the
// previous one, 0 for any other key. A radio group of the desktop takes
// Right like Down and Left like Up, in a column as in a row; Qt's buttons
// look for a neighbour in the arrow's direction instead, which a column has
// none of for Left and Right, and stop at the ends. Alt with an arrow belongs
// to the window manager, not to the group.
int ArrowStep(const QEvent& event) {
  if (event.type() != QEvent::KeyPress) return 0;
  const auto& key = static_cast<const QKeyEvent&>(event);
  if (key.modifiers() & Qt::AltModifier) return 0;
  switch (key.key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
      return 1;
    case Qt::Key_Up:
    case Qt::Key_Left:
      return -1;
    default:
      return 0;
  }
}

}  // namespace

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
  group_.setExclusive(true);
  connect(&group_, &QButtonGroup::idToggled, this,
          [this] { GuardEvent([this] { UpdateTabStop(); }); });
}

QStringList TRadioGroup::Items() const {
  QStringList items;
  for (const QRadioButton* button : buttons_) items.append(button->text());
  return items;
}

void TRadioGroup::SetItems(const QStringList& items) {
  qDeleteAll(buttons_);
  buttons_.clear();
  for (int index = 0; index < items.size(); ++index) {
    auto* button = new QRadioButton(items[index], this);
    group_.addButton(button, index);
    button->installEventFilter(this);
    buttons_.append(button);
  }
  ArrangeItems();
  UpdateTabStop();
}

int TRadioGroup::ItemIndex() const { return group_.checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (QRadioButton* button = Item(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group refuses to uncheck its last checked button.
  group_.setExclusive(false);
  for (QRadioButton* button : buttons_) button->setChecked(false);
  group_.setExclusive(true);
  UpdateTabStop();
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  GuardEvent([this] { ArrangeItems(); });
}

void TRadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange) GuardEvent([this] { ArrangeItems(); });
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event) {
  bool consumed = false;
  GuardEvent([&] { consumed = MoveByArrow(watched, *event); });
  return consumed || QGroupBox::eventFilter(watched, event);
}

// An arrow on an item selects the next or previous item, round from the last
// to the first and back, and gives it the focus.
bool TRadioGroup::MoveByArrow(const QObject* item, const QEvent& event) {
  const int step = ArrowStep(event);
  const auto count = static_cast<int>(buttons_.size());
  const auto from = static_cast<int>(buttons_.indexOf(item));
  if (step == 0 || from < 0) return false;
  QRadioButton* to = buttons_[(from + step + count) % count];
  to->setChecked(true);
  to->setFocus(Qt::OtherFocusReason);
  return true;
}

// The caption sits on the frame's top line, which runs behind it, so the
// frame begins half a line down and the items below the caption's line stay
// inside it (Qt's own styles put the whole caption above the frame, where the
// first item would overlap the frame's top).
void TRadioGroup::paintEvent(QPaintEvent* /*event*/) {
  GuardEvent([this] { PaintFrameAndCaption(); });
}

void TRadioGroup::PaintFrameAndCaption() {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  // An etched line: a shaded rectangle, sunken, one pixel wide.
  qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1);
  if (title().isEmpty()) return;
  const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                      metrics.height());
  painter.fillRect(caption, palette().window());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(caption, Qt::AlignCenter, title());
}

// One column: the height left below the caption's line is shared out in equal
// whole rows, the remainder split above and below them.
void TRadioGroup::ArrangeItems() {
  if (buttons_.isEmpty()) return;
  const int count = static_cast<int>(buttons_.size());
  const int captionHeight = QFontMetrics(font()).height();
  for (int index = 0; index < count; ++index) {
    const TBounds cell = RadioItemBounds(width(), height(), captionHeight, count, index);
    buttons_[index]->setGeometry(cell.left, cell.top, cell.width, cell.height);
  }
}

// Tab enters the group on its selected item only (the first when none is
// selected); the arrow keys move between the items.
void TRadioGroup::UpdateTabStop() {
  const int tabStop = ItemIndex() < 0 ? 0 : ItemIndex();
  for (int index = 0; index < buttons_.size(); ++index) {
    buttons_[index]->setFocusPolicy(index == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  }
  setFocusProxy(Item(tabStop));
}

}  // namespace normcalc
