#pragma once
// The campaign screen: on its left the stored campaigns grouped by day, in
// the rest the campaign in hand with its record fields, its recipient tree,
// its template preview and the phoning pane. The rules live in
// CampagnesStore, DestinatairesCampagne and ListeCampagnes; the screen shows
// their results and hands them the user's clicks.

#include "sales/AppelsPhoning.h"
#include "sales/DestinatairesCampagne.h"
#include "sales/ExecutionCampagne.h"
#include "sales/FormMailingEtat.h"

#include <QPointer>
#include <QWidget>

class DocumentTx;
class EditeurTx;
class QListWidget;
class QWebEngineView;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class Base;
class QAction;
class QPushButton;
class QTextBrowser;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class FormMailing : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString TypeCampagne READ TypeCampagne)
  Q_PROPERTY(QString EtatCampagne READ EtatCampagne)

 public:
  explicit FormMailing(QWidget* parent = nullptr);

  const FormMailingEtat& Etat() const { return m_etat; }
  QString TypeCampagne() const { return m_etat.TypeCampagne; }
  QString EtatCampagne() const { return m_etat.EtatCampagne; }
  const DestinatairesCampagne::Arbre& Destinataires() const { return m_arbre; }

  // The controls the tests drive as a user does.
  QTreeWidget* TreeView1() const { return m_treeView1; }
  QTreeWidget* Liste() const { return m_liste; }
  QListWidget* ListeModeles() const { return m_modele; }
  QMenu* MenuMailing() const { return m_menuMailing; }
  QMenu* MenuContact() const { return m_menuContact; }
  QWebEngineView* WebBrowser1() const { return m_webBrowser1; }
  EditeurTx* TXViewer() const { return m_txViewer; }
  DocumentTx* DocumentViewer() const { return m_documentTx; }
  // The lines of the notes typed since the entry in hand was shown.
  const QStringList& NotesSaisies() const { return m_notes; }
  QWidget* Cadre(const QString& nom) const;

 public Q_SLOTS:
  // A new e-mailing, phoning or postal campaign over the companies of
  // Principale::Filtre.
  void TypeMail();
  void TypePhone();
  void TypeAdr();
  // Rebuilds the recipient tree: from the filter while a campaign is set up,
  // from its entries once it is stored.
  void InitListe();
  // Rebuilds the campaign tree.
  void ChargerListeCampagnes();
  // Loads a stored campaign (the company card's follow-up tree opens one).
  void AfficherCampagne(int numero);
  // The templates offered for the kind in hand.
  void InitListeModeles();
  // The company card adds a contact by hand to the e-mailing campaign shown.
  void AjouterContactManuel(int numContact);

  // Clicks of the screen.
  void ImageSave_Click();
  // The run of the campaign shown, and its stop.
  void ImageStart_Click();
  void ImageStop_Click();
  bool EnCours() const { return m_enCours; }
  void ToutCocher_Click();
  void ImageMenuListe_Click(int index);
  void MenuComAff_Click();
  void MenuComSuppr_Click();
  void MenuContactAffEtat_Click();
  void MenuContactModif_Click();
  void MenuContactSuppr_Click();
  // A recipient whose mail's outcome is unknown: sent again at the next
  // run, or marked as sent.
  void MenuContactRenvoyer_Click();
  void MenuContactEnvoye_Click();

  // The template half: a template chosen in the list, the editor buttons.
  void Modele_Click();
  void ModifierModele_Click();
  void GererMessages_Click();

  // The phoning pane.
  void Suivant_Click();
  void Precedent_Click();
  void Appeler_Click();
  void BoutonResultat_Click(int index);
  void ConsulterFiche_Click();
  // Enter in the quick entry box.
  void TexteSaisi_Entree();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  void Construire();
  void ConstruireCadreListe();
  void ConstruireCadreCampagne();
  void ConstruireCadreDestinataires();
  void ConstruireCadreEmail();
  void ConstruireMenus();
  void ConstruireCadrePhoning();
  void ExecuterCampagne();
  void ExecuterMailing(Base& base);
  struct MailCampagne;
  // The mail of the node at index, merged for its recipient.
  MailCampagne PreparerMail(int index, const QString& prenomPrecedent) const;
  // The sender's address of the run (the sender box, else the firm's or the
  // user's) and the sender text of its mails.
  QString EmetteurCourant() const;
  QString ExpediteurCourant(const QString& emetteur) const;
  // A ticked node whose text holds an address.
  bool EstDestinataire(int index) const;
  struct IssueEnvoi;
  // The outcome line of a mail in the journal; false, logged, when the base
  // refuses it.
  bool NoterIssue(Base& base, const IssueEnvoi& issue);
  // The marks on screen of an outcome noted: its colour and the count.
  void MontrerIssue(const IssueEnvoi& issue);
  // The mark "being sent" of an entry, in the caller's transaction.
  bool MarquerEnCours(Base& base, qint64 entree);
  // "n envoyés, m en échec" of the run.
  QString BilanEnvoi() const;
  QTreeWidgetItem* NoeudNonConfirme();
  void ExecuterCourrier();
  void ImprimerPageCourrier();
  void ImprimerLettresTx();
  QList<ExecutionCampagne::NoeudCourrier> NoeudsCourrier() const;
  void MontrerActions();
  void DestinataireSuivant();
  void DestinatairePrecedent();
  void Marcher(bool enAvant);
  void MontrerEntree(const AppelsPhoning::Entree& entree);
  void ViderPhoning();
  void AfficherDetail();

  void Nouvelle(const QString& mot, const QString& code);
  void DefinirTypeModele(const QString& code);
  void DefinirNbRealise(const QString& texte);
  void AfficherChamps();
  void MontrerEmetteur(bool montrer);
  void RemplirEmetteur();
  void MontrerArbre();
  void ViderArbre();
  bool ChargerCampagne(qint64 numero);
  void TreeView1_NodeClick(QTreeWidgetItem* noeud);
  void Liste_NodeClick(QTreeWidgetItem* noeud);
  void Liste_NodeCheck(QTreeWidgetItem* noeud);
  void AfficherEtatDestinataire(qint64 numEntree);
  void SupprimerCampagne();
  // Whether NumEvt is a recipient entry of the campaign shown.
  bool EntreeDeLaCampagne();
  void ApresFicheContact(int index);
  void Form_Resize();
  void Form_Activate();
  // The filter window set to feed the recipients.
  void PrendreLeFiltre();

  FormMailingEtat m_etat;
  DestinatairesCampagne::Arbre m_arbre;
  QList<QTreeWidgetItem*> m_noeuds;
  bool m_remplissage = false;

  QFrame* m_cadre1 = nullptr;
  QFrame* m_cadre2 = nullptr;
  QFrame* m_cadreDestinataire = nullptr;
  QFrame* m_frameControl = nullptr;
  QFrame* m_cadreEmail = nullptr;
  QFrame* m_cadrePhoning = nullptr;
  QTreeWidget* m_treeView1 = nullptr;
  QTreeWidget* m_liste = nullptr;
  QLabel* m_libelleListe = nullptr;
  QListWidget* m_modele = nullptr;
  QLineEdit* m_sujet = nullptr;
  QLineEdit* m_emailEmetteur = nullptr;
  QLabel* m_libelleEmetteur = nullptr;
  QFrame* m_cadreEmetteur = nullptr;
  QWebEngineView* m_webBrowser1 = nullptr;
  EditeurTx* m_txViewer = nullptr;
  DocumentTx* m_documentTx = nullptr;
  QLabel* m_societe = nullptr;
  QStringList m_notes;
  bool m_enCours = false;
  QMenu* m_menuMailing = nullptr;
  QMenu* m_menuContact = nullptr;
  QAction* m_menuContactAffEtat = nullptr;
  QAction* m_menuContactModif = nullptr;
  QAction* m_menuContactSuppr = nullptr;
  QAction* m_menuContactRenvoyer = nullptr;
  QAction* m_menuContactEnvoye = nullptr;
  int m_envoyes = 0;
  int m_echecs = 0;
  QPointer<QWidget> m_ficheContact;
};
