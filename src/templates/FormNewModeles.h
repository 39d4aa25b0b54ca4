#pragma once
// The template editor window: the template tree and the variable list on
// the left, the kind options, the name box and the action labels across the
// top, and one of three editors in the rest: the HTML editing page (with
// the subject box), the word-processor surface or the SMS box. Its logic is
// EditeurModeles; this class places the controls and forwards the events.

#include "templates/EditeurModeles.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/HoteEditeurHtml.h"
#include "templates/InsertionImages.h"
#include "templates/SurfaceModeleTx.h"

#include <QMenu>
class CadreTraitementTexte;
class DialogueImprimante;
class MenusTx;
class HoteEditeurHtmlWeb;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class FormNewModeles : public QWidget, public VueEditeurModeles {
  Q_OBJECT
  Q_PROPERTY(int TypeEditeur READ TypeEditeur)
  Q_PROPERTY(QString NumSocCourant MEMBER m_numSocCourant)

 public:
  // The HTML page is hosted by the web view and the document is the window's
  // own surface unless others are given (tests).
  explicit FormNewModeles(std::unique_ptr<HoteEditeurHtml> hote = nullptr,
                          std::unique_ptr<SurfaceModeleTx> surface = nullptr, QWidget* parent = nullptr);
  ~FormNewModeles() override;

  int TypeEditeur() const { return m_editeur->TypeEditeur(); }
  EditeurModeles& Logique() { return *m_editeur; }
  HoteEditeurHtml& Hote() { return *m_hote; }
  SurfaceModeleTx& Surface() { return *m_tx; }
  // The word-processor frame: its tool bar, menu bar, text and delete-field
  // button; the document is its own unless another surface was given.
  CadreTraitementTexte& TraitementTexte() { return *m_cadreTx; }
  // The menu that ShowMenu drops down for a caption and where, in the
  // window's coordinates; nullptr for any other caption.
  QMenu* MenuDe(const QString& legende, QPoint* position = nullptr) const;
  QMenu* MenuOuvert() const;
  MenusTx& Menus() { return *m_menusTx; }
  // CommonDialog1 as the printer dialog (tests give a scripted one).
  void DefinirDialogueImprimante(std::unique_ptr<DialogueImprimante> dialogue);
  // The open dialog of the picture commands (tests give another).
  InsertionImages::ChoixFichier ChoisirImage = InsertionImages::DialogueOuverture();

  // Whether a window of that outer size (twips) is rearranged on a resize.
  static bool DoitReorganiser(int largeur, int hauteur) { return hauteur >= 3000 && largeur >= 5000; }

  // VueEditeurModeles
  QString Nom() override;
  void DefinirNom(const QString& nom) override;
  QString Sujet() override;
  void DefinirSujet(const QString& sujet) override;
  void AfficherSujet(bool visible) override;
  QString TexteSms() override;
  void DefinirTexteSms(const QString& texte) override;
  void AfficherConversion(bool visible) override;
  void CocherOption(int index) override;
  int OptionCochee() override;
  void AfficherArbre(const QList<GroupeModeles>& groupes) override;
  void SelectionnerNoeud(const QString& cle) override;
  void Disposer(int typeEditeur) override;
  void FocusSujet() override;
  void FocusNom() override;
  void Sablier(bool actif) override;

 public Q_SLOTS:
  void Nouveau_Click();
  void ComposerModele();
  void SelectModele(const QString& nom);
  // The name in Modele, then the template of that name selected if it exists.
  void NommerModele(const QString& nom);
  // The company on the company card when the editor is opened from the bar.
  void DefinirSocieteCourante(const QString& numSoc);
  void ShowMenu(const QString& legende);
  void ImprimerDocument();
  void AfficherApercu();
  QString CkGetHtml();
  void CkSetHtml(const QString& html);
  bool TxloadTx(const QString& rtf);
  void TxClearTX();
  void Evidence(const QString& groupe);
  void Valider();
  void DeleteModele();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  void RendreLaMainALEditeur();
  void Construire();
  void ConstruireBarreHaut();
  void ConstruireColonne();
  void ConstruireTraitementTexte();
  void ConstruireMenus();
  void EnregistrerDocumentDansModele(const QString& rtf);
  void CompleterListeVariables();
  // At Left 0, Top 0 of the main window, its width, and its height less its
  // tool bar and 400 twips when it is at least 5000 twips high.
  void PlacerDansPrincipale();
  void Form_Resize();
  void AfficherHtml(bool visible);
  void AfficherTraitementTexte(bool visible);
  void AfficherSms(bool visible);
  void PageChargee();
  QTreeWidgetItem* Noeud(const QString& cle) const;

  std::unique_ptr<HoteEditeurHtml> m_hote;
  std::unique_ptr<SurfaceModeleTx> m_tx;
  std::unique_ptr<EditeurModeles> m_editeur;
  QString m_numSocCourant;  // "" until the icon bar writes it
  static constexpr int kEssaisPage = 10;
  static constexpr int kPauseEssaiPage = 300;  // ms
  int m_essaisPage = 0;
  // Closed (being unloaded): the page loading meanwhile is handed nothing,
  // the screen is on its way out. Shown again, it takes its document then.
  bool m_ferme = false;

  QFrame* m_barreHaut = nullptr;
  QButtonGroup* m_types = nullptr;
  QLineEdit* m_nom = nullptr;
  QLabel* m_conversion = nullptr;
  QLabel* m_imageConversion = nullptr;
  QList<QWidget*> m_groupeHtml;
  QList<QWidget*> m_groupeTx;
  QList<QWidget*> m_groupeSms;
  QFrame* m_cadreListe = nullptr;
  QFrame* m_cadreVar = nullptr;
  QTreeWidget* m_arbre = nullptr;
  QLabel* m_nouveauAutre = nullptr;
  QListWidget* m_variables = nullptr;
  QListWidget* m_catalogue = nullptr;
  QStringList m_itemsCatalogue;
  QLineEdit* m_recherche = nullptr;
  QFrame* m_cadreSujet = nullptr;
  QLabel* m_labelSujet = nullptr;
  QLineEdit* m_sujet = nullptr;
  QWidget* m_vueHtml = nullptr;
  CadreTraitementTexte* m_cadreTx = nullptr;
  QPlainTextEdit* m_sms = nullptr;
  QLabel* m_compteurSms = nullptr;
  MenusTx* m_menusTx = nullptr;
  std::unique_ptr<DialogueImprimante> m_dialogue;
  bool m_disposee = false;
  bool m_placeDansCadre = false;
  int m_sablier = 0;  // nested hourglass requests
};
