#pragma once
// The chat window "CRM Brennix - Dialogue entre utilisateurs locaux": the
// conversation of the shared file, refreshed every two seconds, the message
// being typed, and the recipients ("Tous" or one user) with the chosen
// user's profile, workstation and latest action of the day.

#include "mail/Tchat.h"

#include <QTimer>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QVariantAnimation;

class FormTchat : public QWidget {
  Q_OBJECT

 public:
  explicit FormTchat(QWidget* parent = nullptr);

  const Tchat& Conversation() const { return m_tchat; }
  QPlainTextEdit* Log() const { return m_log; }
  QLineEdit* MessageInstantane() const { return m_message; }
  QListWidget* ListeUtilisateurs() const { return m_utilisateurs; }
  QLabel* Label5(int index) const { return m_label5.at(index); }
  QLabel* Profil() const { return m_profil; }
  QLabel* Ordinateur() const { return m_ordinateur; }
  QLabel* DerniereAction() const { return m_derniereAction; }
  QTimer* Rafraichissement() { return &m_rafraichissement; }
  QVariantAnimation* Eclair() const { return m_eclair; }

  // The icons of the recipient list, by number (1, 2, 5).
  static QIcon Icone(int numero);

 public Q_SLOTS:
  void EcrireLog(const QString& texte);
  void Rafraichissement_Timer();
  void ValiderSaisie_Click();
  void Label5_Click();
  void ListeUtilisateurs_ItemClick(QListWidgetItem* item);

 protected:
  // Closing unloads the window: the refresh stops, and the next opening
  // starts again from "Tous".
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void ChargerUtilisateursTchat();
  void Afficher();
  void Colorer(const QColor& couleur);

  Tchat m_tchat;
  QPlainTextEdit* m_log;
  QLineEdit* m_message;
  QListWidget* m_utilisateurs;
  std::array<QLabel*, 5> m_label5{};
  QLabel* m_nomUtilisateur;
  QLabel* m_profil;
  QLabel* m_ordinateur;
  QLabel* m_derniereAction;
  QLabel* m_image2;
  QTimer m_rafraichissement;
  QVariantAnimation* m_eclair;
};
