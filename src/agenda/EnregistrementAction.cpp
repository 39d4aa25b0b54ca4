/*
 * Prepares an edited action for the journal and writes it: the hour is normalised and read, the
 * text gets its header, CR LF line ends and Outlook link, and the row is then updated through
 * JournalEvenements. The helpers on texts and times touch no database; the writing functions log
 * their failures and report them as false. Events of one automatic process are tied together by a
 * label inside their Detail, which EtiquetteProcessus extracts and RangsChaine searches for.
 */
#include "agenda/EnregistrementAction.h"

#include "agenda/ReglesAction.h"
#include "core/Base.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"

namespace EnregistrementAction {

namespace {

// Hands the result through so that callers can return it directly. It must run right after the
// statement concerned, while DerniereErreur still describes it.
bool Journaliser(Base& base, const char* ou, bool reussi) {
  if (!reussi) Logs::LogErreur(QString::fromLatin1(ou), base.DerniereErreur().code, base.DerniereErreur().description);
  return reussi;
}

}  // namespace

// True while the text is still just its opening: "Le 12/03/2026 à 09H30, " has 23 characters and
// its first comma at position 22, the last but one. Anything typed after it breaks the equality.
bool NatureManquante(const QString& texte) {
  // Positions counted from 1, 0 for a text without comma.
  const qsizetype virgule = texte.indexOf(u',') + 1;
  return virgule == texte.size() - 1 && texte.size() < 25;
}

QString NormaliserHeure(const QString& heure) {
  QString h = heure;
  h.replace(u'h', u':').replace(u'H', u':').remove(u' ');
  // "9h" has become "9:" and ends as "9:00"; a bare "14" becomes "14:00". A text whose leading
  // value is not above 0 is left as it is.
  if (TraitementChaines::ValeurEnTete(h) > 0) {
    if (h.endsWith(u':')) h += QStringLiteral("00");
    if (h.size() < 3) h += QStringLiteral(":00");
  }
  return h;
}

std::optional<QTime> HeureEnregistree(const QString& normalisee) {
  // An empty hour box means midnight, not an error.
  if (normalisee.isEmpty()) return QTime(0, 0);
  return ReglesAction::LireHeure(normalisee);
}

// Equal instants do not count as planned: for a creation at 10:00, an action the same day at 10:00
// gives false and at 10:01 true. The agenda's queries use the same strict comparison.
bool Planifiee(const QDateTime& creation, const QDate& jour, const QTime& heure) {
  if (!creation.isValid() || !jour.isValid()) return false;
  return creation.date() < jour || (creation.date() == jour && creation.time() < heure);
}

QString AvecCRLF(const QString& texte) {
  QString t = texte;
  // Existing CR LF pairs are reduced first, otherwise they would turn into CR CR LF; applying the
  // function twice changes nothing more.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  return t;
}

QString DetailStocke(const QString& texte, const QString& lienOutlook) {
  // Without a link nothing is added: a line break at the end would come
  // back on every save, and the done mark would follow an empty line.
  if (lienOutlook.isEmpty()) return AvecCRLF(texte);
  return AvecCRLF(texte) + QStringLiteral("\r\n") + lienOutlook;
}

QString AvecEnTete(const QString& texte, const QString& assigne, const QString& login) {
  // A text that already holds the phrase gets no second header.
  if (assigne == login || texte.contains(QStringLiteral("vous écrit :"))) return texte;
  return login + kEcrit + u'\n' + texte;
}

QString SansLienOutlook(const QString& texte) {
  const qsizetype tag = texte.indexOf(Evenements::kLienOutlook);
  // Everything from the tag to the end is cut, while a line break in front of the tag stays.
  return tag < 0 ? texte : texte.left(tag);
}

QString EtiquetteProcessus(const QString& texte) {
  const qsizetype marque = texte.indexOf(QStringLiteral("automatique (PRC"));
  if (marque < 0) return QString();
  // 12 skips "automatique" and the blank, so the label starts at its bracket: "automatique (PRC7)"
  // gives "(PRC7)". The closing bracket is kept so that a search for it does not also find
  // "(PRC70)".
  const qsizetype debut = marque + 12;
  const qsizetype fin = texte.indexOf(u')', debut);
  if (fin < 0) return QString();
  return texte.mid(debut, fin - debut + 1);
}

bool EcrireAction(Base& base, const LigneAction& ligne) {
  JournalEvenements::Modification m;
  m.numSoc = ligne.numSoc;
  m.detail = ligne.detail;
  m.utilisateur = ligne.utilisateur;
  if (ligne.information) {
    // An information entry is dated at its creation.
    const ValeurLue creation = base.Valeur(QStringLiteral("SELECT DateCreationEvt FROM Evenements WHERE Num = ?"), {ligne.num});
    if (creation.Echec()) return Journaliser(base, "EcrireAction", false);
    if (creation.Trouvee()) m.dateEvenement = creation.valeur.toString();
  } else {
    m.dateEvenement = Horloge::TexteBase(ligne.dateEvenement);
  }
  if (!JournalEvenements::Modifier(base, ligne.num, m)) {
    Logs::LogErreur(QStringLiteral("EcrireAction"), 0, QStringLiteral("Evènement %1 non écrit").arg(ligne.num));
    return false;
  }
  return true;
}

bool EcrireTexte(Base& base, qint64 num, const QString& detail) {
  return Journaliser(base, "EcrireTexte", JournalEvenements::RemplacerTexte(base, num, detail));
}

QList<qint64> RangsChaine(Base& base, qint64 numSoc, const QString& etiquette) {
  QList<qint64> rangs;
  // In SQLite, instr with an empty search text returns 1, so without this test every event of the
  // company with a Detail would be part of the chain, and SupprimerChaine deletes what is returned
  // here.
  if (etiquette.isEmpty()) return rangs;
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Evenements WHERE NumSoc = ? AND instr(Detail, ?) > 0 ORDER BY Num"), {numSoc, etiquette});
  for (; !lignes.EstFin(); lignes.Suivant()) rangs << lignes.Champ(0).toLongLong();
  return rangs;
}

bool SupprimerChaine(Base& base, qint64 numSoc, const QString& etiquette) {
  // No label means no chain: nothing is deleted or logged, and the caller gets false.
  if (etiquette.isEmpty()) return false;
  return Journaliser(base, "SupprimerChaine", JournalEvenements::Supprimer(base, RangsChaine(base, numSoc, etiquette)));
}

}  // namespace EnregistrementAction
