// The about window: who made the program, a picture under rippling water and
// the read-only formula guide. It is created hidden at start-up and opened
// modally (exec) from the main window's "توضیحات برنامه" button; it takes no
// input and changes nothing elsewhere.
#pragma once

#include <QDialog>

class QLabel;
class QTextEdit;

namespace vestara::ui::about {

class WaterImage;

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);

  /// Runs at every opening: the guide starts at its first line with the
  /// caret at the end of that line, wherever it was left last time.
  void rewindGuide();

  // The author credit: caption, name, e-mail address and telephone number.
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  WaterImage* CnWaterImage1 = nullptr;
  QTextEdit* RichEdit1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void centreOnScreen();
};

}  // namespace vestara::ui::about
