/*
 * Writes the page's labels from the controls and the engine's amounts. Each label's Source picks
 * the control or amount and the text form, and valueOf returns either a text or an error message.
 * fillPage refuses a blank total, then fills five named labels in a fixed order, then all the
 * others, then the check boxes. A conversion error stops it at that label, leaving the labels
 * before it changed and the check boxes as they were.
 */
#include "report/report_fill.h"

#include <optional>

#include "calc/convert.h"
#include "calc/text_forms.h"

namespace vestara::report {
namespace {

using calc::Control;

// error is set only when a typed amount fails to parse, and then text is empty.
struct Written {
  QString text;
  std::optional<QString> error;
};

Written valueOf(const Source& source, const calc::Controls& controls, const ReportAmounts& amounts) {
  switch (source.form) {
    case Form::Fixed:
      // A fixed label carries its own text, so nothing is produced for it.
      return {};
    case Form::Plain:
      return {plainText(controls.text(source.control)), {}};
    case Form::Percent:
      return {percentText(controls.text(source.control)), {}};
    case Form::Rial:
      return {rialText(controls.text(source.control)), {}};
    case Form::AmountRial: {
      // A pointer to a ReportAmounts member: when set, the engine's amount is used and the
      // control's text is ignored.
      if (source.amount) return {amountRialText(amounts.*source.amount), {}};
      // A typed amount: converted with the program's number settings first.
      const std::string typed = controls.text(source.control);
      const std::string_view trimmed = calc::trimmed(typed);
      const auto number = calc::parseDecimal(trimmed);
      // The message comes from the engine's decimal check on the trimmed text.
      if (!number) return {{}, QString::fromUtf8(calc::decimalError(trimmed))};
      return {amountRialText(*number), {}};
    }
    case Form::HousingNote:
      return {controls.isChecked(source.control) ? text::kHousingAdded : text::kHousingNotAdded, {}};
    case Form::ModePercent:
      // The percentage comes from Edit10 when RadioButton2 is checked, else from Edit6.
      return {percentText(controls.text(controls.isChecked(Control::RadioButton2) ? Control::Edit10
                                                                                  : Control::Edit6)),
              {}};
  }
  return {};
}

}  // namespace

QString plainText(const std::string& text) { return QString::fromUtf8(calc::trimmed(text)); }

// "25" with surrounding blanks gives "% 25".
QString percentText(const std::string& text) { return QStringLiteral("% ") + plainText(text); }

QString rialText(const std::string& text) { return plainText(text) + text::kRial; }

// The amount text with " ریال" is the engine's total text.
QString amountRialText(double value) { return QString::fromUtf8(calc::totalText(value)); }

FillOutcome fillPage(ReportPage& page, const calc::Controls& controls, const ReportAmounts& amounts) {
  // Only blanks in the total counts as no results; the page is then left untouched.
  if (calc::trimmed(controls.text(Control::E16)).empty()) {
    return {FillOutcome::Status::NoResults, text::kNoResults};
  }

  // A label's text is replaced only on success; on error it keeps its old text.
  auto fill = [&](Label& label) -> std::optional<QString> {
    Written w = valueOf(label.source, controls, amounts);
    if (w.error) return w.error;
    label.text = std::move(w.text);
    return std::nullopt;
  };

  // The name, the housing note and the group; then the two typed amounts,
  // which can fail; then everything else, which cannot.
  const QStringView ordered[] = {u"QRLabel17", u"QRLabel13", u"QRLabel74", u"QRLabel75",
                                 u"QRLabel76"};
  for (QStringView name : ordered) {
    // The page must hold all five names, because page.label's result is dereferenced.
    if (auto error = fill(*page.label(name))) return {FillOutcome::Status::Conversion, *error};
  }
  for (Label& label : page.labels()) {
    if (label.source.form == Form::Fixed) continue;
    // Labels already written in the ordered pass are skipped, so none is written twice.
    if (std::find(std::begin(ordered), std::end(ordered), label.name) != std::end(ordered)) continue;
    if (auto error = fill(label)) return {FillOutcome::Status::Conversion, *error};
  }
  // Check boxes are set only after every label succeeded.
  for (CheckBox& box : page.checkBoxes()) box.checked = controls.isChecked(box.control);
  return {};
}

}  // namespace vestara::report
