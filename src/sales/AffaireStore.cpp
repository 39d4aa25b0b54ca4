/*
 * Stores a deal as "name=value" lines in the Detail text of an event, and records the outcome the
 * user picks for it. Saving goes from EnregistrerSiModifiee to EnregistrerAffaire, which checks
 * the values, builds the text with TexteAffaire and adds or modifies the event. LireTexte reads
 * back the slots, contact and company from that text, so the two must change together.
 * ChoisirIssue works apart from the deal's text: in one transaction it updates the documents, the
 * user's recent indication and the company's marker.
 */
#include "sales/AffaireStore.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/EcritureFinance.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "sales/CacheAffaires.h"
#include "sales/MarqueurAffaire.h"

#include <QStringList>

namespace AffaireStore {

namespace {

const QString kFinLigne = QStringLiteral("\r\n");

QString SurUneLigne(QString texte) {
  // The pair goes first so that it becomes one blank and not two. A break left in a name would end
  // its line early when LireTexte splits the text.
  texte.replace(kFinLigne, QStringLiteral(" "));
  texte.replace(u'\r', u' ');
  texte.replace(u'\n', u' ');
  return texte;
}

// The deal's start date plus one day, at midnight; today stands for a start
// date that cannot be read.
QString DateEvenementAffaire(const QString& dateDebut) {
  const std::optional<QDateTime> debut = Dates::LireDate(dateDebut);
  const QDate jour = debut && debut->date().isValid() ? debut->date() : Horloge::Aujourdhui();
  return Dates::DateSQL(jour.addDays(1));
}

// A LIKE pattern matching the texts that begin with saisie, taken literally.
QString MotifDebut(QString saisie) {
  // The backslash must be doubled first, or those added for % and _ would be doubled too. "50%"
  // becomes "50\%%"; the query has to declare ESCAPE '\'.
  saisie.replace(u'\\', QStringLiteral("\\\\"));
  saisie.replace(u'%', QStringLiteral("\\%"));
  saisie.replace(u'_', QStringLiteral("\\_"));
  return saisie + u'%';
}

// The earlier of the list date and the deal's start, as a base date; an
// invalid value when neither is a date.
QVariant BorneDocuments(const FormAffairesEtat& etat) {
  std::optional<QDate> borne;
  for (const QString& texte : {etat.DateDeb, etat.DateDebut}) {
    const std::optional<QDateTime> date = Dates::LireDate(texte);
    // A date that cannot be read is passed over, so the other one alone sets the limit.
    if (!date || !date->date().isValid()) continue;
    if (!borne || date->date() < *borne) borne = date->date();
  }
  return borne ? QVariant(Dates::DateSQL(*borne)) : QVariant();
}

// An empty list means that no row matched; nullopt means a failure. A read that breaks off midway
// also gives nullopt, so a partial list is not taken for the whole.
std::optional<QList<qint64>> Nums(Base& base, const QString& sql, const QVariantList& parametres) {
  Enregistrements lignes = base.OuvrirEnregistrements(sql, parametres);
  if (!lignes.EstOuvert()) return std::nullopt;
  QList<qint64> nums;
  for (; !lignes.EstFin(); lignes.Suivant()) nums << lignes.Champ(0).toLongLong();
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return nums;
}

bool EcrireEtatDocuments(Base& base, const FormAffairesEtat& etat, const QString& texte) {
  // The deal's own document is taken whatever its date, but it must still belong to the company
  // and be of one of the three types. The numbers are all read before the first write.
  const std::optional<QList<qint64>> documents = Nums(
      base,
      QStringLiteral("SELECT Num FROM Finance WHERE NumSoc = ? AND (DateCreation >= ? OR Num = ?) AND "
                     "(TypeDocument LIKE 'prop%' OR TypeDocument = 'devis' COLLATE NOCASE OR TypeDocument LIKE 'bon de%')"),
      {etat.NumSoc, BorneDocuments(etat), etat.NumFinance});
  if (!documents) return false;
  for (const qint64 num : *documents) {
    EcritureFinance::Document document;
    document.num = num;
    document.numSoc = etat.NumSoc;
    document.valeurs = {{QStringLiteral("Etat"), texte}};
    // Stops at the first failure with earlier documents already written, so the caller must hold a
    // transaction.
    if (!EcritureFinance::Ecrire(base, document).ecrit) return false;
  }
  return true;
}

}  // namespace

// Empty slots get no line, and the contact and company are put on one line each, because the text
// is read back line by line.
QString TexteAffaire(const FormAffairesEtat& etat) {
  QString valeurs;
  for (const ChampsAffaire::Emplacement& slot : etat.champs)
    if (!slot.valeur.isEmpty()) valeurs += slot.nom + u'=' + slot.valeur + kFinLigne;
  return kEntete + kFinLigne + kFinLigne + kLigneReference + etat.ReferenceAffaire + kFinLigne + valeurs + kFinLigne +
         kFinLigne + kLigneContact + TraitementChaines::SansBlancs(SurUneLigne(etat.NomContactAss)) + kFinLigne +
         kLigneSociete + SurUneLigne(etat.RaisonSocialeAss);
}

void LireTexte(const QString& detail, FormAffairesEtat& etat) {
  for (const QString& ligne : detail.split(kFinLigne)) {
    const qsizetype egal = ligne.indexOf(u'=');
    // A line counts only with something on both sides of the sign. The value is what stands
    // between the first and second "=": "a=b=c" would give "b", which is why VerifierValeur
    // refuses the sign in a value.
    if (egal > 0 && egal < ligne.size() - 1) {
      const QStringList morceaux = ligne.split(u'=');
      // A slot without a line in the text keeps the value it had in etat; nothing is cleared here.
      for (ChampsAffaire::Emplacement& slot : etat.champs)
        if (slot.nom == morceaux[0]) slot.valeur = morceaux[1];
    }
    // The cut uses the length of the constant TexteAffaire writes; a new length would shift the
    // cut in texts already stored.
    if (ligne.startsWith(u"Contact associé"))
      etat.NomContactAss = TraitementChaines::SansBlancs(ligne.mid(kLigneContact.size()));
    if (ligne.startsWith(u"De la société")) etat.RaisonSocialeAss = ligne.mid(kLigneSociete.size());
  }
}

// When it returns false, etat has not been touched.
bool LireAffaire(Base& base, qint64 numEvenement, FormAffairesEtat& etat) {
  const ValeurLue detail = base.Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {numEvenement});
  if (!detail.Trouvee()) return false;
  LireTexte(detail.valeur.toString(), etat);
  return true;
}

