// The main window's definition: every control with its name, caption,
// position and size (pixels at 96 dpi, left/top within the parent; absolute
// geometry is not mirrored for right to left), initial state, hint, tab
// order and fixed colours. Behaviour lives in fmain.cpp.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "ui/main/fmain.h"

namespace {

// Colours and fonts that belong to the window itself and are drawn whatever
// the application's look. The window's own sheet wins over the look's.
const char* const kFixedLook = R"(
QGroupBox { font-size: 16px; }
QLineEdit#Edit11, QLineEdit#Edit19 {
  border: none; padding: 0; background: rgb(226, 239, 243); color: rgb(128, 0, 0); }
QLineEdit#Edit14, QLineEdit#Edit15, QLineEdit#Edit17, QLineEdit#EAele, QLineEdit#EOlad {
  border: none; padding: 0; background: rgb(240, 240, 225); color: rgb(128, 0, 0); }
QLineEdit#EHGabl, QLineEdit#Edit26 {
  border: none; padding: 0; background: rgb(255, 227, 215); color: rgb(128, 0, 0); }
QLineEdit#EAGabl, QLineEdit#Edit5, QLineEdit#Edit7 {
  border: none; padding: 0; background: rgb(238, 221, 225); color: black; }
QLineEdit#Edit2, QLineEdit#Edit3 {
  border: none; padding: 0; background: white; color: red; font-size: 16px; }
QCheckBox#CheckBox5, QCheckBox#CheckBox6, QCheckBox#CheckBox7, QCheckBox#CheckBox3 {
  background: rgb(244, 244, 244); color: black; padding: 0 4px; }
QFrame#Panel1 { background: transparent; border: none; }
QFrame#Shape4 { background: rgb(228, 228, 228); border: none; }
QFrame#Shape3 { background: rgb(244, 244, 244); border: none; }
QFrame#Shape5 { background: transparent; border: 1px dotted black; }
QFrame#Panel1 QLabel { color: black; font-size: 12px; background: transparent; }
QFrame#Panel1 QLabel#Label42 { font-size: 13px; font-weight: bold; }
QFrame#Panel1 QLabel#Label1 { font-size: 13px; }
QFrame#Panel1 QLabel#E16 { color: rgb(128, 0, 0); font-size: 16px; }
QLineEdit[look="standard"], QLineEdit[look="attraction"], QLineEdit[look="blue"] {
  border: none; padding: 0; background: white; color: rgb(0, 0, 128); font-size: 16px; }
QLineEdit[look="attraction"] { background: rgb(250, 250, 228); color: red; }
QLineEdit[look="blue"] { color: blue; }
QLineEdit[look="housing"] {
  border: 1px solid rgb(122, 138, 153); padding: 0; background: rgb(255, 230, 204);
  color: rgb(0, 0, 128); font-size: 16px; }
QLabel#edit41Note { color: gray; }
)";

// Creates a label at a position only, with no size. Its width is set later by the adjustSize pass
// at the end of setupForm, once the style sheet's fonts apply. Until then the label keeps Qt's
// default size.
QLabel* caption(QWidget* parent, const QString& text, int x, int y, const char* name = nullptr) {
  auto* label = new QLabel(text, parent);
  // The name is optional. A label left unnamed has an empty object name, so no #name selector in
  // kFixedLook can reach it; it is styled only by type or parent selectors such as "QFrame#Panel1
  // QLabel".
  if (name) label->setObjectName(QLatin1String(name));
  label->move(x, y);
  return label;
}

// Every line edit is built here. Its object name is what the #name selectors in kFixedLook match,
// so renaming a control also drops its colours. The text defaults to empty; only inputs that start
// at a value pass one.
QLineEdit* edit(QWidget* parent, const char* name, int x, int y, int w, int h,
                const QString& text = {}) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setGeometry(x, y, w, h);
  // Text is centred by default; the name box in the bottom strip overrides this with its own
  // alignment.
  e->setAlignment(Qt::AlignCenter);
  e->setText(text);
  return e;
}

