#pragma once
// The follow-up pane of the company screen: the search box and its
// pictures, the follow-up tree ListeSuivi of the company shown, and the
// quick-entry frame. The company screen owns the pane and tells it which
// company it shows; the pane's work is the events folder's.

#include "events/ActionsSuivi.h"
#include "events/ChargeurSuivi.h"

#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class Rafraichissement;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// What the pane reads of the company screen.
struct SocieteSuivie {
  std::function<QString()> num;
  std::function<QString()> raisonSociale;
  std::function<QString()> categorie;
  std::function<bool()> toutCharger;
  std::function<void(bool)> definirToutCharger;
};

class PanneauSuivi : public QWidget {
  Q_OBJECT

 public:
  PanneauSuivi(SocieteSuivie societe, QWidget* parent = nullptr);
  ~PanneauSuivi() override;

  QTreeWidget* ListeSuivi() const { return m_liste; }
  QLineEdit* RechercheS() const { return m_recherche; }
  QLineEdit* TexteSaisi() const { return m_texteSaisi; }
  QLabel* InfoEvt() const { return m_infoEvt; }
  QFrame* ShapeS() const { return m_shapeS; }
  QTreeWidgetItem* Noeud(const QString& cle) const;
  QString NodeSel() const { return m_nodeSel; }
  bool ClicDroitSuivi() const { return m_clicDroit; }
  void DefinirClicDroitSuivi(bool droit) { m_clicDroit = droit; }
  const Suivi::MenuEvenements& EtatMenu() const { return m_menu; }
  // The process side of the load (the pane of opportunities and processes).
  void DefinirCrochets(CrochetsSuivi* crochets) { m_crochets = crochets; }
  // How the event menu is shown; tests replace it.
  void DefinirAffichageMenu(std::function<void(QMenu*)> afficher) { m_afficherMenu = std::move(afficher); }
  // Draws a load's nodes into the emptied tree, kept hidden meanwhile.
  void AfficherNoeuds(const ChargeurSuivi::Resultat& resultat);

 public Q_SLOTS:
  void InitSuivi();
  void ViderListeSuivi();
  void RechercheS_Change();
  void LoupeRechS_Click();
  void ReinitSuivi_Click();
  void ListeSuivi_NodeClick(QTreeWidgetItem* noeud);
  void ListeSuivi_DblClick();
  void NouveauSuivi_Click();
  // Quick entry: the live reading of the text, and its validation into an
  // event of the company shown (the box is emptied in every case).
  void TexteSaisi_Change();
  void ValiderSaisie_Click();

 Q_SIGNALS:
  // The tree was rebuilt after a change of the company's journal.
  void Rafraichi();
  // The pointer moves over the tree (with or without a button held).
  void SurvolListe();
  // The search text changed (three letters or more): the company screen
  // shows its summary again at the next hover.
  void RechercheModifiee();
  // The pictures at the top of the pane: the detail switch of the tree
  // ("Détaillé") and the settings page of what the tree shows; the company
  // screen carries them out.
  void DetailDemande();
  void ToutAfficherDemande();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  // The company's journal changed: one refresh of the tree after the
  // command, when the pane shows that company.
  void JournalModifie(int numSoc);
  std::unique_ptr<Rafraichissement> m_rafraichissement;
  void OuvrirMail(int numero);
  void MarquerFocusSaisie(bool focus);
  QMenu* Menu();

  SocieteSuivie m_societe;
  QLabel* m_legende;
  QLineEdit* m_recherche;
  QToolButton* m_loupe;
  QToolButton* m_reinit;
  QToolButton* m_detail;
  QToolButton* m_toutAfficher;
  QTreeWidget* m_liste;
  QFrame* m_cadreSaisie;
  QFrame* m_shapeS;
  QLineEdit* m_texteSaisi;
  QToolButton* m_validerSaisie;
  QLabel* m_infoEvt;
  QToolButton* m_nouveau;
  QMenu* m_menuEvenements = nullptr;
  QHash<QString, QTreeWidgetItem*> m_noeuds;
  CrochetsSuivi* m_crochets = nullptr;
  Suivi::MenuEvenements m_menu;
  QString m_nodeSel;
  bool m_clicDroit = false;
  std::function<void(QMenu*)> m_afficherMenu;
};
