#pragma once
// The inbox "Messagerie / Echanges téléphoniques": the tree of mail and call
// folders (ListeMessagerie), the reading pane (a text browser: no script, no
// remote load), the sender panel with the top correspondents, the menu bar,
// and the refresh strip fed by the background run's trace. The list opens
// from its cache file when the background run has not written since.

#include <QDateTime>
#include <QPointer>
#include <optional>
#include <QVariant>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class FormMessagerie : public QWidget {
  Q_OBJECT

 public:
  explicit FormMessagerie(QWidget* parent = nullptr);

  // Number carried by the key of the node last clicked; invalid until the
  // first click, -1 after a delete.
  QVariant NumSelection() const { return m_numSelection; }
  qint64 NumSocAffichee() const { return m_numSocAffichee; }
  bool AfficherTout() const { return m_afficherTout; }

 public Q_SLOTS:
  // Rebuilds the tree: 0 the user's inbox, a company number everything of
  // that company. A request made while a build runs is done once after it.
  void ChargerListe(int numSoc);
  // Opens the folder node of that key and scrolls it into view; any other
  // folder than "Messages reçus" closes that one.
  void OuvrirDossier(const QString& cle);
  // Expands the nodes of those keys, in that order.
  void DeplierDossiers(const QStringList& cles);

  void TreeView1_NodeClick(QTreeWidgetItem* noeud);
  void MenuM_Click(int index);
  void MenuM_MouseMove(int index);
  void VersionHTML_Click();
  void MenuRepondre_Click();
  void MenuTransferer_Click();
  void MenuRestaurer_Click();
  void MenuAssocier_Click();
  void DetailContact_Click();
  void ConsulterSoc_Click();
  void TopEchanges_Click(int ligne);
  void RefreshTop_Click();
  void Timer1_Timer();
  void ImageMenuListe_Click();
  void Reinitialiser_Click();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Construire();
  void ConstruireMenus();
  void Charger();
  void ChargerDepuisCache();
  void Remplir(int numSoc);
  void AfficherCourrier();
  void AfficherEvenement();
  void PreparerReponse(bool transfert);
  void Supprimer();
  void Vider();
  void Afficher(const QString& page);
  // "Veuillez d'abord sélectionner un message" while nothing was clicked.
  bool ControlerSelection();
  bool RefuserSurNote();
  void DemanderAdresse(const QString& question);
  void OuvrirLien(const QUrl& adresse);
  QDateTime DateCache() const;

  QTreeWidget* m_arbre;
  QLineEdit* m_recherche;
  QTextBrowser* m_lecture;
  QFrame* m_cadreLecture;
  QLabel* m_versionHTML;
  QFrame* m_panneau;
  QLabel* m_detailContact;
  QLabel* m_consulterSoc;
  QListWidget* m_top;
  QList<QLabel*> m_menuM;
  QFrame* m_bande;
  QLabel* m_etat;
  QTimer* m_timer;
  QMenu* m_menuMessage;
  QMenu* m_menuParametres;

  QVariant m_numSelection;
  QChar m_lettreSelection;
  qint64 m_numSocAffichee = 0;
  QString m_contenuAffiche;
  bool m_afficherTout = false;
  bool m_popupEnAttente = false;
  int m_menuSurvole = -1;
  bool m_enConstruction = false;
  std::optional<int> m_demandeEnAttente;
  // The trace file's time the list last followed.
  QDateTime m_traceSuivie;
};
