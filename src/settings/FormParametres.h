#pragma once
// The settings dialog "Paramètres et préférences": a column of page labels
// on the left, one of 22 page frames on the right, "Fermer" and "Appliquer
// les modifications" at the bottom. The boxes hold copies of the main
// window's settings holders, taken when the dialog opens (the field table of
// ChampsParametres) and given back, then saved, when the user applies. The
// pages' logic lives in plain modules beside it (Utilisateurs,
// LiensInternet, ReaffecterActions, PagesIdentite, ConsoleSql); this class
// only wires them to the widgets.

#include "settings/Synchronisation.h"
#include "templates/InsertionImages.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

namespace CompteMessagerie {
class TestPop3;
}

class FormParametres : public QWidget {
  Q_OBJECT
  // The page shown.
  Q_PROPERTY(int Page READ Page)
  // The boxes given the focus through DonnerFocus, in order.
  Q_PROPERTY(QStringList FocusDonnes READ FocusDonnes)

 public:
  static constexpr int NombrePages = 22;

  explicit FormParametres(QWidget* parent = nullptr);

  int Page() const { return m_page; }
  QStringList FocusDonnes() const { return m_focusDonnes; }
  // Caption of a page's label; empty for a page without one.
  static QString LibellePage(int page);
  // The label of a page (nullptr for a page without one) and its frame.
  QLabel* Libelle(int page) const { return m_libelles.at(page); }
  QWidget* Cadre(int page) const { return m_cadres.at(page); }
  // The picture chooser of the logo upload (the open-file dialog).
  InsertionImages::ChoixFichier ChoisirImage = InsertionImages::DialogueOuverture();
  // The open-file dialog of the database page: the chosen file, empty when
  // cancelled (tests replace it).
  std::function<QString()> ChoisirFichierBase;
  // The current database file the database page shows.
  QString BaseActuelle() const;
  // The dialog's switch target, kept while the dialog stays loaded.
  QString BaseCible() const { return m_baseCible; }

  // A link drawn as text reached with Tab and run with Enter or Space, as
  // a button is.
  static void RendreAtteignable(QLabel* lien);

 public Q_SLOTS:
  void AfficherParam(int page);
  void DonnerFocus(const QString& boite);
  // The boxes the user has not changed show the holders' values again (a
  // save elsewhere changed them).
  void RelireParametres();
  // The sending test's log box Text1 of the mail page: whether it is shown,
  // emptied, a line added while shown, or made its whole content.
  bool JournalVisible() const;
  void ViderJournal();
  void AjouterAuJournal(const QString& texte);
  void RemplacerJournal(const QString& texte);
  // The mail account as typed (CDOAuth, MotDePasseOut, CodeUtilisateurOut,
  // SMTP, PorSMTP, UseSSL, the CA file) into the holders for the send that
  // follows; the sender gives the holders back their values once it has
  // read them, so nothing typed is kept without an apply.
  void CopierCompte();

