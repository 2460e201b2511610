// The window «ریز محاسبات حکم»: every component's worked lines, with the
// formula in words and with the decree's own numbers, grouped as the decree
// groups its components and in the report's order within a group.
//
// It shows a trace of the pass (calc/trace.h) and computes nothing. The
// text is read-only but selectable, and "رونوشت همه" copies all of it. The
// window is not modal; the main window keeps it in step with its results.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "calc/trace.h"

namespace Ui {
class DetailsWindow;
}

namespace vestara::ui::details {

/// A step that sums many named terms (the total, the housing base): shown
/// as a table of its terms.
bool isLongSum(const vestara::calc::Step& step);
/// "۱۹ جزء دیگر صفر است": how many terms of a sum are zero, in Persian digits.
QString zeroTermsLine(int count);
/// ASCII digits as Persian ones.
QString persianDigits(QString text);

class DetailsWindow : public QWidget {
  Q_OBJECT

 public:
  /// A window of its own; with a parent it closes and goes with it.
  explicit DetailsWindow(QWidget* parent = nullptr);
  ~DetailsWindow() override;

  /// Shows the worked lines of a pass that ran to its end.
  void showDecree(const vestara::calc::Trace& trace);
  /// Shows nothing: the results it explained are no longer valid.
  void clear();
  /// Shows the window, raised, with `part` ("Fsh") selected at the top.
  void openAt(std::string_view part);

  /// All the lines as plain text.
  QString text() const;
  bool isEmpty() const;
  /// The part the selection stands in; empty when none.
  QString currentPart() const;

 private:
  std::unique_ptr<Ui::DetailsWindow> ui_;
  struct Place {
    QString part;
    int position;  // of its heading in the document
  };
  std::vector<Place> places_;
};

}  // namespace vestara::ui::details
