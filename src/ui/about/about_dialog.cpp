#include "ui/about/about_dialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include "ui/about/formula_guide.h"
#include "ui/about/header_picture.h"
#include "ui/about/water_image.h"

namespace vestara::ui::about {

namespace {

// Window and header geometry, in pixels (left, top, width, height).
constexpr QSize kClientSize(994, 666);
constexpr QRect kHeaderFrame(8, 8, 975, 145);
constexpr int kHeaderCornerRadius = 18;
constexpr QRect kPicture(60, 21, 213, 121);
constexpr QRect kGuide(8, 159, 975, 493);
// The credit lines are right-aligned on this edge, each reaching left to its
// given position or further if its text needs the room.
constexpr int kCreditRight = 960;

QLabel* creditLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                    int pixelSize, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  // Plain text: no links, no selection, clicking does nothing.
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  const int left = std::min(at.x(), kCreditRight - label->sizeHint().width());
  label->setGeometry(left, at.y(), kCreditRight - left, label->sizeHint().height());
  return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FormA");
  setWindowTitle(QStringLiteral("درباره برنامه"));
  setLayoutDirection(Qt::RightToLeft);
  // Fixed size, title bar with the close button only.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientSize);
  setSizeGripEnabled(false);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  QFont base = font();
  base.setPixelSize(11);
  setFont(base);

  Label1 = creditLabel(this, "Label1", QString::fromUtf8(kCreditCaption), {821, 24}, 12, true);
  Label2 = creditLabel(this, "Label2", QString::fromUtf8(kAuthorName), {794, 44}, 13, false);
  Label3 = creditLabel(this, "Label3", QString::fromUtf8(kAuthorEmail), {711, 73}, 13, false);
  Label4 = creditLabel(this, "Label4",
                       QStringLiteral("تلفن: %1").arg(QString::fromUtf8(kAuthorPhone)),
                       {786, 98}, 13, false);
  for (QLabel* line : {Label2, Label3, Label4}) {
    QPalette navy = line->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    line->setPalette(navy);
    line->setCursor(Qt::PointingHandCursor);
  }

  CnWaterImage1 = new WaterImage(this);
  CnWaterImage1->setObjectName("CnWaterImage1");
  CnWaterImage1->setGeometry(kPicture);
  CnWaterImage1->setPicture(paintHeaderPicture(kPicture.size() * 2));

  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setGeometry(kGuide);
  RichEdit1->setFrameStyle(QFrame::Box | QFrame::Plain);
  RichEdit1->setLineWidth(1);
  // The guide reads like a sheet of paper whatever the program's look: a
  // light page with dark text and a flat one-pixel border.
  RichEdit1->setStyleSheet(QStringLiteral(
      "QTextEdit#RichEdit1 { background: #fcfdfe; color: #12243f;"
      " border: 1px solid #5f86a8; }"));
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
  RichEdit1->setAcceptRichText(false);
  RichEdit1->viewport()->setCursor(Qt::PointingHandCursor);
  QFont guideFont = RichEdit1->font();
  guideFont.setPixelSize(16);
  RichEdit1->setFont(guideFont);
  // Every paragraph reads right to left, also those that open with a digit
  // or a bracket.
  QTextOption option = RichEdit1->document()->defaultTextOption();
  option.setTextDirection(Qt::RightToLeft);
  option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
  RichEdit1->document()->setDefaultTextOption(option);
  RichEdit1->setPlainText(formulaGuideText());
  RichEdit1->document()->setUndoRedoEnabled(false);
  RichEdit1->setReadOnly(true);
  // Read-only, yet the caret can still be moved and text selected to copy.
  RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // A read-only text edit still takes text committed by an input method
  // (a Persian keyboard layout through IBus, say); keep that out too.
  RichEdit1->setAttribute(Qt::WA_InputMethodEnabled, false);
  RichEdit1->installEventFilter(this);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RichEdit1 && event->type() == QEvent::InputMethod) return true;
  return QDialog::eventFilter(watched, event);
}

void AboutDialog::rewindGuide() {
  QTextCursor cursor(RichEdit1->document()->firstBlock());
  cursor.movePosition(QTextCursor::EndOfBlock);
  RichEdit1->setTextCursor(cursor);
  RichEdit1->verticalScrollBar()->setValue(RichEdit1->verticalScrollBar()->minimum());
}

void AboutDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored from minimised: not a new opening
  centreOnScreen();
  rewindGuide();
}

void AboutDialog::centreOnScreen() {
  QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->geometry().center());
  move(frame.topLeft());
}

void AboutDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The header's rounded frame, not filled, around the credit and picture.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(kHeaderFrame).adjusted(0.5, 0.5, -0.5, -0.5),
                          kHeaderCornerRadius, kHeaderCornerRadius);
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
  // The window closes through its title bar only; Escape does not close it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vestara::ui::about
