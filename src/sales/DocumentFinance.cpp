/*
 * Moves a financial document between its row in Finance and the editor's text fields, and runs the
 * actions on it: save, turn into an invoice or credit note, cancel, delete. Charger fills the
 * state from the row. EnregistrerElementFinancier checks the state, settles the company and hands
 * the values to EcritureFinance, which does the writing. Valider wraps that save with its
 * follow-ups, and the actions that create or cancel a document only alter the state before calling
 * it. An empty Num field is what marks a document as new throughout.
 */
#include "sales/DocumentFinance.h"

#include "core/DeclenchementProcessus.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Dates.h"
#include "core/EcritureFinance.h"
#include "core/Fenetres.h"
#include "core/Formats.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"
#include "core/MessageBox.h"
#include "core/Montants.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "import/NomsImport.h"
#include "sales/MontantExact.h"
#include "sales/NomsVentes.h"
#include "sales/RegleColonnes.h"

#include "reporting/NomsRapports.h"
#include "shell/NomsShell.h"

#include <QHash>
#include <QCoreApplication>
#include <QThread>

namespace DocumentFinance {

namespace {

const QString kTable = QStringLiteral("Finance");
const QString kAssistant = QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom);

// Without a configured amount format the pattern stays empty rather than being the bare prefix.
QString MotifMontant(const QString& prefixe) {
  return Principale::FormatMontant.isEmpty() ? QString() : prefixe + Principale::FormatMontant;
}

// A stored value as the editor's field shows it.
QString TexteChamp(const QString& table, const QString& colonne, const QVariant& valeur) {
  // A numeric column is shown as an amount when the schema calls it monetary or its name contains
  // "Montant"; other doubles get the general number format and other integers their plain digits.
  // Text goes through the date conversion.
  if (valeur.typeId() == QMetaType::Double || valeur.typeId() == QMetaType::LongLong) {
    if (Schema::EstColonneMonetaire(table, colonne) || colonne.contains(u"Montant"))
      return Formats::Nombre(valeur.toDouble(), MotifMontant(QStringLiteral("#")));
    return valeur.typeId() == QMetaType::Double ? Formats::NombreGeneral(valeur.toDouble()) : valeur.toString();
  }
  return Formats::TexteDateJet(valeur.toString());
}

// Only the exact text "0" counts as zero; an empty text does not, so Charger does copy it into the
// state.
bool EstZero(const QVariant& valeur) {
  if (valeur.isNull()) return true;
  if (valeur.typeId() == QMetaType::Double || valeur.typeId() == QMetaType::LongLong) return valeur.toDouble() == 0;
  return valeur.toString() == u"0";
}

// NumSoc is set before the company is looked up, so the state keeps it even when no row is found.
void Societe(Base& base, EtatFinance& etat, qint64 numSoc) {
  etat.Definir(QStringLiteral("NumSoc"), QString::number(numSoc));
  Enregistrements societe = base.OuvrirEnregistrements(
      QStringLiteral("SELECT RaisonSociale, Adresse1, CP, Ville FROM Societes WHERE Num = ?"), {numSoc});
  if (societe.EstFin()) return;
  QString nom = societe.Texte(QStringLiteral("RaisonSociale"));
  const qsizetype tel = nom.indexOf(QStringLiteral("Tél"));
  // Drops "Tél" and all that follows: "Garage Tél 01" becomes "Garage ", with the blank kept.
  if (tel >= 0) nom.truncate(tel);
  etat.Definir(QStringLiteral("Soc"), nom);
  etat.Definir(QStringLiteral("DetailSoc"), societe.Texte(QStringLiteral("Adresse1")) + QStringLiteral("\r\n") +
                                                societe.Texte(QStringLiteral("CP")) + u' ' +
                                                societe.Texte(QStringLiteral("Ville")));
  societe.Fermer();
}

// Shows the message and builds the refusal in one step. champ names the field concerned and stays
// empty when no single field is.
Enregistrement Refus(const QString& message, const QString& champ = QString()) {
  AfficherMessage(message, 0);
  return {Resultat::Refuse, champ};
}

// The company named in Soc, 0 when there is none.
qint64 SocieteNommee(Base& base, const QString& nom) {
  // When several companies bear the name, the lowest Num wins. No row leaves an empty value, which
  // converts to 0.
  return base.Valeur(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? ORDER BY Num LIMIT 1"), {nom})
      .valeur.toLongLong();
}

// The quick creation assistant, on its simplified manual entry, with the
// name filled in; waits until it is closed.
void ProposerCreation(const QString& nom) {
  if (!Fenetres::AuPremierPlan(kAssistant)) return;
  Fenetres::Appeler(kAssistant, NomsImport::FormAssistImportSoc::SaisieSimplifiee, nom);
  // Pumps events in a nested loop so the assistant can be used while the caller waits. Other
  // handlers can run in the meantime, and nothing is returned: the caller must look the company up
  // again to learn whether it was created.
  while (Fenetres::FormChargee(kAssistant)) {
    QThread::msleep(10);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// Every column but the key and the change columns takes its field (a field
// the editor holds for each of them; an absent one is an empty text).
bool Valeurs(const EtatFinance& etat, const QList<Colonne>& colonnes, QList<std::pair<QString, QVariant>>& valeurs,
             QString& erreur) {
  // Stops at the first text its column cannot take and names that column. The values gathered
  // before it stay in the list, so a caller that gets false must not use them.
  for (const Colonne& c : colonnes) {
    if (c.nom.compare(u"Num", Qt::CaseInsensitive) == 0 || c.nom == u"DtMAJ" || c.nom == u"NumDist") continue;
    const ValeurColonne v = ValeurPourColonne(c, etat.Texte(c.nom));
    if (!v.erreur.isEmpty()) {
      erreur = v.erreur + QStringLiteral(" (") + c.nom + u')';
      return false;
    }
    valeurs.append({c.nom, v.valeur});
  }
  return true;
}

// The columns of Finance, read once per database file.
QList<Colonne> LireColonnes(Base& base) {
  // Kept for the life of the process, so a column added while the program runs is not seen. An
  // empty result is not stored, which lets the next call try again. The static table has no lock:
  // calls must not run on several threads at once.
  static QHash<QString, QList<Colonne>> lues;
  auto it = lues.constFind(base.Fichier());
  if (it != lues.constEnd()) return *it;
  const QList<Colonne> colonnes = ColonnesTable(base, kTable);
  if (!colonnes.isEmpty()) lues.insert(base.Fichier(), colonnes);
  return colonnes;
}

}  // namespace

// trouve stays false, and the state untouched, when the database cannot be opened or the row does
// not exist.
Chargement Charger(EtatFinance& etat, qint64 num) {
  Chargement resultat;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return resultat;
  Enregistrements ligne = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Finance WHERE Num = ?"), {num});
  if (!ligne.EstOuvert() || ligne.EstFin()) return resultat;
  resultat.trouve = true;
  resultat.imprimerToutesFactures = ligne.Texte(QStringLiteral("TypeDocument")) == u"Facture";
  for (int i = 0; i < ligne.NombreChamps(); ++i) {
    const QVariant valeur = ligne.Champ(i);
    // A skipped field keeps whatever the state already held; it is not emptied.
    if (EstZero(valeur)) continue;
    etat.Definir(ligne.NomChamp(i), TexteChamp(kTable, ligne.NomChamp(i), valeur));
  }
  // A VAT rate of 0 was skipped as a zero above. It is put back for lines that have an article, so
  // that a zero rate shows as "0" and not as a blank.
  for (int i = 1; i <= 9; ++i) {
    const QString n = QString::number(i);
    if (!etat.EstVide(u"Article" + n) && etat.EstVide(u"TVA" + n)) etat.Definir(u"TVA" + n, QStringLiteral("0"));
  }
  // Written again after the loop so that a total of zero is shown too, and in the plain amount
  // format without the "#" prefix. Only a NULL total is left alone.
  for (const char* total : {"TotalHT", "TotalTTC"}) {
    const QString nom = QString::fromLatin1(total);
    if (!ligne.EstNul(nom)) etat.Definir(nom, Formats::Nombre(ligne.Reel(nom), Principale::FormatMontant));
  }
  // The discount as a whole percentage of the sum of the nine TTC lines: a Remise of 50 on 500
  // gives 10. A share that rounds to zero, such as 2 on 1000, empties the field. A zero sum skips
  // the division and leaves the field as it was.
  MontantExact somme;
  for (int i = 1; i <= 9; ++i) somme = somme + MontantExact::Lire(etat.Texte(QStringLiteral("TTC%1").arg(i)));
  if (!somme.EstNul()) {
    bool ok = false;
    const MontantExact part = MontantExact::Diviser(
        MontantExact::Lire(etat.Texte(QStringLiteral("Remise"))) * MontantExact::DepuisEntier(100), somme, &ok);
    etat.Definir(QStringLiteral("Pourcentage"), part.ArrondiPair(0).EstNul() ? QString() : part.ArrondiPair(0).Texte());
  }
  // Both keys are copied out before the recordset is closed, as they are still needed for the
  // company and the reference.
  const qint64 numSoc = ligne.Entier(QStringLiteral("NumSoc"));
  const qint64 cle = ligne.Entier(QStringLiteral("Num"));
  ligne.Fermer();
  Societe(*base, etat, numSoc);
  // A payment date whose text still carries a midnight time is shown as empty.
  if (etat.Texte(QStringLiteral("DateReglement")).contains(u"00:00:00")) etat.Definir(QStringLiteral("DateReglement"), QString());
  // The document's own company, whatever the company screen shows.
  etat.Definir(QStringLiteral("Ref"), QStringLiteral("%1-%2").arg(numSoc).arg(cle));
  return resultat;
}

// Checks come first and the write last, so a refusal leaves the table as it was. The state can
// already have changed by then, since NumSoc is replaced as soon as the company is settled.
// sourceAcceptee is passed on to the write as it is; CreerFacture gives the key of the document
// the invoice comes from, 0 when that was never saved.
Enregistrement EnregistrerElementFinancier(EtatFinance& etat, qint64 sourceAcceptee) {
  const QString type = etat.Texte(QStringLiteral("TypeDocument"));
  if (type.isEmpty()) return Refus(QStringLiteral("Le type de document est obligatoire"), QStringLiteral("TypeDocument"));
  if (etat.EstVide(QStringLiteral("Article1")))
    return Refus(QStringLiteral("Veuillez saisir au moins un article"), QStringLiteral("Article1"));
  const bool nouveau = etat.EstVide(QStringLiteral("Num"));
  // Credit notes are numbered in the invoices' sequence, as French
  // invoicing requires: a credit note cancels a numbered invoice and is
  // then kept for good like it.
  const bool numeroter = nouveau && (type == u"Facture" || type == u"Avoir") && etat.EstVide(QStringLiteral("Numero"));
  // An invoice that already has a row must still show its number. A new one may have none, as the
  // write then assigns it.
  if (!nouveau && type == u"Facture" && etat.EstVide(QStringLiteral("Numero")))
    return Refus(QStringLiteral("Erreur: Pas de numéro de facture"), QStringLiteral("Numero"));
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return Refus(QStringLiteral("Erreur lors de la récupération du numéro de facture unique"));

  const QString nom = etat.Texte(QStringLiteral("Soc"));
  qint64 numSoc = SocieteNommee(*base, nom);
  // An unknown name offers to create the company, then searches again. If that finds nothing, or
  // the offer is declined, the NumSoc already in the state is used, so a document that already has
  // a company can still be saved under it.
  if (numSoc == 0) {
    if (AfficherMessage(QStringLiteral("La société ") + nom +
                            QStringLiteral(" est inexistante. Souhaitez-vous la créée maintenant ?"),
                        1) == Reponse::Ok) {
      ProposerCreation(nom);
      numSoc = SocieteNommee(*base, nom);
    }
    if (numSoc == 0) numSoc = etat.Texte(QStringLiteral("NumSoc")).toLongLong();
    // Still unknown: nothing is saved and the document stays in the editor.
    if (numSoc <= 0) return {Resultat::Refuse, QStringLiteral("Soc")};
  }
  // Must come before Valeurs, which reads the NumSoc column from this field.
  etat.Definir(QStringLiteral("NumSoc"), QString::number(numSoc));

  EcritureFinance::Document document;
  // An empty Num converts to 0 for a new document.
  document.num = etat.Texte(QStringLiteral("Num")).toLongLong();
  document.numSoc = numSoc;
  document.numeroter = numeroter;
  document.sourceAcceptee = sourceAcceptee;
  document.utilisateur = Principale::Utilisateur();
  // Only a first save carries a journal line; later saves leave it empty.
  if (nouveau)
    document.ligneJournal = QStringLiteral("Saisie élément financier :\r\n") + type + u' ' +
                            etat.Texte(QStringLiteral("TotalTTC")) + u' ' + etat.Texte(QStringLiteral("Devise")) +
                            QStringLiteral(" TTC");
  QString erreur;
  if (!Valeurs(etat, LireColonnes(*base), document.valeurs, erreur)) return Refus(erreur);
  // The number is given inside the write transaction; the unique index of
  // numbers refuses a typed number that another invoice already holds.
  const EcritureFinance::Resultat ecrit = EcritureFinance::Ecrire(*base, document);
  // Duplicate numbers and refusals show the writer's text alone. Any other failure while a number
  // was to be given is reported as a numbering failure, and the rest get the general message
  // followed by the cause.
  if (!ecrit.ecrit) {
    if (ecrit.numeroEnDouble || ecrit.erreur.genre == GenreErreur::Refus) return Refus(EcritureFinance::TexteEchec(ecrit));
    if (numeroter) return Refus(QStringLiteral("Erreur lors de la récupération du numéro de facture unique"));
    return Refus(QStringLiteral("Erreur lors de l'enregistrement de l'élément financier : ") +
                 EcritureFinance::TexteEchec(ecrit));
  }
  const qint64 num = ecrit.num;
  // Put into the state only once the write has succeeded, so a failed save does not leave a number
  // in the editor.
  if (numeroter) etat.Definir(QStringLiteral("Numero"), QString::number(ecrit.numero));
  if (numeroter && Principale::Coche(QStringLiteral("ModeSynchro")) == 1)
    AfficherMessage(QStringLiteral("Vous êtes en mode synchronisé. Veuillez vérifier que le numéro attribué à votre "
                                   "facture est bien unique"),
                    0);
  if (nouveau) {
    // A part of the type name is enough, so a longer type that contains "Devis" is logged as well.
    if (type.contains(u"Devis") || type.contains(u"Bon de commande") || type.contains(u"Proposition commerciale"))
      Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::EcrireLog,
                        QString(QStringLiteral("Nouvelle proposition commerciale (") + nom + u')'));
    // From here on the document counts as existing and the next save updates its row. Charger
    // needs this row's key to read the stored values back, which also sets Ref to company and key,
    // such as "12-345". The processes are triggered only on this first save.
    etat.Definir(QStringLiteral("Num"), QString::number(num));
    Charger(etat, num);
    DeclencherProcessus(Declencheur::ElementFinancier, {numSoc, -1, type});
    // The follow-up shows the document's journal line on the writer's signal.
  }
  if (Principale::EcranEnCours == u"6") Fenetres::Appeler(NomsVentes::FormFinance::Nom, NomsVentes::FormFinance::ActualiserElement);
  return {Resultat::Enregistre, {}};
}

// Returns true as soon as the document is saved; what happens in the follow-ups does not change
// the result.
bool Valider(EtatFinance& etat, qint64 sourceAcceptee) {
  if (EnregistrerElementFinancier(etat, sourceAcceptee).resultat != Resultat::Enregistre) return false;
  // Read after the save, which may have replaced the company number.
  const qint64 numSoc = etat.Texte(QStringLiteral("NumSoc")).toLongLong();
  if (etat.EstVide(QStringLiteral("TypeDocument")) || etat.EstVide(QStringLiteral("Article1")) || numSoc <= 0) return true;
  if (etat.Texte(QStringLiteral("TypeDocument")) == u"Facture") {
    // The document's company becomes a customer; the company screen reads
    // the company again when it shows it. The document is saved: a refused
    // customer date is logged by the layer.
    if (const std::shared_ptr<Base> base = OuvrirBase()) {
      // The condition on an empty DateClient preserves the first customer date: later invoices
      // match no row. The signal is therefore sent only when this invoice made the company a
      // customer. The date is stored as today at midnight.
      if (base->Executer(QStringLiteral("UPDATE Societes SET DateClient = ?, DtMAJ = ? WHERE Num = ? AND coalesce(DateClient, '') = ''"),
                         {Horloge::TexteBase(QDateTime(Horloge::Aujourdhui(), QTime(0, 0))), Horloge::MaintenantTexteBase(), numSoc}) &&
          base->LignesModifiees() > 0)
        Q_EMIT Notificateur::Instance().SocieteModifiee(int(numSoc));
    }
  }
  if (Principale::EcranEnCours == u"6") Fenetres::Appeler(NomsVentes::FormFinance::Nom, NomsVentes::FormFinance::ChargerListe);
  Fenetres::Decharger(NomsRapports::FormStats::Nom);
  return true;
}

// An invoice offers only a credit note, a credit note offers neither, and any other type, an empty
// one included, offers only an invoice.
EntreesActions EntreesPourType(const QString& type) {
  EntreesActions e;
  e.creerFacture = type != u"Facture" && type != u"Avoir";
  e.creerAvoir = type == u"Facture";
  return e;
}

namespace {
// Emptying Num makes the next save insert a row instead of updating the source. Fields not named
// here, such as articles, amounts and company, carry over to the new document. Numero is among
// them, so a caller that wants a fresh number must clear it.
void NouveauDocument(EtatFinance& etat, const QString& type, const QDate& aujourdhui) {
  etat.Definir(QStringLiteral("Num"), QString());
  etat.Definir(QStringLiteral("TypeDocument"), type);
  etat.Definir(QStringLiteral("Etat"), QString());
  etat.Definir(QStringLiteral("DateCreation"), aujourdhui.toString(QStringLiteral("dd/MM/yyyy")));
}
}  // namespace

bool CreerFacture(EtatFinance& etat, const QDate& aujourdhui) {
  // A document never saved has no source row to mark.
  const qint64 source = etat.Texte(QStringLiteral("Num")).toLongLong();
  // Must follow the reading of source, because it empties Num.
  NouveauDocument(etat, QStringLiteral("Facture"), aujourdhui);
  return Valider(etat, source);
}

bool CreerAvoir(EtatFinance& etat, const QDate& aujourdhui) {
  // Ref still names the invoice at this point; Charger rewrites it with the credit note's own key
  // once that is saved.
  const QString ref = etat.Texte(QStringLiteral("Ref"));
  NouveauDocument(etat, QStringLiteral("Avoir"), aujourdhui);
  etat.Definir(QStringLiteral("Conditions"), QStringLiteral("Avoir relatif à facture ") + ref);
  // With Num and Numero both empty, the save asks for a new number from the invoice sequence.
  etat.Definir(QStringLiteral("Numero"), QString());
  return Valider(etat);
}

// Num is kept, so the same row is updated. The checks of an ordinary save apply: without a first
// article, for instance, the cancellation is refused.
bool AnnulerElement(EtatFinance& etat) {
  etat.Definir(QStringLiteral("Etat"), QStringLiteral("Annulée"));
  return Valider(etat);
}

// Refuses numbered documents before asking anything, then asks for confirmation and deletes. The
// deletion reports its own outcome, since the row may have changed since the editor loaded it.
Suppression SupprimerElement(const EtatFinance& etat) {
  const QString num = etat.Texte(QStringLiteral("Num"));
  // A document never saved has no row to delete.
  if (num.isEmpty()) return Suppression::Abandonnee;
  const QString numero = etat.Texte(QStringLiteral("Numero"));
  // Invoice numbers are never given again nor left as gaps: a numbered
  // invoice or credit note is cancelled by a credit note, never deleted.
  if (EcritureFinance::EstNumerote(etat.Texte(QStringLiteral("TypeDocument")), numero)) {
    AfficherMessage(EcritureFinance::kTexteSuppressionNumerote, 0);
    return Suppression::RefuseeNumerotee;
  }
  // Reached with a number only when EstNumerote did not claim the document. Such a document is
  // confirmed twice, here and by the general question below.
  if (!numero.isEmpty() &&
      AfficherMessage(QStringLiteral("Confirmez-vous la suppression de la facture n°") + numero + QStringLiteral(" ?"), 4) !=
          Reponse::Oui)
    return Suppression::Abandonnee;
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cet élément financier ?"), 1) != Reponse::Ok)
    return Suppression::Abandonnee;
  // The only failure that ends without a message from this function.
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return Suppression::Abandonnee;
  ErreurBase erreur;
  switch (EcritureFinance::Supprimer(*base, num.toLongLong(), &erreur)) {
    case EcritureFinance::IssueSuppression::Supprime:
    // A row that is already gone counts as deleted, since the result is the same for the user.
    case EcritureFinance::IssueSuppression::Introuvable:
      return Suppression::Supprimee;
    case EcritureFinance::IssueSuppression::Numerote:
      // Numbered meanwhile (another workstation saved it as an invoice).
      AfficherMessage(EcritureFinance::kTexteSuppressionNumerote, 0);
      return Suppression::RefuseeNumerotee;
    case EcritureFinance::IssueSuppression::Echec:
      // Leaves the switch for the failure message below; the other outcomes have returned by then.
      break;
  }
  AfficherMessage(QStringLiteral("L'élément financier n'a pas pu être supprimé : ") + TexteEchecEcriture(erreur), 0);
  return Suppression::Abandonnee;
}

}  // namespace DocumentFinance
