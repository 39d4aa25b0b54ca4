#pragma once
// The quick panel: a borderless window that drops out of the main window
// over a translucent black shadow and shows one page at a time. Writing a
// page number into NumMenu (OuvrirPage from other screens) opens that page;
// "-1" means no page. Pages 1 to 7
// hold the function entries, 8 the templates, 9 the saved reports, 4 the web
// links for the current company, 10 the boxes that choose the icons of the
// band, 11 the last calls, 12 the actions of one day, 13 the last messages.
// Without use the panel closes itself after a while, except pages 12 and 13.

#include <QWidget>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class FormPopMenu : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString NumMenu READ NumMenu WRITE DefinirNumMenu)

 public:
  static constexpr int NombreCases = 9;
  static constexpr int NombrePages = 13;
  // Indexes of the entries of pages 1 to 7 run from 0 to 28.
  static constexpr int NombreEntrees = 29;

  explicit FormPopMenu(QWidget* parent = nullptr);
  ~FormPopMenu() override;

  QString NumMenu() const { return m_numMenu; }
  // Writing the box runs NumMenu_Change, as its change handler does.
  void DefinirNumMenu(const QString& numero);

  QCheckBox* MenuPrincipal(int index) const;
  QFrame* FrameMenu(int page) const;
  // The entry of that index, nullptr for the indexes without one.
  QLabel* Menu(int index) const;
  QLabel* ImageSel(int page) const;
  QTreeWidget* ListeMails() const { return m_listeMails; }
  QTreeWidget* ListeAppels() const { return m_listeAppels; }
  QTreeWidget* ListeActions() const { return m_listeActions; }
  QTreeWidget* ListeModeles() const { return m_listeModeles; }
  QTreeWidget* ListeRapports() const { return m_listeRapports; }
  QListWidget* ListeSites() const { return m_listeSites; }
  QLineEdit* Recherche() const { return m_recherche; }
  QPlainTextEdit* Text1() const { return m_text1; }
  QPlainTextEdit* Text2() const { return m_text2; }
  QLabel* DateJour() const { return m_dateJour; }
  QMenu* MenuEvt() const { return m_menuEvt; }

  int CompteurInactivite() const { return m_compteurInactivite; }
  bool ChoixModifies() const { return m_choixModifies; }
  int NumEvtSel() const { return m_numEvtSel; }
  bool ClicDroit() const { return m_clicDroit; }

  // The mask of the band's icons from the ticked boxes, in index order; the
  // tenth character, icon 10, which is always shown, is "1".
  static QString Masque(const std::array<bool, NombreCases>& coches);

 public Q_SLOTS:
  // Opens page n, as writing its number into NumMenu does.
  void OuvrirPage(int page);
  void NumMenu_Change();
  // One tick of the idle timer.
  void Timer1_Timer();
  void Menu_Click(int index);
  void Menu_MouseMove(int index);
  void JourPrecedent_Click();
  void JourSuivant_Click();
  void Imprimer_Click();
  void Actualiser_Click();
  void Image1_Click(int index);
  void Image2_Click(int index);
  void MenuPrincipal_MouseUp();
  // Fills the tree with the current user's planned actions of the day of
  // DateJour.
  void ChargerActionsJour(QTreeWidget* arbre);
  void MenuEvtAff_Click();
  void MenuEvtSoc_Click();
  void MenuEvtFait_Click();
  void MenuEvtSuppr_Click();
  void ListeMails_NodeClick(QTreeWidgetItem* noeud);
  void ListeAppels_NodeClick(QTreeWidgetItem* noeud);
  void ListeActions_NodeClick(QTreeWidgetItem* noeud);
  void ListeModeles_NodeClick(QTreeWidgetItem* noeud);
  void ListeRapports_NodeClick(QTreeWidgetItem* noeud);
  void ListeSites_Click(int ligne);
  void Text1_KeyDown(int touche);
  void Text2_KeyDown(int touche);
  void Text1_Change();
  void Recherche_Change();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;

 private:
  // The pages, built once.
  void ConstruirePages();
  QFrame* NouvellePage(int page);
  void ConstruireEntrees();
  void ConstruirePagesListes();
  void ConstruireChoixIcones();
  void Surveiller(QWidget* controle);

  // The lists, read when their page opens.
  void ChargerMails();
  void ChargerAppels();
  void ChargerRapports();
  void ChargerLiens();
  void ChargerModeles();
  void OuvrirMessage(QTreeWidgetItem* noeud, bool listeMessages);
  void DeplierMails();

  void PlacerOmbre();
  void Decharger();

  QString m_numMenu = QStringLiteral("-1");
  std::array<QFrame*, NombrePages + 1> m_frameMenu{};
  std::array<QLabel*, NombreEntrees> m_menu{};
  std::array<QLabel*, 8> m_imageSel{};
  std::array<QCheckBox*, NombreCases> m_menuPrincipal{};
  QTreeWidget* m_listeMails = nullptr;
  QTreeWidget* m_listeAppels = nullptr;
  QTreeWidget* m_listeActions = nullptr;
  QTreeWidget* m_listeModeles = nullptr;
  QTreeWidget* m_listeRapports = nullptr;
  QListWidget* m_listeSites = nullptr;
  QLineEdit* m_recherche = nullptr;
  QPlainTextEdit* m_text1 = nullptr;
  QPlainTextEdit* m_text2 = nullptr;
  QLabel* m_dateJour = nullptr;
  QMenu* m_menuEvt = nullptr;
  QTimer* m_timer1 = nullptr;
  qint16 m_compteurInactivite = 0;
  bool m_choixModifies = false;
  int m_numEvtSel = 0;
  bool m_clicDroit = false;
  bool m_ferme = false;
};

void EnregistrerFenetresMenus();
