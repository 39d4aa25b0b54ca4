#pragma once
// The company screen: the company tree on the left (search box, tree,
// counter), the card of the company shown on the right (CarteSociete) with
// its commands, and the marks of the tree (SymbolesArbre).

#include "companies/ArbreSocietes.h"
#include "companies/ConstructionListe.h"
#include "companies/EtatListe.h"

#include <QWidget>
#include <memory>

class Base;
class CarteSociete;
class MenusListe;
class PanneauSuivi;
class VoletAffaires;
class QFrame;
class Rafraichissement;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class RechercheListe;
class SelectionArbre;
class SymbolesArbre;

class FormProspect : public QWidget, private EcranListe {
  Q_OBJECT
  // Number of the company shown on the card.
  Q_PROPERTY(QString Num READ Num WRITE DefinirNum)
  Q_PROPERTY(QString Regroupement READ Regroupement WRITE DefinirRegroupement)
  Q_PROPERTY(int ModeListe READ ModeListe)
  Q_PROPERTY(QString GroupeOuvert READ GroupeOuvert WRITE DefinirGroupeOuvert)
  Q_PROPERTY(QString ResultatRecherche READ ResultatRecherche)
  // 0: the trash group is left out of the tree.
  Q_PROPERTY(int AfficherCorbeille READ AfficherCorbeille WRITE DefinirAfficherCorbeille)
  // The number of the card summary last shown by hovering a summary label;
  // 99 once loaded, -1 after a change of the follow-up search, so that the
  // next hover shows its summary again.
  Q_PROPERTY(int ResumeAffiche READ ResumeAffiche WRITE DefinirResumeAffiche)

 public:
  explicit FormProspect(QWidget* parent = nullptr);
  ~FormProspect() override;

  QString Num() const;
  void DefinirNum(const QString& num);
  QString Regroupement() const { return m_etat.Regroupement; }
  void DefinirRegroupement(const QString& regroupement) { m_etat.Regroupement = regroupement; }
  int ModeListe() const { return m_etat.ModeListe; }
  QString GroupeOuvert() const { return m_etat.GroupeOuvert; }
  void DefinirGroupeOuvert(const QString& cle) { m_etat.GroupeOuvert = cle; }
  QString ResultatRecherche() const { return m_etat.ResultatRecherche; }
  int AfficherCorbeille() const { return m_etat.AfficherCorbeille; }
  void DefinirAfficherCorbeille(int valeur) { m_etat.AfficherCorbeille = valeur; }
  int ResumeAffiche() const { return m_resumeAffiche; }
  void DefinirResumeAffiche(int numero) { m_resumeAffiche = numero; }
  QFrame* Image17() const { return m_image17; }

  const EtatListe& Etat() const { return m_etat; }
  ArbreSocietes& Arbre() { return m_arbre; }
  QTreeWidget* Liste() const { return m_liste; }
  QLineEdit* Recherche() const { return m_recherche; }
  QLabel* NbContacts() const { return m_nbContacts; }
  QLineEdit* Categorie() const { return m_categorie; }
  QFrame* FrameBaseVide() const { return m_frameBaseVide; }
  QListWidget* ListeCategories() const { return m_listeCategories; }
  QMenu* MenuCatItem() const { return m_menuCatItem; }
  // The filter marker above the tree.
  QLabel* MarqueurFiltre() const { return m_marqueurFiltre; }

  // Set by the card's field handlers, cleared by EnregistrerCarte.
  bool CarteModifiee() const { return m_carteModifiee; }
  void DefinirCarteModifiee(bool modifiee) { m_carteModifiee = modifiee; }
  // Set by a right press in the tree: the next AfficherItem pops the company
  // menu up.
  bool ClicDroit() const { return m_clicDroit; }
  void DefinirClicDroit(bool actif) { m_clicDroit = actif; }
  // Set while a press in the tree is being handled; paces the card drawing.
  bool ClicEnCours() const { return m_clicEnCours; }
  void DefinirClicEnCours(bool actif) { m_clicEnCours = actif; }
  // The tree's multi-selection: company numbers each followed by one blank,
  // empty when there is none. The list commands act on it when it is not
  // empty, otherwise on the company shown on the card.
  QString SelectionMultiple() const { return m_selectionMultiple; }
  void DefinirSelectionMultiple(const QString& selection) { m_selectionMultiple = selection; }
  // Name of the category the category menu acts on.
  QString NodeSel() const { return m_nodeSel; }
  void DefinirNodeSel(const QString& categorie) { m_nodeSel = categorie; }
  // The company menu, popped up after a right press on a company.
  QMenu* MenuProspect() const { return m_menuProspect; }
  CarteSociete* Carte() const { return m_carte; }
  // The follow-up pane right of the card.
  PanneauSuivi* Suivi() const { return m_suivi; }
  // The finance and process panels below it.
  VoletAffaires* Affaires() const { return m_affaires; }
  // Makes the follow-up tree load the whole history; the company display
  // resets it.
  bool ToutCharger() const { return m_toutCharger; }
  void DefinirToutCharger(bool tout) { m_toutCharger = tout; }

