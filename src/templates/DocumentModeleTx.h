#pragma once
// The word-processor document of the template editor and of the generation
// screen: loading and getting it as RTF or HTML, the default page, the
// import of a file, the template export, saving into the current template,
// and the merge-field interaction (a click on a field selects it and shows
// the delete button above it; leaving the field puts the button away).
// Plain logic over the document and its editor widget; the window places
// the widgets.

#include <QString>
#include <functional>
#include <map>
#include <optional>

class DocumentTx;
class EditeurTx;

// The picture button that deletes the clicked field, in twips.
struct BoutonSupprimerChamp {
  static constexpr int Largeur = 2250;
  static constexpr int Hauteur = 525;
  bool visible = false;
  bool actif = false;
  int gauche = 0;
  int haut = 0;
  QString legende;
};

class DocumentModeleTx {
 public:
  DocumentModeleTx(DocumentTx& document, EditeurTx& editeur);

  // The open dialog of the import: the chosen file, or nothing on a cancel.
  std::function<std::optional<QString>()> ChoisirFichier;
  // Writes the RTF into the current template (type 4, Contenu) and saves
  // it; the window creates an empty template first when it holds none.
  std::function<void(const QString& rtf)> EnregistrerDansModele;
  // Hourglass on and off.
  std::function<void(bool)> Sablier;
  // Position of the text surface in the window, in twips.
  int GaucheTexte = 0;
  int HautTexte = 0;

  bool TxloadTx(const QString& rtf);
  // The document as RTF or HTML; nothing on a failure (logged), so that a
  // caller cannot store an error marker in place of a template.
  std::optional<QString> TxGetTx();
  std::optional<QString> TxGetHtml();
  void TxClearTX();
  bool TxLoadHTML(const QString& html);
  void TxMisePageDefaut();
  void OuvrirFichier(QString nom);
  void TxOpenFile(const QString& nom, int format);
  void TxSauverModele();
  bool TxEnregistrerPdf(const QString& fichier);
  bool TxEnregistrerDocx(const QString& fichier);
  void TxInsererVariable(const QString& nom);
  // "Exporter (qrvtx)": the whole document into ModeleExport.qrvtx of the
  // user's documents folder.
  void ExporterModele();
  // "Marqueurs de mise en forme": answers whether the marks are now shown.
  bool BasculerMarques();

  // The editor's events.
  void FieldClicked(int id);
  void FieldLeft();
  void Click();
  void VerifierClicChamp();
  void VerifierSortieChamp();
  void TxSupprimerChampCourant();
  // Enabled state of the tool bar's buttons, by key.
  void ActualiserBarreTx();

  const BoutonSupprimerChamp& Bouton() const { return m_bouton; }
  bool ChampClique() const { return m_champClique; }
  // Keys of the tool bar's buttons with their enabled state.
  const std::map<QString, bool>& BoutonsBarre() const { return m_barre; }
  void DefinirBoutonBarre(const QString& cle, bool actif) { m_barre[cle] = actif; }
  // The delete button put away: hidden, disabled, at the top-left corner.
  void RangerBouton();

 private:
  void OublierHistorique();

  DocumentTx& m_tx;
  EditeurTx& m_editeur;
  BoutonSupprimerChamp m_bouton;
  bool m_champClique = false;
  std::map<QString, bool> m_barre;
};
