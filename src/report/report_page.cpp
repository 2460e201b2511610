/*
 * Builds the decree report's page description once, in the constructor. The constructor lays down,
 * in order, the background shapes, the header captions and values, the inputs column, the check
 * boxes, the components column, the total block and the footer credit. Two small factories make
 * captions and values. A value carries a Source that names the control or state amount that fills
 * it and the text form to use. Most rows come from local tables walked in a loop, so each caption
 * sits beside its value. The two allowance-mode captions start empty and left-anchored until
 * setModeCaptions fills them at the end of the constructor.
 */
#include "report/report_page.h"

#include "calc/window_rules.h"

namespace vestara::report {
namespace {

using calc::Control;

// Right edges shared by most captions in the inputs and components columns. A caption box starts
// here and grows leftward with its text.
constexpr double kInputCaptionRight = 185.2;
constexpr double kComponentCaptionRight = 86.8;
// Just inside the columns' right frames (189.7 and 90.2).
constexpr double kInputColumnInside = 189.3;
constexpr double kComponentColumnInside = 89.8;

// Makes a right-anchored caption at caption height, 9 pt black, with the default Fixed source so
// fills leave its text alone. The name stays empty and each caller sets it.
Label caption(Band band, double top, double right, const QString& text, bool transparent = false) {
  Label l;
  l.band = band;
  l.top = top;
  l.x = right;
  l.text = text;
  l.transparent = transparent;
  return l;
}

// Makes a detail-band value: 12 pt navy at value height, named, and filled from `source`. Header
// callers reset the band, size, height and transparency afterwards.
Label value(const char* name, double top, double right, Source source) {
  Label l;
  l.name = QLatin1String(name);
  l.band = Band::Detail;
  l.top = top;
  l.x = right;
  l.height = kValueHeight;
  l.pointSize = 12;
  l.colour = kNavy;
  l.source = source;
  l.text = l.name;  // placeholder, overwritten by every fill
  return l;
}

// A value read from a control's text in the given form, with no state amount.
Source from(Form form, Control c) { return {form, c, nullptr}; }
// A value read from a ReportAmounts field and printed as an amount with the rial suffix. Because
// `amount` is set, the control is not where the value comes from.
Source amount(double ReportAmounts::*field) { return {Form::AmountRial, Control::Edit1, field}; }

}  // namespace

// Sums the heights of the bands listed before `band` in kBands. For example, Detail gives 25.1 and
// Footer gives 25.1 + 243.7 = 268.8. A band missing from the table would get the sum of all
// heights.
double bandTop(Band band) {
  double top = 0;
  for (const BandSpec& b : kBands) {
    if (b.band == band) return top;
    top += b.height;
  }
  return top;
}

// Returns a reference to one of two function-local statics, so it stays valid for the whole run.
// True picks the second set of captions and edges.
const ModeRows& ModeRows::forMode(bool mokhases) {
  // The two rows' captions and left edges (pixels at 96 dpi) in each mode.
  static const ModeRows khas = {"درصد فوق العاده خاص:", 583, "فوق العاده خاص:", 241};
  static const ModeRows makhsus = {"درصد فوق العاده مخصوص:", 567, "فوق العاده مخصوص:", 255};
  return mokhases ? makhsus : khas;
}

// Turns the pixel edges into millimetres and the UTF-8 captions into QString. For example, 583 px
// becomes 583 × 25.4 / 96 ≈ 154.3 mm, and 241 px becomes ≈ 63.8 mm.
ModeCaptions ModeCaptions::forMode(bool mokhases) {
  const ModeRows& rows = ModeRows::forMode(mokhases);
  return {QString::fromUtf8(rows.percentCaption), pixelsToMm(rows.percentLeft),
          QString::fromUtf8(rows.amountCaption), pixelsToMm(rows.amountLeft)};
}

// Parts are pushed in a fixed order. label() returns the first match by name, so a repeated name
// would hide the later label.
ReportPage::ReportPage() {
  // ---- page header ----
  shapes_.push_back({QStringLiteral("QRShape6"), Band::Header, 0, 14.6, 189.7, 9.8, kCream});
  {
    Label l = caption(Band::Header, 2.1, 102.7, QStringLiteral("بسمه تعالی"));
    l.name = QStringLiteral("QRLabel2");
    l.pointSize = 8;
    labels_.push_back(l);
  }
  {
    Label l = caption(Band::Header, 7.7, 128.1, QStringLiteral(" گزارش مولفه های حکم کارگزینی"));
    l.name = QStringLiteral("QRLabel1");
    l.pointSize = 12;
    l.height = kValueHeight;
    labels_.push_back(l);
  }
  {
    // The trailing true makes the caption transparent, so the cream strip (top 14.6 to 24.4 mm)
    // shows through instead of a white box.
    Label l = caption(Band::Header, 16.9, 183.9, QStringLiteral("نام و نام خانوادگی پرسنل:"), true);
    l.name = QStringLiteral("QRLabel4");
    labels_.push_back(l);
  }
  {
    // The printed name. value() makes a detail value, so band, size, height and transparency are
    // reset for the header. documentInfo in report_pdf reads this label's text for the PDF title.
    Label l = value("QRLabel17", 16.9, 147.1, from(Form::Plain, Control::Edit1));
    l.band = Band::Header;
    l.pointSize = 9;
    l.height = kCaptionHeight;
    l.transparent = true;
    labels_.push_back(l);
  }
  {
    Label l = caption(Band::Header, 16.9, 42.9, QStringLiteral("بیمه:"), true);
    l.name = QStringLiteral("QRLabel14");
    labels_.push_back(l);
  }
  {
    // The insurance fund, printed as the plain text of ComboBox3, which ShownControls sets to the
    // fund's name.
    Label l = value("QRLabel15", 16.9, 35.5, from(Form::Plain, Control::ComboBox3));
    l.band = Band::Header;
    l.pointSize = 9;
    l.height = kCaptionHeight;
    l.transparent = true;
    labels_.push_back(l);
  }

  // ---- detail band: shapes in drawing order ----
  shapes_.push_back({QStringLiteral("QRShape2"), Band::Detail, 90.2, 7.9, 99.5, 234.9, kWhite});
  shapes_.push_back({QStringLiteral("QRShape5"), Band::Detail, 0, 226.2, 90.2, 16.7, kCream});
  shapes_.push_back({QStringLiteral("QRShape4"), Band::Detail, 0, 8.7, 90.2, 216.7, kWhite});
  // Column heading strips, both 7.9 mm high at the band's top: sky blue over the components column
  // on the left (0 to 90.2) and green over the inputs column on the right (90.2 to 189.7).
  shapes_.push_back({QStringLiteral("QRShape3"), Band::Detail, 0, 0, 90.2, 7.9, kSkyBlue});
  shapes_.push_back({QStringLiteral("QRShape1"), Band::Detail, 90.2, 0, 99.5, 7.9, kMoneyGreen});
  // Drawn after QRShape5, so this sky-blue strip covers the cream one from 225.2 to 232.9 mm and
  // leaves cream showing only below it.
  shapes_.push_back({QStringLiteral("QRShape9"), Band::Detail, 0, 225.2, 90.2, 7.7, kSkyBlue});

  {
    Label l = caption(Band::Detail, 2.1, 154.3, QStringLiteral("ورودی های حکم"), true);
    l.name = QStringLiteral("QRLabel121");
    l.bold = true;
    labels_.push_back(l);
    // Reassigning `l` starts from a fresh caption, so the previous name and bold flag do not carry
    // over. That is why bold is set again.
    l = caption(Band::Detail, 2.1, 64.0, QStringLiteral("مولفه های محاسبه شده"), true);
    l.name = QStringLiteral("QRLabel122");
    l.bold = true;
    labels_.push_back(l);
  }

  // ---- inputs column ----
  struct InputRow {
    double top;
    const char* caption;  // nullptr: the caption is QRLabel31
    const char* label;
    double right;
    Source source;
  };
  // Each row's top is shared by its caption and its value. The value's right edge lies left of the
  // common caption edge.
  const InputRow inputs[] = {
      {10.8, "گروه پایه:", "QRLabel74", 172.0, from(Form::Plain, Control::ComboBox2)},
      {18.8, "حقوق مبنا سال قبل:", "QRLabel75", 156.1, from(Form::AmountRial, Control::EHGabl)},
      {27.3, "افزایش سنواتی سال قبل:", "QRLabel76", 149.5, from(Form::AmountRial, Control::EAGabl)},
      {36.0, "ضریب افزایش سنواتی:", "QRLabel77", 154.3, from(Form::Percent, Control::Edit26)},
      {44.2, "درصد افزايش سنواتي تشويقي:", "QRLabel78", 142.3, from(Form::Percent, Control::Edit34)},
      {52.7, "تعداد گروه های تشویقی:", "QRLabel79", 150.5, from(Form::Plain, Control::Edit12)},
      {60.9, "درصد فوق العاده شغل:", "QRLabel80", 153.2, from(Form::Percent, Control::Edit5)},
      {69.1, "درصد فوق العاده جذب:", "QRLabel81", 153.7, from(Form::Percent, Control::Edit7)},
      {77.3, "درصد فوق العاده ویژه:", "QRLabel82", 155.3, from(Form::Percent, Control::Edit8)},
      {85.5, "درصد فوق العاده بدی آب و هوا:", "QRLabel83", 143.1, from(Form::Percent, Control::Edit28)},
      {93.4, "درصد فوق العاده محرومیت:", "QRLabel84", 148.4, from(Form::Percent, Control::Edit27)},
      {101.6, nullptr, "QRLabel85", 149.2, from(Form::ModePercent, Control::Edit6)},
      {110.6, "درصد فوق العاده مرزی:", "QRLabel86", 153.7, from(Form::Percent, Control::Edit24)},
      {119.3, "درصد فوق العاده منطقه محروم:", "QRLabel87", 142.9, from(Form::Percent, Control::Edit47)},
      {127.8, "درصد فوق العاده شغل ارزشیابی:", "QRLabel88", 140.0, from(Form::Percent, Control::Edit44)},
      {136.3, "درصد فوق العاده سختی کار:", "QRLabel89", 146.0, from(Form::Percent, Control::Edit31)},
      {145.0, "درصد فوق العاده نوبت کاری:", "QRLabel90", 146.3, from(Form::Percent, Control::Edit29)},
      {153.7, "درصد فوق العاده كار با اشعه:", "QRLabel91", 145.5, from(Form::Percent, Control::Edit48)},
      {162.5, "تعداد اولاد مشمول كمك هزينه اولاد:", "QRLabel92", 136.5, from(Form::Plain, Control::Edit9)},
      {171.4, "درصد فوق العاده جذب قضایی:", "QRLabel8", 143.4, from(Form::Percent, Control::Edit13)},
  };
  for (const InputRow& row : inputs) {
    Label v = value(row.label, row.top, row.right, row.source);
    if (row.caption) {
      Label c = caption(Band::Detail, row.top, kInputCaptionRight, QString::fromUtf8(row.caption));
      // A caption takes its value's name plus ".caption", e.g. QRLabel75.caption, so lookups by
      // name find either one.
      c.name = v.name + QStringLiteral(".caption");
      labels_.push_back(c);
    } else {
      // The mode-dependent percentage caption. It is empty at x 0 here, left-anchored, with
      // rightLimit just inside the inputs frame. setModeCaptions later gives it its text and left
      // edge.
      Label c = caption(Band::Detail, row.top, 0, QString());
      c.name = QStringLiteral("QRLabel31");
      c.anchor = Anchor::Left;
      c.rightLimit = kInputColumnInside;
      labels_.push_back(c);
    }
    labels_.push_back(v);
  }

  struct CheckRow {
    double top;
    const char* caption;
    const char* box;
    double right;
    Control control;
  };
  // Each check row pairs a caption at the common caption edge with a 4.5 mm check box whose right
  // edge sits left of the caption.
  const CheckRow checks[] = {
      {181.0, "مرد دارای همسر دائم یا زن سرپرست خانوار", "QRPCheckBox1", 126.5, Control::CheckBox11},
      {190.0, "مشمول افزایش سنواتی مضاعف برای بیش از سی سال سابقه", "QRPCheckBox2", 100.8,
       Control::CheckBox12},
      {199.0, "مشمول فوق العاده محل خدمت", "QRPCheckBox3", 142.3, Control::CheckBox13},
      {208.0, "مشمول فوق العاده ایثارگری", "QRPCheckBox4", 147.4, Control::CheckBox14},
  };
  for (const CheckRow& row : checks) {
    Label c = caption(Band::Detail, row.top, kInputCaptionRight, QString::fromUtf8(row.caption));
    c.name = QLatin1String(row.box) + QStringLiteral(".caption");
    labels_.push_back(c);
    // The box starts unchecked and keeps the control whose tick it will show.
    checkBoxes_.push_back({QLatin1String(row.box), row.top, row.right, 4.5, row.control, false});
  }
  {
    // The housing note is a value whose text is one of two sentences chosen by CheckBox3. It
    // prints in black at caption size instead of as a navy value.
    Label l = value("QRLabel13", 218.5, kInputCaptionRight, from(Form::HousingNote, Control::CheckBox3));
    l.pointSize = 9;
    l.height = kCaptionHeight;
    l.colour = kBlack;
    labels_.push_back(l);
  }
  {
    // A zero-width non-joiner after "العاده" and the Persian digit six.
    Label c = caption(Band::Detail, 225.4, kInputCaptionRight,
                      QStringLiteral("مجموع فوق العاده\u200Cهای موضوع ماده (۶) قانون :"), true);
    c.name = QStringLiteral("QRLabel16.caption");
    labels_.push_back(c);
    // This total reads the Khas amount from the state, not from a control, and is transparent like
    // its caption.
    Label v = value("QRLabel16", 225.4, 123.3, amount(&ReportAmounts::Khas));
    v.transparent = true;
    labels_.push_back(v);
  }

  // ---- components column ----
  struct ComponentRow {
    double top;
    const char* caption;  // nullptr: the caption is QRLabel57
    double captionRight;
    const char* label;
    double right;
    Source source;
  };
  // `cr` shortens the common caption edge. The rows with 86.5 or 87.0 set their own caption edge
  // instead.
  const double cr = kComponentCaptionRight;
  const ComponentRow components[] = {
      {10.8, "حقوق مبنا:", cr, "QRLabel93", 71.2, from(Form::Rial, Control::E1)},
      {16.7, "افزایش سنواتی:", cr, "QRLabel94", 64.0, from(Form::Rial, Control::E2)},
      {23.0, "افزایش سنواتی تشویقی:", cr, "QRLabel129", 51.6, from(Form::Rial, Control::Edit56)},
      {29.9, "فوق العاده شغل:", cr, "QRLabel96", 62.7, from(Form::Rial, Control::E4)},
      {36.5, "فوق العاده جذب:", cr, "QRLabel104", 63.8, from(Form::Rial, Control::EE5)},
      {43.1, "جذب جزء 1:", cr, "QRLabel5", 68.5, from(Form::Rial, Control::E6)},
      {49.5, "جذب بند (ی):", cr, "QRLabel7", 66.1, from(Form::Rial, Control::E14)},
      {56.4, "تفاوت حداقل دریافتی:", cr, "QRLabel103", 56.9, from(Form::Rial, Control::E7)},
      {63.0, "فوق العاده ویژه:", cr, "QRLabel105", 65.4, from(Form::Rial, Control::EE8)},
      {69.3, nullptr, cr, "QRLabel109", 62.4, from(Form::Rial, Control::EE9)},
      {75.4, "كمك هزينه عائله مندي:", cr, "QRLabel101", 54.2, amount(&ReportAmounts::Aele)},
      {81.5, "كمك هزينه اولاد:", cr, "QRLabel102", 63.2, amount(&ReportAmounts::Olad)},
      {87.6, "فوق العاده محرومیت:", cr, "QRLabel107", 57.9, from(Form::Rial, Control::E12)},
      {93.1, "فوق العاده محرومیت 2:", cr, "QRLabel118", 55.0, amount(&ReportAmounts::Tah2)},
      {99.5, "فوق العاده بدی آب و هوا:", cr, "QRLabel106", 52.4, from(Form::Rial, Control::Edit16)},
      {105.8, "تفاوت تطبیق موضوع جز (1) :", cr, "QRLabel113", 47.4, from(Form::Rial, Control::Edit4)},
      {111.9, "تفاوت ناشی از گروه های تشویقی:", cr, "QRLabel111", 38.9, from(Form::Rial, Control::Edit32)},
      {118.0, "فوق العاده شغل ارزشیابی:", 86.5, "QRLabel115", 48.4, from(Form::Rial, Control::Edit38)},
      {124.6, "فوق العاده مناطق عملیاتی:", cr, "QRLabel71", 48.4, amount(&ReportAmounts::Mantage)},
      {131.5, "فوق العاده ایثارگری:", 86.5, "QRLabel108", 59.0, from(Form::Rial, Control::Edit18)},
      {137.8, "فوق العاده منطقه محروم:", cr, "QRLabel114", 51.3, from(Form::Rial, Control::Edit45)},
      {144.7, "فوق العاده سختی کار:", cr, "QRLabel97", 55.0, from(Form::Rial, Control::Edit20)},
      {151.6, "فوق العاده نوبت کاری:", cr, "QRLabel98", 55.8, from(Form::Rial, Control::Edit22)},
      {158.5, "فوق العاده محل خدمت:", cr, "QRLabel99", 54.0, from(Form::Rial, Control::Edit23)},
      {165.6, "فوق العاده كار با اشعه:", cr, "QRLabel100", 54.2, from(Form::Rial, Control::Edit25)},
      {172.8, "تفاوت تطبیق:", cr, "QRLabel112", 67.7, from(Form::Rial, Control::Edit41)},
      {179.9, "فوق العاده تعدیل:", cr, "QRLabel18", 61.6, from(Form::Rial, Control::Edit40)},
      {186.5, "تفاوت جزء1:", cr, "QRLabel67", 68.3, from(Form::Rial, Control::E11)},
      {193.1, "تفاوت بند (ی):", 87.0, "QRLabel69", 65.4, from(Form::Rial, Control::E10)},
      {200.3, "ماده 26:", cr, "QRLabel116", 73.8, amount(&ReportAmounts::M26)},
      {206.6, "ترمیم حقوق:", cr, "QRLabel95", 68.5, amount(&ReportAmounts::Tarmim)},
      {215.4, "حق مسکن:", 87.0, "QRLabel12", 69.1, from(Form::Rial, Control::EMaskan)},
  };
  for (const ComponentRow& row : components) {
    Label v = value(row.label, row.top, row.right, row.source);
    // QRLabel18 is chosen by name: its caption and its value alone are transparent, so renaming
    // that row drops the effect.
    const bool adjustment = v.name == QLatin1String("QRLabel18");
    if (row.caption) {
      Label c = caption(Band::Detail, row.top, row.captionRight, QString::fromUtf8(row.caption),
                        adjustment);
      c.name = v.name + QStringLiteral(".caption");
      labels_.push_back(c);
    } else {
      // The components column's counterpart of QRLabel31. It is left-anchored and may not pass
      // just inside the components frame (89.8 against 90.2).
      Label c = caption(Band::Detail, row.top, 0, QString());
      c.name = QStringLiteral("QRLabel57");
      c.anchor = Anchor::Left;
      c.rightLimit = kComponentColumnInside;
      labels_.push_back(c);
    }
    if (adjustment) v.transparent = true;
    // The EMaskan value prints in dark teal instead of navy.
    if (v.name == QLatin1String("QRLabel12")) v.colour = kDarkTeal;
    labels_.push_back(v);
  }

  // ---- total block ----
  {
    // The Centre anchor disregards the right edge passed to caption(). x and x2 fix the span from
    // 1.3 to 88.6 mm, inside the components column's 90.2 mm frame.
    Label l = caption(Band::Detail, 226.7, 0, QStringLiteral("مجموع مولفه های حکم"), true);
    l.name = QStringLiteral("QRLabel125");
    l.anchor = Anchor::Centre;
    l.x = 1.3;
    l.x2 = 88.6;
    l.pointSize = 10;
    l.height = 4.4;
    labels_.push_back(l);
  }
  {
    // The grand total from E16, 14 pt maroon, centred in the same span below the heading.
    Label l = value("QRLabel73", 234.7, 0, from(Form::Plain, Control::E16));
    l.anchor = Anchor::Centre;
    l.x = 1.3;
    l.x2 = 88.6;
    l.height = 6.3;
    l.pointSize = 14;
    l.colour = kMaroon;
    l.transparent = true;
    labels_.push_back(l);
  }

  // ---- page footer ----
  {
    // The footer credit is centred across 4.2 to 186.5 mm of the 190 mm band.
    Label l = caption(Band::Footer, 1.9, 0, text::kFooterCredit, true);
    l.name = QStringLiteral("QRLabel19");
    l.anchor = Anchor::Centre;
    l.x = 4.2;
    l.x2 = 186.5;
    l.pointSize = 8;
    l.colour = kSilver;
    labels_.push_back(l);
  }

  // Opens in the first mode. setModeCaptions dereferences its lookups directly, and the two row
  // loops above create both labels it needs.
  setModeCaptions(ModeCaptions::forMode(false));
}

// Linear search by name. The pointer stays valid only until labels_ reallocates.
Label* ReportPage::label(QStringView name) {
  for (Label& l : labels_) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

// Reuses the non-const search and hands the result back as const.
const Label* ReportPage::label(QStringView name) const {
  return const_cast<ReportPage*>(this)->label(name);
}

CheckBox* ReportPage::checkBox(QStringView name) {
  for (CheckBox& b : checkBoxes_) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

const CheckBox* ReportPage::checkBox(QStringView name) const {
  return const_cast<ReportPage*>(this)->checkBox(name);
}

// Only the text and left edge change. Anchor and rightLimit stay as the constructor set them.
void ReportPage::setModeCaptions(const ModeCaptions& captions) {
  Label* percent = label(u"QRLabel31");
  percent->text = captions.percentCaption;
  percent->x = captions.percentLeft;
  Label* amount = label(u"QRLabel57");
  amount->text = captions.amountCaption;
  amount->x = captions.amountLeft;
}

}  // namespace vestara::report