  // The search box's companions, the icons and menus above the tree, the
  // mouse on the tree and its marks.
  RechercheListe& Recherches() const { return *m_rechercheListe; }
  MenusListe& Menus() const { return *m_menus; }
  SelectionArbre& Selection() const { return *m_selection; }
  const SymbolesArbre& Symboles() const { return *m_symboles; }

 public Q_SLOTS:
  // Rebuilds the company tree for the current grouping, filter and search.
  void InitListe();
  // Rebuilds the follow-up tree of the company shown.
  void InitSuivi();
  void ViderListeSuivi();
  // Validates the follow-up pane's quick entry.
  void ValiderSaisie_Click();
  // Registers the contact of the selected contact card to the collective
  // event (the first argument is not read).
  void InscrireCollectif(int inutilise, int numEvenement);
  // The finance and process panels of the follow-up pane.
  void InitFinance();
  void BoutonFinance_Click();
  void AfficherCadreFinance();
  void Opportunites_Click();
  // Shows the card's panes again: links, other fields and finance, in place
  // of the process panel.
  void BoutonDNL2_Click();
  int NombreNoeuds() const;
  // Whether the card, laid out at the screen's present width, needs to
  // scroll sideways to show all its columns.
  bool CarteADefiler();
  // The categories the screen lists (the tree's and those created since), in
  // order: the import assistant offers them.
  QStringList Categories() const;
  // Empties the search box.
  void ViderRecherche();
  // Whether the tree is grouped by category.
  bool TrieeParCategorie() const;
  // The tree leaves the recycle bin out (as the start-up leaves it).
  void MasquerCorbeille();
  // Marks the nodes of companies with due events or received mail; the
  // marks come with the event symbols of the list.
  void AfficherSymboles();
  // Closes the card's panel of action buttons.
  void FermerBoutons();
  // Puts the resting pictures back on the card's button bar (a pointer moving
  // over the follow-up tree does).
  void ReinitBoutons();
  // Hides the frame Image17.
  void MasquerImage17();
  // Makes that contact the card's chosen contact.
  void DefinirContact(int numContact);

  // ---------------------------------------------------------------- reached by the home screen and the icon bar
  // Puts the keyboard focus in the search box.
  void FocaliserRecherche();
  // True when the tree lists nothing.
  bool ListeVide() const;
  // The text of the count of contacts and of the search box.
  QString TexteNbContacts() const;
  QString RechercheSaisie() const;
  // The card as the home screen leaves it: the frame of the other fields
  // shown, the finance, links and opportunity frames hidden.
  void PreparerAccueil();
  // Shows the frame of an empty database.
  void MontrerBaseVide();
  // Draws the empty database's hint in the grey of that level (0-255).
  void EstomperInfoVide(int niveau);

  // ---------------------------------------------------------------- the card
  // Shows that company on the card, its contacts and follow-up; refuses a
  // company the user may not consult; an unknown number (0, -1) empties the
  // tree cache and rebuilds the tree instead. While ClicDroit is set it then
  // pops MenuProspect up at the pointer and clears ClicDroit.
  void AfficherItem(int num);
  // Saves the card's company into Societes and clears CarteModifiee.
  void EnregistrerCarte();
  // Draws the contact cards of the company shown; nothing when the position
  // equals the one remembered from the last drawing (-1 forces a drawing).
  void AfficherCartesContact(int position);
  void NouveauProspect_Click();
  void MenuModifier_Click();
  void MenuImprimerProspect_Click();
  // Saves the company shown; the tree and the card follow the change.
  void Valider_Click();
  // Draws the contact cards again after a contact was saved elsewhere.
  void ReafficherContacts();
  // Forgets which contact cards were drawn, so that the next company shown
  // draws them again.
  void OublierCartesContact() { m_positionCartes = -1; }