QString VerifierValeur(const QString& valeur) { return valeur.contains(u'=') ? kTexteEgalRefuse : QString(); }

// Returns the number of the event written, or nullopt when a value is refused or the database
// fails; nothing is written for a refused value.
std::optional<qint64> EnregistrerAffaire(Base& base, qint64 numEvenement, FormAffairesEtat& etat) {
  QStringList refusees;
  QString refus;
  for (const ChampsAffaire::Emplacement& slot : etat.champs) {
    const QString texte = VerifierValeur(slot.valeur);
    if (texte.isEmpty()) continue;
    refus = texte;
    // Name and value together identify a refusal, so another wrong value in the same slot is
    // announced again.
    refusees << slot.nom + u'\x1f' + slot.valeur;
  }
  if (!refusees.isEmpty()) {
    // Said once for the same values: the autosave asks every second.
    if (refusees != etat.ValeursRefusees) AfficherMessage(refus, 0);
    etat.ValeursRefusees = refusees;
    return std::nullopt;
  }
  // Forgotten once all values pass, so the same mistake made later gets its message again.
  etat.ValeursRefusees.clear();
  const ValeurLue existe = base.Valeur(QStringLiteral("SELECT Num FROM Evenements WHERE Num = ?"), {numEvenement});
  // A failed lookup must not pass for a missing event, or the deal would be added a second time.
  if (existe.Echec()) return std::nullopt;
  const QString maintenant = Horloge::MaintenantTexteBase();
  const QString dateEvenement = DateEvenementAffaire(etat.DateDebut);
  const QString detail = TexteAffaire(etat);
  if (existe.AucuneLigne()) {
    CacheAffaires::Supprimer();
    JournalEvenements::Entree entree;
    entree.numSoc = etat.NumSoc;
    entree.dateEvenement = dateEvenement;
    entree.dateCreation = maintenant;
    entree.utilisateur = Principale::Utilisateur();
    entree.detail = detail;
    entree.dtMAJ = maintenant;
    const std::optional<qint64> num = JournalEvenements::Ajouter(base, entree);
    if (!num) return std::nullopt;
    // Keeps the new number, so that the next save through EnregistrerSiModifiee modifies this
    // event instead of adding another.
    etat.NumEvtAff = *num;
    return num;
  }
  JournalEvenements::Modification modification;
  modification.numSoc = etat.NumSoc;
  modification.dateEvenement = dateEvenement;
  modification.dateCreation = maintenant;
  modification.utilisateur = Principale::Utilisateur();
  modification.detail = detail;
  modification.dtMAJ = maintenant;
  if (!JournalEvenements::Modifier(base, numEvenement, modification)) return std::nullopt;
  etat.NumEvtAff = numEvenement;
  return numEvenement;
}

bool DoitEnregistrer(const FormAffairesEtat& etat) { return etat.NumSoc > 0 && etat.AffaireModifiee; }

