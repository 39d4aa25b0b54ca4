/*
 * Prepares what leaves the program from a financial document: file names, the template to merge,
 * the PDF handed to the mail composer, the journal entry of a printing and the invoices of a
 * period. File names pass their free text through PartieNomSure. DeposerPdf empties the outgoing
 * folder before the caller's function writes into it, and RemettreAuComposeur addresses the
 * composer window. The database readers report a missing row as nullopt or as empty fields,
 * without a message.
 */
#include "sales/SortiesFinance.h"

#include "core/JournalEvenements.h"
#include "core/BoitesEcrans.h"
#include "core/Chemins.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "mail/NomsMail.h"
#include "core/Horloge.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>

namespace SortiesFinance {

namespace {

const QString kFacture = QStringLiteral("Facture");

// The whole number a numeric text reads as ("57", "57,0", " 57 "); 0 for
// an empty or non-numeric text.
qint64 LireNumero(const QString& texte) {
  // The whole-number reading comes first because it keeps every digit of a long number, which a
  // double could not. The second reading cuts the decimals off: "57,9" gives 57.
  QString t = texte.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  const qint64 entier = t.toLongLong(&ok);
  if (ok) return entier;
  const double reel = t.toDouble(&ok);
  return ok ? qint64(reel) : 0;
}

// An unreadable date gives an empty text, so the file name then begins with its underscore.
QString Jour(const QString& dateCreation) {
  const std::optional<QDateTime> date = Dates::LireDate(dateCreation);
  return date ? date->date().toString(QStringLiteral("yyyyMMdd")) : QString();
}

// Shared by the two template lookups: the query must take one parameter, the name, and return
// NomModele, Contenu and TypeModele. A query that fails and one that finds no row both give
// nullopt.
std::optional<Modele> Lire(Base& base, const QString& sql, const QString& nom) {
  Enregistrements e = base.OuvrirEnregistrements(sql, {nom});
  if (!e.EstOuvert() || e.EstFin()) return std::nullopt;
  return Modele{e.Texte(QStringLiteral("NomModele")), e.Texte(QStringLiteral("Contenu")),
                int(e.Entier(QStringLiteral("TypeModele")))};
}

}  // namespace

// Control characters and those Windows refuses in file names become underscores one for one; then
// each run of two or more dots becomes a single one. "../a:b" turns into ".._a_b", then "__a_b",
// so the result holds neither a separator nor a parent folder. A single dot stays, and an empty
// text stays empty.
QString PartieNomSure(const QString& texte) {
  QString sure;
  sure.reserve(texte.size());
  for (const QChar c : texte) sure += (c.unicode() < 32 || QStringView(u"\\/:*?\"<>|").contains(c)) ? u'_' : c;
  static const QRegularExpression points(QStringLiteral("\\.{2,}"));
  sure.replace(points, QStringLiteral("_"));
  return sure;
}

std::optional<QString> NomFichierDocument(const QString& typeDocument, const QString& dateCreation,
                                          const QString& numero, const QString& reference) {
  // Only the exact type "Facture" is named by its number. "Facture pro format" takes the other
  // form, with its reference.
  if (typeDocument == kFacture) {
    const qint64 n = LireNumero(numero);
    // An empty or non-numeric number reads as 0 and gives no name at all, so the caller must
    // handle nullopt before writing a file.
    if (n == 0) return std::nullopt;
    return Jour(dateCreation) + QStringLiteral("_Facture_FC-") + QString::number(n) + QStringLiteral("_Quorvel");
  }
  QString type = typeDocument;
  // Blanks are removed rather than replaced: "Bon de commande" becomes "Bondecommande".
  type.remove(u' ');
  return Jour(dateCreation) + u'_' + PartieNomSure(type) + QStringLiteral("_Ref-") + PartieNomSure(reference) +
         QStringLiteral("_Quorvel");
}

// The template named after the document type is taken first, letter case ignored, and the lowest
// Num wins among duplicates. Without one the "Facture" template serves for any type, and the
// result is nullopt only if that is missing too.
std::optional<Modele> ModeleDuDocument(Base& base, const QString& typeDocument) {
  if (auto propre = Lire(base,
                         QStringLiteral("SELECT NomModele, Contenu, TypeModele FROM Modeles "
                                        "WHERE NomModele = ? COLLATE NOCASE ORDER BY Num LIMIT 1"),
                         typeDocument))
    return propre;
  return ModeleNomme(base, kFacture);
}

std::optional<Modele> ModeleNomme(Base& base, const QString& nom) {
  return Lire(base,
              QStringLiteral("SELECT NomModele, Contenu, TypeModele FROM Modeles WHERE NomModele = ? ORDER BY Num LIMIT 1"),
              nom);
}

QString TexteImpression(const QString& num, const QString& numero) {
  return QStringLiteral("Impression élément financier No ") + num + u' ' + numero;
}

// The event and creation dates hold only the day, while dtMAJ keeps the time as well. All three
// come from the one moment passed in, so they cannot disagree around midnight.
bool EcrireEvenementImpression(Base& base, qint64 numSoc, const QString& texte, const QString& utilisateur,
                               const QDateTime& maintenant) {
  const QString jour = Dates::DateSQL(maintenant.date());
  JournalEvenements::Entree entree;
  entree.numSoc = numSoc;
  entree.dateEvenement = jour;
  entree.dateCreation = jour;
  entree.utilisateur = utilisateur;
  entree.detail = texte;
  entree.dtMAJ = Horloge::TexteBase(maintenant);
  return JournalEvenements::Ajouter(base, entree).has_value();
}

// Creates the folder when it is missing, which counts as success. Only files are removed, hidden
// ones included; subfolders stay. A file that cannot be deleted makes the result false, but the
// others are still tried.
bool ViderDossier(const QString& dossier) {
  const QDir depot(dossier);
  if (!QDir().mkpath(dossier)) return false;
  bool vide = true;
  for (const QString& nom : depot.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (!QFile::remove(depot.filePath(nom))) vide = false;
  return vide;
}

// The folder is emptied before writing, so that the PDF of an earlier document does not lie beside
// the new one. A failure to empty it is only reported and the writing goes on; a failure to write
// is logged, shown and returned as false. The name comes without its extension, and should already
// be fit for a file name, since it is not cleaned here.
bool DeposerPdf(const QString& nom, const std::function<bool(const QString& fichier)>& ecrire, const QString& procedure) {
  const QString dossier = Chemins::DossierPiecesAEnvoyer();
  if (!ViderDossier(dossier)) AfficherMessage(ProblemeDossierTemporaire, 0);
  const QString piece = QDir(dossier).filePath(nom + QStringLiteral(".pdf"));
  if (ecrire(piece)) return true;
  Logs::LogErreur(procedure, 0, QStringLiteral("Écriture impossible de %1").arg(piece));
  AfficherMessage(EchecPdf, 0);
  return false;
}

void RemettreAuComposeur(const QString& numSoc, const QString& destinataire, const QString& numContact) {
  namespace M = NomsMail::FormEnvoiMail;
  QWidget* composeur = Fenetres::AuPremierPlan(M::Nom);
  // Without a composer window nothing is handed over, and the caller is not told.
  if (!composeur) return;
  composeur->setVisible(true);
  // Adresser takes the contact number before the recipient, the reverse of this function's own
  // parameters.
  Fenetres::Appeler(M::Nom, M::Adresser, numSoc, numContact, destinataire);
  Fenetres::Appeler(M::Nom, M::pjToSend);
}

// Adresse1 is always in the list and comes first; when both other fields are empty, Siret comes
// last.
QStringList FocusIdentite(bool raisonSocialeVide, bool siretVide) {
  QStringList ordre{QStringLiteral("Adresse1")};
  if (raisonSocialeVide) ordre << QStringLiteral("RaisonSociale");
  if (siretVide) ordre << QStringLiteral("Siret");
  return ordre;
}

// A template counts as financial by its content: it mentions Article1, TotalHT or TotalTTC, and
// not Montant5. Templates of type 0 go to the mails, all others to the letters, each list in the
// order of Num.
ModelesFinanciers LireModelesFinanciers(Base& base) {
  ModelesFinanciers m;
  Enregistrements e = base.OuvrirEnregistrements(QStringLiteral(
      "SELECT NomModele, TypeModele FROM Modeles WHERE (Contenu LIKE '%Article1%' OR Contenu LIKE '%TotalHT%' "
      "OR Contenu LIKE '%TotalTTC%') AND Contenu NOT LIKE '%Montant5%' ORDER BY Num"));
  for (; e.EstOuvert() && !e.EstFin(); e.Suivant()) {
    const QString nom = e.Texte(QStringLiteral("NomModele"));
    if (e.Texte(QStringLiteral("TypeModele")).trimmed() == u"0") m.mails << nom;
    else m.courriers << nom;
  }
  return m;
}

// The name holds the template and the day but no time, so the same template gives the same path
// all day for a company folder.
QString FichierWord(const QString& dossierSociete, const QString& modeleCharge, const QDate& jour) {
  return QDir(dossierSociete).filePath(PartieNomSure(modeleCharge) + u'_' + jour.toString(QStringLiteral("yyyyMMdd")) +
                                       QStringLiteral(".docx"));
}

// Only the first word of the label is used, and it must equal the contact's Nom or Prenom within
// that company. If several contacts match, the lowest Num is returned.
std::optional<qint64> ContactDuLibelle(Base& base, qint64 numSoc, const QString& libelle) {
  const QString mot = libelle.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
  if (mot.isEmpty()) return std::nullopt;
  const ValeurLue v = base.Valeur(
      QStringLiteral("SELECT Num FROM Contacts WHERE NumSoc = ? AND (Nom = ? OR Prenom = ?) ORDER BY Num LIMIT 1"),
      {numSoc, mot, mot});
  if (!v.Trouvee()) return std::nullopt;
  return v.valeur.toLongLong();
}

// An unknown company and one without an address both give an empty text.
QString EmailSociete(Base& base, qint64 numSoc) {
  const ValeurLue v = base.Valeur(QStringLiteral("SELECT Email FROM Societes WHERE Num = ?"), {numSoc});
  return v.Trouvee() ? v.valeur.toString().trimmed() : QString();
}

std::optional<Periode> LirePeriode(const QString& debut, const QString& fin) {
  const auto lire = [](const QString& texte) -> std::optional<QDate> {
    // Texts under six characters are refused before LireDate sees them, so an unfinished entry
    // such as "1/1" is not taken for a date. "1/1/24" has just enough.
    if (texte.trimmed().size() < 6) return std::nullopt;
    const std::optional<QDateTime> d = Dates::LireDate(texte.trimmed());
    if (!d || !d->date().isValid()) return std::nullopt;
    return d->date();
  };
  const std::optional<QDate> d = lire(debut);
  const std::optional<QDate> f = lire(fin);
  // Both ends are required: a period with one readable date is no period.
  if (!d || !f) return std::nullopt;
  return Periode{*d, *f};
}

// Comparing on date() drops the time of day, so invoices made during the last day are included.
// Both ends use the ISO form, whose text order is the order of the dates. A start later than the
// end selects nothing.
std::optional<QList<FactureAImprimer>> FacturesDeLaPeriode(Base& base, const Periode& periode) {
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, NumSoc FROM Finance WHERE TypeDocument = 'Facture' "
                     "AND date(DateCreation) >= ? AND date(DateCreation) <= ? ORDER BY Num"),
      {periode.debut.toString(Qt::ISODate), periode.fin.toString(Qt::ISODate)});
  if (!e.EstOuvert()) return std::nullopt;
  QList<FactureAImprimer> factures;
  for (; !e.EstFin(); e.Suivant())
    factures.append({e.Entier(QStringLiteral("Num")), e.Entier(QStringLiteral("NumSoc"))});
  // An error met while reading discards the rows gathered so far, so that a cut list is not taken
  // for the whole period. An empty list means the period has no invoice.
  if (e.Erreur().EstErreur()) return std::nullopt;
  return factures;
}

// An unknown company or a failed read returns the structure as initialised. Unlike DetailSociete
// in the document editor, the address block has two lines and leaves Adresse2 out.
SocieteFacture LireSocieteFacture(Base& base, qint64 numSoc) {
  SocieteFacture s;
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT RaisonSociale, Adresse1, CP, Ville FROM Societes WHERE Num = ?"), {numSoc});
  if (!e.EstOuvert() || e.EstFin()) return s;
  s.raisonSociale = e.Texte(QStringLiteral("RaisonSociale"));
  s.detailSoc = e.Texte(QStringLiteral("Adresse1")) + QStringLiteral("\r\n") + e.Texte(QStringLiteral("CP")) + u' ' +
                e.Texte(QStringLiteral("Ville"));
  return s;
}

}  // namespace SortiesFinance
