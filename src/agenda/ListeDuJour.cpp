/*
 * Turns one day's planned actions into panel rows, passing through plain text records on the way.
 * ConstruireListe reads the events, sorts them into three classes, writes each as a keyed record
 * and fills the first rows in class order, then adds the login's recurring events below. The
 * ListeDuJour it returns keeps the records and one reading index per class. Defiler goes on from
 * those indexes, so it needs a list that ConstruireListe has filled. The slide and counter
 * functions share none of that state and work from their arguments alone.
 */
#include "agenda/ListeDuJour.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"

namespace Agenda {

namespace {

// Written after each record, so a split leaves one empty element at the end; the nb counts, not
// the list sizes, bound the reading.
const QString kSuivant = QStringLiteral("-nextEvent-");

// The part of the text between two keys: before the later, then after the
// earlier.
QString Entre(const QString& texte, const QString& avant, const QString& apres) {
  QString partie = texte;
  // The cut at the later key comes first, so the earlier key is looked for only in what precedes
  // it: "NumSoc=12NumEvt=34TitreAction=" read between NumSoc= and NumEvt= gives "12". A missing
  // key leaves its side uncut.
  const qsizetype fin = partie.indexOf(apres);
  if (fin >= 0) partie.truncate(fin);
  const qsizetype debut = partie.indexOf(avant);
  return debut >= 0 ? partie.mid(debut + avant.size()) : partie;
}

// A text that cannot be read gives an invalid date, which AjouterRecurrents takes as no limit on
// that side.
QDate JourDeTexte(const QString& texte) {
  const std::optional<QDateTime> lue = Dates::LireDate(texte.trimmed());
  return lue ? lue->date() : QDate();
}

// Places the next record of the first list that still has one in row i.
void Placer(ListeDuJour& liste, int i) {
  if (i >= kNombreLignes) return;
  if (liste.indexPrioritaires < liste.nbPrioritaires)
    liste.lignes[i] = LigneDeLEnregistrement(liste.prioritaires.at(liste.indexPrioritaires++), kCouleurPrioritaire);
  else if (liste.indexNormales < liste.nbNormales)
    liste.lignes[i] = LigneDeLEnregistrement(liste.normales.at(liste.indexNormales++), kCouleurNormale);
  else if (liste.indexRealisees < liste.nbRealisees)
    liste.lignes[i] = LigneDeLEnregistrement(liste.realisees.at(liste.indexRealisees++), kCouleurRealisee);
}

// Places the next record in row i for the scroll: after the last record of
// the last list that has any, the lists start again from their first.
void PlacerCyclique(ListeDuJour& liste, int i) {
  if (liste.indexPrioritaires < liste.nbPrioritaires) {
    liste.lignes[i] = LigneDeLEnregistrement(liste.prioritaires.at(liste.indexPrioritaires++), kCouleurPrioritaire);
    // The indexes go back to 0 as soon as the last record is placed, so the next call finds one.
    // With 7 actions and five rows shown, the first fill places records 1 to 5, two clicks bring 6
    // and 7, and the third brings 1 again.
    if (liste.indexPrioritaires == liste.nbPrioritaires && liste.nbNormales == 0 && liste.nbRealisees == 0)
      liste.indexPrioritaires = 0;
  } else if (liste.indexNormales < liste.nbNormales) {
    liste.lignes[i] = LigneDeLEnregistrement(liste.normales.at(liste.indexNormales++), kCouleurNormale);
    if (liste.indexNormales == liste.nbNormales && liste.nbRealisees == 0) liste.indexPrioritaires = liste.indexNormales = 0;
  } else if (liste.indexRealisees < liste.nbRealisees) {
    liste.lignes[i] = LigneDeLEnregistrement(liste.realisees.at(liste.indexRealisees++), kCouleurRealisee);
    if (liste.indexRealisees == liste.nbRealisees) liste.indexPrioritaires = liste.indexNormales = liste.indexRealisees = 0;
  }
}

// The login's recurring events that fall on the day and are not listed yet;
// the weekday is the recurrence's own day word (field 4).
void AjouterRecurrents(ListeDuJour& liste, const QDate& jour, const QString& login, const QStringList& recurrents) {
  // Qt numbers Monday 1 to Sunday 7, while the entries count from Sunday: Sunday gives 7 % 7 + 1 =
  // 1, Monday 2, Saturday 7.
  const int jourSemaine = jour.dayOfWeek() % 7 + 1;
  for (const QString& entree : recurrents) {
    const QStringList champs = entree.split(u',');
    // The size test stands first because the reads below go up to field 7.
    if (champs.size() != 8 || champs.at(2) != login || champs.at(4).toInt() != jourSemaine) continue;
    const QDate debut = JourDeTexte(champs.at(5));
    const QDate fin = JourDeTexte(champs.at(6));
    // Both limits belong to the recurrence: an event still falls on its first and last day.
    if ((debut.isValid() && jour < debut) || (fin.isValid() && jour > fin)) continue;
    bool dejaListe = false;
    // compteur goes on counting after the rows are full, hence the second bound.
    for (int i = 0; i < liste.compteur && i < kNombreLignes; ++i)
      dejaListe = dejaListe || (liste.lignes.at(i).numSoc == champs.at(1) && liste.lignes.at(i).numEvt == champs.at(0));
    if (dejaListe) continue;
    if (liste.compteur < kNombreLignes)
      liste.lignes[liste.compteur] = {QStringLiteral("Evenement récurrent "), champs.at(7), champs.at(1), champs.at(0), kCouleurNormale, true};
    liste.trouve = true;
    ++liste.compteur;
  }
}

}  // namespace

QString Enregistrement(const QString& numSoc, qint64 numEvt, const QString& titre, const QString& texte) {
  return QStringLiteral("NumSoc=") + numSoc + QStringLiteral("NumEvt=") + QString::number(numEvt) + QStringLiteral("TitreAction=") +
         titre + QStringLiteral("TexteAction=") + texte;
}

QString TexteDeLAction(const QString& detail) {
  QString texte;
  for (const QString& ligne : detail.split(QStringLiteral("\r\n"))) {
    if (ligne.size() <= 1 || ligne.contains(QStringLiteral("Planification")) || ligne.contains(QStringLiteral("Processus")) ||
        ligne.contains(QStringLiteral("(OTL")))
      continue;
    texte += ligne + QStringLiteral("\r\n");
  }
  texte.replace(u':', u' ');
  // The colons must be blanks before this pass: "a : b" then holds three blanks in a row, of which
  // two remain.
  texte.replace(QStringLiteral("  "), QStringLiteral(" "));
  return texte;
}

Classe ClasseDeLAction(const QString& detail) {
  // The done mark is tested first, so a finished action leaves the priority class even when its
  // text says urgent.
  if (detail.contains(Evenements::kTacheExecutee)) return Classe::Realisee;
  const QString majuscules = detail.toUpper();
  // A long text or a " PAS " between blanks cancels the word found: "Ce n'est pas urgent" stays
  // Normale.
  if ((majuscules.contains(QStringLiteral("IMPORTANT")) || majuscules.contains(QStringLiteral("URGENT"))) && detail.size() < 300 &&
      !majuscules.contains(QStringLiteral(" PAS ")))
    return Classe::Prioritaire;
  return Classe::Normale;
}

Ligne LigneDeLEnregistrement(const QString& enregistrement, const QColor& couleur) {
  Ligne ligne;
  ligne.titre = Entre(enregistrement, QStringLiteral("TitreAction="), QStringLiteral("TexteAction="));
  const qsizetype texte = enregistrement.indexOf(QStringLiteral("TexteAction="));
  // 12 is the length of "TexteAction=". The text is the last part of the record, so it runs to the
  // end without a closing key.
  ligne.texte = texte >= 0 ? enregistrement.mid(texte + 12) : QString();
  ligne.numSoc = Entre(enregistrement, QStringLiteral("NumSoc="), QStringLiteral("NumEvt="));
  ligne.numEvt = Entre(enregistrement, QStringLiteral("NumEvt="), QStringLiteral("TitreAction="));
  ligne.couleur = couleur;
  ligne.visible = true;
  return ligne;
}

ListeDuJour ConstruireListe(Base& base, const QDate& jour, const QString& utilisateur, const QString& login,
                            const QStringList& recurrents) {
  ListeDuJour liste;
  // The day is a half-open range, so an event at midnight of the next day is left out. Events
  // dated no later than their creation are left out too. The left join keeps the actions that have
  // no company.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT e.Num, e.NumSoc, e.Detail, s.RaisonSociale FROM Evenements e "
                     "LEFT JOIN Societes s ON s.Num = e.NumSoc AND e.NumSoc > 0 "
                     "WHERE e.DateEvenement >= ? AND e.DateEvenement < ? AND (e.Utilisateur = ? OR e.Utilisateur = ?) "
                     "AND e.DateEvenement > e.DateCreationEvt ORDER BY e.DateEvenement, e.Utilisateur"),
      {Dates::DateSQL(jour), Dates::DateSQL(jour.addDays(1)), utilisateur, Evenements::kTous});
  QString textes[3];
  for (; lignes.EstOuvert() && !lignes.EstFin(); lignes.Suivant()) {
    liste.trouve = true;
    const QString detail = lignes.Texte(QStringLiteral("Detail"));
    QString titre = lignes.Texte(QStringLiteral("RaisonSociale")) + QStringLiteral(" - ") + TypeEvenement(detail);
    // TexteDeLAction drops the lines holding this word, so the title is where the row still shows
    // it.
    if (detail.left(9) == u"Processus") titre += QStringLiteral(" (Processus)");
    const QString enregistrement = Enregistrement(lignes.EstNul(QStringLiteral("NumSoc")) ? QString() : lignes.Texte(QStringLiteral("NumSoc")),
                                                  lignes.Entier(QStringLiteral("Num")), titre, TexteDeLAction(detail));
    const Classe classe = ClasseDeLAction(detail);
    // The values of Classe are the indexes of textes, in the order used by the three splits below;
    // reordering the enum would mix the lists.
    textes[int(classe)] += enregistrement + kSuivant;
    (classe == Classe::Prioritaire ? liste.nbPrioritaires : classe == Classe::Normale ? liste.nbNormales : liste.nbRealisees)++;
  }
  if (liste.nbPrioritaires > 0) liste.prioritaires = textes[0].split(kSuivant);
  if (liste.nbNormales > 0) liste.normales = textes[1].split(kSuivant);
  if (liste.nbRealisees > 0) liste.realisees = textes[2].split(kSuivant);
  if (liste.trouve) {
    // Above five actions the rows 0 to 4 are filled. Up to five, the loop makes one turn more than
    // there are actions: with 3, derniereLigne is 3, row 3 finds no record and stays hidden,
    // compteur ends at 4 and the recurring events start at row 4. A day without actions leaves
    // compteur at 0, so they start at row 0.
    liste.derniereLigne = liste.Total() > 5 ? 4 : liste.Total();
    for (int i = 0; i <= liste.derniereLigne; ++i) {
      ++liste.compteur;
      Placer(liste, i);
    }
  }
  AjouterRecurrents(liste, jour, login, recurrents);
  return liste;
}

