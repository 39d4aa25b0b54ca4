/*
 * Builds the week and month drawings of the calendar as plain data, from journal rows read with
 * SQL and from cached recurring events. A selection function reads the rows latest first, then the
 * matching drawing function filters them, places them and emits boxes. The week works in two
 * stages: events, desktop appointments and recurring events claim quarter-hour slots in that
 * order, as text records joined by ";", and then the records are split again into boxes. The month
 * has no slots: each box goes straight into its day's cell, below the boxes already laid there.
 */
#include "agenda/TraceCalendrier.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Logs.h"
#include "core/Traduction.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"

#include <QHash>
#include <QLocale>
#include <climits>
#include <cmath>

namespace Calendrier {

namespace {

const QString kFinLigne = QStringLiteral("\r\n");
const QString kMarquePlanning = QStringLiteral("\r\nPlanning");
const QString kInscription = QStringLiteral("Inscription de ");
const QString kRecurrent = QStringLiteral("Recurrent");

struct Couleur {
  const char16_t* libelle;
  char16_t lettre;
};
// The type labels as the readers of free text give them, before translation.
constexpr Couleur kCouleurs[] = {
    {u"Contact téléphonique", u'B'},    {u"Facturation / Règlement", u'R'}, {u"Bon de commande / Devis", u'R'},
    {u"Congés", u'J'},                  {u"Rendez-vous / Entretien", u'V'}, {u"Réunion", u'V'},
    {u"Formation", u'V'},
};

// Fixed to French, so that day and month names do not follow the system's locale.
QLocale Francais() { return QLocale(QLocale::French, QLocale::France); }

QDate JourDeTexte(const QString& texte) {
  const std::optional<QDateTime> lue = Dates::LireDate(texte.trimmed());
  return lue ? lue->date() : QDate();
}

QDateTime InstantDeTexte(const QString& texte) {
  const std::optional<QDateTime> lue = Dates::LireDate(texte.trimmed());
  return lue ? *lue : QDateTime();
}

// The store's "YYYY-MM-DD HH:MM:SS", read by position: the drawing reads
// two per row.
QDateTime InstantDeBase(const QString& texte) {
  // Text of any other length goes through Qt's parser, which gives an invalid instant when the
  // format does not match.
  if (texte.size() != 19) return QDateTime::fromString(texte, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  const auto n = [&](int debut, int longueur) { return QStringView(texte).mid(debut, longueur).toInt(); };
  const QDate jour(n(0, 4), n(5, 2), n(8, 2));
  const QTime heure(n(11, 2), n(14, 2), n(17, 2));
  return jour.isValid() && heure.isValid() ? QDateTime(jour, heure) : QDateTime();
}

// A number as the records write it: a blank in front of a positive one.
QString NombreEnregistre(qint64 n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); }

// Monday 1 ... Sunday 7 from the day words' numbering, Sunday 1 ... Saturday 7.
int JourDepuisNumeroSemaine(int numero) { return (numero + 5) % 7 + 1; }

}  // namespace

bool NomDeLaLigne(const LigneEvenement& ligne, QString& nom) {
  nom.clear();
  // The company is tested before the category: a row without one, or with a negative number, is
  // kept with an empty name.
  if (ligne.numSoc.isNull() || ligne.numSoc.toLongLong() < 0) return true;
  if (ligne.categorie == Evenements::kSupprime) return false;
  nom = NomSociete(ligne.raisonSociale);
  return true;
}

QString TexteCourtSemaine(const QString& detail) { return NettoyerDetail(detail).left(100); }

QString TexteBoiteSemaine(const QString& nom, const QString& type, const QString& texte) {
  return nom.isEmpty() ? texte : nom + QStringLiteral(" - ") + type + kFinLigne + texte;
}

QString ColonnesDesVues() {
  // The test NumSoc >= 0 sits in the join and not in a WHERE clause, so rows without a company
  // stay in the result, with null company columns. The blank at the end separates the text from
  // the clause that callers append.
  return QStringLiteral(
      "SELECT e.Num, e.NumSoc, e.DateEvenement, e.DateCreationEvt, e.Detail, s.RaisonSociale, s.Categorie "
      "FROM Evenements e LEFT JOIN Societes s ON e.NumSoc >= 0 AND s.Num = e.NumSoc ");
}

Selection LireSelection(Base& base, const QString& sql, const QVariantList& parametres) {
  Selection selection;
  Enregistrements lignes = base.OuvrirEnregistrements(sql, parametres);
  if (!lignes.EstOuvert()) {
    // A query that does not open gives no rows and is marked interrupted, so the caller can tell
    // it from an empty period.
    selection.interrompue = true;
    return selection;
  }
  // Looked up once before the loop. A negative index means that the query lacks the column, and
  // the field then keeps its default.
  const int colonneUtilisateur = lignes.IndexChamp(QStringLiteral("Utilisateur"));
  const int colonneSociete = lignes.IndexChamp(QStringLiteral("NumSociete"));
  for (; !lignes.EstFin(); lignes.Suivant()) {
    LigneEvenement ligne;
    if (colonneUtilisateur >= 0) ligne.utilisateur = lignes.Texte(colonneUtilisateur);
    if (colonneSociete >= 0) ligne.societeTrouvee = !lignes.Champ(colonneSociete).isNull();
    ligne.num = lignes.Entier(QStringLiteral("Num"));
    // A null company number stays a null QVariant instead of becoming 0, which would count as a
    // company number.
    if (!lignes.EstNul(QStringLiteral("NumSoc"))) ligne.numSoc = lignes.Entier(QStringLiteral("NumSoc"));
    ligne.date = InstantDeBase(lignes.Texte(QStringLiteral("DateEvenement")));
    ligne.creation = InstantDeBase(lignes.Texte(QStringLiteral("DateCreationEvt")));
    ligne.detail = lignes.Texte(QStringLiteral("Detail"));
    ligne.raisonSociale = lignes.Texte(QStringLiteral("RaisonSociale"));
    ligne.categorie = lignes.Texte(QStringLiteral("Categorie"));
    selection.lignes << ligne;
  }
  // A row that cannot be read ends the reading; what was read is drawn.
  if (lignes.Erreur().EstErreur()) {
    selection.interrompue = true;
    Logs::LogErreur(QStringLiteral("FormNewCal.ChargerCalendrier"), lignes.Erreur().code, lignes.Erreur().description);
  }
  return selection;
}

namespace {

// Built during static initialisation. This is sound because the function returns a literal and
// reads no other global.
const QString kColonnes = ColonnesDesVues();

// The week's slots being filled, with the overflow lists of the days.
class Semaine {
 public:
  // Keeps a reference, so the drawing must outlive this object. Days are 1 (Monday) to 7 here, and
  // the arrays are indexed by day - 1.
  explicit Semaine(TraceSemaine& trace) : m_trace(trace) {}

