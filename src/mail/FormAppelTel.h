#pragma once
// The call dialog "Appel téléphonique": the contact's landline, mobile and
// company switchboard, one click to dial each, the seconds of the call, one
// click per outcome, and the call written to the company's journal.

#include "mail/AppelTelephonique.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

class FormAppelTel : public QWidget {
  Q_OBJECT

 public:
  explicit FormAppelTel(QWidget* parent = nullptr);
  const AppelTelephonique& Appel() const { return m_appel; }
  QTimer* Timer1() const { return m_timer; }

 public Q_SLOTS:
  // Writes the call and closes the dialog; nothing while the summary is empty.
  void Ok_Click();
  // The contact to call: the name shown, then the numbers (one per line, CR
  // LF between them), which fill the three columns or close the dialog
  // saying the contact has none.
  void PreparerAppel(const QString& nom, const QString& numeros);
  void Composer(int colonne);
  void Label5_Click(int index);
  void Duree_Click();
  void Image5_Click();
  void Timer1_Timer();

 private:
  void Text1_Change(const QString& texte);
  void AfficherEtat();
  void LireResume();
  void Fermer();

  AppelTelephonique m_appel;
  QLabel* m_nom = nullptr;
  QLineEdit* m_text1 = nullptr;
  std::array<QLabel*, 3> m_titres{};
  std::array<QLabel*, 3> m_numeros{};
  QPlainTextEdit* m_resume = nullptr;
  QLabel* m_duree = nullptr;
  QTimer* m_timer = nullptr;
};