void Defiler(ListeDuJour& liste) {
  if (liste.Total() <= 5) return;
  liste.nbLignesVisibles = 0;
  for (int i = 0; i < 5; ++i) liste.nbLignesVisibles += liste.lignes.at(i).visible ? 1 : 0;
  for (int i = 0; i <= liste.derniereLigne && i < 5; ++i) {
    // Going upwards, each row copies the one below before that one is overwritten. Row 4 has no
    // such neighbour and takes a new record.
    if (i < liste.derniereLigne && liste.nbLignesVisibles == 5) {
      liste.lignes[i] = liste.lignes.at(i + 1);
      liste.lignes[i].visible = true;
    } else {
      PlacerCyclique(liste, i);
    }
  }
}

QList<int> GlissementSortie(bool jourPlusTot) {
  QList<int> gauches;
  for (int x = 0; x <= 3000; x += 300) gauches << (jourPlusTot ? -x : x);
  return gauches;
}

QList<int> GlissementEntree(bool jourPlusTot) {
  QList<int> gauches;
  for (int x = 3000; x >= 0; x -= 300) gauches << (jourPlusTot ? x : -x);
  return gauches;
}

Compteur CompteurRestantes(int total, int realisees) {
  if (total <= 0) return {};
  // Each top is 60 twips above the row after the last action: 3 actions give 6000, where
  // HautLigne(3) is 6060. From five actions on it stays at 8160. The return above keeps the index
  // from being -1.
  static const int kHauts[] = {3840, 4920, 6000, 7080, 8160};
  return {QString::number(total - realisees) + QStringLiteral(" / ") + QString::number(total) +
              (total == 1 ? QStringLiteral(" action restante") : QStringLiteral(" action(s) restante(s)")),
          kHauts[std::min(total, 5) - 1]};
}

}  // namespace Agenda
