/*
 * Holds the rules for the calendar's event boxes: what date lies under the cursor, how a dragged
 * box moves, returns and pushes its neighbours, and how a new time is stored. DateSousCurseur
 * writes a text that LireDateSousCurseur reads back and TexteNouvelleAction turns into a phrase,
 * so the three depend on the same layout. Geometry functions work on plain rectangles and leave
 * the widgets to the caller. Database functions take the event's number and read the row afresh at
 * each call.
 */
#include "agenda/CadresEvenements.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

namespace Calendrier {

namespace {

// The blanks belong to the separator, so a hyphen inside a name such as Jean-Pierre does not split
// it.
const QString kTiret = QStringLiteral(" - ");

QString TexteDuJour(const QDate& jour) { return jour.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// Outside the week view the answer is a day alone, or an empty text when the cursor is on a border
// or on no dated cell. In the week view it is always a day and a quarter hour, since positions
// outside the grid are brought back to it.
QString DateSousCurseur(const GeometrieCurseur& grille, int x, int y) {
  if (grille.vue != Vue::Semaine) {
    QString resultat;
    const int hauteur = grille.cellules[0].height();
    for (int i = 0; i < 42; ++i) {
      const QRect& cj = grille.cellules[i];
      const int dx = x - (cj.left() + grille.origineMois.x());
      const int dy = y - (cj.top() + grille.origineMois.y());
      if (!(dx > 0 && dx < cj.width() && dy > 0 && dy < hauteur)) continue;
      // The cell's number in the consulted month; before day 1 or after the
      // last day it names no date.
      const QDate jour(grille.consultee.year(), grille.consultee.month(), i - grille.decalageMois + 1);
      if (jour.isValid()) resultat = TexteDuJour(jour);
    }
    return resultat;
  }
  // A cursor in no column, or exactly on an edge, falls back to the first day.
  int colonne = 0;
  for (int i = 0; i < 7; ++i) {
    const int dx = x - grille.colonnes[i].left();
    if (dx > 0 && dx < grille.colonnes[i].width()) colonne = i;
  }
  const double haut = grille.colonnes[0].top();
  const double hauteur = grille.colonnes[0].height();
  double yy = y;
  if (yy < haut + 30) yy = haut + 30;
  // The grid's last line is still the last quarter hour, 18:45.
  if (yy >= haut + hauteur) yy = haut + hauteur - 30;
  // The height covers eleven hours from 8:00. Halfway down gives 0.5 * 11 + 8 = 13.5, hence 13:30;
  // minutes are rounded down to the quarter, so 9.4 gives 09:15.
  const double f = hauteur > 0 ? (yy - haut) / hauteur * 11 + 8 : 8;
  const int heure = int(std::floor(f));
  const int minute = int(std::floor((f - heure) * 60 / 15)) * 15;
  return TexteDuJour(grille.debutPeriode.addDays(colonne)) + u' ' + QStringLiteral("%1:%2").arg(heure, 2, 10, QChar(u'0')).arg(minute, 2, 10, QChar(u'0'));
}

// Reads ten characters of date, skips the blank, then reads five of time. A day alone is taken at
// midnight; an empty or malformed text gives an invalid QDateTime, which callers must test.
QDateTime LireDateSousCurseur(const QString& texte) {
  if (texte.isEmpty()) return QDateTime();
  const QDate jour = QDate::fromString(texte.left(10), QStringLiteral("dd/MM/yyyy"));
  const QTime heure = texte.size() > 11 ? QTime::fromString(texte.mid(11, 5), QStringLiteral("hh:mm")) : QTime(0, 0);
  return jour.isValid() && heure.isValid() ? QDateTime(jour, heure) : QDateTime();
}

// Counts from 1, with 0 for no separator: "Durand - appel" gives 7.
int PositionTiret(const QString& texte) { return int(texte.indexOf(kTiret)) + 1; }

// The result keeps the blank before the hyphen ("Durand " in seven characters), and is empty
// without a separator.
QString SocieteDuCadre(const QString& texte) { return texte.left(PositionTiret(texte)); }

bool EstDeplacable(const QString& detail, Vue vue) {
  return vue != Vue::Planning && !detail.contains(Evenements::kTacheExecutee) && !detail.contains(kEvenementRecurrent);
}

// x and y are relative to the box, and yDepart is the height at which it was grabbed: grabbed at
// 100 with the cursor now at 160, the box goes down 60. Sideways it jumps one column per call,
// once the cursor is more than 100 past its edge. The vertical limits are tested before the step
// is added, and the lower one lets the box run past the column's bottom.
QPoint PasGlissement(const QRect& boite, const std::array<QRect, 7>& colonnes, double x, double y, double yDepart) {
  const int hautColonne = colonnes[0].top();
  const int hauteurColonne = colonnes[0].height();
  double haut = boite.top();
  int gauche = boite.left();
  if (haut - 45 > hautColonne && yDepart > y) haut -= yDepart - y;
  if (hautColonne + hauteurColonne - boite.height() + 1000 > haut + 45 && yDepart < y) haut += y - yDepart;
  // Element 7 of the columns stands where Sunday does: the box stays there.
  const auto leftDe = [&](int i) { return colonnes[std::min(i, 6)].left(); };
  if (x > boite.width() + 100) {
    for (int i = 0; i <= 6; ++i)
      if (std::abs(leftDe(i) - gauche) < 100) {
        gauche = leftDe(i + 1) + 30;
        // Going on would match the column just reached and carry the box on to the last one.
        break;
      }
  }
  if (x < -100) {
    for (int i = 1; i <= 7; ++i)
      if (std::abs(leftDe(i) - gauche) < 100) {
        gauche = leftDe(i - 1) + 30;
        break;
      }
  }
  return QPoint(gauche, int(std::lround(haut)));
}

// Both axes must stay under 200; a long move along one of them is already a drag.
bool EstUnClic(const QPoint& position, const QPoint& depart) {
  return std::abs(position.x() - depart.x()) < 200 && std::abs(position.y() - depart.y()) < 200;
}

// Covers a sixth of the remaining way, so the box slows as it nears its origin: 600 left gives a
// step of 100. A remainder of 2 or less rounds to no step, so the position can settle just short
// of the origin.
QPoint PasRetour(const QPoint& position, const QPoint& origine) {
  const QPoint reste = origine - position;
  return position + QPoint(int(std::lround(reste.x() / 6.0)), int(std::lround(reste.y() / 6.0)));
}

// The box at index stays put; boxes of its column that overlap it are moved in place to start at
// its bottom edge. Boxes that only touch do not count as overlapping.
void DecalerVoisins(QList<QRect>& boites, int index) {
  if (index < 0 || index >= boites.size()) return;
  const QRect b = boites.at(index);
  const int dessous = b.top() + b.height();
  for (int i = 0; i < boites.size(); ++i) {
    if (i == index) continue;
    QRect& autre = boites[i];
    // Lefts less than 100 apart mean the same column.
    if (std::abs(autre.left() - b.left()) >= 100) continue;
    if (autre.top() >= b.top() && autre.top() < dessous) autre.moveTop(dessous);
    if (b.top() >= autre.top() && b.top() < autre.top() + autre.height()) autre.moveTop(dessous);
  }
}

QString TexteConfirmation(const QDateTime& quand, Vue vue) {
  const QLocale fr(QLocale::French, QLocale::France);
  // The hour is shown in the week view alone, because InstantReplanifie sets midnight in the
  // others.
  const QString format = vue == Vue::Semaine ? QStringLiteral("dddd dd MMMM 'à' HH:mm") : QStringLiteral("dddd dd MMMM");
  return QStringLiteral("Confirmez-vous la modification de la planification de cet évènement ?\r\n\r\nNouvelle planification : ") +
         fr.toString(quand, format);
}

QDateTime InstantReplanifie(const QDateTime& sousLeCadre, Vue vue) {
  return vue == Vue::Semaine ? sousLeCadre : QDateTime(sousLeCadre.date(), QTime(0, 0));
}

std::optional<EvenementDeplace> LireEvenementDeplace(Base& base, qint64 num) {
  Enregistrements ligne = base.OuvrirEnregistrements(QStringLiteral("SELECT Utilisateur, NumSoc FROM Evenements WHERE Num = ?"), {num});
  if (!ligne.EstOuvert() || ligne.EstFin()) return std::nullopt;
  EvenementDeplace e;
  e.utilisateur = ligne.Texte(QStringLiteral("Utilisateur"));
  if (!ligne.EstNul(QStringLiteral("NumSoc"))) e.numSoc = ligne.Entier(QStringLiteral("NumSoc"));
  return e;
}

// Returns false both for a failed query, which is logged, and for an event that no longer exists,
// which is not.
bool Replanifier(Base& base, qint64 num, const QDateTime& quand, const QString& login) {
  const ValeurLue lue = base.Valeur(QStringLiteral("SELECT coalesce(Detail, '') FROM Evenements WHERE Num = ?"), {num});
  if (lue.Echec()) {
    Logs::LogErreur(QStringLiteral("FormNewCal.Replanifier"), base.DerniereErreur().code, base.DerniereErreur().description);
    return false;
  }
  if (!lue.Trouvee()) return false;
  // The note is written once, however often the event moves.
  const QString detail = lue.valeur.toString();
  JournalEvenements::Modification m;
  m.dateEvenement = Horloge::TexteBase(quand);
  if (!detail.contains(kPlanificationModifiee)) m.detail = QStringLiteral("Planification modifiée par ") + login + QStringLiteral("\r\n") + detail;
  if (!JournalEvenements::Modifier(base, num, m)) {
    Logs::LogErreur(QStringLiteral("FormNewCal.Replanifier"), base.DerniereErreur().code, base.DerniereErreur().description);
    return false;
  }
  return true;
}

// The period includes debut and excludes fin. Nothing is returned when the event has left the
// period or belongs to neither the login nor kTous, so the caller has no box to draw.
std::optional<LigneEvenement> LireEvenementSemaine(Base& base, qint64 num, const QString& login, const QDate& debut, const QDate& fin) {
  const Selection selection =
      LireSelection(base, ColonnesDesVues() + QStringLiteral("WHERE e.Num = ? AND e.Utilisateur IN (?, ?) AND e.DateEvenement >= ? AND e.DateEvenement < ?"),
                    {num, login, Evenements::kTous, Dates::DateSQL(debut), Dates::DateSQL(fin)});
  if (selection.lignes.isEmpty()) return std::nullopt;
  return selection.lignes.first();
}

std::optional<Boite> BoiteRafraichie(const LigneEvenement& ligne, const GeometrieSemaine& grille, const QDate& aujourdhui) {
  QString nom;
  if (!NomDeLaLigne(ligne, nom) || !ligne.date.isValid()) return std::nullopt;
  const int colonne = ligne.date.date().dayOfWeek();
  const QRect& c0 = grille.colonnes[0];
  // dayOfWeek runs from 1 for Monday to 7 for Sunday, the columns from 0 to 6.
  const QRect& c = grille.colonnes[colonne - 1];
  const int rang = LigneDeLHeure(ligne.date);
  const QString type = TypeEvenement(ligne.detail);
  // A length that fits no count of minutes draws the least box.
  const int minutes = InterpreterDuree(ligne.detail).value_or(0);
  Boite boite;
  boite.data = qint32(ligne.num);
  boite.texte = TexteBoiteSemaine(nom, type, TexteCourtSemaine(ligne.detail));
  boite.couleur = CouleurSemaine(type, ligne.date.date(), ligne.detail, aujourdhui);
  boite.detail = ligne.detail;
  // A start row is 1/44 of the column: with a height of 9240, row 4 lies 840 below the top, plus
  // the margin of 30.
  const int haut = int(std::lround(c0.top() + rang * (c0.height() / 44.0) + 30));
  // Length uses 1/42 of the height per quarter hour: at 9240, 60 minutes give 4 * 220 + 15 = 895,
  // while 15 minutes give 235 and are raised to 300. The cap at 1e6 is applied before rounding, so
  // a huge duration cannot overflow the int.
  const double hauteur = minutes / 15.0 * (c0.height() / 42.0) + 15;
  boite.geometrie = QRect(c.left() + 30, haut, c0.width() - 60, std::max(300, int(std::lround(std::min(hauteur, 1e6)))));
  return boite;
}

// The match is case-sensitive, and accepts the spelling "tout les" as well.
bool ReveilleRecurrents(const QString& detail) {
  return detail.contains(QStringLiteral("tous les ")) || detail.contains(QStringLiteral("tout les ")) || detail.contains(QStringLiteral("chaque "));
}

TextesDetail TextesDuDetail(const QString& texte) {
  const int p = PositionTiret(texte);
  TextesDetail t;
  // The position counts from 1 and the separator has three characters, so the body starts at p +
  // 2: for "Durand - appel", p is 7 and index 9 begins "appel".
  t.corps = p == 0 ? texte : texte.mid(p + 2);
  t.titre = texte.left(p);
  if (t.titre.isEmpty()) t.titre = TypeEvenement(texte);
  return t;
}

// A panel that would pass the limit is set flush against it: left 9000 and width 4000 with a limit
// of 12000 give 8000.
int GaucheDuDetail(int gaucheVoulue, int largeurPanneau, int limite) {
  return gaucheVoulue + largeurPanneau > limite ? limite - largeurPanneau : gaucheVoulue;
}

EtatMenu EtatDuMenu(const QString& texteCadre, const QString& detailStocke) {
  EtatMenu etat;
  // Above 3 means at least three characters stand before the separator.
  etat.consulterSociete = PositionTiret(texteCadre) > 3;
  etat.marquerRealise = !detailStocke.contains(Evenements::kTacheExecutee);
  return etat;
}

DetailEvenement LireDetailEvenement(Base& base, qint64 num) {
  DetailEvenement d;
  Enregistrements ligne = base.OuvrirEnregistrements(QStringLiteral("SELECT Detail, NumSoc FROM Evenements WHERE Num = ?"), {num});
  if (!ligne.EstOuvert() || ligne.EstFin()) return d;
  // Set only once a row is read, which tells an event with an empty detail from one not found.
  d.trouve = true;
  d.detail = ligne.Texte(QStringLiteral("Detail"));
  if (!ligne.EstNul(QStringLiteral("NumSoc"))) d.numSoc = ligne.Entier(QStringLiteral("NumSoc"));
  return d;
}

// A text ending in 14:30 ends in "à 14H30, " here; a day without a time only gains "Le " and the
// comma.
QString TexteNouvelleAction(const QString& dateSousCurseur) {
  QString s = dateSousCurseur;
  s.replace(u' ', QStringLiteral(" à "));
  s.replace(u':', u'H');
  return QStringLiteral("Le ") + s + QStringLiteral(", ");
}

}  // namespace Calendrier
