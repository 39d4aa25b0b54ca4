#pragma once
// The month picker of the action editor as plain state: 6 rows of 7 day
// cells, Monday first, element = 7 x row + column; what a drawing puts in
// each cell, which month is drawn, and the date a click or a step gives.

#include <QDate>
#include <QRgb>
#include <QString>
#include <array>
#include <optional>

struct CaseJour {
  QString legende;
  QRgb texte = 0x808080;
  QRgb fond = 0xFFFFFF;
  bool gras = false;
};

using CasesMois = std::array<CaseJour, 42>;

namespace CalendrierMois {

inline constexpr QRgb kBlanc = 0xFFFFFF;
inline constexpr QRgb kGrisJour = 0x999999;
inline constexpr QRgb kGrisVide = 0x808080;
inline constexpr QRgb kRouge = 0xFF0000;
inline constexpr QRgb kMarque = 0xFFA010;

// The cell of day 1 minus 1: 0 for a month that begins on Tuesday, 5 on
// Sunday, 6 on Monday (the first row then stays empty).
int Decalage(const QDate& premierJour);
// "Mars 2026": the month name and the year, each word capitalised.
QString Legende(const QDate& date);
// The 42 empty cells of a reset: grey, the Sunday column red.
CasesMois CasesVides();
// The month of the date drawn by the picker itself: day numbers grey,
// Sundays red, the date's own day on the orange mark, no day bold.
CasesMois CasesDuMois(const QDate& date);
// The month a caption names ("Mai 2026" through its key "MAI "); invalid
// when it names none.
QDate PremierDuMois(const QString& legende);
// The date of a cell: its caption as day in the month of the caption;
// nullopt for an empty cell or a day the month does not have.
std::optional<QDate> DateDeCase(const QString& legendeCase, const QString& legendeMois);
// The base date of a month step: the first cell whose background is not
// white, as a date of the month shown; the first of that month when that
// cell holds no day; today when no cell is coloured.
QDate DateDeBase(const CasesMois& cases, const QString& legendeMois, const QDate& aujourdhui);

// The nature options of the editor, in the order of their buttons.
enum Nature { kAucune = -1, kInformation = 0, kActionIndividuelle = 1, kCollectif = 2, kAffectation = 3, kTache = 4 };

// The nature that a date written into the date box gives an action read from
// the database, created at `creation`, with the time text `heure` in its time
// box: the same day takes "Information" back from "Action programmée
// individuelle", a later day or more than 1/100 day after the creation time
// takes "Action programmée individuelle" from "Information".
int NatureSelonDate(int nature, const QDate& jour, const QString& heure, const QDateTime& creation);

}  // namespace CalendrierMois
