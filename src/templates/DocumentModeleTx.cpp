/*
 * Stands between a word-processor document, its editor widget and the window: it loads, saves and
 * exports text, inserts and deletes merge fields, and keeps the state of the tool bar and of the
 * delete button as plain values for the window to read. Loading a template's RTF or HTML, and
 * clearing, end by dropping the undo history and refreshing the bar. FieldClicked raises
 * m_champClique and the next Click consumes it, so that the click which brought up the delete
 * button does not put it away again. The window's part comes in through callbacks, which are
 * tested before use and may be left unset.
 */
#include "templates/DocumentModeleTx.h"

#include "templates/EtatsMenusTx.h"

#include "core/Logs.h"
#include "core/MessageBox.h"
#include "platform/Twips.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/ChampsFusionTx.h"
#include "templates/TxMod.h"

#include <QDir>
#include <QTextDocument>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// Errors of the layer have no number of their own.
constexpr int kErreurDocument = 0;
}  // namespace

// Both references are kept, so the document and the editor must outlive this object.
DocumentModeleTx::DocumentModeleTx(DocumentTx& document, EditeurTx& editeur) : m_tx(document), m_editeur(editeur) {
  // The design states: the file buttons are never available, the editing
  // ones wait for the first refresh.
  for (const char* cle : {"Print", "PrintPreview", "Find", "MarginsPaper", "HeaderFooter", "Columns", "PageBorders"})
    m_barre[QString::fromLatin1(cle)] = true;
  for (const char* cle : {"New", "Open", "Save", "Cut", "Copy", "Paste", "Delete", "Undo", "Redo"})
    m_barre[QString::fromLatin1(cle)] = false;
}

// A template put into the editor starts a history of its own: undoing must
// not bring back the text of the template shown before, which a save would
// then write into this one.
void DocumentModeleTx::OublierHistorique() {
  // Each part has a QTextDocument of its own, with its own undo stack, so clearing the main text
  // alone would leave headers and footers undoable.
  for (const int partie : Tx::ToutesLesParties)
    if (QTextDocument* document = m_tx.Document(partie)) document->clearUndoRedoStacks();
  ActualiserBarreTx();
}

bool DocumentModeleTx::TxloadTx(const QString& rtf) {
  m_tx.txLoadImages = true;
  if (m_tx.LoadFromMemory(rtf.toUtf8(), Tx::FormatRtf, false)) {
    // Only after a successful load: a refused text leaves the undo stacks and the bar as they
    // were.
    OublierHistorique();
    return true;
  }
  Logs::LogErreur(QStringLiteral("FromModele.TxloadTx"), kErreurDocument, m_tx.DerniereErreur());
  return false;
}

bool DocumentModeleTx::TxLoadHTML(const QString& html) {
  m_tx.txLoadImages = true;
  if (m_tx.LoadFromMemory(html.toUtf8(), Tx::FormatHtml, false)) {
    OublierHistorique();
    return true;
  }
  Logs::LogErreur(QStringLiteral("FromModele.TxLoadHTML"), kErreurDocument, m_tx.DerniereErreur());
  return false;
}

std::optional<QString> DocumentModeleTx::TxGetTx() {
  const auto rtf = m_tx.SaveToMemoryBuffer(Tx::FormatRtf, false);
  // UTF-8 both ways, matching the toUtf8 of TxloadTx.
  if (rtf) return QString::fromUtf8(*rtf);
  Logs::LogErreur(QStringLiteral("FromModele.GetTX"), kErreurDocument, m_tx.DerniereErreur());
  return std::nullopt;
}

std::optional<QString> DocumentModeleTx::TxGetHtml() {
  const auto html = m_tx.SaveToMemoryBuffer(Tx::FormatHtml, false);
  if (html) return QString::fromUtf8(*html);
  Logs::LogErreur(QStringLiteral("FromModele.GetHTML"), kErreurDocument, m_tx.DerniereErreur());
  return std::nullopt;
}

void DocumentModeleTx::TxClearTX() {
  m_tx.ResetContents();
  OublierHistorique();
}

