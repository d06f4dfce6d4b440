// TErrorBox: the one error box of the application: the text alone, one "OK"
// button, the stop icon, modal to the whole application, its frame opened
// centred on a given screen. It belongs to its owner window, when it has
// one, for the window manager too: minimized and brought back with it, and in
// front of it whenever the owner is activated.
#pragma once

#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace normcalc {

class TErrorBox final : public QMessageBox {
  Q_OBJECT

 public:
  // owner may be nullptr: a failure before the main form is shown has none.
  TErrorBox(const QString& caption, const QString& text, QScreen* screen, QWidget* owner);

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CentreFrame(QMargins frame);

  QPointer<QScreen> screen_;
  QMargins expectedFrame_;
  bool frameKnown_ = false;
};

}  // namespace normcalc