bool EnregistrerSiModifiee(Base& base, FormAffairesEtat& etat) {
  if (!DoitEnregistrer(etat)) return false;
  // Tests whether a number came back, not its value. On failure the flag stays set, so the next
  // call tries again.
  if (!EnregistrerAffaire(base, etat.NumEvtAff, etat)) return false;
  etat.AffaireModifiee = false;
  return true;
}

Suggestions SuggererContacts(Base& base, const QString& saisie) {
  Suggestions suggestions;
  // A single character searches nothing.
  if (saisie.size() <= 1) return suggestions;
  const QString motif = MotifDebut(saisie);
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, Nom, Prenom FROM Contacts WHERE Nom LIKE ? ESCAPE '\\' OR Prenom LIKE ? ESCAPE '\\' "
                     "ORDER BY Nom, Prenom"),
      {motif, motif});
  if (!lignes.EstOuvert()) return suggestions;
  for (; !lignes.EstFin(); lignes.Suivant())
    suggestions.entrees.append({lignes.Entier(QStringLiteral("Num")), lignes.Texte(QStringLiteral("Nom")).toUpper() +
                                                                          u' ' +
                                                                          TraitementChaines::NomPropre(lignes.Texte(QStringLiteral("Prenom")))});
  suggestions.visible = !suggestions.entrees.isEmpty();
  suggestions.hauteur = suggestions.entrees.size() < 15 ? 250 * int(suggestions.entrees.size()) : 3000;
  return suggestions;
}

// coche is the state before the change: a ticked box clears the marker and an unticked one writes
// kSuivie. The result is the new state, or nullopt when the write failed and the box should stay
// as it is.
std::optional<bool> Suivre(Base& base, qint64 numSoc, bool coche) {
  if (!MarqueurAffaire::Ecrire(base, numSoc, coche ? QString() : MarqueurAffaire::kSuivie)) return std::nullopt;
  return !coche;
}

// Deletes no event and no document: the company is only marked as not being a deal. False stands
// for a declined question as well as for a failed write.
bool SupprimerAffaire(Base& base, qint64 numSoc) {
  if (AfficherMessage(kQuestionSuppression, 1) != Reponse::Ok) return false;
  return MarqueurAffaire::Ecrire(base, numSoc, MarqueurAffaire::kPasUneAffaire);
}

std::array<QColor, 3> Indicateurs(int coche) {
  std::array<QColor, 3> couleurs = kPale;
  // Any index outside 0 to 2 leaves the three colours pale; ChoisirIssue relies on this for its
  // index 3.
  if (coche >= 0 && coche < 3) couleurs[coche] = kAllume[coche];
  return couleurs;
}

Issue ChoisirIssue(Base& base, const FormAffairesEtat& etat, int index) {
  Issue issue;
  if (etat.NumSoc <= 0 || index < 0 || index > 3) {
    issue.decocher = true;
    return issue;
  }
  // Set before the writes, so the caller receives the colours even when ecrit reports a failure.
  issue.indicateurs = Indicateurs(index);
  const QString& texte = kIssues[index];
  const QString login = Principale::Utilisateur();
  const QDateTime maintenant = Horloge::Maintenant();

  // From here on, a return before Valider leaves the transaction unconfirmed, so the documents,
  // events and marker are not confirmed separately.
  Transaction transaction(base);
  if (!transaction.EstOuverte()) return issue;
  if (etat.NumFinance > 0 && !EcrireEtatDocuments(base, etat, texte)) return issue;
  // Finds this user's indications for the company dated within the last day, to be replaced.
  // Picking outcome 0 and then 1 an hour later removes the first and leaves only the second; older
  // ones and those of other users stay.
  const std::optional<QList<qint64>> indications =
      Nums(base,
           QStringLiteral("SELECT Num FROM Evenements WHERE NumSoc = ? AND DateEvenement > ? AND Detail LIKE "
                          "'Indication : %' AND Utilisateur = ?"),
           {etat.NumSoc, Horloge::TexteBase(maintenant.addDays(-1)), login});
  if (!indications || !JournalEvenements::Supprimer(base, *indications)) return issue;
  // An outcome with an empty text adds no event: the recent indication is simply removed, and the
  // empty text still goes to the marker.
  if (!texte.isEmpty()) {
    JournalEvenements::Entree entree;
    entree.numSoc = etat.NumSoc;
    entree.dateEvenement = Horloge::TexteBase(maintenant);
    entree.dateCreation = entree.dateEvenement;
    entree.utilisateur = login;
    entree.detail = QStringLiteral("Indication : ") + texte;
    entree.dtMAJ = entree.dateEvenement;
    if (!JournalEvenements::Ajouter(base, entree)) return issue;
  }
  if (!MarqueurAffaire::Ecrire(base, etat.NumSoc, texte)) return issue;
  issue.ecrit = transaction.Valider();
  return issue;
}

}  // namespace AffaireStore