// A4 upright in twips: 11906 / 1440 is 8.27 inches, or 210 mm, and 16837 gives 297 mm. The margins
// are 15 mm, about 850 twips.
void DocumentModeleTx::TxMisePageDefaut() {
  m_tx.PageHeight = 16837;
  m_tx.PageWidth = 11906;
  const double marge = 15 * Tx::TwipsParMillimetre;
  m_tx.PageMarginT = marge;
  m_tx.PageMarginB = marge;
  m_tx.PageMarginL = marge;
  m_tx.PageMarginR = marge;
}

void DocumentModeleTx::OuvrirFichier(QString nom) {
  if (nom.isEmpty()) {
    if (!ChoisirFichier) return;
    const std::optional<QString> choisi = ChoisirFichier();
    // A cancelled dialog: nothing to say.
    if (!choisi) return;
    nom = *choisi;
  }
  // Quotes go before the extension is read, since a closing quote would count as part of it. The
  // length test keeps a lone quote from serving as both the opening and the closing one.
  if (nom.size() >= 2 && nom.startsWith(QLatin1Char('"')) && nom.endsWith(QLatin1Char('"')))
    nom = nom.mid(1, nom.size() - 2);
  const int format = TxMod::getformatfromextension(nom);
  if (format == Tx::FormatInconnu) {
    AfficherMessage(QStringLiteral("Type de fichier inconnu."), 0);
    return;
  }
  TxOpenFile(nom, format);
}

void DocumentModeleTx::TxOpenFile(const QString& nom, int format) {
  if (Sablier) Sablier(true);
  m_tx.txLoadImages = true;
  const bool charge = m_tx.Load(nom, format);
  // Off before the outcome is looked at, so that the error message does not appear under an
  // hourglass.
  if (Sablier) Sablier(false);
  if (charge) return;
  Logs::LogErreur(QStringLiteral("FormModeles.TxOpenFile"), kErreurDocument, m_tx.DerniereErreur());
  AfficherMessage(QStringLiteral("Erreur lors de l'ouverture du fichier.") + kCrLf + m_tx.DerniereErreur(), 0);
}

void DocumentModeleTx::TxSauverModele() {
  const auto rtf = m_tx.SaveToMemoryBuffer(Tx::FormatRtf, false);
  if (!rtf) {
    Logs::LogErreur(QStringLiteral("FormModeles.TxSauverModele"), kErreurDocument, m_tx.DerniereErreur());
    AfficherMessage(QStringLiteral("Erreur lors de l'enregistrement du modele") + kCrLf + m_tx.DerniereErreur(), 0);
    return;
  }
  const QString texte = QString::fromUtf8(*rtf);
  // Handed over before the editor is emptied: if the reload below fails, the template has already
  // received its text. The reload uses the same bytes, so the editor then shows what was stored.
  if (EnregistrerDansModele) EnregistrerDansModele(texte);
  m_tx.SetText(QString());
  if (!m_tx.LoadFromMemory(*rtf, Tx::FormatRtf, false)) {
    Logs::LogErreur(QStringLiteral("FormModeles.TxSauverModele"), kErreurDocument, m_tx.DerniereErreur());
    AfficherMessage(QStringLiteral("Erreur lors de l'enregistrement du modele") + kCrLf + m_tx.DerniereErreur(), 0);
  }
}

bool DocumentModeleTx::TxEnregistrerPdf(const QString& fichier) {
  return TxMod::TxEnregistrer(m_tx, fichier, Tx::FormatPdf);
}

bool DocumentModeleTx::TxEnregistrerDocx(const QString& fichier) {
  return TxMod::TxEnregistrer(m_tx, fichier, Tx::FormatDocx);
}

// Small letters, as NomChamp gives converted fields. The blank puts the caret outside the field,
// where typing can go on.
void DocumentModeleTx::TxInsererVariable(const QString& nom) { ModelesManager::InsertFieldTo(m_tx, nom.toLower(), true); }

void DocumentModeleTx::ExporterModele() {
  const QString dossier = TxMod::GetSpecialFolder(5);
  QString erreur;
  // mkpath also succeeds when the folder already exists. Either failure only fills erreur, and the
  // log and message below serve both.
  if (dossier.isEmpty() || !QDir().mkpath(dossier)) {
    erreur = QStringLiteral("Le dossier des documents est introuvable.");
  } else if (!TxMod::TxEnregistrer(m_tx, QDir(dossier).filePath(QStringLiteral("ModeleExport.qrvtx")),
                                   Tx::FormatNatif)) {
    erreur = m_tx.DerniereErreur();
  }
  if (erreur.isEmpty()) return;
  Logs::LogErreur(QStringLiteral("FormModeles.mExportTX_Click"), kErreurDocument, erreur);
  AfficherMessage(QStringLiteral("Erreur lors de l'exportation du modèle.") + kCrLf + erreur, 0);
}

