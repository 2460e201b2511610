// The texts of the about window: who made the program and the formula guide.
#pragma once

#include <QString>
#include <QStringList>

namespace vestara::ui::about {

// The author credit of the header and of the guide's last line.
inline constexpr char kCreditCaption[] = "طراح و برنامه نويس :";
inline constexpr char kAuthorName[] = "گروه توسعه وستارا";
inline constexpr char kAuthorEmail[] = "info@vestara.example";
// The mark before the digits keeps the number in its own order after
// Persian text (otherwise its groups would show right to left).
inline constexpr char kAuthorPhone[] = "\u200E021-00000000";

/// The 105 lines of the formula guide, without line ends; the last is the
/// author credit.
QStringList formulaGuideLines();

/// The guide as one text, its lines joined by '\n' (no line end after the
/// last), ready for the guide's view.
QString formulaGuideText();

/// The guide's last line: the author's name and telephone number.
QString authorCreditLine();

}  // namespace vestara::ui::about
