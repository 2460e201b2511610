/*
 * Shows a decree's calculation trace in a right-to-left rich-text view, with a heading for each
 * group and each part and that part's steps beneath it. showDecree rebuilds the document in the
 * order of calc::explainedParts and records in places_ where each part's heading starts. openAt
 * and currentPart then map between part names and those positions, so places_ must be rebuilt
 * together with the document. A long sum of named terms becomes a two-column table, with its zero
 * terms counted in one line.
 */
#include "ui/details/details_window.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "calc/text_forms.h"
#include "ui/common/accessible.h"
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
  // Scales whichever size the application font has: a font set in pixels reports a pointSizeF of
  // -1, so, for example, 16 px at scale 1.25 gives 20 px.
  if (base.pointSizeF() > 0) f.setFontPointSize(base.pointSizeF() * scale);
  else f.setProperty(QTextFormat::FontPixelSize, qRound(base.pixelSize() * scale));
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  if (colour.isValid()) f.setForeground(colour);
  return f;
}

// "فوق العاده شغل: 42,750,000"; the total as the panel shows it.
QString partHeading(std::string_view part, double value) {
  const calc::TracedField* field = calc::tracedField(part);
  // The total (part "Koll") is written with totalText, every other part with amountText.
  const std::string amount = part == "Koll" ? calc::totalText(value) : calc::amountText(value);
  return QString::fromUtf8(field->words) + QStringLiteral(": ") + QString::fromUtf8(amount);
}

}  // namespace

bool isLongSum(const calc::Step& step) {
  // A long sum has at least six operands, each a plain first term or addition, ungrouped and
  // named; any other operand keeps the step as one line of text.
  if (step.operation.size() < 6) return false;
  for (const calc::Operand& o : step.operation) {
    if ((o.op != calc::Op::First && o.op != calc::Op::Add) || !o.group.empty() || o.words.empty()) return false;
  }
  return true;
}

QString persianDigits(QString text) {
  for (QChar& ch : text) {
    // Maps ASCII digits onto Extended Arabic-Indic digits: '7' becomes U+06F7.
    if (ch >= u'0' && ch <= u'9') ch = QChar(u'\u06F0' + (ch.unicode() - u'0'));
  }
  return text;
}

QString zeroTermsLine(int count) {
  return QStringLiteral("%1 جزء دیگر صفر است").arg(persianDigits(QString::number(count)));
}

DetailsWindow::DetailsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::DetailsWindow>()) {
  ui_->setupUi(this);
  QTextOption option = ui_->lines->document()->defaultTextOption();
  option.setTextDirection(Qt::RightToLeft);
  ui_->lines->document()->setDefaultTextOption(option);
  ui_->lines->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  connect(ui_->copyAll, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(text()); });
  ui_->lines->setAccessibleName(QStringLiteral("ریز محاسبات هر مولفه حکم"));
  // Runs after the view's own name is set, because makeAccessible keeps any name it did not give
  // itself.
  common::makeAccessible(this);
}

DetailsWindow::~DetailsWindow() = default;

void DetailsWindow::showDecree(const calc::Trace& trace) {
  places_.clear();
  QTextDocument* doc = ui_->lines->document();
  doc->clear();
  QTextCursor cursor(doc);
  bool firstBlock = true;
  // The first block reuses the document's existing empty block, so the text does not start with a
  // blank line.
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
    // Recorded right after the heading block is made, so the position is the heading's start;
    // places_ grows in document order.
    places_.push_back({QString::fromUtf8(part.part), cursor.position()});
    // The part's amount: its own field's last value.
    double value = steps.back()->value;
    for (const calc::Step* step : steps) {
      if (step->field == part.part) value = step->value;
    }
    cursor.insertText(partHeading(part.part, value));
    for (const calc::Step* step : steps) {
      newBlock(block(2, 1), characters(1.0, false));
      if (!isLongSum(*step)) {
        cursor.insertText(QString::fromUtf8(calc::stepText(*step)));
        continue;
      }
      // A sum of many terms, mostly zero: its terms as a table, each beside
      // its amount, the zero ones counted in one line.
      const std::string note = calc::noteText(*step);
      cursor.insertText(QString::fromUtf8(std::string(step->words) + " = " + calc::figureText(step->value, step->figure) +
                                          "، جمع اجزای زیر" + (note.empty() ? "" : "؛ " + note) + ":"));
      QTextTableFormat format;
      format.setLayoutDirection(Qt::RightToLeft);
      format.setCellPadding(2);
      format.setCellSpacing(0);
      format.setBorder(0.5);
      format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setLeftMargin(24);
      format.setRightMargin(24);
      format.setAlignment(Qt::AlignRight);
      int zeros = 0;
      for (const calc::Operand& o : step->operation) zeros += o.value == 0 ? 1 : 0;
      const int nonZero = static_cast<int>(step->operation.size()) - zeros;
      // One row per non-zero term plus one for the zero count: 8 terms with 5 zero give 3 + 1 = 4
      // rows; with no zeros there is no extra row.
      QTextTable* table = cursor.insertTable(nonZero + (zeros > 0 ? 1 : 0), 2, format);
      int row = 0;
      for (const calc::Operand& o : step->operation) {
        if (o.value == 0) continue;
        table->cellAt(row, 0).firstCursorPosition().insertText(QString::fromUtf8(o.words));
        table->cellAt(row, 1).firstCursorPosition().insertText(QString::fromUtf8(calc::figureText(o.value, o.figure)));
        ++row;
      }
      if (zeros > 0) {
        // The counting row spans both columns.
        table->mergeCells(row, 0, 1, 2);
        table->cellAt(row, 0).firstCursorPosition().insertText(zeroTermsLine(zeros));
      }
      // Leaves the table, so the next block goes after it and not inside its last cell.
      cursor.movePosition(QTextCursor::End);
    }
  }
  // Leaves the view at the top of the new text.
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
  // Takes the first place with that name; for an unknown part the window is only shown and raised.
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
  // The part whose heading is the last at or before the selection start; empty when the cursor is
  // above the first heading or nothing is shown.
  for (const Place& place : places_) {
    if (place.position <= at) found = place.part;
  }
  return found;
}

}  // namespace vestara::ui::details
