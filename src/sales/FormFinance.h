#pragma once
// The financial documents screen. Until it is built it holds what other
// screens read and write: the document tree ListeFin (one group per document
// type), the company box NumSoc and label RaisonSociale, and it records the
// refreshes the document editor asks of it.

#include <QStringList>
#include <QWidget>

class FormFinance : public QWidget {
  Q_OBJECT
  // One line per refresh asked: "ChargerListe" or "ActualiserElement <num>".
  Q_PROPERTY(QStringList Appels READ Appels)

 public:
  explicit FormFinance(QWidget* parent = nullptr);
  QStringList Appels() const { return m_appels; }

 public Q_SLOTS:
  void ChargerListe() { m_appels << QStringLiteral("ChargerListe"); }
  void ActualiserElement(qint64 num) { m_appels << QStringLiteral("ActualiserElement %1").arg(num); }

 private:
  QStringList m_appels;
};