  void Deborder(int jour, const QString& dateTexte, const QString& type) {
    // Takes the time by position: "11/03/2026 09:30" gives "09:30". A text of 11 characters or
    // fewer gives an empty time.
    QString libelle = type;
    libelle.replace(QStringLiteral("Bon de commande"), QStringLiteral("BDC"));
    m_trace.reste[jour - 1] += dateTexte.mid(11, 5) + u' ' + libelle + kFinLigne;
    m_trace.loupe[jour - 1] = true;
  }
  // An entry pushed or covered out of the drawn rows goes to the overflow.
  void DeborderCase(int jour, Case& c) {
    // Empty slots and "o" marks are left as they are: an "o" is only the tail of another event and
    // has no line of its own to list. For an entry, fields 2 and 1 of the record are the date and
    // the type.
    if (!c.EstEntree()) return;
    const QStringList champs = c.texte.split(u';');
    Deborder(jour, champs.value(2), champs.value(1));
    c = Case();
  }
  // No bounds are checked: the day must be 1 to 7 and the row 0 to 45.
  Case& At(int jour, int ligne) { return m_trace.cases[jour - 1][ligne]; }

  // The event of that many minutes starting at the row covers the slots
  // below it; entries already there are pushed down one row at each step.
  void Prolonger(int jour, int ligne, int minutes) {
    // The event's own row stands for the first 15 minutes, so covering begins at 30. With 60
    // minutes from row 4 (09:00), s takes 30, 45 and 60 and rows 5, 6 and 7 are covered; with 15
    // minutes nothing is. The loop stops at row 44.
    int k = 1;
    for (int s = 30; s <= minutes && ligne + k < kLignesSemaine - 1; s += 15, ++k) {
      const int r = ligne + k;
      if (r < 40) {
        // Looks for the first free slot from r down, so that only the unbroken run of taken slots
        // moves and anything after a gap stays in place.
        int x = 0;
        while (r + x < kLignesSemaine - 1 && !At(jour, r + x).texte.isEmpty()) ++x;
        // Copies from the bottom up, otherwise each slot would be overwritten before it had moved.
        // When no slot was free, the run reaches row 45, which is not drawn, and the next line
        // moves an entry found there to the overflow.
        for (int j = r + x - 1; j >= r; --j) At(jour, j + 1) = At(jour, j);
        DeborderCase(jour, At(jour, kLignesSemaine - 1));
      } else {
        // From row 40 on nothing is pushed any more: an entry in the way goes straight to the
        // overflow list.
        DeborderCase(jour, At(jour, r));
      }
      // One character is enough to make the slot count as taken, yet too short for EstEntree, so
      // no box is drawn for it.
      At(jour, r) = Case{QStringLiteral("o"), false, QString()};
    }
  }