// Geometry is fixed, and the initial tick is set here at construction.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                    int h, bool checked) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(x, y, w, h);
  box->setChecked(checked);
  return box;
}

// Buttons get fixed geometry and a hand cursor.
QPushButton* button(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                    int h) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(x, y, w, h);
  b->setCursor(Qt::PointingHandCursor);
  // Auto-default is off, so the button does not take the default-button role that Qt gives
  // auto-default push buttons inside a dialog.
  b->setAutoDefault(false);
  return b;
}

// A bare QFrame. Its background and border come only from selectors such as #Panel1, #Shape3,
// #Shape4 and #Shape5 in kFixedLook.
QFrame* frame(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* f = new QFrame(parent);
  f->setObjectName(QLatin1String(name));
  f->setGeometry(x, y, w, h);
  return f;
}

// A value box of the results panel: read-only, centred, hand pointer.
QLineEdit* value(QWidget* parent, const char* name, const char* look, int x, int y, int w, int h) {
  auto* e = edit(parent, name, x, y, w, h);
  e->setReadOnly(true);
  // The "look" property is what the QLineEdit[look=...] attribute selectors match. It is set right
  // after creation, before setupForm polishes the window, so the matching rules take effect when
  // the widget is polished.
  e->setProperty("look", QLatin1String(look));
  // Only "housing" keeps a native frame, in step with its 1px solid border in the sheet; the other
  // looks have "border: none".
  e->setFrame(QLatin1String(look) == QLatin1String("housing"));
  e->setCursor(Qt::PointingHandCursor);
  // With click focus only, Tab passes over the result boxes, and none of them appears in the
  // tab-order list below. A click still focuses a box, so its text can be selected.
  e->setFocusPolicy(Qt::ClickFocus);
  return e;
}

}  // namespace

