#pragma once
// The action agenda panel beside the company screen: the month calendar of
// the login (bold days, cache file per month, month arrows, day click), the
// day list of the shown user with its scroll arrow, user filter and context
// menu, the print menu, the new-event picture and the login's undated tasks.

#include "agenda/CalendrierAgenda.h"
#include "agenda/CalendrierMois.h"
#include "agenda/ListeDuJour.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QWidget>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class Rafraichissement;
class QToolButton;

class FormListeActions : public QWidget {
  Q_OBJECT
  // The day shown.
  Q_PROPERTY(QDate DateEnCours READ DateEnCours WRITE DefinirDateEnCours)

 public:
  explicit FormListeActions(QWidget* parent = nullptr);
  ~FormListeActions() override;

  QDate DateEnCours() const;
  void DefinirDateEnCours(const QDate& jour);
  // The panel moved to that day from outside (the calendar's week steps):
  // its long date, its month grid marking that day (the bold days of a new
  // month read first) and that day's list.
  void MontrerJour(const QDate& jour);
  const Agenda::JoursDuMois& Jours() const { return m_jours; }
  QString FichierCacheCal() const { return m_fichierCacheCal; }
  bool JourCourantGras() const { return m_jourCourantGras; }
  QLabel* Jour(int index) const { return m_jours42.value(index); }
  QLabel* MoisCal1() const { return m_mois; }
  // The 42 day cells as the month grid shows them (caption, colours,
  // boldness) when its caption is that one: the action editor's month
  // picker copies them.
  std::optional<CasesMois> CasesAffichees(const QString& legende) const;
  QFrame* CadreListeTaches() const { return m_cadreTaches; }
  QListWidget* ListeTaches2030() const { return m_taches; }
  const Agenda::ListeDuJour& Liste() const { return m_liste; }
  QFrame* ActionC(int index) const { return m_rangees.value(index); }
  QLabel* ActionsRestantes() const { return m_restantes; }
  QLabel* Label2() const { return m_label2; }
  QString UtilisateurAffiche() const { return m_utilisateurAffiche; }
  void DefinirUtilisateurAffiche(const QString& utilisateur) { m_utilisateurAffiche = utilisateur; }
  int LigneSelectionnee() const { return m_ligneSelectionnee; }
  // Whether the funnel is the blue one (the login's actions).
  bool FiltreBleu() const { return m_filtreBleu; }
  QMenu* MenuUtilisateurs() const { return m_menuUtilisateurs; }
  QMenu* MenuListeActions() const { return m_menuListeActions; }
  QMenu* MenuImprimerListeActions() const { return m_menuImpression; }
  QLabel* Image(const QString& nom) const;
  // Creates or updates the items of the user menu from the user list.
  void RemplirMenuUtilisateurs();

 Q_SIGNALS:
  // What the panel shows was read again after a change of the journal.
  void Rafraichi();

 public Q_SLOTS:
  // Rebuilds the list of the day shown.
  void ActualiserListe();
  // Bold days computed afresh, the month drawn, the day list rebuilt.
  void ActualiserTout();
  // The bold and done days of the shown month, from the cache file unless
  // forced or missing.
  void CalculJoursGras(bool forcer);
  // After events of that day changed: the undated tasks for 01/01/2030 and
  // later; the day's bold state and the cache for a day of the shown month;
  // the cache of another month is deleted.
  void ActualiserJour(const QDate& jour);
  // Rebuilds the list of the login's open undated tasks.
  void ActualiserTaches2030();
  // After a change of the journal: every month's bold days are read again,
  // the month, the day's list and the undated tasks shown afresh.
  void ActualiserApresChangement();
  // Exports the shown day's actions of the user shown and of "Tous" (those
  // with a company) to a CSV file.
  void ActionsRestantes_Click();
  // Gives the company screen the whole width back and closes the panel.
  void Fermer_Click();

  // Scrolls the day list by one row, cyclically.
  void UpListe_Click();
  // Fills the user menu and pops it up under the funnel.
  void ImageMenuListe_Click(int index);
  // Lists the shown day for the user of that item.
  void MenuItemUtil_Click(int index);
  // A button pressed on a row: the selected row, the done item's state and,
  // with the right button, the context menu.
  void TitreAction_MouseDown(int index, int bouton);
  void TexteAction_MouseDown(int index, int bouton);
  void TitreAction_Click(int index);
  void TexteAction_Click(int index);
  void TitreAction_DblClick(int index);
  void TexteAction_DblClick(int index);
  void OuvrirSoc_Click();
  void MenuConsultEvt_Click();
  void MenuImprEVT_Click();
  void MenuMarquerRealise_Click();
  void MenuSupprimer_Click();
  void Imprimer_Click();
  void MenuImprListAct_Click(int index);
  void Image2_Click();
  void ListeTaches2030_Click();
  void Jour_Click(int index);
  void MoisPrecedent_Click();
  void MoisSuivant_Click();
  void Form_MouseMove();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;

 private:
  std::unique_ptr<Rafraichissement> m_rafraichissement;
  void AfficherMois();
  // A day cell's colours, shown and offered to the action editor.
  static void Colorer(QLabel& cellule, const QColor& texte, const QColor& fond);
  void PlacerCadreTaches();
  void AfficherLigne(int index, const Agenda::Ligne& ligne);
  // Moves the rows (up to nombre) and the counter to that left, in twips.
  void Glisser(int gauche, int nombre);
  void ConstruireCommandes();
  void ConstruireMenus();
  void AfficherSociete(int numSoc);
  void ChangerMois(QDate (*pas)(const QDate&));
  void DefinirEntonnoir(bool bleu);
  const Agenda::Ligne& LigneChoisie() const;

  QLineEdit* m_dateEnCours;
  QLabel* m_dateLongue;
  QLabel* m_mois;
  QList<QLabel*> m_jours42;
  QFrame* m_cadreTaches;
  QListWidget* m_taches;
  QWidget* m_calendrier;
  QList<QFrame*> m_rangees;
  QLabel* m_restantes;
  QLabel* m_label2;
  QToolButton* m_fermer;
  Agenda::ListeDuJour m_liste;
  QString m_utilisateurAffiche;
  QDate m_dateAffichee;
  Agenda::JoursDuMois m_jours;
  QString m_fichierCacheCal;
  bool m_jourCourantGras = false;
  int m_ligneSelectionnee = 0;
  bool m_filtreBleu = true;
  QLabel* m_upListe = nullptr;
  QLabel* m_entonnoir = nullptr;
  QToolButton* m_moisPrecedent = nullptr;
  QToolButton* m_moisSuivant = nullptr;
  QMenu* m_menuUtilisateurs = nullptr;
  QMap<int, QAction*> m_itemsUtilisateurs;
  QMenu* m_menuListeActions = nullptr;
  QAction* m_marquerRealise = nullptr;
  QMenu* m_menuImpression = nullptr;
};

void EnregistrerFenetresAgenda();
