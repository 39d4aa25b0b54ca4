#pragma once
// What the home screen shows, apart from its window: the choice between the
// guide page and the day summary, the day's planned actions, the activity
// trend of the last four weeks, the tip of the day, and the rules of its
// size and place over the main window (twips throughout).

#include <QDate>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

class Base;

namespace ContenuAccueil {

enum class Contenu {
  GuideCampagne,  // the campaign screen is current: the guide at "#rB"
  Guide,          // few entries listed: the guide page
  Resume,         // the day summary
};

// The number at the start of a caption such as " 10 occurrences" (leading
// blanks skipped); 0 when it does not start with one.
int NombreEnTete(const QString& legende);

// ecranEnCours: the current screen's number; nbContacts: the caption of the
// company screen's count; recherche: the text of its search box.
Contenu Choisir(int ecranEnCours, const QString& nbContacts, const QString& recherche);

// The caption of the day's planned actions, and whether it stays underlined.
struct ActionsDuJour {
  QString legende;
  bool souligne = true;
};
ActionsDuJour LegendeActions(int nombre);

// Today's actions of the user planned ahead of their date; nothing when the
// query fails.
std::optional<int> CompterActionsDuJour(Base& base, const QString& utilisateur, const QDate& aujourdhui);
// The user's events of each of the four last weeks, the latest first
// (W1 runs from now less 7 days to now plus 1 day); a week whose count
// fails counts 0.
std::array<int, 4> CompterSemaines(Base& base, const QString& utilisateur, const QDateTime& maintenant);

// The trend of the four weekly counts: the caption of Label5 and the
// picture of ImageMeteo (empty: no picture).
struct Tendance {
  QString legende;
  QString image;
};
// 200 x (2 W1 + W2 - W3 - 2 W4) / (4 S), rounded down.
int IndiceTendance(const std::array<int, 4>& semaines);
Tendance CalculerTendance(const std::array<int, 4>& semaines);

// The tips of the day: places 1 to 20 hold the lines of the tips file,
// place 0 is never filled; nbAstuces is the next free place.
struct Astuces {
  std::array<QString, 21> places;
  int nbAstuces = 0;

  // Reads the file when it exists (further lines than 20 are left out).
  void Lire(const QString& fichier);
  // The tip shown at a second of the minute (0 to 59).
  QString DuMoment(int seconde) const;
};

// The size rules of the window: its limits, then at most 0.7 times the
// main window (when there is one).
QSize LimiterTaille(QSize taille, std::optional<QSize> principale);

// Top of the window over the main window's top, before its frame: it
// depends on where the common data folder lies.
int DecalageHaut(bool estProgramData, const QString& appData);

}  // namespace ContenuAccueil