// The order of steps matters. The window sheet comes first, then every control, then the tab
// chain, then label sizing after polishing. The year placement comes last because it measures
// captions that must already have their final fonts.
void TFMain::setupForm() {
  setObjectName(QStringLiteral("FMain"));
  // Every child inherits right-to-left direction, so text, combo lists and check-box indicators
  // lay out right to left. The x and y values given below are still measured from the left.
  setLayoutDirection(Qt::RightToLeft);
  // The fixed size fits the groups with a margin. The base-data group ends at x 982+217 = 1199,
  // leaving 8 px. The results group ends at y 420+327 = 747, leaving 9 px.
  setFixedSize(1207, 756);
  // CustomizeWindowHint limits the title bar to the hints listed. There is no maximise button,
  // which suits the fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The sheet is set on the window before any child exists, so each child created below falls
  // under its rules.
  setStyleSheet(QLatin1String(kFixedLook));

  // ---- base data -----------------------------------------------------------
  GroupBox3 = new QGroupBox(QStringLiteral("  اطلاعات پایه  "), this);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  // The base-data column sits at the right edge and spans y 8 to 744.
  GroupBox3->setGeometry(982, 8, 217, 736);
  {
    QWidget* g = GroupBox3;
    caption(g, QStringLiteral("ضریب سال جدید"), 63, 39);
    Edit11 = edit(g, "Edit11", 82, 61, 52, 24);
    caption(g, QStringLiteral("درصد افزایش حقوق در سال جدید"), 18, 93);
    Edit19 = edit(g, "Edit19", 83, 115, 52, 24);
    caption(g, QStringLiteral("کمترین حقوق اعلامی در سال جدید"), 11, 154);
    Edit14 = edit(g, "Edit14", 56, 176, 104, 24);
    caption(g, QStringLiteral("کمترین حقوق موثر در سال جدید"), 20, 215);
    Edit15 = edit(g, "Edit15", 56, 237, 104, 24);
    caption(g, QStringLiteral("حداقل حقوق و مزایا در سال جدید"), 18, 275);
    Edit17 = edit(g, "Edit17", 56, 295, 104, 24);
    caption(g, QStringLiteral("مبلغ حق عائله مندی در سال جدید"), 12, 331);
    EAele = edit(g, "EAele", 56, 351, 104, 24);
    caption(g, QStringLiteral("مبلغ حق اولاد در سال جدید"), 31, 388);
    EOlad = edit(g, "EOlad", 59, 409, 104, 24);
    // A currency caption goes beside each amount box only, not beside the two percentage boxes
    // above. It sits 4 px lower than its 24 px box, so Edit14 at y 176 gets its caption at y 180.
    for (QLineEdit* amount : {Edit14, Edit15, Edit17, EAele, EOlad}) {
      caption(g, QStringLiteral("ریال"), 32, amount->y() + 4);
    }
    ListBox1 = new QListWidget(g);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // The list is built with its geometry and then hidden at once; it takes no space in any
    // layout.
    ListBox1->setGeometry(16, 439, 185, 247);
    ListBox1->hide();
    // The button ends at y 695+32 = 727, inside the group's 736 px height.
    Ba = button(g, "Ba", QStringLiteral("توضیحات برنامه"), 12, 695, 196, 32);
  }

  // ---- decree inputs ---------------------------------------------------------
  QLabel* note12[2] = {};
  QLabel* note12Year[2] = {};
  GroupBox2 = new QGroupBox(QStringLiteral("  اطلاعات ورودی     "), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  // The input group ends at y 8+411 = 419, one pixel above the results group at 420.
  GroupBox2->setGeometry(8, 8, 968, 411);
  // The panel is inset by 3,22 so the group's title stays visible above it.
  Panel2 = frame(GroupBox2, "Panel2", 3, 22, 962, 308);
  {
    QWidget* p = Panel2;
    caption(p, QStringLiteral(" گروه مستخدم:"), 743, 19);
    ComboBox2 = new QComboBox(p);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(688, 19, 52, 22);
    // Item i holds the text of group i+1, for groups 1 to 20.
    for (int group = 1; group <= 20; ++group) ComboBox2->addItem(QString::number(group));
    // Index -1 leaves the combo blank at start.
    ComboBox2->setCurrentIndex(-1);

    caption(p, QStringLiteral("حقوق مبنای حکم قبلی:"), 779, 41);
    EHGabl = edit(p, "EHGabl", 688, 42, 89, 24);
    caption(p, QStringLiteral("افزایش سنواتی حکم قبلی:"), 779, 69);
    EAGabl = edit(p, "EAGabl", 688, 68, 89, 24);
    caption(p, QStringLiteral("درصد افزایش سنواتی :"), 742, 95);
    Edit26 = edit(p, "Edit26", 688, 93, 52, 24);
    caption(p, QStringLiteral("درصد فوق العاده شغل:"), 742, 117);
    Edit5 = edit(p, "Edit5", 688, 118, 52, 24);
    caption(p, QStringLiteral("درصد فوق العاده جذب :"), 742, 144);
    Edit7 = edit(p, "Edit7", 688, 143, 52, 24);
    caption(p, QStringLiteral("درصد فوق العاده جذب قضایی:"), 742, 169);
    // Only some percentages start at "0". The previous-decree amounts and the first three
    // percentages above start empty.
    Edit13 = edit(p, "Edit13", 688, 168, 52, 24, QStringLiteral("0"));
    caption(p, QStringLiteral("درصد فوق العاده ویژه:"), 742, 195);
    Edit8 = edit(p, "Edit8", 688, 193, 52, 24, QStringLiteral("0"));
    caption(p, QStringLiteral("درصد فوق العاده برجستگی:"), 742, 219);
    Edit44 = edit(p, "Edit44", 688, 218, 52, 22, QStringLiteral("0"));

    RadioButton1 = new QRadioButton(QStringLiteral("درصد فوق العاده خاص:"), p);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(741, 241, 210, 24);
    // The first mode starts chosen.
    RadioButton1->setChecked(true);
    Edit6 = edit(p, "Edit6", 688, 241, 52, 24, QStringLiteral("20"));
    // Edit6 starts at "20" and Edit10 at "0", and both start disabled.
    Edit6->setEnabled(false);
    RadioButton2 = new QRadioButton(QStringLiteral("درصد فوق العاده مخصوص:"), p);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(738, 267, 213, 24);
    Edit10 = edit(p, "Edit10", 688, 266, 50, 24, QStringLiteral("0"));
    Edit10->setEnabled(false);

    const QString zero = QStringLiteral("0");
    caption(p, QStringLiteral("تعداد گروه های تشویقی:"), 394, 24);
    Edit12 = edit(p, "Edit12", 341, 22, 50, 24, zero);
    caption(p, QStringLiteral("درصد محرومیت از تسهیلات زندگی:"), 393, 48);
    Edit27 = edit(p, "Edit27", 341, 47, 50, 22, zero);
    caption(p, QStringLiteral("درصد فوق العاده بدی آب و هوا:"), 393, 74);
    Edit28 = edit(p, "Edit28", 341, 71, 50, 22, zero);
    caption(p, QStringLiteral("درصد فوق العاده نوبت کاری:"), 393, 97);
    Edit29 = edit(p, "Edit29", 341, 95, 50, 22, zero);
    caption(p, QStringLiteral("درصد فوق العاده سختی کار:"), 393, 121);
    Edit31 = edit(p, "Edit31", 341, 118, 50, 22, zero);
    const QString operationalHint =
        QStringLiteral("20% برای لیسانس و پایین تر - 25% برای فوق لیسانس و بالاتر");
    edit24Caption = caption(p, QStringLiteral("درصد فوق العاده مناطق عملیاتی (20% یا 25%) :"),
                            393, 145, "edit24Caption");
    // The same hint goes on both the caption and its box, so hovering either one shows it. The
    // caption is also kept in a member.
    edit24Caption->setToolTip(operationalHint);
    Edit24 = edit(p, "Edit24", 341, 142, 50, 22, zero);
    Edit24->setToolTip(operationalHint);
    caption(p, QStringLiteral("درصد فوق العاده منطقه محروم:"), 393, 168);
    Edit47 = edit(p, "Edit47", 341, 166, 50, 22, zero);
    caption(p, QStringLiteral("درصد فوق العاده كار با اشعه:"), 393, 193);
    Edit48 = edit(p, "Edit48", 341, 190, 50, 22, zero);
    // The year stands in the run of blanks before each caption's colon.
    note12[0] = caption(p, QStringLiteral(" تفاوت جزء 1 بند الف تبصره 12               :"), 456, 227);
    // The year label starts 5 px right of and 1 px below its caption. Its final place and font
    // size are worked out at the end of setupForm.
    note12Year[0] = caption(p, QStringLiteral("(سال 1400)"), 461, 228);
    Edit2 = edit(p, "Edit2", 341, 225, 112, 24, zero);
    note12[1] = caption(p, QStringLiteral("تفاوت بند (ی) تبصره 12               :"), 456, 255);
    note12Year[1] = caption(p, QStringLiteral("(سال 1400)"), 461, 256);
    Edit3 = edit(p, "Edit3", 341, 252, 112, 24, zero);

    caption(p, QStringLiteral("نوع بیمه:"), 161, 19);
    ComboBox3 = new QComboBox(p);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setGeometry(17, 19, 143, 22);
    ComboBox3->addItem(QStringLiteral("سازمان بازنشستگی"));
    ComboBox3->addItem(QStringLiteral("تامین اجتماعی"));
    ComboBox3->setCurrentIndex(-1);
    caption(p, QStringLiteral("تعداد فرزند :"), 54, 44);
    Edit9 = edit(p, "Edit9", 17, 42, 35, 24, zero);

    // These ticks are 300 px wide and 17 px high, stacked at an 17 to 18 px pitch from y 68 to y
    // 157.
    CheckBox11 = checkBox(p, "CheckBox11", QStringLiteral("مرد دارای همسر دائم یا زن سرپرست خانوار"),
                          17, 68, 300, 17, false);
    CheckBox14 = checkBox(p, "CheckBox14", QStringLiteral("مشمول فوق العاده ایثارگری"), 17, 85, 300,
                          17, false);
    CheckBox13 = checkBox(p, "CheckBox13", QStringLiteral("مشمول فوق العاده محل خدمت"), 17, 103, 300,
                          17, false);
    CheckBox12 = checkBox(p, "CheckBox12", QStringLiteral("مشمول افزایش سنواتی مضاعف"), 17, 120, 300,
                          17, false);
    CheckBox2 = checkBox(p, "CheckBox2", QStringLiteral("مشمول ماده 26"), 17, 139, 300, 17, false);
    CheckBox8 = checkBox(p, "CheckBox8",
                         QStringLiteral("مناطق مرزی - مشمول محرومیت از تسهیلات زندگی 2"), 17, 157,
                         300, 17, false);
    CheckBox8->setToolTip(QStringLiteral("مخصوص مناطق مرزی/جنگی"));

    caption(p, QStringLiteral("درصد افزايش سنواتي تشويقي حکم قبلی:"), 92, 183);
    Edit34 = edit(p, "Edit34", 17, 178, 72, 22, zero);
    caption(p, QStringLiteral("مبلغ افزايش سنواتي تشويقی حکم قبلی:"), 92, 206);
    Edit35 = edit(p, "Edit35", 17, 202, 72, 22, zero);
    CheckBox4 = checkBox(p, "CheckBox4", QStringLiteral("فوق العاده تعدیل:"), 89, 229, 130, 17,
                         false);
    Edit40 = edit(p, "Edit40", 17, 226, 72, 22, zero);
    // Read-only, so this box's text is set only by code, never by typing.
    Edit40->setReadOnly(true);
    Edit40->setToolTip(QStringLiteral("(مبلغ ثابت 408600 ریال )"));
    const QString adaptationNote =
        QStringLiteral("تفاوت تطبیق شامل افراد تنزل کرده به پست یا گروه پایین تر می شود");
    caption(p, QStringLiteral("مبلغ تفاوت تطبیق:"), 92, 252);
    Edit41 = edit(p, "Edit41", 17, 250, 72, 22, zero);
    Edit41->setToolTip(adaptationNote);
    // The note under Edit41 is named so that the edit41Note rule in the sheet greys it.
    caption(p, adaptationNote, 17, 272, "edit41Note");

    // Always ticked and never shown: the attraction and special amounts are
    // summed into the article-6 sum.
    CheckBox1 = checkBox(p, "CheckBox1", QString(), 17, 290, 17, 17, true);
    CheckBox1->setToolTip(QStringLiteral("فوق العاده جذب و فوق العاده ویژه"));
    CheckBox1->hide();
  }
  // These four ticks are children of GroupBox2, not of Panel2, so they sit below the panel. The
  // panel ends at y 22+308 = 330, and the ticks lie at y 342 and 376. The CheckBox5/6/7/3 rule in
  // kFixedLook gives them their background.
  CheckBox5 = checkBox(GroupBox2, "CheckBox5", QStringLiteral("فوق العاده جذب در تفاوت تشویقی لحاظ شود"),
                       688, 342, 272, 25, true);
  CheckBox6 = checkBox(GroupBox2, "CheckBox6",
                       QStringLiteral("فوق العاده  ویژه  در تفاوت تشویقی لحاظ شود"), 688, 376, 272,
                       25, true);
  CheckBox7 = checkBox(GroupBox2, "CheckBox7",
                       QStringLiteral("حق مسکن با احتساب کامل کسورات بازنشستگی محاسبه شود"), 239,
                       342, 420, 25, true);
  // The hint lists components separated by dashes and is shown as one long line.
  CheckBox7->setToolTip(QStringLiteral(
      "حقوق (حقوق مبنا + افزایش سنواتی) - فوق العاده شغل - فوق العاده برجستگی - فوق العاده جذب - "
      "تفاوت حداقل دریافتی - تفاوت ناشی از گروه های تشویقی - فوق العاده ویژه - فوق العاده مخصوص - "
      "فوق العاده سختی کار - فوق العاده نوبت کاری - فوق العاده مناطق محروم - فوق العاده مرزی - "
      "فوق العاده استفاده از اشعه - فوق العاده تعدیل - تفاوت تطبیق (تنزل پست) - فوق العاده "
      "ایثارگری - تفاوت ناشی از اجرای بند 6 بخشنامه - تفاوت ناشی از اجرای بند (ی) بخشنامه - "
      "تفاوت ناشی از جزء 1 بند الف بخشنامه"));
  CheckBox3 = checkBox(GroupBox2, "CheckBox3", QStringLiteral("مبلغ حق مسکن به مجموع حکم اضافه شود"),
                       239, 376, 420, 25, true);
  // At 52 px high, the button spans both tick rows, from y 342 to 394.
  Button1 = button(GroupBox2, "Button1", QStringLiteral("محاسبه حکم"), 15, 342, 192, 52);

  // ---- results panel ---------------------------------------------------------
  GroupBox1 = new QGroupBox(QStringLiteral("  نتایج محاسبه مولفه های حکم  "), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 420, 966, 327);
  Panel1 = frame(GroupBox1, "Panel1", 2, 26, 962, 299);
  {
    QWidget* p = Panel1;
    // Shape4 paints the background behind the value rows (y 0 to 255), and Shape3 paints the strip
    // (y 257 to 299). A 2 px gap is left between them.
    Shape4 = frame(p, "Shape4", 0, 0, 962, 255);
    Shape3 = frame(p, "Shape3", 0, 257, 962, 42);

    // Three columns; the first (right) column has its values at 656, the
    // second at 297, the third (left) at 17; captions to the right.
    struct Column { int valueX, captionX, width; };
    // Each caption starts just past its column's value box. c1: 656+144 = 800, caption at 804. c2:
    // 297+144 = 441, caption at 446. c3: 17+148 = 165, caption at 169.
    constexpr Column c1{656, 804, 144}, c2{297, 446, 144}, c3{17, 169, 148};
    // The rows are 25 px apart from y 17, so the eighth row sits at y 192. Each box is 24 px high.
    constexpr int rowY[] = {17, 42, 67, 92, 117, 142, 167, 192};
    // The lambda writes through its reference parameters, so each call stores both the box member
    // and the label member of the window.
    auto row = [&](QLineEdit*& box, QLabel*& label, const char* boxName, const char* labelName,
                   const QString& text, const char* look, Column c, int r) {
      box = value(p, boxName, look, c.valueX, rowY[r], c.width, 24);
      // A caption sits 4 px below its box's top. For example, E6 lands at (656,17), 144 by 24, and
      // its caption at (804,21).
      label = caption(p, text, c.captionX, rowY[r] + 4, labelName);
    };
    row(E6, Label37, "E6", "Label37", QStringLiteral("جذب جزء 1:"), "attraction", c1, 0);
    row(E11, Label59, "E11", "Label59", QStringLiteral("تفاوت جزء 1:"), "standard", c2, 0);
    row(E1, Label27, "E1", "Label27", QStringLiteral("حقوق مبنا:"), "standard", c3, 0);
    row(E14, Label35, "E14", "Label35", QStringLiteral("جذب بند (ی):"), "attraction", c1, 1);
    row(E10, Label40, "E10", "Label40", QStringLiteral("تفاوت بند (ی):"), "standard", c2, 1);
    row(E2, Label28, "E2", "Label28", QStringLiteral("افزایش سنواتی:"), "standard", c3, 1);
    row(Edit4, Label8, "Edit4", "Label8", QStringLiteral("تفاوت تطبیق جز 1:"), "blue", c1, 2);
    row(E12, Label38, "E12", "Label38", QStringLiteral("فوق العاده محرومیت از تسهیلات:"), "standard",
        c2, 2);
    row(E4, Label30, "E4", "Label30", QStringLiteral("فوق العاده شغل:"), "standard", c3, 2);
    row(Edit23, Label67, "Edit23", "Label67", QStringLiteral("فوق العاده محل خدمت:"), "standard", c1,
        3);
    row(Edit16, Label70, "Edit16", "Label70", QStringLiteral("فوق العاده بدی آب و هوا:"), "standard",
        c2, 3);
    row(EE5, Label32, "EE5", "Label32", QStringLiteral("فوق العاده جذب:"), "attraction", c3, 3);
    row(Edit25, Label66, "Edit25", "Label66", QStringLiteral("فوق العاده كار با اشعه:"), "standard",
        c1, 4);
    row(Edit56, Label71, "Edit56", "Label71", QStringLiteral("افزایش سنواتی تشویقی:"), "standard",
        c2, 4);
    row(E7, Label33, "E7", "Label33", QStringLiteral("تفاوت حداقل دریافتی:"), "standard", c3, 4);
    row(Edit18, Label65, "Edit18", "Label65", QStringLiteral("فوق العاده ایثارگری:"), "standard", c1,
        5);
    row(Edit32, Label58, "Edit32", "Label58", QStringLiteral("تفاوت ناشی از گروه های تشویقی:"),
        "standard", c2, 5);
    row(EE8, Label48, "EE8", "Label48", QStringLiteral("فوق العاده ویژه:"), "standard", c3, 5);
    row(Edit37, Label64, "Edit37", "Label64", QStringLiteral("فوق العاده مناطق عملیاتی:"), "standard",
        c1, 6);
    row(Edit20, Label69, "Edit20", "Label69", QStringLiteral("فوق العاده سختی کار:"), "standard", c2,
        6);
    row(EE9, Label36, "EE9", "Label36", QStringLiteral("فوق العاده خاص:"), "standard", c3, 6);
    row(Edit45, Label61, "Edit45", "Label61", QStringLiteral("فوق العاده منطقه محروم:"), "standard",
        c1, 7);
    row(Edit22, Label68, "Edit22", "Label68", QStringLiteral("فوق العاده نوبت کاری:"), "standard", c2,
        7);
    row(Edit38, Label62, "Edit38", "Label62", QStringLiteral("فوق العاده برجستگی:"), "standard", c3,
        7);

    // Row 9: housing, salary repair and the total.
    EMaskan = value(p, "EMaskan", "housing", 654, 221, 147, 27);
    Label2 = caption(p, QStringLiteral("حق مسکن:"), 804, 226, "Label2");
    Edit21 = value(p, "Edit21", "standard", 297, 219, 144, 24);
    Label45 = caption(p, QStringLiteral("ترمیم حقوق:"), 446, 223, "Label45");
    // Shape5 draws the dotted frame, 149 by 27 at (16,220). E16 sits inside it, inset by 3 and 2
    // px.
    Shape5 = frame(p, "Shape5", 16, 220, 149, 27);
    // The total is a QLabel, not a line edit, so it cannot be typed into. Its size is kept when
    // the labels are resized below.
    E16 = new QLabel(p);
    E16->setObjectName(QStringLiteral("E16"));
    E16->setGeometry(19, 222, 143, 24);
    E16->setAlignment(Qt::AlignCenter);
    Label42 = caption(p, QStringLiteral("جمع کل حکم:"), 169, 225, "Label42");

    // The strip: employee name and the report button.
    Label1 = caption(p, QStringLiteral("نام و نام خانوادگی پرسنل:"), 417, 266, "Label1");
    Edit1 = edit(p, "Edit1", 211, 262, 203, 27);
    Edit1->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);  // a name starts on the right
    Button2 = button(p, "Button2", QStringLiteral("مشاهده و چاپ نتیجه محاسبات"), 13, 261, 192, 32);
  }

  // ---- tab order -----------------------------------------------------------
  // Input group first (its button and options, then the panel), then the
  // results, then the base data, where the about button sits between the
  // minimum salary and the child allowance.
  QWidget* const order[] = {
      Button1, CheckBox3, CheckBox5, CheckBox6, CheckBox7,
      ComboBox2, EHGabl, EAGabl, Edit26, Edit5, Edit7, Edit13, Edit8, Edit44, Edit6, Edit10,
      Edit12, Edit27, Edit28, Edit29, Edit31, Edit24, Edit47, Edit48, Edit2, Edit3,
      ComboBox3, Edit9, CheckBox11, CheckBox14, CheckBox13, CheckBox12, CheckBox2,
      Edit34, Edit35, Edit40, Edit41, RadioButton1, RadioButton2, CheckBox4, CheckBox8,
      Edit1, Button2,
      Edit11, Edit19, Edit14, Edit15, Edit17, Ba, EOlad, EAele};
  // Each pass links one neighbour pair, so the 51 widgets in the list take 50 calls. Each call
  // places the second widget directly after the first, which is why the chain is built strictly in
  // list order.
  for (std::size_t i = 1; i < std::size(order); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }

  // Labels take the width of their text at their given left edge, in the
  // font the looks give them.
  ensurePolished();
  // findChildren searches every level of descendants, so the labels inside group boxes and panels
  // are included.
  for (QLabel* label : findChildren<QLabel*>()) {
    // E16 keeps its fixed 143 by 24 box, so the total stays centred inside the dotted Shape5
    // frame.
    if (label != E16) label->adjustSize();
  }
  // The year stands in the run of blanks between the caption's number and
  // its colon. Tahoma's blanks are just wide enough for it; where the font's
  // blanks are narrower, the year is set smaller until it fits, and centred
  // in the run.
  for (int i = 0; i < 2; ++i) {
    // The measures come from the caption's polished font, the font its blank run is drawn in.
    const QFontMetrics captionMetrics(note12[i]->font());
    const int colon = captionMetrics.horizontalAdvance(QLatin1Char(':'));
    // The run of blanks is measured as 15 spaces in the caption's font.
    const int gap = captionMetrics.horizontalAdvance(QString(15, QLatin1Char(' ')));
    QLabel* year = note12Year[i];
    QFont font = year->font();
    // The year's font shrinks 1 px at a time until its text fits within the run less 2 px, or
    // until it reaches 9 px. For example, with a 45 px run and a 50 px year, it steps down until
    // the year is 43 px or less.
    while (QFontMetrics(font).horizontalAdvance(year->text()) > gap - 2 && font.pixelSize() > 9) {
      font.setPixelSize(font.pixelSize() - 1);
    }
    year->setFont(font);
    year->adjustSize();
    // The run starts just past the colon at the caption's left edge. The year is centred in the
    // leftover space. For example, caption x 456, colon 4 px, run 45 px and year 41 px give
    // 456+4+2 = 462.
    const int left = note12[i]->x() + colon + (gap - year->width()) / 2;
    // max keeps a year wider than the run (its font stopped at 9 px) from starting over the colon.
    // The vertical shift is half of 13 minus the pixel size, with integer division: 11 px moves
    // down 1 px, and 12 px does not move.
    year->move(std::max(left, note12[i]->x() + colon), year->y() + (13 - font.pixelSize()) / 2);
  }
}
