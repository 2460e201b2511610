// The main window's definition is main_window.ui, edited with Qt Designer: every
// control with its name, caption, position and size (pixels at 96 dpi,
// left/top within the parent; absolute geometry is not mirrored for right to
// left), initial state, hint and tab order, and the window's own style sheet:
// colours and fonts drawn whatever the application's look (the window's sheet
// wins over the look's). The tab order runs through the input group (its
// button and options, then the panel), then the results, then the base data,
// where the about button sits between the minimum salary and the child
// allowance. This file adds what a form file cannot say; behaviour lives in
// main_window.cpp.
#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "ui/main/main_window.h"
#include "ui_main_window.h"

namespace vestara::ui::main {

void MainWindow::setupForm() {
  // A form file has no window flags. A fixed window: title, system menu,
  // minimise and close, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  Ui::FMain ui;
  ui.setupUi(this);
  // Designer's property editor cannot hide a child, so the two hidden
  // controls are hidden here: the carrier of the info.ini lines, and
  // CheckBox1, always ticked and never shown (the attraction and special
  // amounts are summed into the article-6 sum).
  ui.ListBox1->hide();
  ui.CheckBox1->hide();
  // The result boxes show a hand pointer. A form sets a read-only edit's
  // pointer in vain: uic applies the widget's properties before the line
  // edit's, and making an edit read-only sets the arrow.
  for (QLineEdit* box : ui.Panel1->findChildren<QLineEdit*>()) {
    if (box->isReadOnly()) box->setCursor(Qt::PointingHandCursor);
  }

  // The members keep the controls' names for the rest of the program.
  // base data
  GroupBox3 = ui.GroupBox3; Edit11 = ui.Edit11; Edit19 = ui.Edit19; Edit14 = ui.Edit14;
  Edit15 = ui.Edit15; Edit17 = ui.Edit17; EAele = ui.EAele; EOlad = ui.EOlad;
  ListBox1 = ui.ListBox1; Ba = ui.Ba;
  // decree inputs
  GroupBox2 = ui.GroupBox2; Panel2 = ui.Panel2; ComboBox2 = ui.ComboBox2; ComboBox3 = ui.ComboBox3;
  EHGabl = ui.EHGabl; EAGabl = ui.EAGabl; Edit26 = ui.Edit26; Edit5 = ui.Edit5; Edit7 = ui.Edit7;
  Edit13 = ui.Edit13; Edit8 = ui.Edit8; Edit44 = ui.Edit44; Edit6 = ui.Edit6; Edit10 = ui.Edit10;
  Edit12 = ui.Edit12; Edit27 = ui.Edit27; Edit28 = ui.Edit28; Edit29 = ui.Edit29;
  Edit31 = ui.Edit31; Edit24 = ui.Edit24; Edit47 = ui.Edit47; Edit48 = ui.Edit48; Edit2 = ui.Edit2;
  Edit3 = ui.Edit3; Edit9 = ui.Edit9; Edit34 = ui.Edit34; Edit35 = ui.Edit35; Edit40 = ui.Edit40;
  Edit41 = ui.Edit41; edit24Caption = ui.edit24Caption; CheckBox1 = ui.CheckBox1;
  CheckBox2 = ui.CheckBox2; CheckBox3 = ui.CheckBox3; CheckBox4 = ui.CheckBox4;
  CheckBox5 = ui.CheckBox5; CheckBox6 = ui.CheckBox6; CheckBox7 = ui.CheckBox7;
  CheckBox8 = ui.CheckBox8; CheckBox11 = ui.CheckBox11; CheckBox12 = ui.CheckBox12;
  CheckBox13 = ui.CheckBox13; CheckBox14 = ui.CheckBox14; RadioButton1 = ui.RadioButton1;
  RadioButton2 = ui.RadioButton2; Button1 = ui.Button1;
  // results panel
  GroupBox1 = ui.GroupBox1; Panel1 = ui.Panel1; Shape3 = ui.Shape3; Shape4 = ui.Shape4;
  Shape5 = ui.Shape5; E1 = ui.E1; E2 = ui.E2; E4 = ui.E4; E6 = ui.E6; E7 = ui.E7; E10 = ui.E10;
  E11 = ui.E11; E12 = ui.E12; E14 = ui.E14; EE5 = ui.EE5; EE8 = ui.EE8; EE9 = ui.EE9;
  EMaskan = ui.EMaskan; Edit4 = ui.Edit4; Edit16 = ui.Edit16; Edit18 = ui.Edit18;
  Edit20 = ui.Edit20; Edit21 = ui.Edit21; Edit22 = ui.Edit22; Edit23 = ui.Edit23;
  Edit25 = ui.Edit25; Edit32 = ui.Edit32; Edit37 = ui.Edit37; Edit38 = ui.Edit38;
  Edit45 = ui.Edit45; Edit56 = ui.Edit56; E16 = ui.E16; Label1 = ui.Label1; Label2 = ui.Label2;
  Label8 = ui.Label8; Label27 = ui.Label27; Label28 = ui.Label28; Label30 = ui.Label30;
  Label32 = ui.Label32; Label33 = ui.Label33; Label35 = ui.Label35; Label36 = ui.Label36;
  Label37 = ui.Label37; Label38 = ui.Label38; Label40 = ui.Label40; Label42 = ui.Label42;
  Label45 = ui.Label45; Label48 = ui.Label48; Label58 = ui.Label58; Label59 = ui.Label59;
  Label61 = ui.Label61; Label62 = ui.Label62; Label64 = ui.Label64; Label65 = ui.Label65;
  Label66 = ui.Label66; Label67 = ui.Label67; Label68 = ui.Label68; Label69 = ui.Label69;
  Label70 = ui.Label70; Label71 = ui.Label71; Edit1 = ui.Edit1; Button2 = ui.Button2;
  StaffButton = ui.StaffButton;

  // Labels take the width of their text at their given left edge, in the
  // font the looks give them.
  ensurePolished();
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label != E16) label->adjustSize();
  }
  // The year stands in the run of blanks between the caption's number and
  // its colon. Tahoma's blanks are just wide enough for it; where the font's
  // blanks are narrower, the year is set smaller until it fits, and centred
  // in the run.
  const std::pair<QLabel*, QLabel*> note12[] = {{ui.captionEdit2, ui.yearEdit2},
                                                {ui.captionEdit3, ui.yearEdit3}};
  for (const auto& [caption, year] : note12) {
    const QFontMetrics captionMetrics(caption->font());
    const int colon = captionMetrics.horizontalAdvance(QLatin1Char(':'));
    const int gap = captionMetrics.horizontalAdvance(QString(15, QLatin1Char(' ')));
    QFont font = year->font();
    while (QFontMetrics(font).horizontalAdvance(year->text()) > gap - 2 && font.pixelSize() > 9) {
      font.setPixelSize(font.pixelSize() - 1);
    }
    year->setFont(font);
    year->adjustSize();
    const int left = caption->x() + colon + (gap - year->width()) / 2;
    year->move(std::max(left, caption->x() + colon), year->y() + (13 - font.pixelSize()) / 2);
  }
}

}  // namespace vestara::ui::main