bool DocumentModeleTx::BasculerMarques() {
  // 16 stands for hidden marks and any other value for shown ones: 16 becomes 1023 and answers
  // true, 1023 becomes 16 and answers false.
  const bool montrer = m_editeur.PermanentControlChars() == 16;
  m_editeur.SetPermanentControlChars(montrer ? 1023 : 16);
  return montrer;
}

void DocumentModeleTx::FieldClicked(int id) {
  // Raised even when the id turns out to name no field, so the flag tells of the click, not of a
  // selection.
  m_champClique = true;
  m_tx.SetFieldCurrent(id);
  if (!m_tx.FieldCurrent()) return;
  // Field bounds count from 1 and the selection from 0: a field from 5 to 9 is selected from 4
  // over 5 characters.
  m_tx.SetSelStart(m_tx.FieldStart() - 1);
  m_tx.SetSelLength(m_tx.FieldEnd() - m_tx.FieldStart() + 1);
  m_bouton.legende.clear();
  m_bouton.gauche = GaucheTexte + Twips::DepuisPixels(m_editeur.FieldPosX() - m_editeur.ScrollPosX());
  // The button's lower edge ends 150 twips above the field: with the field at 2000, no scrolling
  // and HautTexte 0, haut is 2000 - 525 - 150 = 1325 and the button reaches 1850.
  m_bouton.haut = HautTexte + Twips::DepuisPixels(m_editeur.FieldPosY()) - BoutonSupprimerChamp::Hauteur -
                  Twips::DepuisPixels(m_editeur.ScrollPosY()) - 150;
  m_bouton.actif = true;
  m_bouton.visible = true;
}

void DocumentModeleTx::RangerBouton() {
  m_bouton.haut = 0;
  m_bouton.gauche = 0;
  m_bouton.visible = false;
  m_bouton.actif = false;
}

void DocumentModeleTx::VerifierSortieChamp() {
  if (!m_tx.FieldCurrent()) return;
  const int debut = m_tx.SelStart();
  // For a field from 5 to 9, positions 5 to 9 stay inside. The selection made by FieldClicked
  // starts at 4 and would count as outside, which is why VerifierClicChamp skips this test for the
  // click that made it.
  if (debut > m_tx.FieldEnd() || debut < m_tx.FieldStart()) {
    m_tx.SetFieldCurrent(0);
    RangerBouton();
  }
}

void DocumentModeleTx::FieldLeft() {
  m_tx.SetFieldCurrent(0);
  VerifierSortieChamp();
}

void DocumentModeleTx::VerifierClicChamp() {
  // VerifierSortieChamp returns at once without a current field, so in that case the button is put
  // away directly.
  if (!m_champClique && !m_tx.FieldCurrent()) RangerBouton();
  else if (!m_champClique) VerifierSortieChamp();
  // Lowered on each pass, so a field click exempts a single check.
  m_champClique = false;
}

void DocumentModeleTx::Click() {
  VerifierClicChamp();
  ActualiserBarreTx();
}

void DocumentModeleTx::TxSupprimerChampCourant() {
  if (!m_tx.FieldCurrent()) return;
  // When the deletion is refused, the field stays current and the button stays up.
  if (!m_tx.FieldDelete(true)) return;
  m_tx.SetFieldCurrent(0);
  VerifierSortieChamp();
  m_bouton.visible = false;
  m_bouton.actif = false;
}

void DocumentModeleTx::ActualiserBarreTx() {
  // Only the keys answered here are overwritten; others keep the value from the constructor or
  // DefinirBoutonBarre.
  for (const EtatsMenusTx::Etat& etat : EtatsMenusTx::EtatBarreOutils(EtatsMenusTx::LireEdition(m_editeur)))
    m_barre[etat.nom] = etat.valeur;
}
