/*
 * Turns rows of the Evenements table into rows and bars on a strip of days, as plain data with no
 * widget involved. SelectionPlanning reads the candidates sorted by company and date;
 * TracerPlanning walks them once, drops those EstTracee refuses and lays the others against the
 * previous bar, so it needs that order. DebutPlanning gives day zero for the query bounds and the
 * bar offsets. BandeJours works out the same day for itself, so the two must change together.
 */
#include "agenda/TracePlanning.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Traduction.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"

#include <QLocale>
#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <optional>

namespace Calendrier {

namespace {

const QString kParticulier = QStringLiteral("PARTICULIER ");
const QString kTagProcessus = QStringLiteral("(PRC");
const QString kDeclencheur = QStringLiteral("Déclencheur");
const QString kDuree = QStringLiteral("Durée");
const QString kFinLigne = QStringLiteral("\r\n");
// A length beyond any bar: the bar is cut at Image2 long before.
constexpr qint64 kJoursMax = 100000;

const QString kColonnesPlanning = QStringLiteral(
    "SELECT e.Num, e.NumSoc, e.DateEvenement, e.DateCreationEvt, e.Detail, e.Utilisateur, s.RaisonSociale, s.Categorie, "
    "s.Num AS NumSociete FROM Evenements e LEFT JOIN Societes s ON s.Num = e.NumSoc ");

// A row whose creation date is unknown counts as planned, as in the week.
const QString kPlanifie = QStringLiteral("(e.DateCreationEvt IS NULL OR e.DateEvenement > e.DateCreationEvt)");

// The month's colours, but quotes and orders take the telephone's blue.
QString LettrePlanning(const QString& type) {
  if (type == Traduire(QStringLiteral("Bon de commande / Devis"))) return QStringLiteral("B");
  return CouleurMois(type);
}

QString SansParticulier(QString nom) { return nom.remove(kParticulier); }

// The text of a bar: after the heading line of a quick entry, its next two lines.
QString TexteBarre(const QString& detail) {
  // Without the kEcrit mark the text is kept whole. With it, lines A, B, C and D give B and C, and
  // a text of one line gives an empty bar text.
  if (!detail.contains(Evenements::kEcrit)) return detail;
  static const QRegularExpression kLignes(QStringLiteral("\r?\n"));
  const QStringList lignes = detail.split(kLignes);
  QString texte = lignes.value(1);
  if (lignes.size() > 2) texte += kFinLigne + lignes.at(2);
  return texte;
}

}  // namespace

QDate DebutPlanning(const QDate& consultee) {
  // Qt counts Monday 1 to Sunday 7; the remainder moves Sunday to the front. A Wednesday gives w =
  // 4 and goes back 10 days: 3 to its own Sunday, then 7 more.
  const int w = consultee.dayOfWeek() % 7 + 1;  // Sunday 1 ... Saturday 7
  return consultee.addDays(-w - 6);
}

int LargeurBandeJours(int gauche, int limite) {
  // The integer division drops the part column: from 2375 to 14900 there are 12525 twips, so 39
  // columns and 12285 twips.
  return limite > gauche ? (limite - gauche) / kLargeurJourPlanning * kLargeurJourPlanning : 0;
}

QString LegendePlanning(const QDate& debut) {
  const QLocale fr(QLocale::French, QLocale::France);
  return QStringLiteral("Du ") + fr.toString(debut, QStringLiteral("dd MMM")) + QStringLiteral(" au ") +
         fr.toString(debut.addDays(31), QStringLiteral("dd MMM yyyy"));
}

QString BandeJours(const QDate& consultee) {
  const int w = consultee.dayOfWeek() % 7 + 1;
  QString bande;
  bande.reserve((63 + w) * 3);
  for (int i = -(w + 6); i <= 56; ++i) bande += QString::number(consultee.addDays(i).day()).rightJustified(3, u' ');
  return bande;
}

Selection SelectionPlanning(Base& base, const DemandePlanning& demande) {
  const QDate s = DebutPlanning(demande.consultee);
  const QString debut = Dates::DateSQL(s);
  const QString avant = Dates::DateSQL(s.addDays(-60));
  const QString apres = Dates::DateSQL(s.addDays(60));
  if (demande.ModeProcessus()) {
    const QString sql = kColonnesPlanning +
                        QStringLiteral("WHERE (e.Utilisateur IN (?, ?) AND e.DateEvenement > ? AND e.DateEvenement < ?) "
                                       "OR (e.Utilisateur = ? AND ") +
                        kPlanifie + QStringLiteral(" AND e.DateEvenement > ?) ORDER BY e.NumSoc, e.DateEvenement");
    return LireSelection(base, sql, {Evenements::kPlanning, Evenements::kSysteme, avant, apres, demande.utilisateurAffiche, debut});
  }
  const QString sql = kColonnesPlanning +
                      QStringLiteral("WHERE e.DateEvenement > ? AND e.Utilisateur IN (?, ?) AND ("
                                     "(e.Utilisateur = ? AND e.DateEvenement > ? AND e.DateEvenement < ?) OR (") +
                      kPlanifie + QStringLiteral(" AND e.DateEvenement > ?)) ORDER BY e.NumSoc, e.DateEvenement");
  // The bound 31 days before the consulted date is nearer than avant, at least 67 days before it,
  // so it decides how far back the shared entries go.
  return LireSelection(base, sql,
                       {Dates::DateSQL(demande.consultee.addDays(-31)), Evenements::kPlanning, demande.utilisateurAffiche,
                        Evenements::kPlanning, avant, apres, debut});
}

bool EstTracee(const LigneEvenement& ligne, const DemandePlanning& demande) {
  const bool processus = demande.ModeProcessus();
  const bool planning = ligne.utilisateur.compare(Evenements::kPlanning, Qt::CaseInsensitive) == 0;
  const QString& detail = ligne.detail;
  const bool executee = detail.contains(Evenements::kTacheExecutee);
  if (ligne.numSoc.isNull()) return false;
  // An event from before the first day needs a duration in its text, since only a length can carry
  // its bar into the strip.
  if (processus && ligne.date.date() < DebutPlanning(demande.consultee) && !detail.contains(kDuree)) return false;
  if (detail.contains(Evenements::kPrive) && ligne.utilisateur.compare(demande.login, Qt::CaseInsensitive) != 0) return false;
  if (!planning && executee && !demande.filtre[0]) return false;
  if (!planning && !executee && !demande.filtre[1]) return false;
  if (!planning && detail.contains(kTagProcessus) && !processus) return false;
  if (processus && !detail.contains(kDeclencheur)) return false;
  if (ligne.societeTrouvee && ligne.categorie == Evenements::kSupprime) return false;
  // An undated task lies on its marked day, whatever today is.
  return !Evenements::EstSansDate(ligne.date);
}

qint64 JoursDeDuree(std::optional<int> minutes) {
  // A length that does not fit a count of minutes is the longest one.
  const double jours = double(minutes.value_or(INT_MAX)) / 1440.0;
  // Under the default rounding mode 720 minutes give 0, 2160 give 2 and 3600 also give 2. A
  // missing duration gives 1491308 days, which TracerPlanning cuts to kJoursMax.
  return qint64(std::nearbyint(jours));
}

bool BarreVisible(const QRect& geometrie, const GeometriePlanning& grille) {
  return geometrie.left() < grille.gaucheImage2 && geometrie.top() > grille.cadre.top() + 200 &&
         geometrie.top() < grille.cadre.top() + grille.cadre.height() - 200;
}

TracePlanning TracerPlanning(const QList<LigneEvenement>& lignes, const DemandePlanning& demande, const GeometriePlanning& grille,
                             const QDate& aujourdhui) {
  TracePlanning trace;
  trace.debut = DebutPlanning(demande.consultee);
  trace.legende = LegendePlanning(trace.debut);
  trace.bande = BandeJours(demande.consultee);
  trace.gaucheAujourdhui = int(trace.debut.daysTo(aujourdhui) * kLargeurJourPlanning + grille.largeurListe);

  // The name of the company of the last charted event that had a company
  // row; none before the first, so that a first company without a name
  // still gets its row.
  std::optional<QString> comparaison;
  for (const LigneEvenement& ligne : lignes) {
    if (!EstTracee(ligne, demande)) continue;
    const QString nom = ligne.societeTrouvee ? ligne.raisonSociale : kNomIndetermine;
    const QString libelle = SansParticulier(nom);
    const qint64 numSoc = ligne.numSoc.toLongLong();
    const bool memeSociete = ligne.societeTrouvee && comparaison && *comparaison == nom;
    // A change of name, not of number, starts a row, so neighbouring companies of one name share
    // it. Events without a company row get a row each.
    if (!comparaison || *comparaison != nom || !ligne.societeTrouvee) trace.lignes << LignePlanning{libelle, numSoc};

    qint64 o = trace.debut.daysTo(ligne.date.date());
    const qint64 duree = qMin(JoursDeDuree(InterpreterDuree(ligne.detail)), kJoursMax);
    qint64 l = duree;
    // The days before the strip are taken off: an event begun 3 days early with a length of 5 is
    // drawn at day 0 for 2 days.
    if (o < 0) {
      l += o;
      o = 0;
    }
    const int r = int(trace.lignes.size());
    // A zero length, from a short duration or from the cut above, is drawn as one day. A negative
    // one ended earlier and gets no bar.
    if (l == 0) l = 1;
    if (l > 0 && r >= 0) {
      Boite boite;
      boite.data = qint32(ligne.num);
      const int gauche = int(o * kLargeurJourPlanning + grille.largeurListe + grille.cadre.left() - 15);
      // One day gives 330 twips, two give 645. At kJoursMax the width is 31500015, still within an
      // int.
      int largeur = int(l * kLargeurJourPlanning + 15);
      // With the edge at 14900, a bar of 960 twips at 14330 is cut to 570. One that starts at or
      // beyond the edge keeps its width and is marked not visible.
      if (gauche < grille.gaucheImage2 && gauche + largeur > grille.gaucheImage2) largeur = grille.gaucheImage2 - gauche;
      int haut = grille.cadre.top() + r * kHauteurLignePlanning + 90;
      boite.texte = TexteBarre(ligne.detail);
      boite.couleur = LettrePlanning(TypeEvenement(ligne.detail));
      boite.detail = ligne.detail;
      if (!trace.barres.isEmpty()) {
        Boite& precedente = trace.barres.last().boite;
        // A one-day bar is too narrow for its text.
        if (precedente.geometrie.width() == 330) precedente.texte.prepend(kFinLigne);
        // Overlapping the company's previous bar: one row down, a row of its own.
        if (memeSociete && precedente.geometrie.left() + precedente.geometrie.width() - 30 > gauche) {
          // The 30 twips taken off let successive days share a row: a one-day bar at 5510 counts
          // up to 5810, and the next day starts at 5825. The extra entry keeps the row count, from
          // which the next r is taken, in step with the lowered bar.
          haut += kHauteurLignePlanning;
          trace.lignes << LignePlanning{libelle, numSoc};
        }
      }
      boite.geometrie = QRect(gauche, haut, largeur, kHauteurBarre);
      // The record tells the event's own span, even when its bar was cut at the first day.
      const qint64 jours = qMax<qint64>(duree, 1);
      QString societe = libelle;
      societe.replace(u';', u',');
      // Written before the bar is added, so the size is that bar's index; the stop at kBarresMax
      // keeps it inside the list.
      trace.textesLignes[trace.barres.size()] = societe + u';' + Evenements::TexteDateEtHeure(ligne.date) + u';' +
                                                Evenements::TexteDateEtHeure(ligne.date.addDays(jours)) + u';' +
                                                QString::number(jours);
      trace.barres << BarrePlanning{boite, BarreVisible(boite.geometrie, grille)};
    }
    if (ligne.societeTrouvee) comparaison = nom;
    if (trace.barres.size() >= kBarresMax) {
      trace.plafond = true;
      break;
    }
  }
  return trace;
}

}  // namespace Calendrier
