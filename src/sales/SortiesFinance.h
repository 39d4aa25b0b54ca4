#pragma once
// The output of financial documents without a window: the file name of a
// document's copy, the template a document prints with, the journal entry
// of a print, the staging folder of the composer, the template menus of the
// documents screen, the Word copy in the company folder, the contact of the
// panel link and the invoices of a period.

#include "core/Base.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace SortiesFinance {

inline const QString NumeroFactureInvalide = QStringLiteral("Erreur: numéro de facture invalide (0)");
inline const QString ProblemeDossierTemporaire = QStringLiteral("Problème de gestion du dossier temporaire");
inline const QString AucunModeleAdapte =
    QStringLiteral("Aucun modèle de document adapté. Souhaitez-vous en créer maintenant ?");
inline const QString EchecPdf =
    QStringLiteral("Le document n'a pas pu être converti en PDF : il n'a pas été joint au message.");
inline const QString AucuneImprimante =
    QStringLiteral("Aucune imprimante par défaut n'est définie : le document n'a pas été imprimé.");
inline const QString DateIncorrecte = QStringLiteral("Date saisie incorrecte");
inline const QString PasDeFacture = QStringLiteral("Pas de facture entre ces deux dates");
inline const QString ProblemeImpression =
    QStringLiteral("problème lors de l'impression ou de la constitution du fichier à imprimer");
inline const QString EditeurModifie = QStringLiteral(
    "L'élément financier affiché a des modifications non enregistrées : l'impression des factures le remplace et "
    "ces modifications seront perdues.\r\nSouhaitez-vous continuer ?");
inline const QString QuestionRemplacement =
    QStringLiteral("Un fichier portant le même nom existe déjà.\r\nSouhaitez-vous le remplacer?");
inline const QString SansModeleMail = QStringLiteral("Pas de modèle d'e-mails");
inline const QString SansModeleCourrier = QStringLiteral("Pas de modèle de courrier");

// A part of a file name that comes from typed or stored text: the
// characters a file name cannot hold (path separators, : * ? " < > |,
// control characters) and every run of two points become "_", so the file
// stays in its folder.
QString PartieNomSure(const QString& texte);

// The name of a document's copy without extension: for an invoice the
// creation date as yyyymmdd, "_Facture_FC-" and its number; for any other
// type the date, "_", the type without blanks, "_Ref-" and the reference;
// then "_Quorvel". nullopt for an invoice whose number reads as 0 (empty
// included).
std::optional<QString> NomFichierDocument(const QString& typeDocument, const QString& dateCreation,
                                          const QString& numero, const QString& reference);

// A template row: its text and its kind (1, 2 HTML; 4, 5 RTF).
struct Modele {
  QString nom;
  QString contenu;
  int type = 0;
};
// The template named like the type, letter case ignored, else "Facture".
std::optional<Modele> ModeleDuDocument(Base& base, const QString& typeDocument);
// The template of exactly that name.
std::optional<Modele> ModeleNomme(Base& base, const QString& nom);

// "Impression élément financier No " + key + " " + invoice number.
QString TexteImpression(const QString& num, const QString& numero);
// The journal entry of a print, for the document's company; false when the
// row could not be written.
bool EcrireEvenementImpression(Base& base, qint64 numSoc, const QString& texte, const QString& utilisateur,
                               const QDateTime& maintenant);

// Creates the staging folder when missing and deletes what it holds, with
// one listing; false when it cannot be made or a file stays.
bool ViderDossier(const QString& dossier);

// The document staged for the composer as nom + ".pdf": the staging folder
// emptied first ("Problème de gestion du dossier temporaire" when it cannot
// be; the sending goes on), then the file written by ecrire. False, after a
// message and a log line under procedure, when the PDF was not written: no
// mail ever leaves without its document.
bool DeposerPdf(const QString& nom, const std::function<bool(const QString& fichier)>& ecrire, const QString& procedure);
// The composer in front, visible, with the company, the recipient and (when
// not empty) the contact, handed the staged files.
void RemettreAuComposeur(const QString& numSoc, const QString& destinataire, const QString& numContact = QString());

// The own-firm fields the settings dialog gives the focus to, in order: the
// address, then the name when it is empty, then the registration number when
// it is empty (the last one keeps the focus).
QStringList FocusIdentite(bool raisonSocialeVide, bool siretVide);

// The templates that hold financial fields ("Article1", "TotalHT" or
// "TotalTTC", never "Montant5"), in the table's order: e-mail templates
// (kind '0') and the others.
struct ModelesFinanciers {
  QStringList mails;
  QStringList courriers;
};
ModelesFinanciers LireModelesFinanciers(Base& base);

// The Word copy of the document shown: folder + "/" + template + "_" +
// yyyymmdd + ".docx", the template's name made safe.
QString FichierWord(const QString& dossierSociete, const QString& modeleCharge, const QDate& jour);

// The first contact of the company whose surname or first name is the first
// word of the panel's contact caption.
std::optional<qint64> ContactDuLibelle(Base& base, qint64 numSoc, const QString& libelle);
// The company's e-mail address ("" when none).
QString EmailSociete(Base& base, qint64 numSoc);

// The period typed in the two boxes; nullopt when either is no date.
struct Periode {
  QDate debut;
  QDate fin;
};
std::optional<Periode> LirePeriode(const QString& debut, const QString& fin);
// The invoices (type exactly "Facture") whose creation day lies in the
// period, bounds included whatever the stored time; by key.
struct FactureAImprimer {
  qint64 num = 0;
  qint64 numSoc = 0;
};
std::optional<QList<FactureAImprimer>> FacturesDeLaPeriode(Base& base, const Periode& periode);
// The company's name and address block as the editor shows them.
struct SocieteFacture {
  QString raisonSociale;
  QString detailSoc;
};
SocieteFacture LireSocieteFacture(Base& base, qint64 numSoc);

}  // namespace SortiesFinance