  // The frame's handlers.
  void Parametre_Click(int page);
  void BoutonDNL1_Click();
  void BoutonDNL2_Click();
  void TitreParam_DblClick();
  // Pages 1, 3, 7, 15, 16.
  void InsererLogo_Click();
  void ContenuListeFree_Click();
  void AnteChrono_MouseUp();
  void BoutonDNL4_Click();
  void ChargerLiens();
  void ListeLiens_Click();
  void Nouveau_Click();
  void Valider_Click();
  void Supprimer_Click();
  void ChargerListeUtilisateurs();
  // Page 4: the mail account (FormParametresCompte.cpp).
  void Pop3SSL_Click();
  void UseSSL_Click();
  void tester_Click();
  void testerEnvoi_Click();
  void Text1_Click();
  void Image12_Click();
  void TestEmail4_Click();
  void AutoritesMail_Click();
  void ListeUtilisateurs_Click();
  void SupprimerUtilisateur_Click();
  // Pages 5, 9 and 10 (FormParametresCommunication.cpp).
  void Numeroteur_Click();
  void UtiliserSkype_Click();
  void UtiliserXLite_Click();
  void ParamNumeroteur_Click();
  void Choix_Click(int index);
  void TypeEnvoi_Change();
  void BoutonDNL3_Click();
  void checkmailstart_Click();
  void InterroPOP3_Click();
  void InterroMSO_Click();
  void ParamPop3_Click();
  // Page 13 (FormParametresAgendas.cpp).
  void GoogleAccount_Change();
  void Label11_Click();
  void RechargerAgendas();
  void ListeAgenda_Click();
  void Image15_Click();
  void UseGoogleAccount_Click();
  void SyncContMSO_Click();
  void ResetLastSyncContOtl_Click();
  // Page 14, the update of page 11, "Tout effacer" of page 4
  // (FormParametresSysteme.cpp).
  void Label10_Click();
  void Label14_Click();
  void Label12_Click();
  void Compacter_Click();
  void Label5_50_Click();
  void Label20_Click();
  void Label13_Click();
  // Pages 19 and 20 (FormParametresSynchro.cpp).
  void SynchroNow_Click();
  void Image13_Click();
  void Label23_Click();
  void Label26_Click();
  void SuivantSynchro_Click();
  // Page 21.
  void ListeSynchro_MouseDown(const QPoint& position);
  void MenuExclure_Click();
  void RetourSynchro_Click();
  void Label5_38_Click();
  // Pages 8 and 12 (FormParametresBase.cpp).
  void BaseActuelle_Change();
  void ModeSynchro_Click();
  void Timer1_Timer();
  void ListeBases_DblClick();
  void Label15_Click();
  void Label17_Click();
  void Label5_48_Click();
  void Label5_87_Click();
  void BoutonDNL5_Click();
  void Label5_77_Click();
  void Label5_72_Click();
  void ChoisirBase();
  // The picture of the reference database shows the picture Cloud; the
  // pointer over a page frame hides it again.
  void Image3_MouseMove();
  void FrameParam_MouseMove(int page);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void ConstruireColonne(QWidget* colonne);
  void ConstruirePages();
  QWidget* ConstruirePage0();
  QWidget* ConstruirePage1();
  QWidget* ConstruirePage3();
  QWidget* ConstruirePage4();
  QWidget* ConstruirePage5();
  QWidget* ConstruirePage7();
  QWidget* ConstruirePage8();
  QWidget* ConstruirePage9();
  QWidget* ConstruirePage10();
  QWidget* ConstruirePage13();
  // The capture browser's and the register's settings, on the links page.
  QWidget* ConstruireParametresWeb(QWidget* parent);
  QWidget* ConstruirePage14();
  QWidget* ConstruirePage19();
  QWidget* ConstruirePage20();
  QWidget* ConstruirePage21();
  bool ExclurePoste();
  // The synchronisation program with a mode, its output in ResSynchro.
  void LancerSynchro(int mode);
  // A link label of the system operations, its clicks through eventFilter.
  QLabel* LienSysteme(const char* nom, const QString& texte, QWidget* parent);
  QWidget* ConstruirePage11();
  QWidget* ConstruirePage12();
  QLabel* LienBase(const char* nom, const QString& texte, QWidget* parent);
  // A line shown or hidden by a box, in a place of its own height: the
  // boxes below it do not move.
  static QWidget* GarderLaPlace(QLabel* ligne);
  // The link or page label of that name run as its click runs it.
  void ActiverLien(QObject* objet, const QString& nom);
  void DefinirBaseActuelle(const QString& fichier);
  void ApresChangementBase();
  QWidget* ConstruirePage15();
  QWidget* ConstruirePage16();
  QWidget* PageDesChamps(int page);
  // A box of the field table, made and registered.
  QWidget* BoiteChamp(const char* nom, QWidget* parent);
  void Ouvrir();
  void CopierVersBoites(bool seulementIntactes);
  void CopierVersPorteurs();
  bool SelectionnerPage(int page, bool parAppel);
  void PlacerMarqueur(int page);
  void GriserLibelles();
  // False when the row was not saved (said so).
  bool EnregistrerUtilisateur();
  void AfficherAvertissementTls();
  void OuvrirPageCompte();
  void AvertirSansSsl();
  void FinTestPop3();
  // A check box of the field table by name; ticked or unticked by a page's
  // rule, kept like a user's click.
  QCheckBox* CaseChamp(const char* nom) const;
  void CocherParRegle(const char* nom, bool coche);
  // The dialling boxes of page 5 after a click on one (0, 1, 2).
  void ClicNumerotation(int clique);
  void OuvrirPageAgendas();
  void RemplirListeAgenda();
  void AfficherAgendaChoisi();
  // The CA file of the mail layer, from the holder.
  static void AppliquerAutoritesMail();
  // The CA file typed on the mail page, else the one in force.
  QString AutoritesSaisies() const;
  // Why the mail page's boxes cannot be applied (a port, the CA file);
  // empty when they can.
  QString RefusCompte() const;

