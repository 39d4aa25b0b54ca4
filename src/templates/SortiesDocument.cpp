/*
 * Turns a generated document into its outputs: a filed PDF, HTML or DOCX, a mail attachment, a
 * preview or a print job. The filing routines build a path from the company folder and a cleaned
 * name, ask before replacing a file, then write. The PDF and DOCX ones share Destination for this,
 * while the HTML one repeats the steps because it also shows its errors. In filing, a missing
 * company or a refused replacement ends the operation silently. Mailing goes through a staging
 * folder whose files are removed first.
 */
#include "templates/SortiesDocument.h"

#include "companies/NomsSocietes.h"
#include "core/Bureautique.h"
#include "core/Chemins.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Lanceur.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Systeme.h"
#include "mail/NomsMail.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CibleFusionTx.h"
#include "templates/GenerationDocument.h"
#include "templates/ImpressionTx.h"
#include "templates/NomsModeles.h"
#include "templates/TxMod.h"

#include <QApplication>
#include <QWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SortiesDocument {

namespace {

// Errors of our own layers carry no number; a cancelled printer dialog
// carries the number the common dialog gave it.
constexpr int kErreur = 0;
constexpr int kAnnulationDialogue = 32755;
constexpr int kOui = 6;
constexpr int kBoutonsOuiNon = 4;

// The question is asked only when the path already exists; an answer other than yes counts as a
// refusal, so closing the box keeps the old file.
bool RemplacementAccepte(const QString& chemin) {
  if (!QFileInfo::exists(chemin)) return true;
  return AfficherMessage(QuestionRemplacement, kBoutonsOuiNon) == kOui;
}

// Trimming comes after the filtering, so blanks uncovered by a dropped character go too: "? Offre"
// gives "Offre". The result is empty when nothing usable remains, which NomDeBase relies on.
QString SansCaracteresInterdits(const QString& nom) {
  QString resultat;
  resultat.reserve(nom.size());
  for (const QChar c : nom)
    if (c.unicode() >= 32 && !QStringView(u"\\/:*?\"<>|").contains(c)) resultat += c;
  return resultat.trimmed();
}

// The hourglass for the length of a long save.
class Sablier {
 public:
  Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sablier() { QApplication::restoreOverrideCursor(); }
  // Qt stacks override cursors and each set needs one restore; a copy would restore twice, hence
  // no copying.
  Sablier(const Sablier&) = delete;
  Sablier& operator=(const Sablier&) = delete;
};

}  // namespace

// Reading through text accepts a number or its written form: " 12 " gives 12, while "12.5" or a
// value too large for 32 bits gives nothing.
std::optional<qint32> Societe(const QVariant& numSoc) {
  bool ok = false;
  const qint32 n = numSoc.toString().trimmed().toInt(&ok);
  if (!ok || n <= 0) return std::nullopt;
  return n;
}

QString NomDeBase(const QString& nomFichier, const QString& nomModeleChoisi, const QDate& jour) {
  const QString saisi = SansCaracteresInterdits(nomFichier);
  if (!saisi.isEmpty()) return saisi;
  return SansCaracteresInterdits(nomModeleChoisi) + QStringLiteral("_") + jour.toString(QStringLiteral("yyyyMMdd"));
}

QString NomPieceAEnvoyer(const QString& nomFichier) {
  return Systeme::FiltrerCaracteres(nomFichier) + QStringLiteral(".pdf");
}

// The extension is appended as it is and must bring its dot. An existing file is not looked at
// here: callers must ask before they write. mkpath also succeeds when the folder is already there.
std::optional<QString> FichierClasse(const DocumentGenere& document, const QString& extension) {
  const std::optional<qint32> societe = Societe(document.numSoc);
  if (!societe) return std::nullopt;
  const QString dossier = Chemins::DossierSociete(*societe);
  if (!QDir().mkpath(dossier)) return std::nullopt;
  return QDir(dossier).filePath(NomDeBase(document.nomFichier, document.nomModeleChoisi, Horloge::Aujourdhui()) +
                                extension);
}

