#include "form_scaling.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tradio_group.h"

namespace normcalc {

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void SetFontHeight(QWidget& widget, int pixels) {
  QFont font = widget.font();
  font.setPixelSize(pixels);
  widget.setFont(font);
}

// The widget class each kind of control is made of in tform1.ui.
const char* WidgetClass(TControlKind kind) {
  switch (kind) {
    case TControlKind::Label:
      return "QLabel";
    case TControlKind::PushButton:
      return "QPushButton";
    case TControlKind::RadioGroup:
      return TRadioGroup::staticMetaObject.className();
    case TControlKind::Edit:
      return "QLineEdit";
  }
  throw std::logic_error("a control of no known kind");
}

// The described control's widget. uic made it from the same file the
// description was made from, so a missing one is a fault of the build.
QWidget& Widget(QWidget& clientArea, const TControlDescription& control) {
  auto* widget = clientArea.findChild<QWidget*>(FromUtf8(control.name), Qt::FindDirectChildrenOnly);
  if (widget == nullptr || !widget->inherits(WidgetClass(control.kind))) {
    throw std::logic_error("the form has no control " + std::string(control.name) +
                           " of its described kind");
  }
  return *widget;
}

void SetDescribedText(QWidget& widget, const TControlDescription& control) {
  const QString text = FromUtf8(control.text);
  switch (control.kind) {
    case TControlKind::Label:
      static_cast<QLabel&>(widget).setText(text);
      break;
    case TControlKind::PushButton:
      static_cast<QPushButton&>(widget).setText(text);
      break;
    case TControlKind::Edit:
      static_cast<QLineEdit&>(widget).setText(text);
      break;
    case TControlKind::RadioGroup: {
      auto& group = static_cast<TRadioGroup&>(widget);
      group.setTitle(text);
      QStringList items;
      for (const std::string_view item : control.items) items.append(FromUtf8(item));
      // Setting equal items again would only make new buttons, out of the
      // focus chain uic built.
      if (group.Items() != items) group.SetItems(items);
      group.SetItemIndex(control.itemIndex);
      break;
    }
  }
}

// Tab visits the controls that take the focus in their described order.
void ChainTabOrder(QWidget& clientArea, const TFormDescription& description) {
  std::vector<const TControlDescription*> stops;
  for (const TControlDescription& control : description.controls) {
    if (control.tabOrder >= 0) stops.push_back(&control);
  }
  std::ranges::sort(stops, {}, &TControlDescription::tabOrder);
  for (std::size_t i = 1; i < stops.size(); ++i) {
    QWidget::setTabOrder(&Widget(clientArea, *stops[i - 1]), &Widget(clientArea, *stops[i]));
  }
}

}  // namespace

int LayOutForm(QWidget& form, QWidget& clientArea, const TFormDescription& description,
               int screenPixelsPerInch) {
  form.setWindowTitle(FromUtf8(description.caption));
  QFont formFont = form.font();
  formFont.setFamily(FromUtf8(description.fontFace));
  formFont.setPixelSize(ScaledFormFontHeight(description, screenPixelsPerInch));
  form.setFont(formFont);

  const int measured = QFontMetrics(form.font()).size(Qt::TextSingleLine, "0").height();
  std::vector<QWidget*> labels;
  for (const TControlDescription& control : description.controls) {
    QWidget& widget = Widget(clientArea, control);
    SetDescribedText(widget, control);
    if (control.kind == TControlKind::Label) {
      QFont font = widget.font();
      font.setBold(control.bold);
      font.setItalic(control.italic);
      widget.setFont(font);
    }
    if (control.fontHeight != 0) {
      SetFontHeight(widget, ScaledFontHeight(control.fontHeight, measured, description.textHeight));
    }
    const TBounds bounds = ScaledBounds({control.left, control.top, control.width, control.height},
                                        measured, description.textHeight);
    widget.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    if (control.kind == TControlKind::Label) labels.push_back(&widget);
  }
  ChainTabOrder(clientArea, description);
  // Labels size themselves to their text, in whichever face and size they got.
  for (QWidget* label : labels) static_cast<QLabel*>(label)->adjustSize();
  return measured;
}

}  // namespace normcalc
