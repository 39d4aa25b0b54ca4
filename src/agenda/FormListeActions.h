#pragma once
// The action agenda panel beside the company screen: the month calendar of
// the login (bold days, cache file per month), the shown day, and the
// login's undated tasks. The day list of actions is not built yet.

#include "agenda/CalendrierAgenda.h"
#include "agenda/ListeDuJour.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

class FormListeActions : public QWidget {
  Q_OBJECT
  // The day shown.
  Q_PROPERTY(QDate DateEnCours READ DateEnCours WRITE DefinirDateEnCours)

 public:
  explicit FormListeActions(QWidget* parent = nullptr);

  QDate DateEnCours() const;
  void DefinirDateEnCours(const QDate& jour);
  const Agenda::JoursDuMois& Jours() const { return m_jours; }
  QString FichierCacheCal() const { return m_fichierCacheCal; }
  bool JourCourantGras() const { return m_jourCourantGras; }
  QLabel* Jour(int index) const { return m_jours42.value(index); }
  QLabel* MoisCal1() const { return m_mois; }
  QFrame* CadreListeTaches() const { return m_cadreTaches; }
  QListWidget* ListeTaches2030() const { return m_taches; }
  const Agenda::ListeDuJour& Liste() const { return m_liste; }
  QFrame* ActionC(int index) const { return m_rangees.value(index); }
  QLabel* ActionsRestantes() const { return m_restantes; }
  QLabel* Label2() const { return m_label2; }
  QString UtilisateurAffiche() const { return m_utilisateurAffiche; }
  void DefinirUtilisateurAffiche(const QString& utilisateur) { m_utilisateurAffiche = utilisateur; }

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
  // Exports the shown day's actions of the user shown and of "Tous" (those
  // with a company) to a CSV file.
  void ActionsRestantes_Click();
  // Gives the company screen the whole width back and closes the panel.
  void Fermer_Click();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void AfficherMois();
  void PlacerCadreTaches();
  void AfficherLigne(int index, const Agenda::Ligne& ligne);
  // Moves the rows (up to nombre) and the counter to that left, in twips.
  void Glisser(int gauche, int nombre);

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
};

// The calendar views: until they are built, the box of the date consulted
// and the refreshes other screens ask of it: one event's, which is only
// noted, and the whole calendar's, which has nothing to show yet.
class FormNewCal : public QWidget {
  Q_OBJECT

 public:
  explicit FormNewCal(QWidget* parent = nullptr);

 public Q_SLOTS:
  void MajEvt(int numEvenement);
  void ActualiserCalendrier() {}
};

void EnregistrerFenetresAgenda();
