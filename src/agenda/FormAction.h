#pragma once
// The action editor "Evènement / Action": one row of the journal told as
// free text, with its month picker, date, time and duration, its nature,
// its company and its assignee, and the command bar. One instance per
// process; other screens reach it by the names of NomsAgenda.h.

#include "agenda/CalendrierMois.h"
#include "agenda/OptionNature.h"
#include "agenda/PropositionsSocietes.h"
#include "agenda/ReglesAction.h"
#include "agenda/ZoneCliquable.h"

#include <QDateTime>
#include <QList>
#include <QHash>
#include <QWidget>
#include <array>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QTimer;

class FormAction : public QWidget {
  Q_OBJECT

 public:
  explicit FormAction(QWidget* parent = nullptr);

  // Window state the handlers share.
  bool Modifie() const { return m_modifie; }
  int IconeSurvolee() const { return m_iconeSurvolee; }
  QString TexteDateInitiale() const { return m_texteDateInitiale; }
  QDateTime DateInitiale() const { return m_dateInitiale; }
  QString LienOutlook() const { return m_lienOutlook; }
  QString SocieteInitiale() const { return m_societeInitiale; }
  QString UtilisateurInitial() const { return m_utilisateurInitial; }
  QString MoisAffiche() const { return m_moisAffiche; }
  QString AnneeAffichee() const { return m_anneeAffichee; }
  const CasesMois& Cases() const { return m_cases; }
  bool InterpretationActive() const;
  // The nature option selected, -1 for none.
  int Nature() const;
  void SelectionnerNature(int index);

  // The controls, for the handlers' callers and the tests.
  QLineEdit* Boite(const QString& nom) const;
  QPlainTextEdit* TexteAction() const { return m_texteAction; }
  QListWidget* ListeSoc() const { return m_listeSoc; }
  QListWidget* ListeDuree() const { return m_listeDuree; }
  QListWidget* ListeUtilisateurs() const { return m_listeUtilisateurs; }
  QListWidget* ListeActions() const { return m_listeActions; }
  ZoneCliquable* Jour(int index) const { return m_jours[index]; }
  ZoneCliquable* IconeMenu(int index) const { return m_icones[index]; }
  OptionNature* NatureEvenement(int index) const { return m_natures[index]; }
  QLabel* MoisCal1() const { return m_moisCal1; }
  QLabel* NomRecherche() const { return m_nomRecherche; }
  QLabel* Infos() const { return m_infos; }
  QLabel* CreeLe() const { return m_creeLe; }
  QWidget* Image4() const { return m_image4; }
  QWidget* Image5() const { return m_image5; }
  QFrame* MasquePeriode() const { return m_masquePeriode; }
  QCheckBox* Exterieur() const { return m_exterieur; }
  // The colour the highlight gives a control now.
  QColor Surbrillance(const QString& nom) const { return m_surbrillance.Couleur(nom); }

  // The folder and name of a command picture, normal or hovered.
  static QString FichierIcone(int index, bool survolee);

 public Q_SLOTS:
  // Shows row num of the journal; the second number is not read. A number
  // without a row closes the editor.
  void AfficherItem(int num, int second);
  // A new action for that company: its number as the editor keeps it (-1 for
  // none), its name, and the text typed so far.
  void PreparerNouvelle(const QString& numSoc, const QString& societe, const QString& texte);
  // The user the action is assigned to.
  void DefinirUtilisateur(const QString& utilisateur);
  // The company the action is for, as a reading of its text found it: its
  // number (0 or -1 for none found) and, for a company found, its name.
  void DefinirSociete(const QString& numSoc, const QString& societe);

  void Jour_Click(int index);
  void Label5_Click(int index);
  void Label2_Click();
  void Image1_Click();
  void Image2_Click();
  void Image3_Click();
  void Image4_Click();
  void Image5_Click();
  void ActualiserSoc_Click();
  void IconeMenu_Click(int index);
  void IconeMenu_MouseMove(int index);
  void ListeSoc_Click(QListWidgetItem* entree);
  void ListeUtilisateurs_Click(QListWidgetItem* entree);
  void ListeDuree_Click(QListWidgetItem* entree);
  void ListeActions_Click(QListWidgetItem* entree);
  void NatureEvenement_MouseUp(int index);
  void Societe_KeyUp();
  void Timer1_Timer();
  // Paints a control with the first step of the highlight.
  void Peindre(const QString& nom);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void Construire();
  void ConstruirePicker(QWidget* cadre);
  void Centrer();
  void DessinerMois(const QDate& date);
  void AfficherCases();
  void JourJ_Change();
  void TexteAction_Change();
  void LireTexte(const QString& texte);
  void LireNature(qint64 duree);
  // Writes the value into the box and paints it, when it differs.
  void Poser(const QString& nom, const QString& valeur);
  void ChercherNomDansTexte(const QString& texte);
  void ChercherSocietes();
  // The writing commands of the bar.
  void EnregistrerAction();
  void EnregistrerNouvelle(const QString& texte);
  bool EnregistrerModifiee();
  void SuivreEnregistrement(const QString& texte, bool planifiee);
  void SupprimerAction();
  void SupprimerChaine(const QString& etiquette);
  void RealiserAction();
  void AppliquerCommandes(const ReglesAction::Commandes& commandes);
  void ChargerIcone(int index, bool survolee);
  void EnvoyerMail();
  void AppliquerCouleur(const QString& nom, const QColor& couleur);
  void RemplirListeSoc(const QList<PropositionSociete>& propositions);
  void Decharger();

  bool m_modifie = false;
  int m_iconeSurvolee = -1;
  QString m_texteDateInitiale;
  QDateTime m_dateInitiale;
  QString m_lienOutlook;
  QString m_societeInitiale;
  QString m_utilisateurInitial;
  QString m_moisAffiche;
  QString m_anneeAffichee;
  CasesMois m_cases;
  ReglesAction::Surbrillance m_surbrillance;
  QHash<QString, QWidget*> m_controles;
  // What RemplirListeSoc last put into ListeSoc.
  QList<PropositionSociete> m_propositions;

  QPlainTextEdit* m_texteAction = nullptr;
  QListWidget* m_listeSoc = nullptr;
  QListWidget* m_listeDuree = nullptr;
  QListWidget* m_listeUtilisateurs = nullptr;
  QListWidget* m_listeActions = nullptr;
  std::array<ZoneCliquable*, 42> m_jours{};
  std::array<ZoneCliquable*, 6> m_icones{};
  std::array<OptionNature*, 5> m_natures{};
  QButtonGroup* m_groupeNature = nullptr;
  QLabel* m_moisCal1 = nullptr;
  QLabel* m_nomRecherche = nullptr;
  QLabel* m_infos = nullptr;
  QLabel* m_creeLe = nullptr;
  ZoneCliquable* m_image4 = nullptr;
  ZoneCliquable* m_image5 = nullptr;
  QFrame* m_masquePeriode = nullptr;
  QCheckBox* m_exterieur = nullptr;
  QTimer* m_timer1 = nullptr;
};
