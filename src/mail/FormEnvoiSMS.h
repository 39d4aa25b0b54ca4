#pragma once
// The SMS window "Envoi SMS": one text message to the mobile of the contact
// whose number the opener hands it (PrendreContact), typed or taken from an SMS
// template, sent through the gateway request or the gateway mail that the
// settings choose, and recorded as a done event of the contact's company.

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class FormEnvoiSMS : public QWidget {
  Q_OBJECT

 public:
  explicit FormEnvoiSMS(QWidget* parent = nullptr);

  QString Numero() const { return m_numero; }
  QPlainTextEdit* Text1() const { return m_text1; }
  QListWidget* ListeModeles() const { return m_modeles; }
  QLabel* Label1() const { return m_compteur; }

 public Q_SLOTS:
  // The contact the message goes to, by its number: reads its company and
  // its mobile, or says why not and closes.
  void PrendreContact(const QString& numContact);
  void BoutonDNL1_Click();
  void BoutonDNL2_Click();
  void Label7_Click();
  void ListeModeles_Click();

 protected:
  // Closed by its title bar, the window is unloaded as by "Annuler".
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void NumContact_Change();
  void Text1_Change();
  void ChargerModelesSMS();
  void Fermer();

  QLineEdit* m_numContact;
  QLineEdit* m_numSoc;
  QPlainTextEdit* m_text1;
  QListWidget* m_modeles;
  QLabel* m_compteur;
  QString m_numero;
  bool m_fermeture = false;
  bool m_envoiEnCours = false;
};

void EnregistrerFormEnvoiSMS();
