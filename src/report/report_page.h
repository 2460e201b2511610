// The decree report's page as a description: which box holds which text,
// where it stands in millimetres, in which font size and colour, and where
// its value comes from. Nothing here paints; page_painter.h does that, and
// report_fill.h writes the texts from the main window's controls.
//
// The page is A4 portrait with 10 mm margins and three bands (header,
// detail, footer), each 190 mm wide. Positions are millimetres from the
// top-left corner of their band. Texts run right to left: a box starts at
// its right edge and takes the width of its text, except the two captions
// that follow the allowance mode, which keep their left edge, and the few
// boxes centred in a fixed span.
#pragma once

#include <string_view>

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/controls.h"
#include "calc/state.h"

namespace vestara::report {

// ---- paper and bands ----------------------------------------------------------

inline constexpr double kPaperWidth = 210.0;
inline constexpr double kPaperHeight = 297.0;
inline constexpr double kMargin = 10.0;
inline constexpr double kBandWidth = 190.0;

enum class Band : std::uint8_t { Header, Detail, Footer };

struct BandSpec {
  Band band;
  double height;     // mm
  bool bottomLine;   // a frame line along its bottom edge
};
inline constexpr BandSpec kBands[] = {
    {Band::Header, 25.1, true},
    {Band::Detail, 243.7, true},
    {Band::Footer, 7.9, false},
};
/// Distance of the band's top from the top margin.
double bandTop(Band band);

// ---- looks ----------------------------------------------------------------------

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kNavy{0, 0, 128};
inline constexpr Rgb kMaroon{128, 0, 0};
inline constexpr Rgb kDarkTeal{0, 83, 83};
inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kCream{255, 251, 240};
inline constexpr Rgb kSkyBlue{166, 202, 240};
inline constexpr Rgb kMoneyGreen{192, 220, 192};
inline constexpr Rgb kTickBlue{0, 0, 255};

inline constexpr double kCaptionHeight = 4.0;
inline constexpr double kValueHeight = 5.3;

/// A pixel at 96 per inch, for the two captions placed by their left edge.
inline constexpr double pixelsToMm(int px) { return px * 25.4 / 96.0; }

// ---- where a value comes from -------------------------------------------------------

/// The seven amounts the report reads from the calculation state rather than
/// from the results panel. They are taken from the calculation whose results
/// the panel shows, so that a later press that stopped early cannot put
/// zeros beside the shown results.
struct ReportAmounts {
  double Aele = 0, Olad = 0, Khas = 0, Mantage = 0, M26 = 0, Tarmim = 0, Tah2 = 0;
  static ReportAmounts from(const calc::State& s) {
    return {s.Aele, s.Olad, s.Khas, s.Mantage, s.M26, s.Tarmim, s.Tah2};
  }
};

enum class Form : std::uint8_t {
  Fixed,        // a caption: the text never changes with the data
  Plain,        // the control's text, trimmed
  Percent,      // "% " + the plain text
  Rial,         // the plain text + " ریال"
  AmountRial,   // the amount text ("#,##0") + " ریال"; from a field, or a typed
                // amount converted to a number first
  HousingNote,  // one of two sentences by CheckBox3
  ModePercent,  // percentage of Edit6 ("خاص") or Edit10 ("مخصوص")
};

struct Source {
  Form form = Form::Fixed;
  calc::Control control = calc::Control::Edit1;
  double ReportAmounts::*amount = nullptr;  // set: the amount comes from the state
};

// ---- the page's parts -------------------------------------------------------------------

enum class Anchor : std::uint8_t {
  Right,   // x is the right edge; the box takes the width of its text
  Left,    // x is the left edge; the box takes the width of its text
  Centre,  // a fixed box from x to x2, the text centred in it
};

struct Label {
  QString name;  // "QRLabel75"; captions without a name of their own: "<value>.caption"
  Band band = Band::Detail;
  double top = 0;
  Anchor anchor = Anchor::Right;
  double x = 0;
  double x2 = 0;  // Centre only
  // Left only: the right edge the box may not pass. The two mode captions'
  // left edges suit a narrow face; with a wider one the caption would run
  // over its column's frame, so it is moved left until it ends just inside
  // the frame.
  double rightLimit = 0;
  double height = kCaptionHeight;
  double pointSize = 9;
  bool bold = false;
  Rgb colour = kBlack;
  bool transparent = false;  // else filled white behind the text
  Source source;
  QString text;
};

struct CheckBox {
  QString name;  // "QRPCheckBox1"
  double top = 0;
  double right = 0;
  double size = 4.5;
  calc::Control control = calc::Control::CheckBox11;
  bool checked = false;
};

struct Shape {
  QString name;  // "QRShape2"
  Band band = Band::Detail;
  double left = 0, top = 0, width = 0, height = 0;
  Rgb fill = kWhite;
};

/// The report's two rows that follow the allowance mode (`QRLabel31`, the
/// percentage, and `QRLabel57`, the amount), as the designer placed them.
struct ModeRows {
  std::string_view percentCaption;
  int percentLeft;  // pixels at 96 dpi
  std::string_view amountCaption;
  int amountLeft;  // pixels at 96 dpi
  static const ModeRows& forMode(bool mokhases);
};

/// The two captions that follow the allowance mode.
struct ModeCaptions {
  QString percentCaption;  // QRLabel31
  double percentLeft = 0;  // mm
  QString amountCaption;   // QRLabel57
  double amountLeft = 0;   // mm
  static ModeCaptions forMode(bool mokhases);
};

/// Texts the report prints as they are.
namespace text {
inline const QString kNoResults = QStringLiteral(
    "ابتدا از بالای فرم اطلاعات ورودی را وارد کرده و روی دکمه ی \"محاسبه\" کلیک کنید");
inline const QString kHousingAdded = QStringLiteral("مبلغ حق مسکن به مجموع حکم اضافه شده است");
inline const QString kHousingNotAdded =
    QStringLiteral("مبلغ حق مسکن به مجموع حکم اضافه نشده است");
inline const QString kRial = QStringLiteral(" ریال");
inline const QString kFooterCredit =
    QStringLiteral("تهیه شده با نرم افزار محاسبه احکام کارگزینی وستارا - گروه توسعه وستارا");
}  // namespace text

class ReportPage {
 public:
  /// The page as designed: every caption in place, the "خاص" mode captions,
  /// the footer credit, values holding placeholders that are never shown
  /// (the preview opens only after a complete fill).
  ReportPage();

  const std::vector<Shape>& shapes() const { return shapes_; }
  const std::vector<Label>& labels() const { return labels_; }
  std::vector<Label>& labels() { return labels_; }
  const std::vector<CheckBox>& checkBoxes() const { return checkBoxes_; }
  std::vector<CheckBox>& checkBoxes() { return checkBoxes_; }

  /// The label or check box by name; nullptr when there is none.
  Label* label(QStringView name);
  const Label* label(QStringView name) const;
  CheckBox* checkBox(QStringView name);
  const CheckBox* checkBox(QStringView name) const;

  /// Sets QRLabel31 and QRLabel57: text first, then the left edge.
  void setModeCaptions(const ModeCaptions& captions);

 private:
  std::vector<Shape> shapes_;
  std::vector<Label> labels_;
  std::vector<CheckBox> checkBoxes_;
};

}  // namespace vestara::report
