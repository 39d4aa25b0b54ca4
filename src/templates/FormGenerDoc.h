#pragma once
// The document generation screen: the document templates on the left, the
// top bar with the template's name, the proposed file name and the company
// and contact, the action panel below the list, and on the right the
// word-processor surface MyTX (or, for HTML forms, the HTML view CKEditor)
// holding the generated document. Its logic is GenerationDocument (the
// rendering) and SortiesDocument (what is done with the document); this
// class places the controls and forwards the clicks.

#include "templates/GenerationDocument.h"
#include "templates/InsertionImages.h"
#include "templates/SortiesDocument.h"

#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>

class CadreTraitementTexte;
class MenusTx;
class DialogueImprimante;
class DocumentTx;
class HoteEditeurHtml;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;

class FormGenerDoc : public QWidget, public VueGenerationDocument {
  Q_OBJECT
  Q_PROPERTY(QVariant NumSoc READ NumSoc WRITE DefinirNumSoc)
  // 0 or less (or empty): the company alone.
  Q_PROPERTY(QVariant NumContact READ NumContact WRITE DefinirNumContact)
  Q_PROPERTY(QVariant NomContact READ NomContact WRITE DefinirNomContact)
  // Empty: the template held is rendered again as "Brut".
  Q_PROPERTY(QVariant NomModeleChoisi READ NomModeleChoisi WRITE DefinirNomModeleChoisi)
  // 0: the merges choose the company's financial document.
  Q_PROPERTY(int NumFinance READ NumFinance WRITE DefinirNumFinance)
  Q_PROPERTY(QString SuffixeNomFichier READ SuffixeNomFichier WRITE DefinirSuffixeNomFichier)
  Q_PROPERTY(int TypeDocGenere READ TypeDocGenere)

 public:
  // The HTML view is the web view unless another host is given (tests).
  explicit FormGenerDoc(std::unique_ptr<HoteEditeurHtml> hote = nullptr, QWidget* parent = nullptr);
  ~FormGenerDoc() override;

  GenerationDocument& Logique() { return *m_logique; }
  HoteEditeurHtml& Hote() { return *m_hote; }
  DocumentTx& Document();
  CadreTraitementTexte& TraitementTexte() { return *m_cadreTx; }
  // The state the output operations read.
  DocumentGenere EtatDocument();
  // CommonDialog1: the printer dialog (tests give a scripted one).
  void DefinirDialogueImprimante(std::unique_ptr<DialogueImprimante> dialogue);
  // The pages the HTML view was sent to, in order.
  const QStringList& Navigations() const { return m_navigations; }
  QMenu* MenuDe(const QString& legende) const;
  MenusTx& Menus() { return *m_menusTx; }
  // The open dialog of "Image..." (tests give another).
  InsertionImages::ChoixFichier ChoisirImage = InsertionImages::DialogueOuverture();

  QVariant NumSoc() const { return m_logique->NumSoc(); }
  QVariant NumContact() const { return m_logique->NumContact(); }
  QVariant NomContact() const { return m_logique->NomContact(); }
  QVariant NomModeleChoisi() const { return m_logique->NomModeleChoisi(); }
  int NumFinance() const { return m_logique->NumFinance(); }
  QString SuffixeNomFichier() const { return m_logique->SuffixeNomFichier(); }
  int TypeDocGenere() const { return m_logique->TypeDocGenere(); }
  void DefinirNumSoc(const QVariant& v) { m_logique->DefinirNumSoc(v); }
  void DefinirNumContact(const QVariant& v) { m_logique->DefinirNumContact(v); }
  void DefinirNomContact(const QVariant& v) { m_logique->DefinirNomContact(v); }
  void DefinirNomModeleChoisi(const QVariant& v) { m_logique->DefinirNomModeleChoisi(v); }
  void DefinirNumFinance(int v) { m_logique->DefinirNumFinance(v); }
  void DefinirSuffixeNomFichier(const QString& v) { m_logique->DefinirSuffixeNomFichier(v); }

  // VueGenerationDocument
  void AfficherNomModele(const QString& nom) override;
  void DefinirNomFichier(const QString& nom) override;
  void AfficherCommandesPdf(bool visible) override;
  void DefinirFormatPj(const QString& texte) override;
  void AfficherVueHtml(bool visible) override;
  void NaviguerVueHtml(const QString& fichier) override;
  void AfficherSociete(const QString& nom) override;
  void AfficherContact(const QString& nom) override;
  void Sablier(bool actif) override;

 public Q_SLOTS:
  void RendreModele(bool forcerHtml);
  // The template chosen for that company and contact (rendered by
  // RendreModele after).
  void ChoisirModele(int numSoc, int numContact, const QString& nomModele);
  void ChargerListeModeles();
  QString CkGetHtml();
  void CkSetHtml(const QString& html);
  bool TxloadTx(const QString& rtf);
  bool TxLoadHTML(const QString& html);
  QString TxGetTx();
  QString TxGetHtml();
  void TxClearTX();
  void ShowMenu(const QString& legende);
  // The commands of the action panel and of the menus.
  void AssocierEnPj();
  void OuvrirDansWord();
  void AfficherApercu();
  void envoyerparemail();
  void ImprimerDocument();
  void ModifierModele();
  // An opener's generation state in one call: the values it gives, by the
  // names of the properties (NumSoc, NumContact, NomContact, NomModeleChoisi,
  // NumFinance, SuffixeNomFichier); the others keep their defaults.
  void PreparerGeneration(const QVariantMap& etat);

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void Construire();
  void ConstruireBarreHaut();
  void ConstruireListe();
  void ConstruireActions();
  void ConstruireMenus();
  void Form_Resize();
  void ListeModelesGen_Click(QListWidgetItem* element);

  std::unique_ptr<HoteEditeurHtml> m_hote;
  QWidget* m_vueHtml = nullptr;
  CadreTraitementTexte* m_cadreTx = nullptr;
  std::unique_ptr<GenerationDocument> m_logique;
  std::unique_ptr<DialogueImprimante> m_dialogue;
  QStringList m_navigations;

  QFrame* m_barreHaut = nullptr;
  QLabel* m_nomModele = nullptr;
  QLabel* m_societe = nullptr;
  QLabel* m_contact = nullptr;
  QLineEdit* m_nomFichier = nullptr;
  QFrame* m_cadreListe = nullptr;
  QFrame* m_cadreActions = nullptr;
  QListWidget* m_liste = nullptr;
  QList<QWidget*> m_commandesPdf;
  QLabel* m_formatPj = nullptr;
  QListWidget* m_file1 = nullptr;
  MenusTx* m_menusTx = nullptr;
  int m_sablier = 0;
};