  int m_page = 17;
  QStringList m_focusDonnes;
  std::array<QLabel*, NombrePages> m_libelles{};
  std::array<QWidget*, NombrePages> m_cadres{};
  QStackedWidget* m_pages = nullptr;
  QLabel* m_titre = nullptr;
  QLabel* m_marqueur = nullptr;
  // The boxes of the field table, by field name.
  QHash<QString, QWidget*> m_boites;
  // The check boxes the user clicked since the last copy.
  QSet<QWidget*> m_touchees;
  QLineEdit* m_finDeci = nullptr;
  QLineEdit* m_monNom = nullptr;
  QLineEdit* m_monPrenom = nullptr;
  QCheckBox* m_pop3SSL = nullptr;
  QCheckBox* m_envoiDirectOutlook = nullptr;
  QCheckBox* m_checkMailStart = nullptr;
  QCheckBox* m_syncContMSO = nullptr;
  QLabel* m_baseActuelle = nullptr;
  QListWidget* m_listeBases = nullptr;
  QLabel* m_lienLocal = nullptr;
  QLabel* m_lienCollaboratif = nullptr;
  QLabel* m_cloud = nullptr;
  QTimer* m_pulsation = nullptr;
  // The diagram's lines that pulse, in the pulse's order.
  QList<QWidget*> m_lignesPulsees;
  QString m_baseCible;
  QLabel* m_seConnecter = nullptr;
  QLineEdit* m_profondeur = nullptr;
  QListWidget* m_listeSynchro = nullptr;
  QPlainTextEdit* m_resSynchro = nullptr;
  QRadioButton* m_choixSynchroInternet = nullptr;
  QMenu* m_menuUtil = nullptr;
  QLabel* m_concernant = nullptr;
  std::array<QRadioButton*, 2> m_optionExclure{};
  Synchronisation::Poste m_posteAExclure;
  QLabel* m_libelleAgenda = nullptr;
  QLineEdit* m_googleAgenda = nullptr;
  QLabel* m_image15 = nullptr;
  QListWidget* m_listeAgenda = nullptr;
  std::array<QRadioButton*, 3> m_choix{};
  QLabel* m_avertissementTls = nullptr;
  QPlainTextEdit* m_journal = nullptr;
  QWidget* m_assistant = nullptr;
  QLineEdit* m_precEmail = nullptr;
  QLineEdit* m_precPass = nullptr;
  QLabel* m_sansSslPop = nullptr;
  QLabel* m_sansSslSmtp = nullptr;
  QList<QLabel*> m_liensTest;
  CompteMessagerie::TestPop3* m_testPop3 = nullptr;
  QLabel* m_version = nullptr;
  QPlainTextEdit* m_contrat = nullptr;
  QLineEdit* m_util1 = nullptr;
  QLineEdit* m_util2 = nullptr;
  QListWidget* m_listeLiens = nullptr;
  QLineEdit* m_titreLien = nullptr;
  QLineEdit* m_lien = nullptr;
  QListWidget* m_listeUtilisateurs = nullptr;
  QLineEdit* m_computerName = nullptr;
  QLineEdit* m_userName = nullptr;
  QLineEdit* m_nomUtilisateur = nullptr;
  QLineEdit* m_dateConnexion = nullptr;
  QLineEdit* m_service = nullptr;
  QListWidget* m_listeDroits = nullptr;
  qint64 m_numUtilisateur = 0;
  QString m_snInitial;
  QString m_nomUtilisateurInitial;
  bool m_contratLu = false;
  // Unloaded while a handler still ran (a question was waiting): the
  // handler ends without showing the dialog again.
  bool m_dechargee = false;
};

void EnregistrerFenetresParametres();