 private:
  TraceSemaine& m_trace;
};

// The field order is a contract with the drawing loop and DeborderCase, which read by position. A
// ";" inside a field would shift all those after it, which is why company names and appointment
// subjects have theirs replaced.
QString EnregistrementCase(const QStringList& champs) { return champs.join(u';'); }

}  // namespace

QDate LundiAffiche(const QDate& consultee) {
  const int w = consultee.dayOfWeek() % 7 + 1;  // Sunday 1 ... Saturday 7
  // Wednesday 11/03/2026 has w = 4 and goes back 2 days to the 9th; Sunday 15/03/2026 has w = 1
  // and goes forward to the 16th.
  return consultee.addDays(2 - w);
}

int DecalageMois(const QDate& premierJour) {
  // March 2026 begins on a Sunday: 1 - 2 = -1, brought to 6 hidden cells.
  int decalage = premierJour.dayOfWeek() % 7 + 1 - 2;
  if (decalage < 0) decalage += 7;
  return decalage;
}

int LigneDeLHeure(const QDateTime& instant) {
  const QTime t = instant.time();
  if (!t.isValid() || t == QTime(0, 0)) return 0;
  // Rounding down matters before 08:00: 07:50 gives -0.67, which floor makes -1, while a plain
  // cast would give row 0. 09:30 gives 6.
  return int(std::floor(((t.hour() - 8) + t.minute() / 60.0) * 4));
}

QString NomSociete(const QString& raisonSociale) {
  QString nom = raisonSociale;
  nom.remove(QStringLiteral("PARTICULIER "));
  // The week's records are joined by ";".
  nom.replace(u';', u',');
  return nom.left(14);
}

QString LettreForte(const QString& libelle) {
  for (const Couleur& c : kCouleurs)
    if (libelle == QStringView(c.libelle)) return QString(QChar(c.lettre));
  return QString();
}

QString LettreLegere(const QString& libelle) {
  const QString forte = LettreForte(libelle);
  return forte.isEmpty() ? QStringLiteral("g") : forte.toLower();
}

QString CouleurSemaine(const QString& libelle, const QDate& jour, const QString& detail, const QDate& aujourdhui) {
  // Only days before today are light for their date; today's events stay strong until they are
  // marked done.
  const bool pale = (jour.isValid() && jour < aujourdhui) || detail.contains(Evenements::kTacheExecutee);
  if (pale) return LettreLegere(libelle);
  const QString forte = LettreForte(libelle);
  return forte.isEmpty() ? QStringLiteral("Z") : forte;
}

QString CouleurMois(const QString& libelle) {
  for (const Couleur& c : kCouleurs)
    if (libelle == Traduire(QString::fromUtf16(c.libelle))) return QString(QChar(c.lettre));
  return QString();
}

QString CouleurMoisRecurrent(const QString& libelle) {
  const QString source = TraduireInverse(libelle);
  if (source == u"Bon de commande / Devis") return QStringLiteral("B");
  return LettreForte(source);
}

Selection SelectionSemaine(Base& base, const QString& login, const QDate& debut, const Filtre& filtre) {
  // History entries have equal event and creation dates. They are left out in SQL unless a box
  // needs them, and TracerSemaine then sorts them by type.
  const bool historique = filtre[2] || filtre[3] || filtre[4] || filtre[5];
  const QString sql = kColonnes +
                      QStringLiteral("WHERE e.Utilisateur IN (?, ?, ?) AND e.DateEvenement >= ? AND e.DateEvenement < ? ") +
                      (historique ? QString() : QStringLiteral("AND e.DateEvenement IS NOT e.DateCreationEvt ")) +
                      QStringLiteral("ORDER BY e.DateEvenement DESC");
  // The values must follow the order of the question marks. The upper bound is the next Monday and
  // is excluded, so the whole of Sunday is read whatever the time.
  return LireSelection(base, sql, {login, Evenements::kTous, Evenements::kPlanning, Dates::DateSQL(debut), Dates::DateSQL(debut.addDays(7))});
}

Selection SelectionMois(Base& base, const QString& login, const QDate& consultee) {
  // Any day of the month will do as input: the range runs from its 1st to the 1st of the next
  // month, excluded.
  const QDate premier(consultee.year(), consultee.month(), 1);
  const QString sql = kColonnes + QStringLiteral(
                                      "WHERE e.Utilisateur IN (?, ?) AND e.DateEvenement >= ? AND e.DateEvenement < ? "
                                      "AND e.DateEvenement IS NOT e.DateCreationEvt ORDER BY e.DateEvenement DESC");
  return LireSelection(base, sql, {login, Evenements::kTous, Dates::DateSQL(premier), Dates::DateSQL(premier.addMonths(1))});
}

TraceSemaine TracerSemaine(const QList<LigneEvenement>& lignes, const Demande& demande, const GeometrieSemaine& grille) {
  TraceSemaine trace;
  trace.debut = LundiAffiche(demande.consultee);
  trace.fin = trace.debut.addDays(7);
  const QLocale fr = Francais();
  trace.legende = QStringLiteral("Semaine du ") + fr.toString(trace.debut, QStringLiteral("dd MMM")) + QStringLiteral(" au ") +
                  fr.toString(trace.fin.addDays(-1), QStringLiteral("dd MMM yyyy"));
  for (int d = 0; d < 7; ++d) {
    const QDate jour = trace.debut.addDays(d);
    trace.nomsJours[d] = TraitementChaines::NomPropre(Traduire(fr.toString(jour, QStringLiteral("dddd"))));
    trace.datesJours[d] = fr.toString(jour, QStringLiteral("dd MMMM"));
  }
  // The column height is shared by 44 rows. Monday's column gives the measure for all seven days.
  const int hauteurLigne = qRound(grille.colonnes[0].height() / 44.0);
  Semaine semaine(trace);

  for (const LigneEvenement& ligne : lignes) {
    const QString type = TypeEvenement(ligne.detail);
    // Equal dates mark a history entry, which counts as done; a planned event is done only when
    // its Detail carries the done mark.
    const bool planifie = ligne.date != ligne.creation;
    const bool realise = !planifie || ligne.detail.contains(Evenements::kTacheExecutee);
    const bool inscription = ligne.detail.contains(kInscription) &&
                             (type == u"Evènement" || type == u"Formation" || type == u"Réunion");
    const bool montre = (planifie && realise && demande.filtre[0]) || (planifie && !realise && demande.filtre[1]) ||
                        (!planifie && type.contains(QStringLiteral("tél")) && demande.filtre[2]) ||
                        (!planifie && type.contains(QStringLiteral("-mail")) && demande.filtre[3]) ||
                        (!planifie && !type.contains(QStringLiteral("tél")) && !type.contains(QStringLiteral("mail")) && demande.filtre[4]);
    if (!montre) continue;
    QString nom;
    if (!NomDeLaLigne(ligne, nom)) continue;
    const int jour = ligne.date.date().dayOfWeek();
    // An invalid date has weekday 0 and would index before the first day.
    if (jour < 1) continue;
    int rang = LigneDeLHeure(ligne.date);
    // A length that does not fit a count of minutes is a long one.
    int minutes = InterpreterDuree(ligne.detail).value_or(INT_MAX);
    bool planning = false;
    // Over 1000 minutes the event holds a short slot instead of filling the column; the flag later
    // gives its box a fixed height.
    if (minutes > 1000) {
      minutes = 15;
      planning = true;
    }
    // On a screen lower than 12000 twips a 15-minute event, the shortened long ones included,
    // covers a second slot.
    if (minutes == 15 && grille.hauteurEcran < 12000) minutes = 30;
    if (inscription) continue;
    const QString dateTexte = Evenements::TexteDateEtHeure(ligne.date);
    // Rows 0 to 40 accept a start, that is 08:00 up to 18:14, and midnight as row 0. Other times
    // are only listed in the overflow.
    if (rang < 0 || rang >= 41) {
      semaine.Deborder(jour, dateTexte, type);
      continue;
    }
    while (!semaine.At(jour, rang).texte.isEmpty() && rang < 41) ++rang;
    // An event that finds no room is listed, and covers no slot.
    if (rang == 41) {
      semaine.Deborder(jour, dateTexte, type);
      continue;
    }
    const QString texte = TexteCourtSemaine(ligne.detail) + (planning ? kMarquePlanning : QString());
    semaine.At(jour, rang) = Case{EnregistrementCase({nom, type, dateTexte, NombreEnregistre(minutes), texte, NombreEnregistre(ligne.num),
                                                      ligne.numSoc.isNull() ? QString() : NombreEnregistre(ligne.numSoc.toLongLong())}),
                                  planning, ligne.detail};
    // Rows come latest first, so later events are usually placed already, and covering the slots
    // of this one pushes them down.
    semaine.Prolonger(jour, rang, minutes);
  }

  // The desktop calendar's appointments: a slot already taken hides one;
  // event and company numbers -1, which no row has.
  for (const RendezVousSemaine& r : demande.rendezVousOutlook) {
    if (r.debut.date() < trace.debut || r.debut.date() >= trace.fin) continue;
    const int jour = r.debut.date().dayOfWeek();
    const int rang = LigneDeLHeure(r.debut);
    // Unlike an event, an appointment that finds its slot taken, even by an "o", or starts outside
    // the rows is dropped without an overflow line.
    if (rang < 0 || rang >= 41 || !semaine.At(jour, rang).texte.isEmpty()) continue;
    const int minutes = qMax(r.minutes, 15);
    // The record's fields are separated by ";".
    const QString sujet = QString(r.sujet).replace(u';', u',');
    semaine.At(jour, rang) = Case{EnregistrementCase({QStringLiteral("[Outlook] ") + sujet, TypeEvenement(sujet),
                                                      Evenements::TexteDateEtHeure(r.debut), NombreEnregistre(minutes),
                                                      sujet, NombreEnregistre(-1), NombreEnregistre(-1)}),
                                  false, sujet};
    // Only the starting slot had to be free: a longer appointment still pushes down the entries
    // below it.
    semaine.Prolonger(jour, rang, minutes);
  }

  // Recurring events count as tasks to do, so box 1 alone governs them here.
  if (demande.filtre[1]) {
    for (const QString& element : demande.recurrents) {
      const QStringList champs = element.split(u',');
      // Pieces by position: number, company number, user, first date, weekday number, creation,
      // end, text.
      if (champs.size() != 8 || champs.at(2) != demande.utilisateurAffiche) continue;
      const QDate fin = JourDeTexte(champs.at(6));
      const QDateTime creation = InstantDeTexte(champs.at(5));
      const QDateTime premiere = InstantDeTexte(champs.at(3));
      const int numeroJour = champs.at(4).toInt();
      if (!fin.isValid() || !creation.isValid() || !premiere.isValid() || numeroJour < 1 || numeroJour > 7) continue;
      // Keeps the event only if it ends after the next Monday and was created before the shown
      // Monday at 00:00.
      if (!(fin > trace.fin) || !(creation.addDays(7) < QDateTime(trace.fin, QTime(0, 0)))) continue;
      // On the weekday of its day word, from its first date on.
      const int jour = JourDepuisNumeroSemaine(numeroJour);
      // Weekday number 4 (Wednesday) becomes day 3, two days after the shown Monday; a week before
      // the first date is skipped.
      if (trace.debut.addDays(jour - 1) < premiere.date()) continue;
      int rang = LigneDeLHeure(premiere);
      const QString type = TypeEvenement(champs.at(7));
      const int minutes = InterpreterDuree(type).value_or(30);
      if (rang < 0 || rang >= 45) continue;
      while (!semaine.At(jour, rang).texte.isEmpty() && rang < 44) ++rang;
      // The search stops at row 44 even when it is taken. An entry there goes to the overflow and
      // the recurring event takes its place.
      semaine.DeborderCase(jour, semaine.At(jour, rang));
      semaine.At(jour, rang) = Case{EnregistrementCase({kRecurrent, type, champs.at(3), NombreEnregistre(minutes), champs.at(7), champs.at(0), champs.at(1)}),
                                    false, champs.at(7)};
      semaine.Prolonger(jour, rang, minutes);
    }
  }

  const QRect& colonne0 = grille.colonnes[0];
  const int basColonne = colonne0.top() + colonne0.height();
  for (int jour = 1; jour <= 7; ++jour) {
    // Runs after all placing is finished, since each placement can still move earlier entries.
    for (int rang = 0; rang <= 44; ++rang) {
      const Case& c = trace.cases[jour - 1][rang];
      if (!c.EstEntree()) continue;
      const QStringList f = c.texte.split(u';');
      if (f.size() < 7) continue;
      Boite boite;
      boite.data = f.at(5).trimmed().toInt();
      const QRect& colonne = grille.colonnes[jour - 1];
      const int haut = colonne0.top() + 30 + rang * hauteurLigne;
      // With rows of 250 twips, 60 minutes give 4 x 250 - 20 = 980; 15 minutes give 230, raised to
      // the minimum of 250.
      int hauteur = qMax(qRound(f.at(3).trimmed().toDouble() / 15.0 * hauteurLigne - 20), 250);
      if (c.planning) hauteur = 1234;
      // Cuts the box so that it ends 30 twips above the bottom of the column.
      if (haut + hauteur > basColonne) hauteur = basColonne - haut - 30;
      boite.geometrie = QRect(colonne.left() + 30, haut, colonne.width() - 60, hauteur);
      boite.texte = TexteBoiteSemaine(f.at(0), f.at(1), f.at(4));
      // Reads the full Detail, because the done mark may lie beyond the 100 characters kept in the
      // record.
      boite.couleur = CouleurSemaine(f.at(1), JourDeTexte(f.at(2)), c.detail, demande.aujourdhui);
      boite.detail = c.detail;
      boite.recurrent = f.at(0) == kRecurrent;
      trace.boites << boite;
    }
  }
  return trace;
}

TraceMois TracerMois(const QList<LigneEvenement>& lignes, const Demande& demande, const GeometrieMois& grille) {
  TraceMois trace;
  trace.debut = LundiAffiche(demande.consultee);
  const QLocale fr = Francais();
  trace.legende = fr.toString(demande.consultee, QStringLiteral("MMMM yyyy"));
  const QDate premier(demande.consultee.year(), demande.consultee.month(), 1);
  trace.decalage = DecalageMois(premier);
  const int nbJours = premier.daysInMonth();
  for (int i = 0; i < 42; ++i) {
    const int jour = i - trace.decalage + 1;
    trace.numeros[i] = i < trace.decalage ? QString() : QString::number(jour);
    // Cells 7 to 26 need no test: cell 26 is at most day 27, which every month has. Later cells
    // are numbered past the month's end but hidden.
    trace.visibles[i] = i < 7 ? i >= trace.decalage : (i < 27 || jour <= nbJours);
  }
  const int hauteurCase = grille.cellules[0].height();
  // The boxes already laid, by left edge: only they can share a cell.
  QHash<int, QList<int>> parGauche;
  // Finds the top of a new box in a cell. One pass is enough because boxes are listed in the order
  // they were laid, so their offsets are met in rising order.
  const auto Empiler = [&](int haut, int gauche) {
    int decalage = 0;
    for (const int index : parGauche.value(gauche)) {
      if (trace.boites.at(index).geometrie.top() != haut + decalage) continue;
      // In a cell 1500 high the offsets are 0, 255, 510 and 765. At 765, past half the height, the
      // next is 1500 - 255 - 60 = 1185, and further boxes pile up there.
      decalage = decalage < hauteurCase - decalage ? decalage + 255 : hauteurCase - 255 - 60;
    }
    return haut + decalage;
  };

  for (const LigneEvenement& ligne : lignes) {
    // Here a row created at or after its own date also counts as done, not only one with equal
    // dates.
    const bool realise = ligne.creation >= ligne.date || ligne.detail.contains(Evenements::kTacheExecutee);
    if (!((realise && demande.filtre[0]) || (!realise && demande.filtre[1]))) continue;
    QString nom;
    if (!NomDeLaLigne(ligne, nom)) continue;
    const int jour = ligne.date.date().day();
    const int cellule = trace.decalage + jour - 1;
    // An invalid date has day 0 and is skipped, which also protects the index jour - 1 below.
    if (jour < 1 || cellule < 0 || cellule > 41) continue;
    const QRect& cj = grille.cellules[cellule];
    // Cells are relative to the month frame, so its origin is added.
    const int gauche = grille.origine.x() + cj.left() + 30;
    const int haut = Empiler(grille.origine.y() + cj.top() + 40, gauche);
    Boite boite;
    boite.data = qint32(ligne.num);
    boite.geometrie = QRect(gauche, haut, cj.width() - 60, 270);
    const QString texte = NettoyerDetail(ligne.detail);
    boite.texte = nom.isEmpty() ? texte : nom + QStringLiteral(" - ") + texte;
    const QString type = TypeEvenement(ligne.detail);
    trace.textesLignes[jour - 1] += nom + QStringLiteral(" - ") + type + QStringLiteral("<br>");
    boite.couleur = CouleurMois(type);
    boite.detail = ligne.detail;
    // The index is taken before the box is appended, when the size is still the position it will
    // get.
    parGauche[gauche] << int(trace.boites.size());
    trace.boites << boite;
  }

  for (const QString& element : demande.recurrents) {
    const QStringList champs = element.split(u',');
    if (champs.size() < 8 || champs.at(2) != demande.login) continue;
    const QDate premiere = JourDeTexte(champs.at(3));
    const QDate creation = JourDeTexte(champs.at(5));
    const QDate fin = JourDeTexte(champs.at(6));
    const int numeroJour = champs.at(4).toInt();
    if (!premiere.isValid() || !creation.isValid() || !fin.isValid()) continue;
    const QString type = TypeEvenement(champs.at(7));
    const QString couleur = CouleurMoisRecurrent(type);
    for (int i = 0; i < 42; ++i) {
      // Both tests are needed: cells before day 1 have no number, and those after the last day
      // have one but are hidden.
      if (!trace.visibles[i] || trace.numeros[i].isEmpty()) continue;
      const QDate d = premier.addDays(trace.numeros[i].toInt() - 1);
      // On its day word's weekday, from its first date (and creation day) to its end.
      if (d.dayOfWeek() % 7 + 1 != numeroJour || d > fin || d < creation || d < premiere) continue;
      const QRect& cj = grille.cellules[i];
      const int gauche = grille.origine.x() + cj.left() + 30;
      Boite boite;
      boite.data = champs.at(0).toInt();
      // Below the day's boxes, as they stack, so that it hides none of them.
      boite.geometrie = QRect(gauche, Empiler(grille.origine.y() + cj.top() + 40, gauche), cj.width() - 60, 255);
      boite.texte = champs.at(7);
      boite.couleur = couleur;
      boite.detail = champs.at(7);
      boite.recurrent = true;
      // Registered like the journal's boxes, so that the next recurring event on the same day
      // stacks below this one.
      parGauche[gauche] << int(trace.boites.size());
      trace.boites << boite;
    }
  }
  return trace;
}

}  // namespace Calendrier