namespace {

// The filed path once the user agrees to replace a file of that name;
// nothing when no company is chosen, the folder cannot be made (logged under
// tag) or the user keeps the file.
std::optional<QString> Destination(const DocumentGenere& document, const QString& extension, const QString& tag) {
  const std::optional<QString> fichier = FichierClasse(document, extension);
  if (!fichier) {
    // FichierClasse answers nothing for two reasons; testing the company again tells them apart,
    // so that only the folder failure is logged.
    if (Societe(document.numSoc))
      Logs::LogErreur(tag, kErreur, QStringLiteral("Le dossier de la société ne peut pas être créé."));
    return std::nullopt;
  }
  if (!RemplacementAccepte(*fichier)) return std::nullopt;
  return fichier;
}

// The contact a mailed document is about: the document's own, else the one
// the company screen shows, else "" (the composer keeps its own). A number
// that does not read or reads 0 names none.
QString ContactDuMail(const DocumentGenere& document) {
  // The document's number is rewritten from its value ("007" becomes "7"), whereas the card's text
  // is returned as typed, once trimmed.
  bool ok = false;
  const qint64 contact = document.numContact.toString().trimmed().toLongLong(&ok);
  if (ok && contact != 0) return QString::number(contact);
  if (const SocieteAffichee& carte = Contexte::Societe(); carte.Charge()) {
    const QString contactCarte = carte.Texte(QStringLiteral("NumContact")).trimmed();
    const qint64 numero = contactCarte.toLongLong(&ok);
    if (ok && numero != 0) return contactCarte;
  }
  return QString();
}

}  // namespace

// sansAffichage suppresses the opening at the end, not the replacement question, so a caller using
// it can still see a dialog. A failed write is logged without a message box.
void ImgSavePdf(const DocumentGenere& document, bool sansAffichage) {
  if (!Societe(document.numSoc) || !document.document) return;
  const std::optional<QString> pdf = Destination(document, QStringLiteral(".pdf"), QStringLiteral("FormNewModeles.ImgSavePdf"));
  if (!pdf) return;
  if (!TxMod::TxEnregistrer(*document.document, *pdf, Tx::FormatPdf)) {
    Logs::LogErreur(QStringLiteral("FormNewModeles.ImgSavePdf"), kErreur,
                    QStringLiteral("Écriture impossible de %1").arg(*pdf));
    return;
  }
  if (!sansAffichage) LanceurCourant().OuvrirAvecBureau(*pdf);
}

void SaveAsHtml(const DocumentGenere& document) {
  if (!Societe(document.numSoc)) return;
  const std::optional<QString> html = FichierClasse(document, QStringLiteral(".html"));
  QString erreur;
  // Both failures, folder and write, gather in erreur so that one exit logs and shows them. A
  // refused replacement returns before that, since it is not an error.
  if (!html) {
    erreur = QStringLiteral("Le dossier de la société ne peut pas être créé.");
  } else {
    if (!RemplacementAccepte(*html)) return;
    QFile fichier(*html);
    // The three leading bytes are the UTF-8 byte order mark, which tells readers the encoding
    // whatever the HTML declares.
    const QByteArray octets = QByteArray("\xEF\xBB\xBF") + AvecSautsDePage(document.contenuHtml).toUtf8();
    // write answers -1 or a smaller count on failure, so comparing it with the full size catches
    // both.
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fichier.write(octets) != octets.size())
      erreur = QStringLiteral("Écriture impossible de %1 : %2").arg(*html, fichier.errorString());
  }
  if (erreur.isEmpty()) return;
  Logs::LogErreur(QStringLiteral("FormNewModeles.SaveAsHtml"), kErreur, erreur);
  AfficherMessage(EchecHtml, 0);
}

void OuvrirDansWord(const DocumentGenere& document) {
  if (!Societe(document.numSoc) || !document.document) return;
  const std::optional<QString> docx =
      Destination(document, QStringLiteral(".docx"), QStringLiteral("FormNewModeles.OuvrirDansWord"));
  if (!docx) return;
  // The inner block ends the hourglass as soon as the save returns, before the error is logged or
  // the word processor starts.
  bool enregistre = false;
  {
    const Sablier sablier;
    enregistre = TxMod::TxEnregistrer(*document.document, *docx, Tx::FormatDocx);
  }
  if (!enregistre) {
    Logs::LogErreur(QStringLiteral("FormNewModeles.OuvrirDansWord"), kErreur, document.document->DerniereErreur());
    return;
  }
  Bureautique::OuvrirWord(*docx);
}

