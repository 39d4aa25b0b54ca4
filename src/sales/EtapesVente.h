#pragma once
// The firm's sales stages: the shared text "Descriptifaffaire" (eight entries
// of six fields, each ended by "|"), the strip of eight positions that shows
// them on the deals screen, its layout in twips and the rules of the pop-up
// panel of a reached stage. No widget here: the deals screen applies what
// these functions answer.

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class Base;

namespace EtapesVente {

inline constexpr int kPositions = 8;
inline const QString kCle = QStringLiteral("Descriptifaffaire");
inline const QString kRealise = QStringLiteral("Réalisé");
inline const QString kConstate = QStringLiteral("Constaté");

// The text a firm starts with: five stages, then three empty ones.
QString TexteParDefaut();
// Puts the default text into the shared settings field when it is empty
// (it reaches the database with the next save of the settings).
void AssurerTexteParDefaut();

// One entry of the text, its six fields as stored (actors keep their
// trailing blanks).
struct Entree {
  QString libelle;
  QString poids;
  QString reussite;
  QString jplus;
  QString auteur;
  QString detect;
};
// The first eight entries of the text; a missing field reads empty.
QList<Entree> Lire(const QString& texte);

// What one position of the strip shows.
struct Position {
  QString legende;  // the label, each "/" shown as a blank
  QString auteur;
  QString detect;
  QString legendeCase = kRealise;  // the check box: "Réalisé" or "Constaté"
};

// The strip: its positions, the number of labelled stages and each stage's
// chance of success (indexes 0 to 10, of which 0 to 7 are used).
struct Bande {
  std::array<Position, kPositions> positions;
  int nbEtapes = 0;
  std::array<int, 11> reussiteEtape{};
};

// Rebuilds the strip from the text. An empty text leaves the strip as it is.
// Otherwise every caption is first set back to "Réalisé" and every chance to
// 0, so that a stage whose actor or chance changed since the last reading
// shows its new values; NbEtapes counts the labelled entries wherever they
// stand, and the first NbEtapes positions are the ones shown.
void InitEtapes(const QString& texte, Bande& bande);

// The strip's layout, in twips. The step is (window width - left of the
// first bar) / NbEtapes - 150; with no stage it keeps the former step.
struct Disposition {
  int pas = 0;
  std::array<int, kPositions> gauche{};       // left of the bar and of its label
  std::array<int, kPositions> largeur{};      // width of the bar and of its label
  std::array<int, kPositions> gaucheCase{};   // left of the check box
  std::array<bool, kPositions> visible{};
};
Disposition Disposer(int largeurFenetre, int gauchePremiere, int nbEtapes, int pasPrecedent);

// The deals window's height at opening: a main window higher than 5000
// twips gives its height less the tool bar, the bottom bar and 400; a lower
// one leaves the designed height.
int HauteurFenetre(int hauteurPrincipale, int hauteurBarreOutils, int hauteurBasDePage, int hauteurConception);

// The list date at opening: the first day of the month of the date 90 days
// before today, "01/MM/YYYY".
QString DateDebutListes(const QDate& aujourdhui);

// The pop-up panel opens for position index only when the stage was reached
// by an event (the number in NumItemEvt above 0) and the panel does not show
// that position already.
bool OuvrirPanneau(const QString& numItemEvt, int index, int etapeSurvolee);
// Left of the panel: under the label, pushed left to end 200 twips before the
// window's edge when it would pass it.
int GauchePanneau(int gaucheLibelle, int largeurPanneau, int largeurFenetre);
// Left of the panel's picture, inside the panel.
int GaucheImage(int gaucheLibelle, int gauchePanneau);

// The panel's date line: "Le " + the day in French ("jeudi 17 décembre
// 2026") + " par " + the user, then two line breaks.
QString LigneDate(const QDateTime& dateEvenement, const QString& utilisateur);

struct DetailEtape {
  QString date;   // LigneDate
  QString texte;  // the event's text cleaned for display
};
// The event that reached a stage, read by its number (the leading number of
// NumItemEvt); nullopt when there is no such event or it cannot be read: the
// panel then keeps what it showed.
std::optional<DetailEtape> LireDetail(Base& base, const QString& numItemEvt);

}  // namespace EtapesVente
