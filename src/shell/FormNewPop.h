#pragma once
// The toast: a small window against the right edge of the screen, above the
// others, that tells of a due event (with an action that marks it done), a
// received mail, a process waiting for confirmation or a short notice, and
// closes itself after about sixteen seconds. Writing an event number into
// NumEvt, or a mail number into NumMess, makes it read that row and show it;
// the other openers write its title, its text and its height themselves.

#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

class QLabel;

// What the toast shows of an event and of a mail.
struct EvenementPop {
  QString detail;
  // Day first, as the screens show dates; the time only when it has one.
  QString dateEvenement;
  QString raisonSociale;
  // Empty when the event belongs to no company.
  QString numSoc;
};
struct MessagePop {
  QString nomExpediteur;
  QString contenu;
  QString numSoc;
};
std::optional<EvenementPop> LireEvenementPop(const QString& num);
std::optional<MessagePop> LireMessagePop(const QString& num);

class FormNewPop : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString NumEvt READ NumEvt WRITE DefinirNumEvt)
  Q_PROPERTY(QString NumMess READ NumMess WRITE DefinirNumMess)
  Q_PROPERTY(QString NumSoc READ NumSoc)
  Q_PROPERTY(QString JourJ READ JourJ)
  // Height of the window in twips: 2000 shows the action band.
  Q_PROPERTY(int Hauteur READ Hauteur WRITE DefinirHauteur)

 public:
  // Ticks of its one-second timer that the toast lets pass; the next one
  // closes it.
  static constexpr int kSecondesAffichage = 15;
  static constexpr int kHauteurInitiale = 1575;
  static constexpr int kHauteurAvecActions = 2000;

  explicit FormNewPop(QWidget* parent = nullptr);

  // The load: placed against the right edge of the screen, 500 twips below
  // its top, above every window, shown (faded in at the console) and its
  // timer started.
  void Charger();

  QString NumEvt() const { return m_numEvt; }
  QString NumMess() const { return m_numMess; }
  // Company of the row shown ("-1" for none) and date of the event shown.
  QString NumSoc() const { return m_numSoc; }
  QString JourJ() const { return m_jourJ; }
  int Hauteur() const;
  void DefinirHauteur(int twips);
  int Secondes() const { return m_secondes; }

  QLabel* Label2() const { return m_label2; }
  QLabel* Message() const { return m_message; }
  QLabel* Valider() const { return m_valider; }
  QLabel* Annuler() const { return m_annuler; }
  QLabel* Image1() const { return m_image1; }

 public Q_SLOTS:
  // Each answers false when the row cannot be read; the toast then keeps
  // what it showed. Writing the number already held does nothing.
  bool DefinirNumEvt(const QString& num);
  bool DefinirNumMess(const QString& num);

  // The text: the company it names on the company screen, then close.
  void Message_Click();
  // "Tâche réalisée" marks the event done; for a confirmation, "Réalisé"
  // gives the answer "Valider".
  void Valider_Click();
  void Annuler_Click();
  void Image1_Click();
  // One tick of its one-second timer.
  void Tic();
  // A process asking for the user's confirmation: the action band shown,
  // the title "Confirmation de processus" and the rule's description.
  void DemanderConfirmation(const QString& description);
  // The alert of a process to every user: the text in white.
  void AfficherAlerte(const QString& texte);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void FonduTexte(int depart, int fin, bool grandir);
  void Fermer();
  void Disparaitre();

  QString m_numEvt;
  QString m_numMess;
  QString m_numSoc = QStringLiteral("-1");
  QString m_jourJ;
  QLabel* m_label2;
  QLabel* m_message;
  QLabel* m_valider;
  QLabel* m_annuler;
  QLabel* m_image1;
  QTimer m_timer1;
  QTimer m_apparition;
  int m_secondes = 0;
  int m_hauteur = kHauteurInitiale;
  int m_opacite = 1;
  bool m_ferme = false;
};