// The steps run in a fixed order: empty the staging folder, write the PDF, open the composer, give
// it the company and contact, then ask for the attachment. The composer opens after the PDF
// exists, so a failed conversion leaves no message window without its attachment.
void envoyerparemail(const DocumentGenere& document) {
  Logs::LogDebug(QStringLiteral("FormNewModeles.envoyerparemail"), QStringLiteral("Calling FormNewMail"), QString());
  if (!document.document) return;
  const QDir depot(Chemins::DossierPiecesAEnvoyer());
  // A folder that cannot be made lists no files, so the loop below does nothing and the same
  // message covers both problems. Hidden and system files are listed explicitly because QDir would
  // otherwise skip them; subfolders are left in place.
  bool probleme = !QDir().mkpath(depot.path());
  // A document left by an interrupted sending never travels with this one.
  for (const QString& nom : depot.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (!QFile::remove(depot.filePath(nom))) probleme = true;
  if (probleme) {
    AfficherMessage(ProblemeDossierTemporaire, 0);
    return;
  }
  const QString piece = depot.filePath(NomPieceAEnvoyer(document.nomFichier));
  if (!TxMod::TxEnregistrer(*document.document, piece, Tx::FormatPdf)) {
    Logs::LogErreur(QStringLiteral("FormGenerDoc.EnvoyerParMail"), kErreur,
                    QStringLiteral("Écriture impossible de %1").arg(piece));
    AfficherMessage(EchecPdfMail, 0);
    return;
  }
  // When the composer does not open, the staged PDF stays in the folder until the next sending
  // removes it.
  QWidget* composeur = Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom);
  if (!composeur) {
    Logs::LogErreur(QStringLiteral("FormGenerDoc.EnvoyerParMail"), kErreur,
                    QStringLiteral("Le composeur de messages ne s'ouvre pas."));
    return;
  }
  composeur->setVisible(true);
  Fenetres::Appeler(NomsMail::FormEnvoiMail::Nom, NomsMail::FormEnvoiMail::Rattacher, document.numSoc.toString(),
                    ContactDuMail(document));
  Fenetres::Appeler(NomsMail::FormEnvoiMail::Nom, NomsMail::FormEnvoiMail::pjToSend);
}

void AfficherApercu(const DocumentGenere& document) {
  namespace Apercu = NomsModeles::frmPrintPreview;
  // The conditions are evaluated left to right: the window is brought up only if there is a
  // document, and ShowPreview is called only if the window came up. The window receives a pointer
  // to the document, not a copy.
  const bool montre = document.document && Fenetres::AuPremierPlan(Apercu::Nom) &&
                      Fenetres::Appeler(Apercu::Nom, Apercu::ShowPreview,
                                        QVariant::fromValue<QObject*>(document.document), document.titreApercu);
  if (!montre) {
    Logs::LogErreur(QStringLiteral("FormNewModeles.ImpressionAperçu"), kErreur,
                    QStringLiteral("L'aperçu avant impression ne s'ouvre pas."));
    return;
  }
  // Written only once the preview is showing, since an earlier exit leaves no window to receive
  // it.
  Fenetres::EcrirePropriete(Apercu::Nom, Apercu::NumSoc, document.numSoc);
}

// The dialog is filled before it is shown and read back afterwards. For a 12-page document it
// starts at one copy of pages 1 to 12, with 1 and 12 as the limits.
bool ImprimerDocument(DocumentTx& controle, DialogueImprimante& dialogue, const QString& nomDocument) {
  const int pages = TxMod::CurrentPages(controle);
  dialogue.Copies = 1;
  dialogue.FromPage = 1;
  dialogue.ToPage = pages;
  dialogue.Min = 1;
  dialogue.Max = pages;
  dialogue.Flags = ImpressionTx::DrapeauxImpression;
  dialogue.CancelError = true;
  // A false answer is handled as a cancellation and logged with that number, while a failed
  // PrintDoc is logged as an error of our own; the caller gets false for both.
  if (!dialogue.ShowPrinter()) {
    Logs::LogErreur(QStringLiteral("FormNewModeles.Impression sans Aperçu"), kAnnulationDialogue,
                    QStringLiteral("Impression annulée"));
    return false;
  }
  if (!ImpressionTx::PrintDoc(controle, dialogue.Imprimante(), nomDocument, qint16(dialogue.FromPage),
                              qint16(dialogue.ToPage), qint16(dialogue.Copies))) {
    Logs::LogErreur(QStringLiteral("FormNewModeles.Impression sans Aperçu"), kErreur,
                    QStringLiteral("L'imprimante ne répond pas."));
    return false;
  }
  return true;
}

}  // namespace SortiesDocument
