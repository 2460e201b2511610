/*
 * Tests the decree fingerprint: sha256Hex against fixed digests, and the canonical text built from
 * a PlainControls form and a version string. That text begins with a header and a version line,
 * then lists each input as name=length:value. The length keeps a value holding a line break from
 * running into the next line. The name box and the result controls are left out, so changing them
 * must not change the fingerprint.
 */
#include "calc/fingerprint.h"

#include <gtest/gtest.h>

#include <set>

using namespace vestara::calc;

TEST(Fingerprint, Sha256OfKnownTexts) {
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Fingerprint, CanonicalTextNamesEveryInputOnceWithItsLength) {
  PlainControls form;
  form.setText(Control::Edit11, "90000");
  form.setText(Control::Edit8, "1\n2");  // a line break inside a text stays inside its line
  form.select(Control::ComboBox2, 9);
  const std::string text = canonicalDecreeText(form, "9.9");
  // rfind at position 0 is a prefix test. "Edit19=0:" shows an empty box is still listed, with
  // length 0.
  EXPECT_EQ(text.rfind("vestara-decree-1\nversion=3:9.9\nEdit11=5:90000\nEdit19=0:\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nComboBox2=1:9\n"), std::string::npos);
  EXPECT_NE(text.find("\nEdit8=3:1\n2\n"), std::string::npos);
  EXPECT_NE(text.find("\nCheckBox3=1:1\n"), std::string::npos);
  // An unselected combo is written as -1, which is two characters long.
  EXPECT_NE(text.find("\nComboBox3=2:-1\n"), std::string::npos);
  EXPECT_EQ(text.find("Edit1="), std::string::npos);  // the name is not an input of the amounts
  EXPECT_EQ(text.find("E16="), std::string::npos);
}

// Every input, changed alone, gives a fingerprint of its own; the name and
// the results do not count.
TEST(Fingerprint, EveryInputAndTheVersionChangeIt) {
  const PlainControls opened;
  const std::string plain = decreeFingerprint(opened, "1");
  // insert succeeds only for a fingerprint not yet seen. A counted input must therefore give a new
  // hash, and a name or result control must repeat one already seen.
  std::set<std::string> seen{plain};
  for (const ControlInfo& row : controlTable()) {
    // Each change is made on a fresh copy of the opened form, so exactly one input differs.
    PlainControls form = opened;
    switch (row.kind) {
      case ControlKind::CheckBox:
      case ControlKind::Radio:
        form.setChecked(row.control, !form.isChecked(row.control));
        break;
      case ControlKind::Combo:
        form.select(row.control, 0);
        break;
      default:
        form.setText(row.control, form.text(row.control) + "5");
        break;
    }
    const std::string changed = decreeFingerprint(form, "1");
    const bool counts = row.kind != ControlKind::NameEdit && row.kind != ControlKind::Result;
    EXPECT_EQ(seen.insert(changed).second, counts) << row.name;
  }
  EXPECT_NE(decreeFingerprint(opened, "2"), plain);
  EXPECT_EQ(decreeFingerprint(opened, "1"), plain);
  // The one-argument overload still yields a 64-character hex digest.
  EXPECT_EQ(decreeFingerprint(opened).size(), 64u);
}
