#include "ui/details/details_window.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "calc/text_forms.h"
#include "ui_details_window.h"

namespace vestara::ui::details {

namespace {

namespace calc = vestara::calc;

QTextBlockFormat block(double topMargin, double indent = 0) {
  QTextBlockFormat f;
  f.setLayoutDirection(Qt::RightToLeft);
  f.setTopMargin(topMargin);
  f.setIndent(static_cast<int>(indent));
  return f;
}

QTextCharFormat characters(double scale, bool bold, QColor colour = QColor()) {
  QTextCharFormat f;
  // The program's font may be set in pixels (look.h) or in points.
  const QFont base = QApplication::font();
  if (base.pointSizeF() > 0) f.setFontPointSize(base.pointSizeF() * scale);
  else f.setProperty(QTextFormat::FontPixelSize, qRound(base.pixelSize() * scale));
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  if (colour.isValid()) f.setForeground(colour);
  return f;
}

// "فوق العاده شغل: 42,750,000"; the total as the panel shows it.
QString partHeading(std::string_view part, double value) {
  const calc::TracedField* field = calc::tracedField(part);
  const std::string amount = part == "Koll" ? calc::totalText(value) : calc::amountText(value);
  return QString::fromUtf8(field->words) + QStringLiteral(": ") + QString::fromUtf8(amount);
}

}  // namespace

DetailsWindow::DetailsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::DetailsWindow>()) {
  ui_->setupUi(this);
  QTextOption option = ui_->lines->document()->defaultTextOption();
  option.setTextDirection(Qt::RightToLeft);
  ui_->lines->document()->setDefaultTextOption(option);
  ui_->lines->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  connect(ui_->copyAll, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(text()); });
}

DetailsWindow::~DetailsWindow() = default;

void DetailsWindow::showDecree(const calc::Trace& trace) {
  places_.clear();
  QTextDocument* doc = ui_->lines->document();
  doc->clear();
  QTextCursor cursor(doc);
  bool firstBlock = true;
  auto newBlock = [&](const QTextBlockFormat& format, const QTextCharFormat& chars) {
    if (firstBlock) {
      cursor.setBlockFormat(format);
      cursor.setBlockCharFormat(chars);
      firstBlock = false;
    } else {
      cursor.insertBlock(format, chars);
    }
  };

  std::string_view group;
  for (const calc::ExplainedPart& part : calc::explainedParts()) {
    const std::vector<const calc::Step*> steps = calc::stepsOf(trace, part.part);
    if (steps.empty()) continue;
    if (part.group != group) {
      group = part.group;
      newBlock(block(firstBlock ? 0 : 14), characters(1.25, true, QColor(0, 0, 128)));
      cursor.insertText(QString::fromUtf8(group));
    }
    newBlock(block(8), characters(1.05, true));
    places_.push_back({QString::fromUtf8(part.part), cursor.position()});
    // The part's amount: its own field's last value.
    double value = steps.back()->value;
    for (const calc::Step* step : steps) {
      if (step->field == part.part) value = step->value;
    }
    cursor.insertText(partHeading(part.part, value));
    for (const calc::Step* step : steps) {
      newBlock(block(2, 1), characters(1.0, false));
      cursor.insertText(QString::fromUtf8(calc::stepText(*step)));
    }
  }
  ui_->lines->moveCursor(QTextCursor::Start);
}

void DetailsWindow::clear() {
  places_.clear();
  ui_->lines->clear();
}

void DetailsWindow::openAt(std::string_view part) {
  show();
  raise();
  activateWindow();
  const QString name = QString::fromUtf8(part);
  for (const Place& place : places_) {
    if (place.part != name) continue;
    QTextCursor cursor(ui_->lines->document());
    cursor.setPosition(place.position);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // To the end first, so that the part's heading comes to the top.
    ui_->lines->moveCursor(QTextCursor::End);
    ui_->lines->setTextCursor(cursor);
    ui_->lines->ensureCursorVisible();
    return;
  }
}

QString DetailsWindow::text() const { return ui_->lines->toPlainText(); }

bool DetailsWindow::isEmpty() const { return ui_->lines->document()->isEmpty(); }

QString DetailsWindow::currentPart() const {
  const int at = ui_->lines->textCursor().selectionStart();
  QString found;
  for (const Place& place : places_) {
    if (place.position <= at) found = place.part;
  }
  return found;
}

}  // namespace vestara::ui::details