  // ---------------------------------------------------------------- the tree's symbols
  // Empties the alert lists, so that the next AfficherSymboles reads them
  // again for the day windows of the settings.
  void ReinitAlertes();
  // An event of the company was deleted or marked done.
  void SupprAlerte(int num);
  // A received e-mail was filed against the company.
  void AjoutAlerte(int num);
  // Fills the saved-filter menu again (after a filter or query was saved).
  void ChargerFiltres();

 Q_SIGNALS:
  // The card read its company again after a change of that company.
  void FicheRelue(int numSoc);
  // The tree was rebuilt after a change of companies.
  void ListeReconstruite();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  // The first showing builds the tree, as the screen's loading does.
  void showEvent(QShowEvent* evenement) override;
  // The tree's pane takes its share of the width.
  void resizeEvent(QResizeEvent* evenement) override;
  // What was typed on the card is saved before the screen goes.
  void closeEvent(QCloseEvent* evenement) override;

 private:
  // The journal of a company changed: its node's marks follow, once per
  // command.
  void JournalModifie(int numSoc);
  void MarquerJournaux();
  QList<int> m_journauxModifies;
  int m_resumeAffiche = 99;
  QFrame* m_image17 = nullptr;
  std::unique_ptr<Rafraichissement> m_rafraichissementArbre;
  // A company's row or contacts changed: the tree is rebuilt, and the card
  // reads its company again when it is the one shown, once per command.
  void SocieteModifiee(int numSoc);
  void RelireFiche();
  void ReconstruireListe();
  std::unique_ptr<Rafraichissement> m_rafraichissementFiche;
  std::unique_ptr<Rafraichissement> m_rafraichissementListe;
  bool m_relectureEnCours = false;

  QString TexteRecherche() const override;
  void DefinirTexteRecherche(const QString& texte) override;
  QString NumCarte() const override;
  QString CategorieCarte() const override;
  void AfficherCompteur(const QString& texte) override;
  void MasquerBaseVide() override;
  void MarquerFiltre(bool actif) override;
  void Sablier(bool actif) override;
  bool LaisserPasser() override;
  void CategoriesChangees() override;
  bool CategoriesDejaMontrees() const;

  void InitCarte();
  void NommerChampsLibres();
  void PreparerListesDeChoix();
  void RelierCarte();
  // The parts of AfficherItem.
  void PoserMenuProspect();
  bool GarderCeQuiEstTape(Base& base, qint64 montree);
  bool MontrerSociete(Base& base, int num);
  void AfficherAutourDeLaCarte(Base& base);
  void Liste_Expand();
  bool FiltrerListe(QEvent* evenement);
  void Liste_OLEDragDrop(const QString& fichier);

  QWidget* m_voletListe = nullptr;
  QTreeWidget* m_liste;
  QLineEdit* m_recherche;
  QLabel* m_marqueurFiltre;
  QLabel* m_nbContacts;
  QLineEdit* m_num;
  QLineEdit* m_categorie;
  QFrame* m_frameBaseVide;
  QListWidget* m_listeCategories;
  QMenu* m_menuCatItem;
  QMenu* m_menuProspect;
  CarteSociete* m_carte = nullptr;
  PanneauSuivi* m_suivi = nullptr;
  VoletAffaires* m_affaires = nullptr;
  int m_positionCartes = -1;
  bool m_toutCharger = false;
  bool m_carteModifiee = false;
  bool m_clicDroit = false;
  bool m_clicEnCours = false;
  QString m_selectionMultiple;
  QString m_nodeSel;
  EtatListe m_etat;
  ArbreSocietes m_arbre;
  ConstructionListe m_construction;
  // Cleared when the screen goes, so that a rebuild that lets window events
  // run learns that the screen was closed meanwhile.
  std::shared_ptr<bool> m_vivant = std::make_shared<bool>(true);
  bool m_dejaMontre = false;
  std::unique_ptr<SymbolesArbre> m_symboles;
  std::unique_ptr<SelectionArbre> m_selection;
  RechercheListe* m_rechercheListe;
  MenusListe* m_menus;
  // Key of the node under the last press, for the click at its release.
  QString m_clePressee;
};

void EnregistrerFenetresSocietes();
