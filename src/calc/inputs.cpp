// First stage of the pass: reset, required tests, "0" fills, base data and
// the conversion of the decree inputs.
#include <array>

#include "convert.h"
#include "stages.h"

namespace vestara::calc::detail {
namespace {

struct RequiredInput {
  Control control;
  const char* message;
};

// Tested in this order; the first that fails ends the pass.
constexpr std::array<RequiredInput, 11> kRequired = {{
    {Control::Edit11, "ضریب سال جدید را وارد کنید"},
    {Control::Edit19, "درصد افزایش حقوق سال جدید را وارد کنید"},
    {Control::Edit14, "کمترین حقوق اعلامی سال جدید را وارد کنید"},
    {Control::Edit15, "کمترین حقوق موثر در سال جدید را وارد کنید"},
    {Control::Edit17, "حداقل حقوق و مزایا در سال جدید را وارد کنید"},
    {Control::EAele, "مبلغ حق عائله مندی در سال جدید را وارد کنید"},
    {Control::EOlad, "مبلغ حق اولاد در سال جدید را وارد کنید"},
    {Control::ComboBox2, "گروه پایه پرسنل مورد نظر را برای سال جدید انتخاب کنید"},
    {Control::Edit5, "درصد فوق العاده شغل سال جدید را وارد کنید"},
    {Control::Edit7, "درصد فوق العاده جذب را برای سال جدید وارد کنید"},
    {Control::ComboBox3, "سازمان بیمه ی پرسنل مورد نظر را انتخاب کنید"},
}};

// Optional boxes that an empty (or blank) text turns into "0", in this order.
constexpr std::array<Control, 20> kFilled = {
    Control::Edit28, Control::Edit24, Control::Edit47, Control::Edit48, Control::Edit44,
    Control::Edit31, Control::Edit29, Control::Edit13, Control::Edit34, Control::Edit35,
    Control::Edit40, Control::Edit41, Control::Edit12, Control::Edit10, Control::Edit27,
    Control::Edit8,  Control::Edit9,  Control::Edit2,  Control::Edit3,  Control::Edit6,
};

bool isMissing(const Reader& in, Control c) {
  // A drop-down list offers 20 groups and two funds; anything else is no choice.
  if (c == Control::ComboBox2) return in.selected(c) < 0 || in.selected(c) > 19;
  if (c == Control::ComboBox3) return in.selected(c) < 0 || in.selected(c) > 1;
  return trimmed(in.controls().text(c)).empty();
}

}  // namespace

void readInputs(State& s, const Reader& in) {
  Controls& controls = in.controls();
  s.reset();
  controls.setText(Control::Edit1, "");

  for (const auto& r : kRequired) {
    if (isMissing(in, r.control)) stop(Stop::Check, r.message, r.control);
  }

  for (Control c : kFilled) {
    if (trimmed(controls.text(c)).empty()) controls.setText(c, "0");
  }

  s.P1 = in.decimalTrimmed(Control::Edit11);
  s.P2 = in.decimalTrimmed(Control::Edit19);
  s.P3 = in.decimalTrimmed(Control::Edit14);
  s.P4 = in.decimalTrimmed(Control::Edit15);
  s.P5 = in.decimalTrimmed(Control::Edit17);
  // Provisional: only makes a non-numeric percentage stop the pass before
  // the base data are saved; the allowances stage replaces it.
  s.Mantage = in.decimalTrimmed(Control::Edit24);

  BaseDataLines lines;
  for (std::size_t i = 0; i < kBaseDataControls.size(); ++i) {
    lines[i] = std::string(trimmed(controls.text(kBaseDataControls[i])));
  }
  if (auto failure = controls.saveBaseData(lines)) stop(Stop::Save, std::move(*failure));

  s.GM = in.selected(Control::ComboBox2) + 1;
  s.Z = s.P1;
  s.HH = s.P3;
  s.HM = s.P4;
  s.HG = in.decimalTrimmed(Control::EHGabl);
  s.SG = in.decimalTrimmed(Control::EAGabl);
  s.DFSH = in.decimalTrimmed(Control::Edit5);
  s.DFJ = in.decimalTrimmed(Control::Edit7);
  s.DFv = in.decimalTrimmed(Control::Edit8);
  s.DFM = in.decimalTrimmed(Control::Edit27);
  s.DFMA = in.decimalTrimmed(Control::Edit10);
  s.TF = in.wholeTrimmed(Control::Edit9);
  s.DZ = in.decimalAsTyped(Control::Edit26);
  s.Tatbig = in.decimalAsTyped(Control::Edit41);
  s.Tadil = in.decimalAsTyped(Control::Edit40);
  s.Makh = in.decimalTrimmed(Control::Edit6);
}

}  // namespace vestara::calc::detail
