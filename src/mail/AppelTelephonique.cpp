/*
 * Follows one outgoing call from choosing a number to its row in the journal. RemplirNumeros sorts
 * the formatted numbers into columns, Composer dials one and starts the summary, Issue adds the
 * outcome, and Tic and Terminer write the event. m_evenement links those two: -1 until a row
 * exists, then the number of the row that Terminer rewrites. The time comes from the caller, and
 * the database is opened anew for each write.
 */
#include "mail/AppelTelephonique.h"

#include "core/JournalEvenements.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"

#include <QLocale>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Works on the formatted number: "(0)6" or "(0)7" may stand anywhere, while a plain "06" must
// begin within the first four characters, as in "06 12 34 56 78" (position 0).
bool EstMobile(const QString& affiche) {
  if (affiche.contains(QStringLiteral("(0)6")) || affiche.contains(QStringLiteral("(0)7"))) return true;
  const qsizetype position = affiche.indexOf(QStringLiteral("06"));
  return position >= 0 && position < 4;
}

// Text that is blank or not a whole number gives 0, the value for no company.
qint64 NumeroSociete(const QString& texte) {
  bool ok = false;
  const qint64 num = texte.trimmed().toLongLong(&ok);
  return ok ? num : 0;
}

}  // namespace

bool AppelTelephonique::RemplirNumeros(const QString& lignes, const QString& telephoneSociete) {
  for (const QString& ligne : lignes.split(kCRLF)) {
    if (ligne.size() <= 5 || TraitementChaines::ValeurEnTete(ligne) <= 9) continue;
    const QString affiche = m_formater(ligne);
    m_numeros[EstMobile(affiche) ? Mobile : LigneFixe] = affiche;
  }
  if (!telephoneSociete.isEmpty()) m_numeros[Standard] = m_formater(telephoneSociete);
  // Looks at every column, so a number kept from an earlier call is enough for true.
  return std::any_of(m_numeros.cbegin(), m_numeros.cend(), [](const QString& n) { return !n.isEmpty(); });
}

bool AppelTelephonique::Composer(int colonne, const Numeroteur& numeroter, const QDateTime& maintenant) {
  const QString numero = m_numeros.at(colonne);
  // A refused dialling leaves the summary and the running state as they were.
  if (!numeroter(numero)) return false;
  m_resume = QStringLiteral("Appel vers le ") + numero + QStringLiteral(" (") + m_contact + u')' + kCRLF +
             QStringLiteral("Début : ") + maintenant.toString(QStringLiteral("HH'H'mm"));
  m_enCours = true;
  return true;
}

// An index outside 3 to 8 gives an empty text; Issue then adds only a line break.
QString AppelTelephonique::Phrase(int index, const QString& contact) {
  switch (index) {
    case 3: return QStringLiteral("Ligne occupée");
    case 4: return QStringLiteral("Est intéressé mais reprendra contact par lui-même");
    case 5: return QStringLiteral("Pas de réponse");
    case 6: return QStringLiteral("Message laissé sur répondeur");
    case 7: return QStringLiteral("Réponse mais ") + contact + QStringLiteral(" est absent");
    case 8: return QStringLiteral("N'est pas intéressé");
    default: return QString();
  }
}

void AppelTelephonique::Issue(int index) {
  m_resume += kCRLF + Phrase(index, m_contact);
  m_enCours = false;
}

void AppelTelephonique::Tic(const QString& societeAffichee, const QDateTime& maintenant) {
  m_secondes = m_secondes.value_or(0) + 1;
  // The count passes 2 only once, so a failed write here is not tried again by later ticks;
  // Terminer then adds the row itself.
  if (*m_secondes != 2 || m_evenement != -1) return;
  auto base = OuvrirBase();
  if (!base) return;
  const QString quand = Horloge::TexteBase(maintenant);
  const qint64 societe = NumeroSociete(societeAffichee);
  JournalEvenements::Entree entree;
  entree.numSoc = societe;
  entree.dateEvenement = quand;
  entree.dateCreation = quand;
  entree.utilisateur = Principale::Utilisateur();
  entree.detail = QStringLiteral("Appel téléphonique vers ") + m_contact + QStringLiteral("(initialisation)");
  entree.dtMAJ = quand;
  const std::optional<qint64> num = JournalEvenements::Ajouter(*base, entree);
  if (!num) return;
  m_evenement = *num;
  // Set only once the row exists, so Terminer keeps this company even if another is shown by then.
  m_societe = societe;
}

// The duration in French ("Durée :2,50 minute(s)"), whatever the default locale.
QString AppelTelephonique::DetailFinal() const {
  // Dividing by 60.0 keeps the fraction: 150 seconds give 2.5, written "2,50"; without a tick it
  // is "0,00".
  const double minutes = m_secondes.value_or(0) / 60.0;
  return QStringLiteral("Appel téléphonique") + kCRLF + m_resume + kCRLF + QStringLiteral("Durée :") +
         QLocale(QLocale::French).toString(minutes, 'f', 2) + QStringLiteral(" minute(s)");
}

bool AppelTelephonique::Terminer(const QString& societeAffichee, const QDateTime& maintenant) {
  if (m_resume.isEmpty()) return false;
  auto base = OuvrirBase();
  if (!base) return false;
  const QString quand = Horloge::TexteBase(maintenant);
  const qint64 societe = m_societe.value_or(NumeroSociete(societeAffichee));
  JournalEvenements::Entree entree;
  entree.numSoc = societe;
  entree.dateEvenement = quand;
  entree.dateCreation = quand;
  entree.utilisateur = Principale::Utilisateur();
  entree.detail = DetailFinal();
  entree.dtMAJ = quand;
  if (m_evenement != -1) {
    const ValeurLue existe = base->Valeur(QStringLiteral("SELECT Num FROM Evenements WHERE Num = ?"), {m_evenement});
    // A failed look-up is not a missing row: going on could add a second event for the same call.
    if (existe.Echec()) return false;
    // The call's first row is rewritten with the same columns.
    if (existe.Trouvee())
      return JournalEvenements::Modifier(*base, m_evenement,
                                         {entree.numSoc, entree.dateEvenement, entree.dateCreation, entree.utilisateur,
                                          entree.detail, entree.dtMAJ});
  }
  // No first row yet, or it was deleted meanwhile: the call is written anew.
  const std::optional<qint64> num = JournalEvenements::Ajouter(*base, entree);
  if (!num) return false;
  // Remembered so that a further Terminer rewrites this row instead of adding another.
  m_evenement = *num;
  return true;
}
