#pragma once
// The contact card: one contact of a company, shown, edited and saved. One
// window for the program; writing a company number into NumSoc and then a
// contact number into Num loads that contact (Num alone is enough), an empty
// Num with a company number starts a new contact of that company. Closing it
// unloads it.

#include "companies/SauvegardeContact.h"

#include <QHash>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class FormContact : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString NumSoc READ NumSoc WRITE DefinirNumSoc)
  Q_PROPERTY(QString Num READ Num WRITE DefinirNum)

 public:
  explicit FormContact(QWidget* parent = nullptr);

  QString NumSoc() const;
  void DefinirNumSoc(const QString& numSoc);
  QString Num() const;
  // Loads the contact (or starts a new one when num is empty).
  void DefinirNum(const QString& num);
  bool Modifie() const { return m_modifie; }

  // Brings the contact card forward on that contact of that company.
  static void Ouvrir(const QString& numSoc, const QString& num);
  // Opens the call dialog on a contact: its name, then its numbers one a
  // line (landline, then mobile). An open dialog is written into as it is.
  static void OuvrirAppel(const QString& nom, const QString& telephone, const QString& mobile);

 public Q_SLOTS:
  // The company then the contact, as writing NumSoc then Num does.
  void AfficherContact(const QString& numSoc, const QString& num);
  // Saves the contact; false, after telling the user, when it was not saved.
  bool Valider_Click();
  void Appeler_Click();
  void EnvoyerSMS_Click();

 protected:
  void closeEvent(QCloseEvent* evenement) override;

 private:
  QLineEdit* Ligne(const QString& colonne) const;
  // What the boxes hold, column by column.
  SauvegardeContact::Valeurs Saisies() const;
  void Charger();

  QLineEdit* m_numSoc;
  QLineEdit* m_num;
  QHash<QString, QLineEdit*> m_lignes;
  QPlainTextEdit* m_remarques;
  QString m_numSocDemande;
  QString m_raisonSociale;
  bool m_modifie = false;
  // The boxes as loaded: a save writes only what differs.
  SauvegardeContact::Valeurs m_chargees;
};
